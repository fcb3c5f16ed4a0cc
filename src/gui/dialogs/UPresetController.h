#pragma once
#include "core/CmObject.h"
#include "gui/values/IController.h"

class UPresetListValue;

// The controller of a preset list value's commands: a skin reaches the
// value as "preset list" and the command values "store preset", "remove
// preset" and "rename preset" (each made on first request, owned). Takes
// over the caller's reference to the value. Main thread.
// TODO: the preset user interface carries out removing and renaming and
// makes the "preset control" view.
class UPresetController : public CmObject, public IController
{
    CM_CLASS(UPresetController, CmObject)

public:
    explicit UPresetController(UPresetListValue* presetValue);
    UPresetController(const UPresetController&) = delete;
    UPresetController& operator=(const UPresetController&) = delete;
    ~UPresetController() override;

    // Counting through either face is the object's own.
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    UValue* findValue(const char* name) override;
    // "store preset" edited on: the value stores a new preset.
    void update(CmObject* subject, int32 message) override;

    UPresetListValue* getPresetValue() const { return presetValue; }

private:
    UValue* commandValue(UValue*& value);

    UPresetListValue* presetValue = nullptr;
    UValue* storeValue = nullptr;
    UValue* removeValue = nullptr;
    UValue* renameValue = nullptr;
};
