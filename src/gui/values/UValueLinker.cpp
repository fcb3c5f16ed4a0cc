/*
 * Passes a master's position on to linked values, and switches groups of values on or off with a
 * way back. In the linker, a new master, a new link and a change of the master all end in
 * syncLinked. The enabler ties its list to a bit set by position: bit i belongs to the i-th value
 * of the walk.
 */
#include "gui/values/UValueLinker.h"

#include "containers/CmArray.h"
#include "gui/values/UValue.h"

// ---- the linker ----

UValueLinker::UValueLinker() = default;

UValueLinker::UValueLinker(const UValueLinker& other) : CmObject(other), linked(other.linked)
{
    // The copy lets go of the master when it dies: it registers itself.
    master = other.master;
    if (master)
        master->addDependent(this);
}

UValueLinker::~UValueLinker()
{
    // With the master null, syncLinked returns at once, so the linked values get no last edit.
    setMaster(nullptr);
}

CmObject* UValueLinker::clone() const
{
    return new UValueLinker(*this);
}

void UValueLinker::setMaster(UValue* value)
{
    if (master)
        master->removeDependent(this);
    master = value;
    if (master)
        master->addDependent(this);
    syncLinked();
}

void UValueLinker::addLinkedValue(UValue* value)
{
    if (!value || linked.containsEqual(value))
        return;
    linked.append(value);
    // Pushes to all linked values, not just the new one; without a master nothing moves.
    syncLinked();
}

// The value keeps the position it was last given.
void UValueLinker::removeLinkedValue(UValue* value)
{
    linked.remove(value);
}

void UValueLinker::syncLinked()
{
    if (!master)
        return;
    // Read once before the walk, so all linked values get the same position even if an owner told
    // on the way moves the master.
    const float position = master->getNormalized();
    CmLinkedListIterator walk(&linked);
    while (!walk.isDone())
        static_cast<UValue*>(walk.next())->setNormalizedNotify(position, true);
}

void UValueLinker::update(CmObject* subject, int32 message)
{
    if (!subject || subject != master || !subject->isKindOf("UValue"))
        return;
    // setMaster also withdraws this linker from the old master's dependents.
    if (message == 2)
        setMaster(nullptr);
    else
        syncLinked();
}

// ---- the enabler ----

void UValueEnabler::add(UValue* value)
{
    if (!value)
        return;
    // A value added twice is harmless to restore: the first place switches it and is marked, the
    // second finds it switched already and stays unmarked.
    values.append(value);
    changed.setSize(values.getCount());
}

void UValueEnabler::addAll(const CmArray& array)
{
    const int32 count = array.getCount();
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = array.at(i);
        if (element && element->isKindOf("UValue"))
            add(static_cast<UValue*>(element));
    }
}

void UValueEnabler::setAllEnabled(bool state)
{
    // Forgets the marks of an earlier call, so restore undoes only the latest one.
    changed.clearAll();
    CmLinkedListIterator walk(&values);
    for (int32 i = 0; !walk.isDone(); ++i) {
        auto* value = static_cast<UValue*>(walk.next());
        if (value->isEnabled() != state) {
            value->setEnabled(state);
            changed.set(i);
        }
    }
    lastState = state;
}

void UValueEnabler::restore()
{
    CmLinkedListIterator walk(&values);
    for (int32 i = 0; !walk.isDone(); ++i) {
        auto* value = static_cast<UValue*>(walk.next());
        // With A enabled and B disabled, setAllEnabled(false) marks only A; this enables A again
        // and leaves B disabled.
        if (changed.test(i))
            value->setEnabled(!lastState);
    }
    changed.clearAll();
}
