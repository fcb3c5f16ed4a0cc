#pragma once
#include "gui/views/UView.h"

class CmStack;
class GActionProcessor;
class GActionStackDef;
class UStackView;

// The content of the edit history dialog: the history table (UStackView over
// a GActionStackDef) with the columns "Action" and the details, filling the
// view. The table takes the keys. Main thread.
class GActionStackView : public UView
{
public:
    static constexpr int32 kWidth = 350;
    static constexpr int32 kHeight = 320;

    GActionStackView(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);

    const char* getClassName() const override { return "GActionStackView"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    GActionStackDef* getStackDef() const { return definition; }
    UStackView* getTable() const { return table; }

private:
    GActionStackDef* definition;
    UStackView* table;
};
