/*
 * Presents a component's parameter as a host value. Reads and writes go to the parameter, or to
 * its IValue face where it has one, so the component keeps the actual number. Connecting registers
 * one of two small face objects with the component, and both lead change reports to
 * announceChange. Reports on the main thread are sent on at once; those from other threads only
 * set flags, which the idle pass collects. Values must be created and destroyed on the main
 * thread, because the list of live values has no lock.
 */
#include "gui/values/UPluginValue.h"

#include <cstdio>
#include <vector>

#include "core/FHostObject.h"
#include "core/FPlugDependencies.h"
#include "frame/IPlatform.h"
#include "frame/UController.h"
#include "gui/values/IValue.h"

constinit const FUID IPlugController::iid(0x0466B781, 0xA08611D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IParameterConnection::iid(0x6A1937C8, 0x5B9B4C5F, 0xBAA6082C, 0xEEAB330F);
constinit const FUID IParameterFlags::iid(0xAF872C18, 0x62314AFF, 0xB5865060, 0x90323835);

namespace {

// The plug-in values alive, for the main thread's pass over those whose
// change came from another thread. Main thread only.
std::vector<UPluginValue*>& liveValues()
{
    static std::vector<UPluginValue*> values;
    return values;
}

// Raised by any thread that reports a change; read by the main thread.
std::atomic<bool> anyPending{false};

// Runs deliverPendingChanges in the application controller's idle pass.
class PendingChangeTask final : public IIdleHandler
{
public:
    int32 queryInterface(const uint8*, void** obj) override
    {
        if (obj)
            *obj = nullptr;
        return -1;
    }
    // The task is a static object, so its references are not counted and release never deletes it.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    void onIdle() override { UPluginValue::deliverPendingChanges(); }
};

PendingChangeTask pendingChangeTask;

// Once in the application controller's list, whichever controller is the
// current one; never while that list is being walked.
void registerIdleTask()
{
    // Removing before adding keeps a single entry however many values are created. During a walk
    // of the handlers nothing is touched; the next value to connect tries again.
    if (UController* controller = UController::getController(); controller && !controller->isRunningIdleHandlers()) {
        controller->removeIdleTask(&pendingChangeTask);
        controller->addIdleTask(&pendingChangeTask);
    }
}

template <typename Interface>
Interface* queryFace(FUnknown* unknown)
{
    void* face = nullptr;
    if (!unknown || unknown->queryInterface(Interface::iid.bytes(), &face) != 0)
        return nullptr;
    return static_cast<Interface*>(face);
}

}  // namespace

// ---- the component faces ----

int32 UPluginValueDependent::queryInterface(const uint8* iid, void** obj)
{
    return value->queryInterface(iid, obj);
}

void UPluginValueDependent::update(FUnknown*, int32)
{
    value->announceChange();
}

int32 UPluginValueController::queryInterface(const uint8* iid, void** obj)
{
    return value->queryInterface(iid, obj);
}

// To the component the value acts as a controller that knows exactly one name. The parameter is
// handed out without an added reference.
int32 UPluginValueController::getParameter(const char* name, IParameter** out)
{
    if (!out)
        return 1;
    *out = nullptr;
    if (!name || value->getName().compare(name) != 0)
        return 1;
    *out = value->getParameter();
    return 0;
}

int32 UPluginValueController::parameterChanged()
{
    value->announceChange();
    return 0;
}

// ---- the value ----

UPluginValue::UPluginValue(IParameter* param, const char* parameterName) : name(parameterName), parameter(param)
{
    setImmediate(true);
    connect();
}

// The copy shares the parameter but connects itself, with its own reference and its own faces, so
// it hears of changes independently of the source.
UPluginValue::UPluginValue(const UPluginValue& other)
    : UValue(other), name(other.name), parameter(other.parameter)
{
    connect();
}

UPluginValue::~UPluginValue()
{
    disconnect();
}

CmObject* UPluginValue::clone() const
{
    return new UPluginValue(*this);
}

void UPluginValue::connect()
{
    liveValues().push_back(this);
    registerIdleTask();
    if (!parameter)
        return;
    parameter->addRef();
    // The richer face is held without a reference: the one on the
    // parameter keeps it alive.
    if (IValue* face = queryFace<IValue>(parameter)) {
        valueFace = face;
        face->release();
    }
    // A parameter with its own connection interface reports to controllerFace; otherwise the
    // dependency list reports to dependentFace. disconnect makes the same choice, so the face that
    // was registered is the one removed.
    if (IParameterConnection* connection = queryFace<IParameterConnection>(parameter)) {
        connection->connect(&controllerFace);
        connection->release();
    } else {
        FPlugDependencies::getInstance()->addDependent(parameter, &dependentFace);
    }
}

void UPluginValue::disconnect()
{
    std::erase(liveValues(), this);
    if (!parameter)
        return;
    if (IParameterConnection* connection = queryFace<IParameterConnection>(parameter)) {
        connection->disconnect(&controllerFace);
        connection->release();
    } else if (FPlugDependencies* dependencies = FPlugDependencies::existingInstance()) {
        dependencies->removeDependent(parameter, &dependentFace);
    }
    // The members are cleared before the release, so a call that comes back into this value while
    // the parameter ends finds no parameter.
    IParameter* held = parameter;
    parameter = nullptr;
    valueFace = nullptr;
    held->release();
}

int32 UPluginValue::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid)
        return -1;
    if (IPlugController::iid.equals(iid)) {
        *obj = static_cast<IPlugController*>(&controllerFace);
        return 0;
    }
    // The component sees the value first of all as its observer; its faces
    // count no references.
    if (IDependent::iid.equals(iid) || FUnknown::iid.equals(iid)) {
        *obj = static_cast<IDependent*>(&dependentFace);
        return 0;
    }
    // The framework's own ids reach the object behind the faces; a
    // component's other ids find nothing.
    if (FUID().equals(iid) || hostObjectIid().equals(iid))
        return CmObject::queryInterface(iid, obj);
    return -1;
}

