#pragma once
#include "gui/dialogs/UModalDialog.h"

class UStringList;
class UTextButton;

// The small dialog that offers the recent documents at start-up: "Open
// Selection" opens the selected one, "Open Other..." shows the open dialog,
// "New Project" starts a new document, and "Quit" (kind 1) or "Cancel"
// leaves. The choice reaches the application as a posted "StartupAction"
// ("Type" 0 new, 1 open with the object "Path" or without one); when the
// dialog goes it posts "Type" 2, which in kind 1 shows it again while no
// document is open. Built in code; one at a time (isShowing). Main thread.
class GOpenDocumentOptions : public UModalDialog
{
public:
    // The tags of its buttons.
    static constexpr int32 kOpenSelectionTag = 1;
    static constexpr int32 kNewProjectTag = 100;
    static constexpr int32 kOpenOtherTag = 101;
    static constexpr int32 kLeaveTag = -1;
    static constexpr int32 kWidth = 400;
    static constexpr int32 kHeight = 200;
    static constexpr uint32 kStyle = 12289;

    GOpenDocumentOptions();
    ~GOpenDocumentOptions() override;

    const char* getClassName() const override { return "GOpenDocumentOptions"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    static bool isShowing();

    void update(CmObject* changedObject, int32 code) override;
    // Command-Q quits in kind 1.
    bool key(const UKeyCode& key) override;
    bool show() override;

    UStringList* getList() const { return list; }
    // The button with the tag, or null.
    UTextButton* getButton(int32 tag) const;
    // The width of the button column.
    int32 getButtonWidth() const { return buttonWidth; }
    // Whether the entries show full paths (two documents share a name).
    bool showsFullPaths() const { return fullPaths; }

private:
    // Posts the choice to the application and closes.
    void choose(FMessage* message);

    UStringList* list = nullptr;
    int32 buttonWidth = 0;
    bool fullPaths = false;
};
