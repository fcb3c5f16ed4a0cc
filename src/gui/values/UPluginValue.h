#pragma once
#include <atomic>

#include "core/FString.h"
#include "core/IDependent.h"
#include "gui/values/IPlugController.h"
#include "gui/values/UValue.h"

class IParameter;
class IValue;
class UPluginValue;

// The faces a plug-in value shows its component: the dependency service's
// observer and the controller the parameter tells of changes. Their addRef
// and release count nothing (1): the value lives by its framework count.
class UPluginValueDependent final : public IDependent
{
public:
    explicit UPluginValueDependent(UPluginValue* owner) : value(owner) {}
    UPluginValueDependent(const UPluginValueDependent&) = delete;
    UPluginValueDependent& operator=(const UPluginValueDependent&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    void update(FUnknown* changedObject, int32 message) override;

private:
    UPluginValue* value;
};

class UPluginValueController final : public IPlugController
{
public:
    explicit UPluginValueController(UPluginValue* owner) : value(owner) {}
    UPluginValueController(const UPluginValueController&) = delete;
    UPluginValueController& operator=(const UPluginValueController&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 getParameter(const char* name, IParameter** out) override;
    int32 parameterChanged() override;

private:
    UPluginValue* value;
};

// The value that stands for one named parameter of a component, made by the
// plug-in controller for each parameter a skin description names. Reads and
// user edits go to the parameter (through its richer IValue face when it has
// one); changes the component reports (IParameterConnection, or the
// dependency service when the parameter has no connection) come back as
// changes of the value. The value is immediate: a change reported on the
// main thread reaches the bound controls at once; one reported on any other
// thread (an audio thread included) only raises a flag, without allocating
// or locking, and the main loop's next pass (deliverPendingChanges) tells
// the controls. Texts shown for other positions (formatValue, menus) never
// set the parameter. Main thread, except the change notice.
class UPluginValue : public UValue
{
    CM_CLASS(UPluginValue, UValue)

public:
    UPluginValue(IParameter* parameter, const char* name);
    UPluginValue(const UPluginValue& other);
    ~UPluginValue() override;

    // IPlugController and IDependent give those faces (uncounted); the
    // value faces (IParameter, IValue, IValue2) are not offered; the rest
    // as CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;

    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMin() const override;
    void setMin(int32 value) override;
    int32 getMax() const override;
    void setMax(int32 value) override;
    float getNormalized() const override;
    void setNormalized(float x) override;
    void enableChanges(bool state) override;
    void edit(int32 value) override;
    void beginEdit() override;
    void endEdit() override;
    bool isEditing() const override;
    void setEditing(bool state) override;
    void getText(FString& text) const override;
    void setText(const char* text) override;
    // The parameter's own text at its current position; the number for any
    // other (the parameter is never moved to find out).
    void formatValue(int32 value, FString& text) const override;
    void formatNormalized(float x, FString& text) const override;

    const FString& getName() const { return name; }
    IParameter* getParameter() const { return parameter; }
    IValue* getValueFace() const { return valueFace; }
    IPlugController* getPlugControllerFace() { return &controllerFace; }
    IDependent* getDependentFace() { return &dependentFace; }

    // The component reports a change: at once on the main thread, else by
    // the flag that deliverPendingChanges reads.
    void announceChange();
    // Main thread: tells the dependents of every value whose change was
    // reported from another thread. True when there was one.
    static bool deliverPendingChanges();

    // Longest parameter text read through the IValue face.
    static constexpr int32 kMaxTextSize = 65536;

private:
    void connect();
    void disconnect();

    FString name;
    IParameter* parameter;
    IValue* valueFace = nullptr;
    UPluginValueDependent dependentFace{this};
    UPluginValueController controllerFace{this};
    std::atomic<bool> pendingChange{false};
};
