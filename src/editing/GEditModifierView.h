#pragma once
#include "gui/views/UView.h"

class GEditModifierPool;
class GEditModifiers;
class PToolActionDef;
class UMatrixView;
class UStringList;
class UTextDisplay;

// The page of the preference "Tool Modifiers": the categories of an
// edit-modifier table, the actions of the chosen one with their
// combinations, a line showing the modifier keys held now, an "Assign"
// button and a hint. "Assign" gives the selected action the keys held; a
// combination another action of the category uses is taken from it after
// the user confirms. The page edits only the table it was given (the
// preference's working copy, not referenced). Main thread.
class GEditModifierView : public UView
{
    CM_REGISTERED_CLASS(GEditModifierView, UView)

public:
    enum Tag : int32
    {
        kCategoryTag = 1000,
        kAssignTag = 1001,
    };
    // The narrowest page the preference makes.
    static constexpr int32 kMinimumWidth = 350;

    GEditModifierView();
    GEditModifierView(const URect& frame, GEditModifierPool* pool);
    ~GEditModifierView() override;

    void update(CmObject* subject, int32 message) override;
    void onIdle(int64 ticks) override;
    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;

    GEditModifierPool* getPool() const { return pool; }
    UStringList* getCategoryList() const { return categoryList; }
    UMatrixView* getActionTable() const { return actionTable; }
    PToolActionDef* getActionDef() const { return actionDef; }
    UTextDisplay* getHeldDisplay() const { return heldDisplay; }
    int32 getHeldModifiers() const { return heldModifiers; }
    // The category the table shows, or null.
    GEditModifiers* getShownCategory() const;

    // What the category list and the "Assign" button do.
    void showCategory(int32 index);
    void assignHeldModifiers();

private:
    GEditModifierPool* pool = nullptr;
    UStringList* categoryList = nullptr;
    UMatrixView* actionTable = nullptr;
    PToolActionDef* actionDef = nullptr;
    int32 heldModifiers = 0;
    UTextDisplay* heldDisplay = nullptr;
};
