#pragma once
#include "editing/GTreeInformer.h"

class GTreeEntry;
class PDeviceNode;
class PPresetBank;

// What the preset trees share (the bank editor's and the preset browser's):
// a new tree whose root entry holds the root object (a device node or a
// bank), the names, bitmaps and column of device nodes, banks and presets,
// and the children: a node's preset banks; a bank's sub-banks, then one
// PBrowsePreset per preset, in the bank's order. The tree owns the objects
// it is handed (one reference each). Main thread.
class PPresetInformerBase : public GTreeInformer
{
    CM_CLASS(PPresetInformerBase, GTreeInformer)

public:
    // Takes one reference to the root object.
    PPresetInformerBase(CmObject* root, uint32 options);
    PPresetInformerBase(const PPresetInformerBase&) = delete;
    PPresetInformerBase& operator=(const PPresetInformerBase&) = delete;

    const char* getName(CmObject* dataObject) override;
    int32 getIcon(CmObject* dataObject, bool open, UBitmap*& icon) override;
    // "bmDevtreePresetOpen" for a preset, "bmDevtreePresetSlotOpen" for a
    // bank, from the skin.
    bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon) override;
    // One column "Patch Banks", 100 wide; nothing while the caller keeps
    // its columns.
    bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;
    int32 hasChildren(CmObject* dataObject, bool foldersOnly) override;

    // The nearest device node, or bank, at or above the entry.
    // Virtual: a tree rooted in a bank may know its node otherwise.
    virtual PDeviceNode* getDeviceNode(GTreeEntry* entry) const;
    PPresetBank* getBank(GTreeEntry* entry) const;
    // Whether the entry's preset is its device node's current preset: the
    // node's preset choice value, or without one the bank's answer.
    bool isActivePreset(GTreeEntry* entry) const;
    // Recalls the entry's preset into its device node.
    bool recallEntry(GTreeEntry* entry);
};
