#pragma once
#include "gui/dialogs/UModalDialog.h"

class CmStack;
class GActionProcessor;

// The modal "Edit History" dialog over an action processor: its undo and
// redo stacks (not owned), newest at the top, with a line the user moves to
// undo or redo up to it. The creator runs it (runModal) and releases it.
// Main thread.
// TODO: the history table (GActionStackView, GActionStackDef, UStackView),
// its line and the close-permission flag come with the edit history dialog;
// until then the dialog has no controller and closes at once.
class GActionStackDialog : public UModalDialog
{
public:
    GActionStackDialog(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);
    ~GActionStackDialog() override;

    const char* getClassName() const override { return "GActionStackDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    GActionProcessor* getProcessor() const { return processor; }
    CmStack* getUndoStack() const { return undoStack; }
    CmStack* getRedoStack() const { return redoStack; }

private:
    GActionProcessor* processor;
    CmStack* undoStack;
    CmStack* redoStack;
};