void UPluginValue::announceChange()
{
    if (UController::isMainThread()) {
        // This direct notice covers a change still waiting from another thread, so clearing the
        // flag spares the idle pass a second one.
        pendingChange.store(false, std::memory_order_relaxed);
        changed(1);
        return;
    }
    // The value's own flag is set before the shared one, so a pass that sees the shared flag also
    // finds which value to notify.
    pendingChange.store(true, std::memory_order_release);
    anyPending.store(true, std::memory_order_release);
}

bool UPluginValue::deliverPendingChanges()
{
    // The shared flag is cleared before the walk, not after it: a change reported meanwhile raises
    // it again and is picked up by this pass or the next.
    if (!anyPending.exchange(false, std::memory_order_acq_rel))
        return false;
    // A change may make a dependent drop a value: walk a copy, and only
    // values still alive.
    const std::vector<UPluginValue*> values = liveValues();
    bool delivered = false;
    for (UPluginValue* value : values) {
        // The pointer is only compared, not followed, until it is found in the current list, since
        // an earlier notice may have destroyed the value.
        if (std::find(liveValues().begin(), liveValues().end(), value) == liveValues().end())
            continue;
        if (value->pendingChange.exchange(false, std::memory_order_acq_rel)) {
            value->changed(1);
            delivered = true;
        }
    }
    return delivered;
}

void UPluginValue::setValue(int32 value)
{
    if (!parameter)
        return;
    // The comparison uses the limited number: with a maximum of 10 and the parameter at 10,
    // setting 15 does nothing.
    const int32 limited = limit(value);
    if (limited == parameter->getIntValue())
        return;
    if (valueFace)
        valueFace->setValueNotify(limited, false);
    else
        parameter->edit(limited);
}

