/*
 * Turns edits in the bank tree into calls on the preset banks behind it. Each tree entry carries a
 * data object; renaming acts on a bank directly or on a preset through the bank of the parent
 * entry, then announces the change from the topmost bank. Removal first gathers the stored preset
 * objects of the chosen entries and then hands them to one bank in a single call. The read-only
 * state set in the constructor stops removal early, while drops and moves are refused outright.
 */
#include "devices/PDeviceBankInformer.h"

#include <vector>

#include "archive/FAttributes.h"
#include "containers/CmArray.h"
#include "containers/CmContainer.h"
#include "devices/PBrowsePreset.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "editing/GTreeEntry.h"

namespace {

PPresetBank* bankOf(CmObject* object)
{
    return object && object->isKindOf("PPresetBank") ? static_cast<PPresetBank*>(object) : nullptr;
}

// The topmost bank above (or equal to) bank: the one whose dependents hear
// of changes anywhere in its tree.
PPresetBank* rootBankOf(PPresetBank* bank)
{
    // For banks nested A over B over C, starting at C climbs to A, whose parent is no bank. A null
    // bank comes back as null.
    while (bank && bankOf(bank->getParent()))
        bank = bankOf(bank->getParent());
    return bank;
}

}  // namespace

PDeviceBankInformer::PDeviceBankInformer(CmObject* root) : PPresetInformerBase(root, 0)
{
    // A root that is not a device node, such as a single bank, skips the loop and starts editable.
    bool allRenamable = true;
    if (root && root->isKindOf("PDeviceNode")) {
        auto* node = static_cast<PDeviceNode*>(root);
        for (int32 i = 0; i < node->countPresetBanks(); ++i)
            if (PPresetBank* bank = node->getPresetBank(i); bank && !bank->canRenameBank())
                allRenamable = false;
    }
    setEditable(allRenamable);
}

CmObject* PDeviceBankInformer::clone() const
{
    return nullptr;
}

void PDeviceBankInformer::setEditable(bool state)
{
    // Only the low three bits change: flags 0x1F become 0x18 when editable and return to 0x1F when
    // read-only.
    setFlags(state ? getFlags() & ~kReadOnlyOptions : getFlags() | kReadOnlyOptions);
    editable = state;
}

bool PDeviceBankInformer::renameObject(GTreeEntry* entry, const char* newName)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    if (!object || !newName)
        return false;
    PPresetBank* changedBank = nullptr;
    if (PPresetBank* bank = bankOf(object)) {
        if (!bank->renameBank(newName))
            return false;
        changedBank = bank;
    } else if (object->isKindOf("PBrowsePreset")) {
        auto* preset = static_cast<PBrowsePreset*>(object);
        GTreeEntry* parent = entry->getParentEntry();
        PPresetBank* holder = parent ? bankOf(parent->getDataObject()) : nullptr;
        // The bank decides first; the entry's preset takes the name only after success, so a
        // refused rename leaves both unchanged.
        if (!holder || !holder->renamePreset(newName, preset->getIndex()))
            return false;
        preset->setName(newName);
        changedBank = holder;
    } else {
        return false;
    }
    if (PPresetBank* root = rootBankOf(changedBank))
        root->changed(1);
    return true;
}

int32 PDeviceBankInformer::removeEntries(CmContainer* list)
{
    if (!editable || !list)
        return -1;
    std::vector<GTreeEntry*> entries;
    GTreeEntry* parent = nullptr;
    CmIterator* iterator = list->newIterator();
    while (iterator && !iterator->isDone())
        if (CmObject* object = iterator->next(); object && object->isKindOf("GTreeEntry")) {
            auto* entry = static_cast<GTreeEntry*>(object);
            // Mixed parents are refused before any bank is touched. The first entry sets the
            // parent the others must match.
            if (!entries.empty() && entry->getParentEntry() != parent) {
                delete iterator;
                return -1;
            }
            parent = entry->getParentEntry();
            entries.push_back(entry);
        }
    delete iterator;

    CmArray doomed(static_cast<int32>(entries.size()) + 1);
    doomed.setOwnership(CmContainer::kOwned);
    PPresetBank* bank = nullptr;
    for (GTreeEntry* entry : entries) {
        CmObject* object = entry->getDataObject();
        if (!object || !object->isKindOf("PBrowsePreset"))
            continue;
        auto* preset = static_cast<PBrowsePreset*>(object);
        PPresetBank* owner = preset->getBank();
        // Entries that cannot go are skipped, so three chosen with one locked still removes two.
        if (!owner || !owner->canRemovePreset(preset->getIndex()))
            continue;
        if (FAttributes* stored = owner->getPresetObject(preset->getIndex())) {
            doomed.add(stored);
            bank = owner;
        }
    }
    if (doomed.isEmpty() || !bank || !bank->removePresets(doomed))
        return -1;
    entryChanged(parent, true, true);
    return 1;
}

void PDeviceBankInformer::selectionChanged(CmObject*)
{
    deferChanged(1);
}

bool PDeviceBankInformer::canAccept(CmObject*, CmObject*)
{
    return false;
}

bool PDeviceBankInformer::moveObjects(CmContainer*, CmObject*, CmObject*)
{
    return false;
}
