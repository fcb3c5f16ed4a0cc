#pragma once
#include "archive/FNode.h"

class CmContainer;
class FAttributes;
class IController;
class PDeviceNode;

// A bank of device presets: a tree node holding an ordered set of presets
// and any number of sub-banks. Presets of a whole bank tree are numbered
// 0, 1, 2, ... in pre-order (a bank's own presets, then each sub-bank's
// subtree in child order); the static helpers convert between these global
// indexes and (bank, local index). Inserting or removing presets is
// announced from the root bank with changed(1) while getChangeHint tells the
// position and the count (negative for a removal), so that preset choice
// values keep pointing at the same preset. A dying bank sends changed(2).
// Abstract: PHostPresets is the bank the host keeps. Main thread.
class PPresetBank : public FNode
{
    CM_REGISTERED_CLASS(PPresetBank, FNode)

public:
    PPresetBank(const char* name = nullptr, FNode* parent = nullptr);
    PPresetBank(const PPresetBank& other);
    ~PPresetBank() override;

    virtual int32 getStorageKind() = 0;
    // Null here.
    virtual const char* getBankId();
    virtual bool canRenameBank();
    // setBankName when renaming is allowed; true either way.
    virtual bool renameBank(const char* name);
    virtual void setBankName(const char* name);
    virtual const char* getBankName();
    virtual int32 countPresets() = 0;
    virtual const char* getPresetName(int32 index) = 0;
    virtual bool canRenamePresets();
    virtual bool renamePreset(const char* name, int32 index);
    // A negative index does nothing (true); otherwise the node's preset
    // choice is set to the preset's global index.
    virtual bool recallPreset(int32 index, PDeviceNode* node);
    // Forwarded to the node; false without node.
    virtual bool willRecallPreset(int32 index, PDeviceNode* node, CmObject* preset);
    virtual bool didRecallPreset(int32 index, PDeviceNode* node, CmObject* preset);
    virtual int32 getCurrentPreset(PDeviceNode* node) = 0;
    virtual bool storePreset(CmObject* object, const char* name);
    virtual bool replacePreset(int32 index, CmObject* object, const char* name);
    virtual bool removePreset(int32 index);
    // Removes the preset of every attribute set in objects (by content);
    // true when every attempted removal succeeded, false when empty.
    virtual bool removePresets(CmContainer& objects);
    virtual bool canRemovePreset(int32 index);
    virtual IController* createPresetEditor(int32 index);
    // With one reference for the caller, or null.
    virtual FAttributes* getPresetObject(int32 index);
    // The index of the first preset equal in content; -1 when none.
    virtual int32 findPreset(CmObject* object);
    virtual bool applyPreset(CmObject* object, PDeviceNode* node);
    virtual const char* findPresetName(CmObject* object);
    virtual int32 countSubBanks();
    virtual FNode* getSubBank(int32 index);
    virtual PPresetBank* newSubBank(const char* name);
    virtual bool canAddFolders();

    // ---- numbering across the tree -------------------------------------------
    static int32 countAllPresets(PPresetBank* bank);
    // The global index of the bank's first own preset.
    static int32 getGlobalOffset(PPresetBank* bank);
    // -1 when index is not one of the bank's own presets.
    static int32 toGlobalIndex(PPresetBank* bank, int32 index);
    // The bank below (or equal to) bank holding that global index, with the
    // local index; null when the index lies outside the tree.
    static PPresetBank* findBankOfGlobalIndex(PPresetBank* bank, int32 globalIndex, int32& localIndex);
    static int32 findGlobalIndex(PPresetBank* bank, CmObject* object);
    // Announces the change from the root bank (see the class comment).
    static void notifyPresetsChanged(PPresetBank* bank, int32 position, int32 delta);
    // Both 0 outside a change notification.
    void getChangeHint(int32& position, int32& delta) const;

protected:
    // The parent when it is a bank, else null.
    PPresetBank* getParentBank() const;

private:
    int32 changePosition = 0;
    int32 changeDelta = 0;
};
