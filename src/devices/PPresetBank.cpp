/*
 * Numbers presets across a tree of banks and gives concrete banks neutral defaults to override.
 * countAllPresets and getGlobalOffset do the arithmetic, and the other conversions and
 * recallPreset build on them. Nothing is cached, so a result holds only until a bank in the tree
 * gains or loses presets. Such a change is announced through notifyPresetsChanged, which leaves a
 * hint in the root bank while its dependents are told.
 */
#include "devices/PPresetBank.h"

#include "archive/FAttributes.h"
#include "containers/CmContainer.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetChoiceValue.h"

CM_REGISTER_ABSTRACT_CLASS(PPresetBank, FNode, 0);

namespace {

// Gives null for a child of another type. countAllPresets takes null as 0, so the loops below can
// pass such children on without a test of their own.
PPresetBank* asBank(FNode* node)
{
    return node && node->isKindOf("PPresetBank") ? static_cast<PPresetBank*>(node) : nullptr;
}

}  // namespace

PPresetBank::PPresetBank(const char* name, FNode* parent) : FNode(name, parent) {}

PPresetBank::PPresetBank(const PPresetBank& other)
    : FNode(other), changePosition(other.changePosition), changeDelta(other.changeDelta)
{
}

PPresetBank::~PPresetBank()
{
    // Preset choice values and editors let go of the bank.
    changed(2);
}

CmObject* PPresetBank::clone() const
{
    return nullptr;  // abstract: the concrete banks copy themselves
}

const char* PPresetBank::getBankId()
{
    return nullptr;
}

bool PPresetBank::canRenameBank()
{
    return false;
}

bool PPresetBank::renameBank(const char* name)
{
    if (canRenameBank())
        setBankName(name);
    return true;
}

void PPresetBank::setBankName(const char* name)
{
    setName(name);
}

const char* PPresetBank::getBankName()
{
    return getName().text();
}

bool PPresetBank::canRenamePresets()
{
    return false;
}

bool PPresetBank::renamePreset(const char*, int32)
{
    return false;
}

// Applies nothing itself: the choice value gets the global index and acts on it. An index past the
// bank's last preset turns into -1 in toGlobalIndex and is still handed to setValue.
bool PPresetBank::recallPreset(int32 index, PDeviceNode* node)
{
    if (index < 0)
        return true;
    if (node)
        if (PPresetChoiceValue* choice = node->createPresetChoiceValue())
            choice->setValue(toGlobalIndex(this, index));
    return true;
}

bool PPresetBank::willRecallPreset(int32 index, PDeviceNode* node, CmObject* preset)
{
    return node && node->willRecallPreset(index, preset, this);
}

bool PPresetBank::didRecallPreset(int32 index, PDeviceNode* node, CmObject* preset)
{
    return node && node->didRecallPreset(index, preset, this);
}

bool PPresetBank::storePreset(CmObject*, const char*)
{
    return false;
}

bool PPresetBank::replacePreset(int32, CmObject*, const char*)
{
    return false;
}

bool PPresetBank::removePreset(int32)
{
    return false;
}

bool PPresetBank::removePresets(CmContainer& objects)
{
    if (objects.getCount() == 0)
        return false;
    bool allRemoved = true;
    CmIterator* walk = objects.newIterator();
    if (!walk)
        return false;
    while (CmObject* object = walk->next()) {
        if (!object->isKindOf("FAttributes"))
            continue;
        // Looked up afresh for each object, because a removal shifts the indexes behind it. An
        // object without a matching preset is skipped and does not make the result false.
        const int32 index = findPreset(object);
        if (index >= 0 && !removePreset(index))
            allRemoved = false;
    }
    delete walk;
    return allRemoved;
}

bool PPresetBank::canRemovePreset(int32)
{
    return false;
}

IController* PPresetBank::createPresetEditor(int32)
{
    return nullptr;
}

FAttributes* PPresetBank::getPresetObject(int32)
{
    return nullptr;
}

int32 PPresetBank::findPreset(CmObject*)
{
    return -1;
}

bool PPresetBank::applyPreset(CmObject*, PDeviceNode*)
{
    return false;
}