int32 UPluginValue::getValue() const
{
    return parameter ? parameter->getIntValue() : 0;
}

int32 UPluginValue::getMin() const
{
    return parameter ? parameter->getIntMin() : 0;
}

void UPluginValue::setMin(int32 value)
{
    if (valueFace)
        valueFace->setIntMin(value);
}

int32 UPluginValue::getMax() const
{
    return parameter ? parameter->getIntMax() : 0;
}

void UPluginValue::setMax(int32 value)
{
    if (valueFace)
        valueFace->setIntMax(value);
}

float UPluginValue::getNormalized() const
{
    return valueFace ? valueFace->getNormalized() : UValue::getNormalized();
}

void UPluginValue::setNormalized(float x)
{
    if (valueFace)
        valueFace->setNormalizedNotify(x, false);
    else
        UValue::setNormalized(x);
}

void UPluginValue::enableChanges(bool state)
{
    UValue::enableChanges(state);
    // The state is passed to the base, the richer face and the parameter's flag 1, each of the
    // latter two only where the component has it.
    if (valueFace)
        valueFace->enableChanges(state);
    if (IParameterFlags* parameterFlags = queryFace<IParameterFlags>(parameter)) {
        parameterFlags->setFlag(1, state);
        parameterFlags->release();
    }
}

void UPluginValue::edit(int32 value)
{
    // Unlike setValue this neither limits nor compares, so an edit to the current number still
    // reaches the component; the richer face is told to notify.
    if (valueFace)
        valueFace->setValueNotify(value, true);
    else if (parameter)
        parameter->edit(value);
}

void UPluginValue::beginEdit()
{
    if (valueFace)
        valueFace->markEdit(true);
    UValue::beginEdit();
}

void UPluginValue::endEdit()
{
    if (valueFace)
        valueFace->markEdit(false);
    UValue::endEdit();
}

bool UPluginValue::isEditing() const
{
    return valueFace ? valueFace->isEditing() : UValue::isEditing();
}

void UPluginValue::setEditing(bool state)
{
    if (valueFace)
        valueFace->markEdit(state);
    UValue::setEditing(state);
}

void UPluginValue::getText(FString& text) const
{
    if (valueFace) {
        int32 size = 0;
        // The first call asks for the size only. A reported 0 is raised to 1, giving a buffer of 2
        // bytes, and a huge size is cut to kMaxTextSize.
        valueFace->copyText(nullptr, &size);
        size = std::clamp<int32>(size, 1, kMaxTextSize);
        // One byte more than the component asked for, and terminated: a
        // text that grew in between is cut, never written past the end.
        std::vector<char> buffer(size_t(size) + 1, '\0');
        int32 room = size;
        valueFace->copyText(buffer.data(), &room);
        buffer[size_t(size)] = '\0';
        text = buffer.data();
        return;
    }
    char buffer[513] = {};
    if (parameter)
        parameter->getTextBuffer(buffer);
    // getTextBuffer is given no size; the last byte is set to zero so the text taken over has at
    // most 512 characters.
    buffer[512] = '\0';
    text = buffer;
}

void UPluginValue::setText(const char* text)
{
    if (parameter)
        parameter->setText(text ? text : "");
}

void UPluginValue::formatValue(int32 value, FString& text) const
{
    // The component can only give the text of its current number. With the parameter at 5,
    // formatting 5 gives the component's text, while 6 gives plain "6".
    if (parameter && value == parameter->getIntValue()) {
        getText(text);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    text = number;
}

void UPluginValue::formatNormalized(float x, FString& text) const
{
    const int32 low = getMin();
    const int32 high = getMax();
    // Working in double keeps the span from overflowing when the limits are far apart. For -10 to
    // 10, an x of 0.25 gives -10 + 20 * 0.25 = -5.
    formatValue(truncToInt(double(low) + (double(high) - double(low)) * double(x)), text);
}
