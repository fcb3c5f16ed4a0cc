#pragma once
#include "containers/CmArray.h"
#include "gui/values/UValue.h"

class UIntValue;

// A value that stands for another, its target: every value operation goes
// to the target (without one: nothing happens, and the getters answer a
// switch at 0, not enabled, discrete), and the proxy mirrors the target's
// owner and tag (never owned) and passes the target's changes on to its own
// dependents at once. A control binds to the proxy under a name and tag; the
// value behind it may come later or be exchanged. The proxy holds one
// reference on its target and is its dependent; a dying target unbinds it.
// Before its first target a proxy's tag is -1. Main thread; setTarget from
// another thread defers its announcement to the main loop.
class UValueProxy : public UValue
{
    CM_REGISTERED_CLASS(UValueProxy, UValue)

public:
    explicit UValueProxy(UValue* target = nullptr);
    // A new proxy (tag 0, no owner) on the same target.
    UValueProxy(const UValueProxy& other);
    // Lets the target go as setTarget(null) does.
    ~UValueProxy() override;

    // The value faces are the proxy's own; other identifiers the proxy does
    // not know go to the target (-1 without one).
    int32 queryInterface(const uint8* iid, void** obj) override;
    // The target's change reaches the proxy's dependents at once, after the
    // owner and tag were taken over; code 2 unbinds the proxy.
    void update(CmObject* subject, int32 message) override;

    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMin() const override;
    void setMin(int32 value) override;
    int32 getMax() const override;
    void setMax(int32 value) override;
    int32 limit(int32 value) const override;
    float getNormalized() const override;
    void setNormalized(float x) override;
    void setEnabled(bool state) override;
    bool isEnabled() const override;
    // To the target, then to the proxy itself.
    void enableChanges(bool state) override;
    void setImmediate(bool state) override;
    void decrement() override;
    void increment() override;
    void editFrom(UValue* other) override;
    bool resetToDefault() override;
    bool getDefault(int32& value) const override;
    bool setDefault(int32 value) override;
    // The target's edit; when the target has no owner, the proxy's own
    // owner hears update(proxy, 1).
    void edit(int32 value) override;
    void notifyOwner() override;
    void beginEdit() override;
    void endEdit() override;
    void setNotifyOnEdit(bool state) override;
    bool isNotifyOnEdit() const override;
    void setDiscrete(bool state) override;
    bool isDiscrete() const override;
    bool isEditing() const override;
    void setEditing(bool state) override;
    void getText(FString& text) const override;
    // The target formats its own positions; nothing moves.
    void formatValue(int32 value, FString& text) const override;
    void formatNormalized(float x, FString& text) const override;
    void getDisplayText(FString& text) const override;
    void setText(const char* text) override;
    void setKind(int32 kind) override;
    int32 getKind() const override;
    void setFloatValue(float x, bool notify) override;
    float getFloatValue() const override;
    float getFloatMin() const override;
    float getFloatMax() const override;
    void setFloatMin(float x) override;
    void setFloatMax(float x) override;
    int32 getNumberType() const override;
    // The proxy's own tag, then the target's.
    void setTag(int32 value) override;
    // The target's setNormalized; with notify, the owner is told.
    void setNormalizedNotify(float x, bool notify) override;

    // Binds to a new target (or none), announcing change code 1; the same
    // target again only refreshes owner and tag, announcing only when they
    // changed.
    virtual void setTarget(UValue* newTarget);
    // The owner and tag of proxy and target, announced at once.
    virtual void setTargetController(CmObject* owner, int32 tag);
    virtual UValue* getTarget() const;
    // The value at the end of a chain of proxies; null without a target.
    virtual UValue* getFinalTarget() const;

protected:
    // The binding without the owner mirror and the announcement, for the
    // alias, which keeps its own owner and tag.
    void bind(UValue* newTarget);
    // Takes the target's owner and tag; whether they differed.
    bool mirrorTarget();
    // At once on the main thread, else by the proxy's own rules.
    void announce();

    UValue* target = nullptr;
};

// A proxy that keeps an owner and tag of its own, so that one value can
// appear a second time under another controller's tag: the target's owner
// and tag are never taken over. Main thread.
class UAliasValue : public UValueProxy
{
    CM_REGISTERED_CLASS(UAliasValue, UValueProxy)

public:
    explicit UAliasValue(UValue* target = nullptr);
    UAliasValue(const UAliasValue& other);
    ~UAliasValue() override;

    void update(CmObject* subject, int32 message) override;
    // The alias's own tag only.
    void setTag(int32 value) override;
    // Binds without touching the alias's owner and tag; the change is
    // announced by the alias's own rules.
    void setTarget(UValue* newTarget) override;
    // The target's owner and tag only; nothing is announced.
    void setTargetController(CmObject* owner, int32 tag) override;
};

// A proxy whose target is chosen among candidate values by its selection,
// an integer value of its own: selecting index i binds candidate i, an index
// outside the candidates unbinds. The candidates are counted. Copies share
// the selection. Main thread.
class UValueSelector : public UValueProxy
{
    CM_CLASS(UValueSelector, UValueProxy)

public:
    UValueSelector();
    UValueSelector(const UValueSelector& other);
    ~UValueSelector() override;

    void update(CmObject* subject, int32 message) override;

    // Appends a candidate (null is ignored); the selection's range grows to
    // cover it. The target stays.
    void addValue(UValue* value);
    int32 countValues() const { return candidates.getCount(); }
    // The selection (lent): set it to choose a candidate.
    UIntValue* getSelection() const { return selection; }

private:
    UIntValue* selection;
    CmArray candidates;
};

// A proxy that follows one subject value for whoever holds the guard: the
// desktop hands components the value of the control under the mouse this
// way, and a subject that dies leaves the guard unbound, not dangling. Edits
// through it reach the subject's owner. Main thread.
class UValueGuard : public UValueProxy
{
    CM_CLASS(UValueGuard, UValueProxy)

public:
    explicit UValueGuard(UValue* subject = nullptr);
    UValueGuard(const UValueGuard& other) = default;

    void setSubject(UValue* subject) { setTarget(subject); }
    UValue* getSubject() const { return getTarget(); }
};
