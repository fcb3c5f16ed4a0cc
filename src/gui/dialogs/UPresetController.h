#pragma once
#include "core/CmObject.h"
#include "gui/dialogs/IPresetValueHook.h"
#include "gui/values/IController.h"

class UPresetListValue;
class UValue;

// Offers a preset list value to a skin: "preset list" is the value, and
// "store preset", "remove preset" and "rename preset" are command values
// (made on first request) whose switching on runs the operation; so is
// "organize presets", which opens the organise-presets dialog. The view
// "preset control" is an option menu of the presets. Names compare byte
// for byte. Holds the value the creator handed over. Main thread.
class UPresetController : public CmObject, public IController
{
public:
    // Takes over the caller's reference to the value.
    explicit UPresetController(UPresetListValue* value);
    UPresetController(const UPresetController&) = delete;
    UPresetController& operator=(const UPresetController&) = delete;
    ~UPresetController() override;

    const char* getClassName() const override { return "UPresetController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override { return IController::notify(message); }
    UValue* findValue(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;

    // A command value switched on runs its operation.
    void update(CmObject* changedObject, int32 message) override;

    UPresetListValue* getPresetValue() const { return presetValue; }

private:
    UValue* commandValue(UValue*& slot);

    UPresetListValue* presetValue = nullptr;
    UValue* storeValue = nullptr;
    UValue* removeValue = nullptr;
    UValue* renameValue = nullptr;
    UValue* organizeValue = nullptr;
};

// The controller's three commands as a hook of the value's menu: "Store
// Preset", "Remove Preset", "Rename Preset". The value is not held. Main
// thread.
class UPresetControllerHook : public CmObject, public IPresetValueHook
{
public:
    explicit UPresetControllerHook(UPresetListValue* value) : presetValue(value) {}
    UPresetControllerHook(const UPresetControllerHook&) = delete;
    UPresetControllerHook& operator=(const UPresetControllerHook&) = delete;
    ~UPresetControllerHook() override;

    const char* getClassName() const override { return "UPresetControllerHook"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 countCommands() override { return 3; }
    const char* getCommandTitle(int32 index) override;
    int32 executeCommand(int32 index, CmObject* context, IPresetStorage* storage) override;

private:
    UPresetListValue* presetValue = nullptr;
};
