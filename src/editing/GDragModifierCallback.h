#pragma once
#include "editing/IModifierCallback.h"

// Answers a drag's modifier questions from three combinations (modifier
// bits 1 Shift, 2 Option, 4 Command, 8 Control; 0 means unassigned): a copy
// is asked by holding exactly the copy or the shared-copy combination, the
// constraint by holding at least every key of its combination. The select
// tool fills it from the "Drag & Drop" edit modifiers before handing it to
// the drag package, which owns it. Main thread.
class GDragModifierCallback : public IModifierCallback
{
public:
    GDragModifierCallback() = default;
    // The three combinations of the program-wide "Drag & Drop" category.
    static GDragModifierCallback* createFromPool();

    bool isCopy(int32 modifiers) override;
    bool isConstrained(int32 modifiers) override;

    void setCopyModifiers(int32 modifiers) { copy = modifiers; }
    void setSharedCopyModifiers(int32 modifiers) { sharedCopy = modifiers; }
    void setConstraintModifiers(int32 modifiers) { constraint = modifiers; }
    int32 getCopyModifiers() const { return copy; }
    int32 getSharedCopyModifiers() const { return sharedCopy; }
    int32 getConstraintModifiers() const { return constraint; }

private:
    int32 copy = 0;
    int32 sharedCopy = 0;
    int32 constraint = 0;
};