const char* PPresetBank::findPresetName(CmObject*)
{
    return nullptr;
}

// Counts all children, banks or not, so callers of getSubBank must check the type of what they
// get.
int32 PPresetBank::countSubBanks()
{
    return countChildren();
}

FNode* PPresetBank::getSubBank(int32 index)
{
    return getChild(index);
}

PPresetBank* PPresetBank::newSubBank(const char*)
{
    return nullptr;
}

bool PPresetBank::canAddFolders()
{
    return false;
}

// ---- numbering across the tree ------------------------------------------------

PPresetBank* PPresetBank::getParentBank() const
{
    return asBank(getParent());
}

int32 PPresetBank::countAllPresets(PPresetBank* bank)
{
    if (!bank)
        return 0;
    int32 count = bank->countPresets();
    for (int32 i = 0; i < bank->countChildren(); ++i)
        count += countAllPresets(asBank(bank->getChild(i)));
    return count;
}

// Adds what comes before the bank in its parent, then climbs. With 3 presets in the root and
// sub-banks A (2) and B (4), B starts at 3 + 2 = 5. A bank whose parent is not a bank starts at 0.
int32 PPresetBank::getGlobalOffset(PPresetBank* bank)
{
    PPresetBank* parent = bank ? bank->getParentBank() : nullptr;
    if (!parent)
        return 0;
    int32 offset = parent->countPresets();
    const int32 position = parent->indexOfChild(bank);
    for (int32 i = 0; i < position; ++i)
        offset += countAllPresets(asBank(parent->getChild(i)));
    return offset + getGlobalOffset(parent);
}

int32 PPresetBank::toGlobalIndex(PPresetBank* bank, int32 index)
{
    if (!bank || index < 0 || index >= bank->countPresets())
        return -1;
    return index + getGlobalOffset(bank);
}

// Here globalIndex counts from the given bank, so a tree-wide index needs the root. In the tree of
// 3, A (2) and B (4), index 6 leaves 3 after the root and 1 after A, which is B's local index 1.
// localIndex stays untouched when the result is null.
PPresetBank* PPresetBank::findBankOfGlobalIndex(PPresetBank* bank, int32 globalIndex, int32& localIndex)
{
    if (!bank || globalIndex < 0)
        return nullptr;
    const int32 own = bank->countPresets();
    if (globalIndex < own) {
        localIndex = globalIndex;
        return bank;
    }
    int32 rest = globalIndex - own;
    for (int32 i = 0; i < bank->countChildren(); ++i) {
        PPresetBank* sub = asBank(bank->getChild(i));
        if (!sub)
            continue;
        const int32 inSubtree = countAllPresets(sub);
        if (rest < inSubtree)
            return findBankOfGlobalIndex(sub, rest, localIndex);
        rest -= inSubtree;
    }
    return nullptr;
}

// Searches in numbering order, so the first match has the lowest index below bank. The result
// counts from the root even when the search starts in a sub-bank.
int32 PPresetBank::findGlobalIndex(PPresetBank* bank, CmObject* object)
{
    if (!bank || !object)
        return -1;
    const int32 local = bank->findPreset(object);
    if (local >= 0)
        return toGlobalIndex(bank, local);
    for (int32 i = 0; i < bank->countChildren(); ++i) {
        const int32 found = findGlobalIndex(asBank(bank->getChild(i)), object);
        if (found >= 0)
            return found;
    }
    return -1;
}

void PPresetBank::notifyPresetsChanged(PPresetBank* bank, int32 position, int32 delta)
{
    if (!bank)
        return;
    PPresetBank* root = bank;
    while (PPresetBank* parent = root->getParentBank())
        root = parent;
    // The hint must be set before changed(1) and is cleared right after, so dependents have to
    // read it during that call. The position is stored as given, with no conversion to a global
    // index.
    root->changePosition = position;
    root->changeDelta = delta;
    root->changed(1);
    root->changePosition = 0;
    root->changeDelta = 0;
}

void PPresetBank::getChangeHint(int32& position, int32& delta) const
{
    position = changePosition;
    delta = changeDelta;
}
