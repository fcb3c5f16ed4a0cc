#include "gui/values/UValueProxy.h"

#include "frame/UController.h"
#include "gui/values/UIntValue.h"

CM_REGISTER_CLASS(UValueProxy, UValue, 0);
CM_REGISTER_CLASS(UAliasValue, UValueProxy, 0);

// ---- the proxy ----

UValueProxy::UValueProxy(UValue* newTarget)
{
    // Tag -1 lasts until a target is set, whose tag then replaces it.
    UValue::setTag(-1);
    if (newTarget)
        setTarget(newTarget);
}

// The copy follows the same target with its own reference, and takes owner and tag from there
// rather than from the other proxy.
UValueProxy::UValueProxy(const UValueProxy& other) : UValue()
{
    if (other.target)
        setTarget(other.target);
}

UValueProxy::~UValueProxy()
{
    // An alias has already let go in its own destructor, so this finds no target then.
    if (target)
        UValueProxy::setTarget(nullptr);
}

CmObject* UValueProxy::clone() const
{
    return new UValueProxy(*this);
}

// Must not be called with the present target: the reference is dropped before the new one is
// taken, which could destroy the value in between. Both setTarget methods rule that case out
// first.
void UValueProxy::bind(UValue* newTarget)
{
    if (target) {
        target->removeDependent(this);
        UValue* old = target;
        // Cleared before the reference goes, so that update ignores anything the old target sends
        // while it is being released.
        target = nullptr;
        old->decRef();
    }
    target = newTarget;
    if (target) {
        target->incRef();
        target->addDependent(this);
    }
}

// Answers whether owner or tag differed before the copy, which setTarget uses to stay silent when
// nothing changed.
bool UValueProxy::mirrorTarget()
{
    if (!target)
        return false;
    CmObject* owner = target->getController();
    const int32 tag = target->getTag();
    const bool differed = getController() != owner || UValue::getTag() != tag;
    setController(owner, tag, false);
    return differed;
}

void UValueProxy::announce()
{
    // On the main thread the base class's notification is called directly; from other threads it
    // goes through the class's own changed.
    if (UController::isMainThread())
        CmObject::changed(1);
    else
        changed(1);
}

void UValueProxy::setTarget(UValue* newTarget)
{
    if (newTarget == target) {
        // The same target again is worth announcing only if its owner or tag has changed since the
        // last mirroring.
        if (!target || !mirrorTarget())
            return;
        announce();
        return;
    }
    // Drops what was mirrored from the old target, so a proxy set to null ends with no owner and
    // tag 0.
    if (target)
        setController(nullptr, 0, false);
    bind(newTarget);
    if (target)
        mirrorTarget();
    announce();
}

// Gives the proxy and its target the same owner and tag in one step, so the two stay mirrored.
void UValueProxy::setTargetController(CmObject* owner, int32 tag)
{
    setController(owner, tag, false);
    if (target)
        target->setController(owner, tag, false);
    CmObject::changed(1);
}

UValue* UValueProxy::getTarget() const
{
    return target;
}

// Follows a chain of proxies to its end: for a proxy on a proxy on a value it answers the value,
// and null if the last proxy has no target.
UValue* UValueProxy::getFinalTarget() const
{
    if (!target)
        return nullptr;
    if (target->isKindOf("UValueProxy"))
        return static_cast<UValueProxy*>(target)->getFinalTarget();
    return target;
}

int32 UValueProxy::queryInterface(const uint8* iid, void** obj)
{
    // The value interfaces are answered by the proxy itself, so calls made through them keep
    // following a change of target. Other interfaces may come from the target, and those stay with
    // that target.
    if (obj && iid && (IValue2::iid.equals(iid) || IValue::iid.equals(iid) || IParameter::iid.equals(iid)))
        return UValue::queryInterface(iid, obj);
    if (CmObject::queryInterface(iid, obj) == 0)
        return 0;
    return target ? target->queryInterface(iid, obj) : -1;
}

void UValueProxy::update(CmObject* subject, int32 message)
{
    if (!target || subject != target)
        return;
    if (message == 2) {
        // The announcement made by setTarget tells the dependents with code 1, so code 2 is not
        // passed on as if the proxy itself were going.
        setTarget(nullptr);
        return;
    }
    // Mirrored before the message goes on, so dependents already see the target's present owner
    // and tag.
    mirrorTarget();
    CmObject::changed(message);
}

