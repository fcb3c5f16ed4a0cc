#pragma once
#include "devices/PPresetInformerBase.h"

// The bank editor's tree: the banks of a device node (or one bank) whose
// banks and presets may be renamed and whose presets may be removed while
// the tree is editable. A node with a bank that may not be renamed starts
// read-only. A new selection is announced with deferChanged(1), so that
// the edit controller hears of it. Main thread.
class PDeviceBankInformer : public PPresetInformerBase
{
    CM_CLASS(PDeviceBankInformer, PPresetInformerBase)

public:
    // The three lowest option bits: no renaming, no dragging, no opening.
    static constexpr uint32 kReadOnlyOptions = 0x7;

    explicit PDeviceBankInformer(CmObject* root);

    bool isEditable() const { return editable; }
    // Editable clears the read-only option bits, read-only sets them.
    void setEditable(bool state);

    // A bank: its renameBank; a preset in a bank: the bank's renamePreset,
    // and the entry takes the new name. The root bank announces changed(1).
    bool renameObject(GTreeEntry* entry, const char* newName) override;
    // 1 when presets were removed, -1 otherwise (read-only, entries under
    // more than one parent, nothing removable, the bank refused).
    int32 removeEntries(CmContainer* list) override;
    void selectionChanged(CmObject* viewer) override;
    // Nothing is dropped into or moved between banks: they have no way to
    // take a preset from elsewhere or to reorder theirs.
    bool canAccept(CmObject* object, CmObject* target) override;
    bool moveObjects(CmContainer* list, CmObject* fromDataObject, CmObject* toDataObject) override;

private:
    bool editable = true;
};
