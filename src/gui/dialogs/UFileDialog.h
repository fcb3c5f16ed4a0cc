#pragma once
#include <string>

#include "gui/dialogs/UFileListView.h"
#include "gui/dialogs/UModalDialog.h"
#include "platform/window/FileDialogs.h"

class UOptionMenu;
class UStringListValue;
class UTextEdit;

// Our own file dialog, the window layer's file-dialog runner: a pop-up of
// the current folder and its parents, the item list of the folder, the
// type pop-up when the caller offers types, the name field when saving, a
// custom area when asked, and OK and Cancel. Return opens the selected
// folder or accepts; Escape cancels; Up and Down move the selection (Shift
// extends it when several files may be chosen), Home and End go to the
// ends, Command-Up and Backspace (outside the name field) go to the parent
// folder. A folder that cannot be read shows an empty list with a note and
// the dialog keeps working; links are listed as what they point to and
// never followed further than one level. Names with "/" are refused when
// saving. Main thread.
class UFileDialog : public UModalDialog, public UFileListView::Owner
{
public:
    static constexpr int32 kParentTag = 10;
    static constexpr int32 kTypeTag = 11;
    static constexpr int32 kWidth = 480;
    static constexpr int32 kListHeight = 260;

    UFileDialog(const tw::platform::FileDialogRequest& request, tw::platform::FileDialogReply& reply);
    ~UFileDialog() override;

    const char* getClassName() const override { return "UFileDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    void update(CmObject* changedObject, int32 code) override;
    bool key(const UKeyCode& key) override;
    bool onMouseDown(const UPoint& where) override;
    bool drawWindow(const URect& rect) override;

    void onSelectionChanged() override;
    void onRowActivated(int32 row) override;

    // The runner the window layer calls.
    static bool run(const tw::platform::FileDialogRequest& request, tw::platform::FileDialogReply& reply);
    // Registers the runner unless one is registered.
    static void install();

    // ---- what the user does, for input injected by tests ----
    const std::string& getFolder() const { return folder; }
    void openFolder(const std::string& path);
    void goToParent();
    void typeName(const char* text);
    void getNameText(FString& out);
    bool accept();
    void cancel();
    void chooseType(int32 entry);
    UFileListView* getList() const { return list; }
    UTextEdit* getNameField() const { return nameField; }
    UStringListValue* getParentValue() const { return parents; }
    UStringListValue* getTypeValue() const { return types; }
    const tw::platform::FileDialogArea& getCustomArea() const { return customArea; }

private:
    void layout();
    void fillParents();
    void send(int32 message, const std::string& path = std::string(), int32 entry = -1);
    std::string pathOf(int32 row) const;
    bool shows(const std::string& path, bool isFolder) const;

    const tw::platform::FileDialogRequest& request;
    tw::platform::FileDialogReply& reply;
    std::string folder;
    std::vector<std::string> parentPaths;
    UFileListView* list = nullptr;
    UTextEdit* nameField = nullptr;
    UOptionMenu* parentMenu = nullptr;
    UStringListValue* parents = nullptr;
    UStringListValue* types = nullptr;
    tw::platform::FileDialogArea customArea;
    bool filling = false;
};
