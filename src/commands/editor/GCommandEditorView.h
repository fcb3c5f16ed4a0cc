#pragma once
#include "gui/views/UView.h"
#include "gui/views/UKeyCode.h"

class GCommand;
class GCommandManager;
class UKeyCodeEdit;
class ULabel;
class UStringList;
class UStringListWithTranslation;

// The content of the built-in "Key Commands" dialog: the categories, the
// enabled commands of the selected category, and the "Keyboard" group with
// the selected command's keys, the key input, the holder of the typed key
// and the buttons Assign, Remove, Reset, Import, Export and Show List.
// Every change reaches the command manager and the menus' shortcuts at
// once. It hears the manager, the key input, and its lists and buttons by
// their tags. Main thread.
class GCommandEditorView : public UView
{
    CM_CLASS(GCommandEditorView, UView)

public:
    enum Tag : int32
    {
        kCommandList = 1000,
        kCategoryList = 1001,
        kKeyList = 1002,
        kAssign = 1003,
        kRemove = 1004,
        kReset = 1005,
        kImport = 1006,
        kExport = 1007,
        kShowList = 1008,
    };

    GCommandEditorView(const URect& frame, GCommandManager* manager);
    ~GCommandEditorView() override;

    void update(CmObject* subject, int32 message) override;
    // "SelectCommand" with "Category" and "Title" (the shown texts).
    int32 notify(FMessage* message) override;

    GCommandManager* getManager() const { return manager; }
    GCommand* getSelectedCommand() const { return selectedCommand; }
    int32 getSelectedCategoryRow() const { return categoryRow; }
    int32 getSelectedCommandRow() const { return commandRow; }
    UStringListWithTranslation* getCategoryList() const { return categoryList; }
    UStringListWithTranslation* getCommandList() const { return commandList; }
    UStringList* getKeyList() const { return keyList; }
    UKeyCodeEdit* getKeyInput() const { return keyInput; }
    ULabel* getAssignedLabel() const { return assignedLabel; }
    UView* getKeyboardGroup() const { return keyboard; }

    // Selects the category row whose shown text is category, then the
    // command row whose shown text is title; false when either is missing.
    bool selectByText(const char* category, const char* title);
    void fillCategories();
    void fillCommands();
    void showKeysOfSelection();
    void assignKey();
    void removeKey();
    void resetKeys();
    void resetAll(bool ask);
    // Asks before it takes the key from the command that holds it; false
    // when the user keeps it there.
    bool takeKeyFromOtherCommand(const UKeyCode& key);
    void showKeyList();
    bool exportKeyCommands();

private:
    void build();
    GCommand* commandOfRow(int32 row) const;
    void managerChanged();
    void setLabel(const char* text);
    void setMenuKeyFromList();

    GCommandManager* manager;
    int32 categoryRow = 0;
    int32 commandRow = -1;
    GCommand* selectedCommand = nullptr;
    UStringListWithTranslation* categoryList = nullptr;
    UStringListWithTranslation* commandList = nullptr;
    UStringList* keyList = nullptr;
    int32 keyRow = -1;
    UKeyCodeEdit* keyInput = nullptr;
    ULabel* assignedLabel = nullptr;
    UView* keyboard = nullptr;
};
