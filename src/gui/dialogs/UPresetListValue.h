#pragma once
#include "gui/values/UValue.h"

class FPresetList;
class IPresetNameCallback;
class IPresetStorage;

// A value over the presets of one preset list, for an owner whose state the
// presets keep. The storage makes the object to store for the owner; the
// name of a new preset comes from the name callback when one is set. None
// of owner, list, storage and callback is retained: the creator keeps them
// alive while the value lives. Main thread.
// TODO: the value's selection over the list, applying a chosen preset
// through the storage, and asking the user for a name (when no callback is
// set) come with the preset user interface.
class UPresetListValue : public UValue
{
    CM_CLASS(UPresetListValue, UValue)

public:
    UPresetListValue(CmObject* owner, FPresetList* list, IPresetStorage* storage);
    UPresetListValue(const UPresetListValue& other) = default;

    void setNameCallback(IPresetNameCallback* callback) { nameCallback = callback; }

    // Adds a preset of the owner's object, named by the callback, to the
    // list. False when there is no list, storage or object, no name, or the
    // list refuses the preset (a folder list refuses a name already taken).
    // title: the prompt of the name dialog.
    bool storePreset(const char* title = nullptr);

private:
    CmObject* owner = nullptr;
    FPresetList* list = nullptr;
    IPresetStorage* storage = nullptr;
    IPresetNameCallback* nameCallback = nullptr;
};
