#include "editing/GDragModifierCallback.h"

#include "editing/GEditModifiers.h"

GDragModifierCallback* GDragModifierCallback::createFromPool()
{
    auto* callback = new GDragModifierCallback;
    callback->copy = GEditModifierPool::getCopyModifiers();
    callback->sharedCopy = GEditModifierPool::getSharedCopyModifiers();
    callback->constraint = GEditModifierPool::getConstraintModifiers();
    return callback;
}

// Exactly the keys of a copy combination: a copy with more keys held means
// another gesture.
bool GDragModifierCallback::isCopy(int32 modifiers)
{
    return (copy != 0 && copy == modifiers) || (sharedCopy != 0 && sharedCopy == modifiers);
}

// The constraint's keys may come with others (a constrained copy).
bool GDragModifierCallback::isConstrained(int32 modifiers)
{
    return constraint != 0 && (modifiers & constraint) == constraint;
}
