/*
 * Keeps two owning arrays, presets and nested sub-lists, with access by position, editing, merging
 * and two storage forms on top. Position lookups go through at(), whose null for a bad position
 * becomes the null or false that callers see. Methods that change the arrays of an existing list
 * raise one process-wide counter, so results derived from the layout can be checked by comparing
 * counts. Both writers skip unmodifiable presets, and both readers empty the list before filling
 * it. Sub-lists travel in the attribute form but not in the binary one.
 */
#include "archive/FPresetList.h"

#include <atomic>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FPreset.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FPresetList, CmObject, 0);
CM_REGISTER_CLASS(FPresetListOwnFile, FPresetList, 0);

namespace {

// Archives that name the old class "PPresetList" read as FPresetList.
constinit FClass presetListOldNameRecord;
FClassRegistration::Registrar presetListOldNameRegistrar(
    &presetListOldNameRecord, "PPresetList", nullptr, []() -> CmObject* { return new FPresetList; }, 0, 0);

// One counter for all lists: a change in any of them outdates what was derived from any other.
std::atomic<uint64> layoutChanges{0};

}  // namespace

uint64 FPresetList::getLayoutChangeCount()
{
    return layoutChanges.load(std::memory_order_relaxed);
}

void FPresetList::noteLayoutChange()
{
    // Relaxed order is enough because the number is only compared with an earlier one; it does not
    // publish other data to another thread.
    layoutChanges.fetch_add(1, std::memory_order_relaxed);
}

FPresetList::FPresetList() : presets(0, 10), subLists(0, 10)
{
    // Must be set before the first element goes in: the rest of the class counts on removal
    // dropping the array's reference.
    presets.setOwnership(CmContainer::kOwned);
    subLists.setOwnership(CmContainer::kOwned);
}

FPresetList::FPresetList(const char* listName) : FPresetList()
{
    setName(listName);
}

// The arrays own their elements, so copying them clones each preset and
// sub-list.
FPresetList::FPresetList(const FPresetList& other) : CmObject(other), name(other.name), presets(0, 10), subLists(0, 10)
{
    presets.setOwnership(CmContainer::kOwned);
    subLists.setOwnership(CmContainer::kOwned);
    // A preset or sub-list whose clone is null is left out, so positions in the copy can differ
    // from those in the source.
    for (int32 i = 0; i < other.presets.getCount(); ++i)
        if (CmObject* copy = other.presets.at(i)->clone())
            presets.add(copy);
    for (int32 i = 0; i < other.subLists.getCount(); ++i)
        if (CmObject* copy = other.subLists.at(i)->clone())
            subLists.add(copy);
}

FPresetList::~FPresetList()
{
    // A list that goes away counts as a change too, since cached results may still refer to it.
    noteLayoutChange();
    subLists.removeAll();
    presets.removeAll();
}

CmObject* FPresetList::clone() const
{
    return new FPresetList(*this);
}

int32 FPresetList::countPresets()
{
    return presets.getCount();
}

const char* FPresetList::getPresetName(int32 position)
{
    FPreset* preset = at(position);
    return preset ? preset->getName().text() : nullptr;
}

CmObject* FPresetList::getPresetObject(int32 position)
{
    FPreset* preset = at(position);
    return preset ? preset->getObject() : nullptr;
}

bool FPresetList::renamePreset(int32 position, const char* newName)
{
    FPreset* preset = at(position);
    // Checked here although setName checks as well: setName ignores a locked preset silently,
    // while this caller needs the false.
    if (!preset || !preset->isModifiable())
        return false;
    preset->setName(newName);
    return true;
}

bool FPresetList::isModifiable(int32 position)
{
    FPreset* preset = at(position);
    return preset && preset->isModifiable();
}

bool FPresetList::isRenamed(int32 position)
{
    FPreset* preset = at(position);
    return preset && preset->isRenamed();
}

FPreset* FPresetList::getPreset(int32 position)
{
    // Fetching a preset this way has a side effect, the cleared renamed flag. Code that only wants
    // to look uses at().
    FPreset* preset = at(position);
    if (preset)
        preset->setRenamed(false);
    return preset;
}

