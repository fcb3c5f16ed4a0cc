#include "containers/CmContainer.h"

#include <memory>
#include <new>
#include <vector>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "io/FStream.h"

CM_REGISTER_ABSTRACT_CLASS(CmContainer, CmObject, 0);

namespace {

using Walk = std::unique_ptr<CmIterator>;

// The elements of a container in iteration order. Operations that add to or
// remove from the container they read take this snapshot first, so that a
// container handed itself never walks what it is changing.
std::vector<CmObject*> elementsOf(const CmContainer& container)
{
    std::vector<CmObject*> elements;
    Walk walk(container.newIterator());
    while (walk && !walk->isDone())
        elements.push_back(walk->next());
    return elements;
}

// Adds the elements of `from` to `into`: clones in an owning container, which
// must hold objects of its own, the elements themselves otherwise (in mode 2
// add takes the reference). Refusals are ignored.
void addElementsOf(CmContainer& into, const CmContainer& from)
{
    const bool owning = into.getOwnership() == CmContainer::kOwned;
    for (CmObject* element : elementsOf(from)) {
        if (!owning) {
            into.add(element);
            continue;
        }
        CmObject* copy = element->clone();
        // A clone the container refused is still ours to give back.
        if (copy && !into.add(copy))
            copy->decRef();
    }
}

}  // namespace

CmContainer::CmContainer() : sizeWord(0), ownership(kNotOwned) {}

CmContainer::CmContainer(const CmContainer& other) : CmObject(other), sizeWord(0), ownership(kNotOwned) {}

CmContainer::~CmContainer() = default;

// Only the concrete containers know how to make an empty one of their kind.
CmObject* CmContainer::clone() const
{
    return nullptr;
}

int32 CmContainer::getSize() const
{
    return sizeWord;
}

int32 CmContainer::getCount() const
{
    return sizeWord;
}

bool CmContainer::isEmpty() const
{
    return sizeWord == 0;
}

CmObject* CmContainer::at(int32 index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    Walk walk(newIterator());
    for (int32 step = 0; walk && !walk->isDone(); ++step) {
        if (step == index)
            return walk->current();
        walk->next();
    }
    return nullptr;
}

CmObject* CmContainer::findEqual(const CmObject* object) const
{
    if (!object)
        return nullptr;
    Walk walk(newIterator());
    while (walk && !walk->isDone()) {
        CmObject* element = walk->next();
        if (object->isEqual(element))
            return element;
    }
    return nullptr;
}

bool CmContainer::containsEqual(const CmObject* object) const
{
    return findEqual(object) != nullptr;
}

bool CmContainer::contains(const CmObject* object) const
{
    if (!object)
        return false;
    Walk walk(newIterator());
    while (walk && !walk->isDone())
        if (walk->next() == object)
            return true;
    return false;
}

int32 CmContainer::countEqual(const CmObject* object) const
{
    if (!object)
        return 0;
    int32 equal = 0;
    Walk walk(newIterator());
    while (walk && !walk->isDone())
        if (object->isEqual(walk->next()))
            ++equal;
    return equal;
}

int32 CmContainer::indexOfEqual(const CmObject* object) const
{
    if (!object)
        return -1;
    Walk walk(newIterator());
    for (int32 index = 0; walk && !walk->isDone(); ++index)
        if (object->isEqual(walk->next()))
            return index;
    return -1;
}

void CmContainer::copyFrom(const CmContainer& other)
{
    ownership = other.ownership;
    addElementsOf(*this, other);
}

bool CmContainer::addAll(const CmContainer& other)
{
    addElementsOf(*this, other);
    return true;
}

bool CmContainer::removeAllOf(const CmContainer& other)
{
    // Removing a container's own elements from it empties it; walking a
    // snapshot instead could meet an element that an earlier removal freed.
    if (&other == this) {
        removeAll();
        return true;
    }
    Walk walk(other.newIterator());
    while (walk && !walk->isDone())
        remove(walk->next());
    return true;
}

void CmContainer::forEach(TestFunction function, void* userValue) const
{
    Walk walk(newIterator());
    while (walk && !walk->isDone())
        if (!function(walk->next(), userValue))
            return;
}

