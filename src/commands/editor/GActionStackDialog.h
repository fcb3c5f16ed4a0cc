#pragma once
#include "gui/dialogs/UModalDialog.h"

class CmStack;
class GActionProcessor;
class GActionStackView;

// The modal "Edit History" dialog over an action processor: its undo and
// redo stacks (not owned), newest at the top, with a line the user moves to
// undo or redo up to it (GActionStackView). OK, and "Edit"/"History" chosen
// again, close it. While it exists windows may close during the modal loop.
// The creator runs it (runModal) and releases it. Main thread.
class GActionStackDialog : public UModalDialog
{
public:
    static constexpr int32 kOkTag = 1;

    GActionStackDialog(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);
    ~GActionStackDialog() override;

    const char* getClassName() const override { return "GActionStackDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;

    GActionProcessor* getProcessor() const { return processor; }
    CmStack* getUndoStack() const { return undoStack; }
    CmStack* getRedoStack() const { return redoStack; }
    GActionStackView* getStackView() const { return stackView; }

private:
    GActionProcessor* processor;
    CmStack* undoStack;
    CmStack* redoStack;
    GActionStackView* stackView = nullptr;
};
