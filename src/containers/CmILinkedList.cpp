#include "containers/CmILinkedList.h"

#include <new>

CM_REGISTER_CLASS(CmILink, CmObject, 0);
CM_REGISTER_CLASS(CmILinkedList, CmContainer, 0);

CmILink::CmILink() : next(nullptr), list(nullptr) {}

CmILink::CmILink(const CmILink& other) : CmObject(), next(other.next), list(nullptr) {}

CmILink::~CmILink()
{
    // A list must never keep a pointer to a destroyed element.
    CmILink* before = nullptr;
    if (list && list->findBefore(this, before))
        list->detach(before, this);
}

CmObject* CmILink::clone() const
{
    return new (std::nothrow) CmILink(*this);
}

CmILinkedList::CmILinkedList() : first(nullptr), last(nullptr) {}

CmILinkedList::CmILinkedList(const CmILinkedList& other) : CmObjectListCore(), first(nullptr), last(nullptr)
{
    copyFrom(other);
}

CmILinkedList::CmILinkedList(const CmContainer& other) : CmObjectListCore(), first(nullptr), last(nullptr)
{
    copyFrom(other);
}

CmILinkedList& CmILinkedList::operator=(const CmILinkedList& other)
{
    assignFrom(other);
    return *this;
}

CmILinkedList::~CmILinkedList()
{
    removeAll();
}

CmObject* CmILinkedList::clone() const
{
    return new (std::nothrow) CmILinkedList(*this);
}

CmILink* CmILinkedList::asLink(const CmObject* object)
{
    return const_cast<CmILink*>(dynamic_cast<const CmILink*>(object));
}

bool CmILinkedList::linkAfter(CmILink* before, CmILink* link)
{
    // A link of another list (or of this one) would be torn out of it.
    if (!link || link->list)
        return false;
    // Set here rather than trusted: a link taken out by removeAll keeps a
    // stale next.
    link->next = before ? before->next : first;
    if (before)
        before->next = link;
    else
        first = link;
    if (last == before)
        last = link;
    link->list = this;
    takeElement(link);
    ++sizeWord;
    return true;
}

bool CmILinkedList::findBefore(const CmILink* link, CmILink*& before) const
{
    bool found = false;
    before = link && link->list == this ? CmObjectChain::nodeBefore(first, link, found) : nullptr;
    return found;
}

void CmILinkedList::detach(CmILink* before, CmILink* link)
{
    if (before)
        before->next = link->next;
    else
        first = link->next;
    if (last == link)
        last = before;
    link->next = nullptr;
    link->list = nullptr;
    --sizeWord;
}

CmILink* CmILinkedList::anchorOf(const CmIterator* iterator) const
{
    CmILink* anchor = iterator ? asLink(iterator->current()) : nullptr;
    return anchor && anchor->list == this ? anchor : nullptr;
}

bool CmILinkedList::add(CmObject* object)
{
    return append(asLink(object));
}

bool CmILinkedList::append(CmILink* link)
{
    return linkAfter(last, link);
}

bool CmILinkedList::prepend(CmILink* link)
{
    return linkAfter(nullptr, link);
}

bool CmILinkedList::insertAt(int32 index, CmILink* link)
{
    if (index < 0 || index >= sizeWord)
        return false;
    return linkAfter(index == 0 ? nullptr : static_cast<CmILink*>(at(index - 1)), link);
}

bool CmILinkedList::insertBefore(CmIterator* iterator, CmILink* link)
{
    CmILink* before = nullptr;
    return findBefore(anchorOf(iterator), before) && linkAfter(before, link);
}

bool CmILinkedList::insertAfter(CmIterator* iterator, CmILink* link)
{
    CmILink* anchor = anchorOf(iterator);
    return anchor && linkAfter(anchor, link);
}

bool CmILinkedList::insertBefore(const CmObject* anchor, CmILink* link)
{
    CmILink* found = CmObjectChain::findEqual(first, anchor);
    CmILink* before = nullptr;
    return found && findBefore(found, before) && linkAfter(before, link);
}

bool CmILinkedList::insertAfter(const CmObject* anchor, CmILink* link)
{
    CmILink* found = CmObjectChain::findEqual(first, anchor);
    return found && linkAfter(found, link);
}

bool CmILinkedList::replaceAt(int32 index, CmILink* link)
{
    if (!link || index < 0 || index >= sizeWord)
        return false;
    auto* old = static_cast<CmILink*>(at(index));
    if (old == link)
        return true;
    if (link->list)
        return false;
    CmILink* before = nullptr;
    findBefore(old, before);
    detach(before, old);
    linkAfter(before, link);
    releaseElement(old);
    return true;
}

bool CmILinkedList::removeEqual(CmILink* link)
{
    CmILink* before = nullptr;
    if (!findBefore(link, before))
        return false;
    detach(before, link);
    releaseElement(link);
    return true;
}

bool CmILinkedList::remove(CmObject* object)
{
    return removeEqual(asLink(object));
}

bool CmILinkedList::removeAt(int32 index)
{
    return removeEqual(static_cast<CmILink*>(at(index)));
}

void CmILinkedList::removeAll()
{
    CmILink* chain = first;
    first = last = nullptr;
    sizeWord = 0;
    CmObjectChain::releaseLinks(chain, [this](CmILink* link) {
        link->list = nullptr;
        releaseElement(link);
    });
}

CmILink* CmILinkedList::removeFirst()
{
    CmILink* taken = first;
    if (taken)
        detach(nullptr, taken);
    return taken;
}

CmILink* CmILinkedList::removeLast()
{
    CmILink* taken = last;
    CmILink* before = nullptr;
    if (taken && findBefore(taken, before))
        detach(before, taken);
    return taken;
}

CmIterator* CmILinkedList::newIterator() const
{
    return new (std::nothrow) CmILinkedListIterator(this);
}