CmObject* CmContainer::firstThat(TestFunction test, void* userValue) const
{
    Walk walk(newIterator());
    while (walk && !walk->isDone()) {
        CmObject* element = walk->next();
        if (test(element, userValue))
            return element;
    }
    return nullptr;
}

CmObject* CmContainer::lastThat(TestFunction test, void* userValue) const
{
    Walk walk(newIterator());
    if (!walk)
        return nullptr;
    walk->last();
    while (!walk->isDone()) {
        CmObject* element = walk->previous();
        if (test(element, userValue))
            return element;
    }
    return nullptr;
}

CmLinkedList* CmContainer::select(TestFunction test, void* userValue) const
{
    auto* selection = new (std::nothrow) CmLinkedList;
    if (!selection)
        return nullptr;
    Walk walk(newIterator());
    while (walk && !walk->isDone()) {
        CmObject* element = walk->next();
        if (test(element, userValue))
            selection->add(element);
    }
    return selection;
}

CmLinkedList* CmContainer::selectEqual(const CmObject* object) const
{
    if (!object)
        return new (std::nothrow) CmLinkedList;
    auto isEqualTo = [](CmObject* element, void* wanted) { return element->isEqual(static_cast<const CmObject*>(wanted)); };
    return select(isEqualTo, const_cast<CmObject*>(object));
}

bool CmContainer::writeOwnership(FArchive& archive)
{
    if (FStream* stream = archive.getStream())
        stream->writeInt16(ownership);
    return true;
}

// A short read gives mode 0.
bool CmContainer::readOwnership(FArchive& archive)
{
    int16 mode = kNotOwned;
    if (FStream* stream = archive.getStream())
        stream->readInt16(mode);
    ownership = mode;
    return true;
}

// Binary form: mode (int16), count (int32), then the elements through the
// archive's object writer (shared references allowed).
bool CmContainer::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    writeOwnership(archive);
    stream->writeInt32(getCount());
    Walk walk(newIterator());
    while (walk && !walk->isDone())
        if (!archive.writeObject(walk->next()))
            return false;
    return archive.getError() == FArchive::kNoError;
}

// The elements are added to those held, in mode 0, so that the reference each
// one comes with is the one the container keeps in modes 1 and 2. A container
// in any other mode keeps none: it hands the reference to the archive, which
// keeps the element alive until the whole graph is read (the element's owner
// may come later in the stream). An element the container refuses is given
// back. Reading stops at the first element that cannot be read.
bool CmContainer::readArchive(FArchive& archive)
{
    ownership = kNotOwned;
    int16 mode = kNotOwned;
    int32 count = 0;
    if (FStream* stream = archive.getStream()) {
        stream->readInt16(mode);
        stream->readInt32(count);
    }
    const bool holds = mode == kOwned || mode == kShared;
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = archive.readObject("CmObject");
        if (!element) {
            ownership = mode;
            return false;
        }
        if (!add(element) || (!holds && !archive.addObjectReference(element)))
            element->release();
    }
    ownership = mode;
    return true;
}

// Attribute form: "ownership" (integer, only when the mode is not 0) and
// "obj", the elements in iteration order in an object list that does not own
// them.
bool CmContainer::storeAttributes(FAttributes& attributes)
{
    if (ownership != kNotOwned)
        attributes.setInt("ownership", static_cast<int64>(ownership));
    Walk walk(newIterator());
    while (walk && !walk->isDone())
        if (!attributes.appendObject("obj", walk->next(), false))
            return false;
    return true;
}

// The elements are added to those held, in mode 0 so that the reference each
// one comes with is the one the container keeps in modes 1 and 2; a container
// restored in mode 0 keeps no reference and gives it back. An element that
// cannot be built is skipped, so the ones after it are not lost.
bool CmContainer::restoreAttributes(FAttributes& attributes)
{
    int16 mode = kNotOwned;
    attributes.getInt("ownership", mode);
    // A mode no container knows would keep references nobody gives back.
    if (mode != kOwned && mode != kShared)
        mode = kNotOwned;
    ownership = kNotOwned;
    const int32 count = attributes.countList("obj");
    attributes.resetList("obj");
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = attributes.nextObject("obj");
        if (!element)
            continue;
        if (!add(element) || mode == kNotOwned)
            element->release();
    }
    attributes.resetList("obj");
    ownership = mode;
    return true;
}