int32 FPresetList::addPreset(CmObject* object, const char* presetName, bool modifiable, int32 position)
{
    // Counted before the checks, so a refused call raises the counter as well. That costs a
    // needless refresh but cannot leave a stale result in use.
    noteLayoutChange();
    // With three presets, -1 and 0 to 3 are accepted; -1 and 3 both append and answer 3, while 4
    // releases the object and answers -1.
    if (position < -1 || position > presets.getCount()) {
        if (object)
            object->release();
        return -1;
    }
    auto* preset = new FPreset(object, presetName);
    preset->setModifiable(modifiable);
    if (position == -1) {
        if (!presets.add(preset)) {
            // The preset has already adopted the object, so releasing the preset gives up the
            // object's reference too. Releasing the object here as well would drop it twice.
            preset->release();
            return -1;
        }
        return presets.getCount() - 1;
    }
    if (!presets.insertAt(position, preset)) {
        preset->release();
        return -1;
    }
    return position;
}

bool FPresetList::removePreset(int32 position)
{
    noteLayoutChange();
    FPreset* preset = at(position);
    // The order of the tests matters: a bad position ends at the null check, and a locked preset
    // ends before anything is removed.
    return preset && preset->isModifiable() && presets.removeAt(position);
}

bool FPresetList::removeUnmodifiable()
{
    noteLayoutChange();
    bool removed = false;
    // Runs from the back so that a removal shifts only positions already visited. Going forward,
    // the neighbour of a removed preset would be skipped.
    for (int32 i = presets.getCount() - 1; i >= 0; --i) {
        if (!static_cast<FPreset*>(presets.at(i))->isModifiable()) {
            presets.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

bool FPresetList::collectObjects(CmContainer& out)
{
    // No check for duplicates: an object shared by two presets is added twice.
    for (int32 i = 0; i < presets.getCount(); ++i)
        if (CmObject* object = static_cast<FPreset*>(presets.at(i))->getObject())
            out.add(object);
    return true;
}

void FPresetList::retainList() {}

void FPresetList::releaseList() {}

int32 FPresetList::countSubLists()
{
    return subLists.getCount();
}

FPresetList* FPresetList::getSubList(int32 position)
{
    return static_cast<FPresetList*>(subLists.at(position));
}

FPresetList* FPresetList::findSubList(const char* subName)
{
    for (int32 i = 0; i < subLists.getCount(); ++i) {
        auto* list = static_cast<FPresetList*>(subLists.at(i));
        if (list->name.compare(subName, 0) == 0)
            return list;
    }
    return nullptr;
}

FPresetList* FPresetList::newSubList(const char* subName)
{
    noteLayoutChange();
    // Names are not checked for uniqueness. With two sub-lists of one name, findSubList keeps
    // answering the earlier one.
    auto* list = new FPresetList(subName);
    if (!subLists.add(list)) {
        list->release();
        return nullptr;
    }
    return list;
}

int32 FPresetList::getStorageKind()
{
    return kInPoolFile;
}

void FPresetList::clear()
{
    noteLayoutChange();
    subLists.removeAll();
    presets.removeAll();
}

FPreset* FPresetList::at(int32 position) const
{
    // The cast is unchecked, so whoever changes the array through getPresets must put nothing but
    // FPreset objects into it.
    return static_cast<FPreset*>(presets.at(position));
}

void FPresetList::mergeList(FPresetList* target, FPresetList* source)
{
    noteLayoutChange();
    // Merging a list into itself has to stop here: the loop below would append to the array it is
    // walking and then empty it.
    if (!target || !source || target == source)
        return;
    // Handed over, not released: the target's array takes the references.
    source->presets.setOwnership(CmContainer::kNotOwned);
    for (int32 i = 0; i < source->presets.getCount(); ++i) {
        CmObject* preset = source->presets.at(i);
        // The source array no longer owns its elements, so a preset the target refuses must be
        // released by hand or it would leak.
        if (!target->presets.add(preset))
            preset->release();
    }
    source->presets.removeAll();
    // Ownership comes back only after removeAll; restored earlier, the removal would release
    // presets the target now holds.
    source->presets.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < source->subLists.getCount(); ++i) {
        auto* sub = static_cast<FPresetList*>(source->subLists.at(i));
        // The search also sees sub-lists added by earlier rounds. If source holds two named "B"
        // and target none, the first is shared and the second is merged into it.
        if (FPresetList* same = target->findSubList(sub->name.text())) {
            mergeList(same, sub);
        } else {
            // Sub-lists stay owned by source, so the target needs a reference of its own; the
            // removeAll at the end then drops the one from source.
            sub->incRef();
            if (!target->subLists.add(sub))
                sub->decRef();
        }
    }
    source->subLists.removeAll();
}

// ---- binary form ----

bool FPresetList::readArchive(FArchive& archive)
{
    noteLayoutChange();
    clear();
    FStream* stream = archive.getStream();
    if (!stream || !name.readArchive(archive)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    int16 ownership = 0;
    int32 count = 0;
    // The ownership value is read to move the stream on and is not applied; the arrays stay owning
    // whatever it says. A negative count reads no presets.
    if (!stream->readInt16(ownership) || !stream->readInt32(count)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Every element takes at least its four-byte entry marker, so a count
    // the data cannot hold ends at the first entry that does not read.
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = archive.readObject("FPreset");
        if (!element)
            break;
        // The archive can answer an object it has read before. A repeat is not added again, and
        // the reference that came with it is released.
        if (presets.contains(element) || !presets.add(element))
            element->release();
    }
    return archive.getError() == FArchive::kNoError;
}

bool FPresetList::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // The count precedes the elements in the stream, so it is taken in a pass of its own. Both
    // loops must use the same test: three presets with one locked give a count of 2 and two
    // objects.
    int32 count = 0;
    for (int32 i = 0; i < presets.getCount(); ++i)
        if (at(i)->isModifiable())
            ++count;
    if (!name.writeArchive(archive))
        return false;
    if (!stream->writeInt16(CmContainer::kOwned) || !stream->writeInt32(count)) {
        archive.setError(FArchive::kStreamFailed);
        return false;
    }
    for (int32 i = 0; i < presets.getCount(); ++i)
        if (at(i)->isModifiable() && !archive.writeObject(at(i)))
            return false;
    return archive.getError() == FArchive::kNoError;
}

// ---- attribute form ----

bool FPresetList::storeAttributes(FAttributes& attributes)
{
    bool stored = false;
    attributes.setString("ID", name);
    for (int32 i = 0; i < presets.getCount(); ++i) {
        FPreset* preset = at(i);
        // Presets without an object are dropped here, though the binary form keeps them.
        if (preset->isModifiable() && preset->getObject()) {
            attributes.storeObjectInList("Presets", preset);
            stored = true;
        }
    }
    for (int32 i = 0; i < subLists.getCount(); ++i) {
        attributes.storeObjectInList("SubLists", subLists.at(i));
        stored = true;
    }
    return stored;
}

bool FPresetList::restoreAttributes(FAttributes& attributes)
{
    noteLayoutChange();
    clear();
    // The list is already empty at this point, but its old name remains.
    if (!attributes.contains("ID"))
        return false;
    attributes.getString("ID", name);
    attributes.resetList("Presets");
    for (;;) {
        // A blank preset is made for each attempt and filled in place; the one left over when the
        // entries run out is released.
        auto* preset = new FPreset;
        if (!attributes.restoreNextObject("Presets", preset)) {
            preset->release();
            break;
        }
        presets.add(preset);
    }
    attributes.resetList("SubLists");
    for (;;) {
        auto* list = new FPresetList;
        if (!attributes.restoreNextObject("SubLists", list)) {
            list->release();
            break;
        }
        subLists.add(list);
    }
    return true;
}

// ---- own-file lists ----

CmObject* FPresetListOwnFile::clone() const
{
    return new FPresetListOwnFile(*this);
}

int32 FPresetListOwnFile::getStorageKind()
{
    return kOwnFile;
}