void UValueProxy::setValue(int32 value)
{
    if (target)
        target->setValue(value);
}

int32 UValueProxy::getValue() const
{
    // Without a target the proxy's own base state answers, here and for the two limits.
    return target ? target->getValue() : UValue::getValue();
}

int32 UValueProxy::getMin() const
{
    return target ? target->getMin() : UValue::getMin();
}

void UValueProxy::setMin(int32 value)
{
    if (target)
        target->setMin(value);
}

int32 UValueProxy::getMax() const
{
    return target ? target->getMax() : UValue::getMax();
}

void UValueProxy::setMax(int32 value)
{
    if (target)
        target->setMax(value);
}

int32 UValueProxy::limit(int32 value) const
{
    // Without a target the answer is 0 and not the value passed in.
    return target ? target->limit(value) : 0;
}

float UValueProxy::getNormalized() const
{
    return target ? target->getNormalized() : 0.0f;
}

void UValueProxy::setNormalized(float x)
{
    if (target)
        target->setNormalized(x);
}

void UValueProxy::setEnabled(bool state)
{
    if (target)
        target->setEnabled(state);
}

bool UValueProxy::isEnabled() const
{
    return target && target->isEnabled();
}

void UValueProxy::enableChanges(bool state)
{
    if (target)
        target->enableChanges(state);
    // Kept on the proxy as well as on the target, as setImmediate does too; a target set later is
    // not given the state.
    UValue::enableChanges(state);
}

void UValueProxy::setImmediate(bool state)
{
    if (target)
        target->setImmediate(state);
    UValue::setImmediate(state);
}

void UValueProxy::decrement()
{
    if (target)
        target->decrement();
}

void UValueProxy::increment()
{
    if (target)
        target->increment();
}

void UValueProxy::editFrom(UValue* other)
{
    if (target)
        target->editFrom(other);
}

bool UValueProxy::resetToDefault()
{
    return target && target->resetToDefault();
}

bool UValueProxy::getDefault(int32& value) const
{
    return target && target->getDefault(value);
}

bool UValueProxy::setDefault(int32 value)
{
    return target && target->setDefault(value);
}

void UValueProxy::edit(int32 value)
{
    if (!target)
        return;
    target->edit(value);
    // A target without an owner has nobody to tell, so the proxy's own owner is told instead, with
    // the proxy as the subject. If the target has an owner, that step is left to the target's
    // edit.
    if (!target->getController())
        if (CmObject* owner = getController())
            owner->update(this, 1);
}

void UValueProxy::notifyOwner()
{
    if (target)
        target->notifyOwner();
}

void UValueProxy::beginEdit()
{
    if (target)
        target->beginEdit();
}

void UValueProxy::endEdit()
{
    if (target)
        target->endEdit();
}

void UValueProxy::setNotifyOnEdit(bool state)
{
    if (target)
        target->setNotifyOnEdit(state);
}

bool UValueProxy::isNotifyOnEdit() const
{
    return target && target->isNotifyOnEdit();
}

void UValueProxy::setDiscrete(bool state)
{
    if (target)
        target->setDiscrete(state);
}

bool UValueProxy::isDiscrete() const
{
    // The one flag that answers true without a target.
    return !target || target->isDiscrete();
}

bool UValueProxy::isEditing() const
{
    return target && target->isEditing();
}

void UValueProxy::setEditing(bool state)
{
    if (target)
        target->setEditing(state);
}

// Without a target text keeps its old contents, whereas formatValue and formatNormalized overwrite
// it.
void UValueProxy::getText(FString& text) const
{
    if (target)
        target->getText(text);
}

void UValueProxy::formatValue(int32 value, FString& text) const
{
    if (target)
        target->formatValue(value, text);
    else
        text = "";
}

void UValueProxy::formatNormalized(float x, FString& text) const
{
    if (target)
        target->formatNormalized(x, text);
    else
        text = "";
}

void UValueProxy::getDisplayText(FString& text) const
{
    if (target)
        target->getDisplayText(text);
}

void UValueProxy::setText(const char* text)
{
    if (target)
        target->setText(text);
}

void UValueProxy::setKind(int32 kind)
{
    if (target)
        target->setKind(kind);
}

int32 UValueProxy::getKind() const
{
    return target ? target->getKind() : 0;
}

void UValueProxy::setFloatValue(float x, bool notify)
{
    if (target)
        target->setFloatValue(x, notify);
}

