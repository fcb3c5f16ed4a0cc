#pragma once
#include "core/FString.h"
#include "devices/IPresetNameCallback.h"
#include "devices/IPresetStorage.h"
#include "devices/PPresetBank.h"

class FPresetList;

// The preset bank the host keeps itself: it mirrors a folder list of the
// preset pool ("Presets/<bank id>" in the settings folder) and its
// sub-lists, one sub-bank per sub-list, built when the bank is made or
// restored. A preset's object is an FAttribPreset with the node's parameter
// state; recalling restores it into the node. Presets are compared by
// content. A root bank holds one reference to its list (given back when it
// dies); sub-banks borrow their sub-lists. Main thread.
class PHostPresets : public PPresetBank, public IPresetStorage, public IPresetNameCallback
{
    CM_REGISTERED_CLASS(PHostPresets, PPresetBank)

public:
    // An empty root bank (storage type 0, no bank id).
    PHostPresets();
    // A root bank over the pool's folder list named bankId.
    PHostPresets(const char* name, const char* bankId, int32 storageType);
    // A sub-bank mirroring subList (lent by parent's list).
    PHostPresets(FPresetList* subList, PHostPresets* parent);
    PHostPresets(const PHostPresets& other);
    PHostPresets& operator=(const PHostPresets&) = delete;
    ~PHostPresets() override;

    // FUnknown, shared by the object and its faces.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    int32 getStorageKind() override;
    const char* getBankId() override;
    bool canRenameBank() override;
    int32 countPresets() override;
    const char* getPresetName(int32 index) override;
    bool canRenamePresets() override;
    bool renamePreset(const char* name, int32 index) override;
    bool recallPreset(int32 index, PDeviceNode* node) override;
    int32 getCurrentPreset(PDeviceNode* node) override;
    bool storePreset(CmObject* object, const char* name) override;
    bool replacePreset(int32 index, CmObject* object, const char* name) override;
    bool removePreset(int32 index) override;
    bool canRemovePreset(int32 index) override;
    IController* createPresetEditor(int32 index) override;
    FAttributes* getPresetObject(int32 index) override;
    int32 findPreset(CmObject* object) override;
    bool applyPreset(CmObject* object, PDeviceNode* node) override;
    const char* findPresetName(CmObject* object) override;
    PPresetBank* newSubBank(const char* name) override;
    bool canAddFolders() override;

    // IPresetStorage
    CmObject* createPresetObject(CmObject* owner) override;
    bool applyPresetObject(CmObject* owner, CmObject* object) override;
    // IPresetNameCallback
    bool getPresetName(CmObject* owner, FString& name) override;

    int32 getStorageType() const { return storageType; }
    // The list, fetched from the pool on first use (roots); null when the
    // pool has none.
    FPresetList* getList();

    // "Bank Name", "Storage Type", "Bank ID".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    // Version 0, name, storage type, bank id; versions above 100 refused.
    bool writeArchive(FArchive& archive) override;
    bool readArchive(FArchive& archive) override;

private:
    // One sub-bank per sub-list of the list, in order.
    void buildSubBanks();
    // Drops the sub-banks (and the list when the id changes) and builds anew.
    void rebuild(const FString& newBankId);
    // Gives back the list when this bank fetched it.
    void dropList();

    int32 storageType = 0;
    FString bankId;
    FPresetList* list = nullptr;
    // Set on the bank that fetched its list from the pool; sub-banks borrow.
    bool listOwned = false;
    const char* pendingName = nullptr;
};
