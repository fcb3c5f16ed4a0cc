#pragma once
#include <vector>

#include "archive/FPresetPointer.h"
#include "gui/values/UValue.h"

class FPresetList;
class FUnknown;
class IPresetNameCallback;
class IPresetStorage;
class UMenu;
class UPoint;

// Every preset of a preset list and of its sub-lists, numbered breadth
// first (the root's presets, then each sub-list's as a queue meets them),
// as one integer value: -1 is no preset, the text is the current preset's
// name ("Sub-list - Name" below the root), and setting the value applies
// that preset to the edited object, through the storage when there is one.
// After the presets, each hook adds a separator and its commands; setting
// the value to one of those runs the command. storePreset, removePreset
// and renamePreset work on the current preset and ask the user (names,
// overwriting) unless a name callback names the preset. The list is
// registered with for the value's life; context, storage and callback are
// the creator's to keep alive. Main thread.
class UPresetListValue : public UValue
{
    CM_REGISTERED_CLASS(UPresetListValue, UValue)

public:
    // Storage modes: a preset holds the edited object's attributes, or an
    // object of its class.
    static constexpr int16 kAttributesMode = 1;
    static constexpr int16 kObjectMode = 2;

    UPresetListValue();
    // Presets made and applied by the storage for the context.
    UPresetListValue(CmObject* context, FPresetList* list, IPresetStorage* storage);
    // Presets of the edited object itself, which the value follows: after
    // every change of the object the value shows the preset equal to it.
    UPresetListValue(CmObject* edited, FPresetList* list, int16 storageMode);
    UPresetListValue(const UPresetListValue& other);
    UPresetListValue& operator=(const UPresetListValue&) = delete;
    ~UPresetListValue() override;

    void setNameCallback(IPresetNameCallback* callback) { nameCallback = callback; }
    // The list takes a reference to the hook.
    void addHook(FUnknown* hook);
    FPresetList* getPresetList() const { return presetList; }
    CmObject* getEditedObject() const { return presetPointer.getObject(); }
    int16 getStorageMode() const { return storageMode; }
    void setStorageMode(int16 mode) { storageMode = mode; }

    // ---- the value ----
    void update(CmObject* changedObject, int32 message) override;
    // "MenuSelect" sets the value to its "Tag"; every message is handled.
    int32 notify(FMessage* message) override;
    void setValue(int32 value) override;
    int32 getValue() const override { return currentIndex; }
    // -1; 0 while changes are suppressed, so that a menu built by stepping
    // through the range has no entry for "none".
    int32 getMin() const override;
    int32 getMax() const override;
    void getText(FString& text) const override;
    // Renames the current preset, unchecked and unannounced.
    void setText(const char* text) override;

    // ---- the presets ----
    // Stores the edited object (or the storage's object) under a name
    // asked for with the title, or given by the name callback.
    virtual bool storePreset(const char* title = nullptr);
    virtual bool removePreset();
    virtual bool renamePreset();
    virtual bool isPresetModifiable();
    bool applyCurrentPreset();

    // The list and local position of a flat index; false when none.
    static bool resolveIndex(int32 index, FPresetList*& list, int32& local, FPresetList* root);
    static int32 countAllPresets(FPresetList* root);
    // The flat index of a list's first preset; -1 when not below the root.
    static int32 getListOffset(FPresetList* root, FPresetList* list);
    // -1 a new name, an index to overwrite, -2 refused, -3 ask again.
    int32 checkPresetName(FPresetList* list, const char* name, bool askOverwrite);

    // The presets as a menu: sub-lists as sub-menus first, then the items,
    // tagged with their flat index and sent to target.
    static UMenu* buildPresetMenu(FPresetList* root, int32 current, CmObject* target, UMenu* menu,
                                  bool separatorFirst);
    UMenu* createPresetMenu();
    // The object of the preset the user picks from a pop-up of the list,
    // with a reference for the caller; null when none was picked.
    static CmObject* choosePresetFromMenu(const UPoint& where, FPresetList* list);

private:
    // Asks for a name (or takes the callback's); false when refused.
    bool askName(const char* title, const char* suggestion, FString& name);
    // The hook whose block holds the index, and the command's position in
    // it (-1 the separator); null when the index is not in a block.
    FUnknown* findHookEntry(int32 index, int32& command) const;
    int32 countHookEntries() const;

    // The lists below the root in numbering order, each with the flat index
    // of its first preset and its count: made on first use and again after
    // any preset list changed, so that stepping through the presets does not
    // walk every list each time.
    struct ListStart
    {
        FPresetList* list;
        int32 base;
        int32 count;
    };
    const std::vector<ListStart>& getLayout() const;
    int32 countPresets() const;
    // resolveIndex over the layout.
    bool findPreset(int32 index, FPresetList*& list, int32& local) const;

    int32 currentIndex = -1;
    int16 storageMode = kObjectMode;
    FPresetPointer presetPointer;
    CmObject* context = nullptr;
    FPresetList* presetList = nullptr;
    IPresetStorage* storage = nullptr;
    std::vector<FUnknown*> hooks;
    IPresetNameCallback* nameCallback = nullptr;
    mutable std::vector<ListStart> layout;
    mutable int32 layoutTotal = 0;
    mutable uint64 layoutStamp = 0;
    mutable bool layoutMade = false;
};