float UValueProxy::getFloatValue() const
{
    return target ? target->getFloatValue() : 0.0f;
}

float UValueProxy::getFloatMin() const
{
    return target ? target->getFloatMin() : 0.0f;
}

float UValueProxy::getFloatMax() const
{
    return target ? target->getFloatMax() : 0.0f;
}

void UValueProxy::setFloatMin(float x)
{
    if (target)
        target->setFloatMin(x);
}

void UValueProxy::setFloatMax(float x)
{
    if (target)
        target->setFloatMax(x);
}

int32 UValueProxy::getNumberType() const
{
    return target ? target->getNumberType() : 0;
}

// Renumbers the target as well, so that the next mirroring does not bring the old tag back.
void UValueProxy::setTag(int32 value)
{
    UValue::setTag(value);
    if (target)
        target->setTag(value);
}

void UValueProxy::setNormalizedNotify(float x, bool notify)
{
    if (target)
        target->setNormalized(x);
    // notifyOwner is forwarded too, so it is the target's owner that hears of the change.
    if (notify)
        notifyOwner();
}

// ---- the alias ----

UAliasValue::UAliasValue(UValue* newTarget) : UValueProxy()
{
    if (newTarget)
        setTarget(newTarget);
}

UAliasValue::UAliasValue(const UAliasValue& other) : UValueProxy()
{
    // A copy starts as a fresh value: tag 0, no owner.
    UValue::setTag(0);
    if (other.target)
        setTarget(other.target);
}

UAliasValue::~UAliasValue()
{
    // Done here so that the alias's own setTarget runs, which leaves owner and tag alone.
    if (target)
        UAliasValue::setTarget(nullptr);
}

CmObject* UAliasValue::clone() const
{
    return new UAliasValue(*this);
}

void UAliasValue::setTarget(UValue* newTarget)
{
    if (newTarget == target)
        return;
    // Owner and tag are not mirrored, which is what sets an alias apart from a plain proxy.
    bind(newTarget);
    changed(1);
}

// Stays with the alias; the target keeps its tag.
void UAliasValue::setTag(int32 value)
{
    UValue::setTag(value);
}

void UAliasValue::setTargetController(CmObject* owner, int32 tag)
{
    // Reaches only the target: the alias's own owner and tag stay as they are.
    if (target)
        target->setController(owner, tag, false);
}

void UAliasValue::update(CmObject* subject, int32 message)
{
    if (!target || subject != target)
        return;
    if (message == 2) {
        setTarget(nullptr);
        return;
    }
    CmObject::changed(message);
}

// ---- the selector ----

UValueSelector::UValueSelector() : selection(new UIntValue(0, 1)), candidates(0, 10)
{
    candidates.setOwnership(CmContainer::kShared);
    // A change of the selection now arrives in update, which picks the candidate.
    selection->addDependent(this);
}

UValueSelector::UValueSelector(const UValueSelector& other)
    : UValueProxy(other), selection(other.selection), candidates(other.candidates)
{
    // Both selectors follow the one selection; each holds its own reference.
    selection->incRef();
    selection->addDependent(this);
}

UValueSelector::~UValueSelector()
{
    // The selection may live on in a copied selector, so it must forget this one before the
    // reference goes.
    selection->removeDependent(this);
    selection->decRef();
    candidates.removeAll();
}

CmObject* UValueSelector::clone() const
{
    return new UValueSelector(*this);
}

void UValueSelector::addValue(UValue* value)
{
    if (!value || !candidates.add(value))
        return;
    // Keeps the selection's range equal to the valid indexes: the third candidate raises the
    // maximum to 2.
    selection->setMax(candidates.getCount() - 1);
}

void UValueSelector::update(CmObject* subject, int32 message)
{
    // Messages from the current target take the normal proxy path.
    if (subject != selection) {
        UValueProxy::update(subject, message);
        return;
    }
    const int32 index = selection->getValue();
    // An index outside the list leaves the selector without a target.
    setTarget(index >= 0 && index < candidates.getCount() ? static_cast<UValue*>(candidates.at(index)) : nullptr);
}

// ---- the guard ----

UValueGuard::UValueGuard(UValue* subject) : UValueProxy(subject)
{
}

CmObject* UValueGuard::clone() const
{
    // Copies the guard, so the clone follows the same target and does not wrap this guard.
    return new UValueGuard(*this);
}
