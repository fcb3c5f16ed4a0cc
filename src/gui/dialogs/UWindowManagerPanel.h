#pragma once
#include "gui/layout/UMatrixDef.h"
#include "gui/values/IController.h"
#include "gui/values/UValueContainer.h"
#include "gui/views/UPanel.h"

class ULabel;
class UMatrixView;
class UValue;
class UWindowManagerPanel;

// The data source of one table of the organiser: the workspaces or the
// layouts in use, with the columns "#", name, lock and (workspaces only) ID.
// A double click or Return performs the row action (activate or restore),
// then closes the panel unless "keepOpen" is on. Main thread.
class UWindowManagerDef : public UMatrixDef
{
    CM_CLASS(UWindowManagerDef, UMatrixDef)

public:
    enum Kind
    {
        kWorkspaces = 0,
        kLayouts = 1
    };
    static constexpr int32 kNumberColumn = 0;
    static constexpr int32 kNameColumn = 1;
    static constexpr int32 kLockColumn = 2;
    static constexpr int32 kIDColumn = 3;
    static constexpr int32 kNameTag = 1000;
    static constexpr int32 kIDTag = 23000;

    UWindowManagerDef(Kind kind, UValue* keepOpen);
    UWindowManagerDef(const UWindowManagerDef& other);
    UWindowManagerDef& operator=(const UWindowManagerDef&) = delete;
    ~UWindowManagerDef() override;

    bool updateRowCount() override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    bool onKey(const UKeyCode& key) override;
    const char* getCellText(int32 row) override;
    void update(CmObject* changedObject, int32 message) override;

    Kind getKind() const { return kind; }
    int32 countRows() const;
    // Activates workspace row or restores layout row, then closes the panel
    // unless "keepOpen" is on.
    void performRow(int32 row);
    // Sets the ID of a row from the ID pop-up's flat index (0 "Undefined").
    void chooseID(int32 row, int32 popupIndex);
    // Opens the in-place editor of a row's name or ID.
    void editName(int32 row);
    void editID(int32 row);

private:
    Kind kind;
    UValue* keepOpen = nullptr;
};

// The organiser: a floating panel built from the skin template
// "WindowManagerPanel", offering the values its controls bind to, the two
// tables and the title label. It listens to the window manager and stores
// "Keep Open" in the settings when it goes. One at a time
// (UWindowManager::showOrganizer). Main thread.
class UWindowManagerPanel : public UPanel, public IController
{
public:
    enum Tag
    {
        kNewWorkspace = 0,
        kRemoveWorkspace = 1,
        kActivateWorkspace = 2,
        kNewLayout = 3,
        kRemoveLayout = 4,
        kRestoreLayout = 5,
        kUseIDs = 6,
        kKeepOpen = 7,
        kProjectLayouts = 8,
        kOK = 9,
        kLayoutToWorkspace = 10,
        kWorkspaceToLayout = 11,
        kAutoInstantiate = 12,
        kValueCount = 13
    };

    UWindowManagerPanel();
    UWindowManagerPanel(const UWindowManagerPanel&) = delete;
    UWindowManagerPanel& operator=(const UWindowManagerPanel&) = delete;
    ~UWindowManagerPanel() override;

    const char* getClassName() const override { return "UWindowManagerPanel"; }
    FClass* getClassMeta() const override { return &classRecord; }
    static FClass classRecord;
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    int32 queryInterface(const uint8* iid, void** obj) override { return UPanel::queryInterface(iid, obj); }
    int32 addRef() override { return UPanel::addRef(); }
    int32 release() override { return UPanel::release(); }
    int32 notify(FMessage* message) override { return UPanel::notify(message); }
    void update(CmObject* changedObject, int32 message) override;

    // IController
    CmObject* getObject() override { return this; }
    UValue* findValue(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;

    // The tables made for "workspaceList" and "layoutList" (null until the
    // template asks for them).
    UMatrixView* getWorkspaceTable() const { return workspaceTable; }
    UMatrixView* getLayoutTable() const { return layoutTable; }
    UMatrixView* makeTable(UWindowManagerDef::Kind kind, const URect& frame);
    ULabel* getTitleLabel() const { return titleLabel; }
    void setTitleLabel(ULabel* label);
    UValue* getValue(int32 tag) const;
    // Presses a button value or sets a switch, as its control would.
    void press(int32 tag, int32 value = 1);

private:
    void refreshTables();
    void updateTitle();
    void removeSelected(UMatrixView* table, bool inWorkspaces);
    void convertSelected(UMatrixView* table, bool toWorkspaces);
    void createEntry(bool workspace);
    void closeUnlessKept();

    UMatrixView* workspaceTable = nullptr;
    UMatrixView* layoutTable = nullptr;
    ULabel* titleLabel = nullptr;
    UValueContainer values;
};
