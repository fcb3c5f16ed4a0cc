#include "containers/CmIDLinkedList.h"

#include <new>
#include <utility>

CM_REGISTER_CLASS(CmIDLink, CmObject, 0);
CM_REGISTER_CLASS(CmIDLinkedList, CmContainer, 0);

CmIDLink::CmIDLink() : next(nullptr), previous(nullptr), list(nullptr) {}

CmIDLink::CmIDLink(const CmIDLink& other) : CmObject(), next(other.next), previous(other.previous), list(nullptr) {}

CmIDLink::~CmIDLink()
{
    // A list must never keep a pointer to a destroyed element.
    if (list)
        list->detach(this);
}

CmObject* CmIDLink::clone() const
{
    return new (std::nothrow) CmIDLink(*this);
}

CmIDLinkedList::CmIDLinkedList() : first(nullptr), last(nullptr) {}

CmIDLinkedList::CmIDLinkedList(const CmIDLinkedList& other) : CmObjectListCore(), first(nullptr), last(nullptr)
{
    copyFrom(other);
}

CmIDLinkedList::CmIDLinkedList(const CmContainer& other) : CmObjectListCore(), first(nullptr), last(nullptr)
{
    copyFrom(other);
}

CmIDLinkedList& CmIDLinkedList::operator=(const CmIDLinkedList& other)
{
    assignFrom(other);
    return *this;
}

CmIDLinkedList::~CmIDLinkedList()
{
    removeAll();
}

CmObject* CmIDLinkedList::clone() const
{
    return new (std::nothrow) CmIDLinkedList(*this);
}

CmIDLink* CmIDLinkedList::asLink(const CmObject* object)
{
    return const_cast<CmIDLink*>(dynamic_cast<const CmIDLink*>(object));
}

bool CmIDLinkedList::linkBetween(CmIDLink* before, CmIDLink* after, CmIDLink* link)
{
    // A link of another list (or of this one) would be torn out of it.
    if (!link || link->list)
        return false;
    link->previous = before;
    link->next = after;
    if (before)
        before->next = link;
    else
        first = link;
    if (after)
        after->previous = link;
    else
        last = link;
    link->list = this;
    takeElement(link);
    ++sizeWord;
    return true;
}

void CmIDLinkedList::detach(CmIDLink* link)
{
    if (link->previous)
        link->previous->next = link->next;
    else
        first = link->next;
    if (link->next)
        link->next->previous = link->previous;
    else
        last = link->previous;
    link->list = nullptr;
    --sizeWord;
}

CmIDLink* CmIDLinkedList::anchorOf(const CmIterator* iterator) const
{
    CmIDLink* anchor = iterator ? asLink(iterator->current()) : nullptr;
    return anchor && anchor->list == this ? anchor : nullptr;
}

void CmIDLinkedList::adoptChain()
{
    for (CmIDLink* link = first; link; link = link->next)
        link->list = this;
}

void CmIDLinkedList::clearWithoutRelease()
{
    first = last = nullptr;
    sizeWord = 0;
}

bool CmIDLinkedList::add(CmObject* object)
{
    return append(asLink(object));
}

bool CmIDLinkedList::append(CmIDLink* link)
{
    return linkBetween(last, nullptr, link);
}

bool CmIDLinkedList::prepend(CmIDLink* link)
{
    return linkBetween(nullptr, first, link);
}

bool CmIDLinkedList::insertAt(int32 index, CmIDLink* link)
{
    if (index < 0 || index > sizeWord)
        return false;
    if (index == sizeWord)
        return append(link);
    return insertBefore(static_cast<CmIDLink*>(at(index)), link);
}

bool CmIDLinkedList::insertBefore(CmIterator* iterator, CmIDLink* link)
{
    return insertBefore(anchorOf(iterator), link);
}

bool CmIDLinkedList::insertAfter(CmIterator* iterator, CmIDLink* link)
{
    return insertAfter(anchorOf(iterator), link);
}

bool CmIDLinkedList::insertBefore(CmIDLink* anchor, CmIDLink* link)
{
    return anchor && anchor->list == this && linkBetween(anchor->previous, anchor, link);
}

bool CmIDLinkedList::insertAfter(CmIDLink* anchor, CmIDLink* link)
{
    return anchor && anchor->list == this && linkBetween(anchor, anchor->next, link);
}

bool CmIDLinkedList::addSorted(CmIDLink* link)
{
    if (!link)
        return false;
    CmIDLink* before = CmObjectChain::sortedPlace(first, last, link);
    return linkBetween(before, before ? before->next : first, link);
}

bool CmIDLinkedList::replaceAt(int32 index, CmIDLink* link)
{
    if (!link || index < 0 || index >= sizeWord)
        return false;
    auto* old = static_cast<CmIDLink*>(at(index));
    if (old == link)
        return true;
    if (link->list)
        return false;
    CmIDLink* before = old->previous;
    detach(old);
    old->next = old->previous = nullptr;
    linkBetween(before, before ? before->next : first, link);
    releaseElement(old);
    return true;
}

bool CmIDLinkedList::unlink(CmIDLink* link)
{
    if (!link || link->list != this)
        return false;
    detach(link);
    link->next = link->previous = nullptr;
    releaseElement(link);
    return true;
}

bool CmIDLinkedList::remove(CmObject* object)
{
    return unlink(asLink(object));
}

bool CmIDLinkedList::removeEqual(CmIDLink* link)
{
    return unlink(link);
}

bool CmIDLinkedList::removeAt(int32 index)
{
    return unlink(static_cast<CmIDLink*>(at(index)));
}

void CmIDLinkedList::removeAll()
{
    CmIDLink* chain = first;
    clearWithoutRelease();
    CmObjectChain::releaseLinks(chain, [this](CmIDLink* link) {
        link->list = nullptr;
        releaseElement(link);
    });
}

void CmIDLinkedList::dropFirst()
{
    if (!first)
        return;
    // detach leaves the dropped link's own fields as they are.
    detach(first);
}

CmIDLink* CmIDLinkedList::removeLast()
{
    CmIDLink* taken = last;
    if (taken)
        detach(taken);
    return taken;
}

bool CmIDLinkedList::takeOver(CmIDLinkedList& other)
{
    if (&other == this)
        return false;
    removeAll();
    swap(other);
    other.ownership = ownership;
    return true;
}

bool CmIDLinkedList::swap(CmIDLinkedList& other)
{
    if (&other == this)
        return false;
    std::swap(first, other.first);
    std::swap(last, other.last);
    std::swap(sizeWord, other.sizeWord);
    std::swap(ownership, other.ownership);
    adoptChain();
    other.adoptChain();
    return true;
}

bool CmIDLinkedList::appendList(CmIDLinkedList& other)
{
    return join(other, true);
}

bool CmIDLinkedList::prependList(CmIDLinkedList& other)
{
    return join(other, false);
}

bool CmIDLinkedList::join(CmIDLinkedList& other, bool behind)
{
    if (&other == this)
        return false;
    if (!first)
        return takeOver(other);
    if (!other.first)
        return true;
    // The moved links carry references by the other's mode.
    if (other.ownership != ownership)
        return false;
    CmIDLinkedList& front = behind ? *this : other;
    CmIDLinkedList& back = behind ? other : *this;
    front.last->next = back.first;
    back.first->previous = front.last;
    first = front.first;
    last = back.last;
    sizeWord += other.sizeWord;
    other.clearWithoutRelease();
    adoptChain();
    return true;
}

CmIterator* CmIDLinkedList::newIterator() const
{
    return new (std::nothrow) CmIDLinkedListIterator(this);
}
