#pragma once
#include "gui/layout/UMatrixDef.h"
#include "gui/views/UView.h"

class GCommandCategory;
class GCommandEditorView;
class GCommandManager;
class GMacroCommand;
class UMatrixView;

// The rows of the macro table: the macros of the category "Macro" by title.
// A double click (or a new macro) renames the row's macro in place; the
// typed text becomes its title and its name. Hears the command manager.
class GMacroCommandListDef : public UMatrixDef
{
    CM_CLASS(GMacroCommandListDef, UMatrixDef)

public:
    static constexpr int32 kRenameTag = 1000;

    GMacroCommandListDef(GCommandManager* manager, GCommandEditorView* editorView);
    ~GMacroCommandListDef() override;

    void update(CmObject* subject, int32 message) override;
    bool updateRowCount() override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;

    // Opens the in-place editor over the row's cell; false when the row has
    // no macro.
    bool beginRename(int32 row, const URect& cell);
    // Looks the category "Macro" up again (it comes with the first macro).
    void findCategory();
    int32 countMacros() const;
    GMacroCommand* getMacro(int32 row) const;
    // The macro of the table's first selected row; null without one.
    GMacroCommand* getSelectedMacro() const;
    GCommandCategory* getCategory() const { return category; }
    GCommandEditorView* getEditorView() const { return editorView; }
    GCommandManager* getManager() const { return manager; }
    // The row being renamed.
    int32 getRenamedRow() const { return renamedRow; }

private:
    GCommandManager* manager;
    GCommandEditorView* editorView;
    GCommandCategory* category = nullptr;
    int32 renamedRow = -1;
};

// The rows of the step table: the steps of the macro selected in the macro
// table, "<category> - <name>" translated. Hears the macro table.
class GMacroCommandDef : public UMatrixDef
{
    CM_CLASS(GMacroCommandDef, UMatrixDef)

public:
    explicit GMacroCommandDef(GMacroCommandListDef* listDefinition);
    ~GMacroCommandDef() override;

    void update(CmObject* subject, int32 message) override;
    bool updateRowCount() override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;

    // The shown text of a step row.
    void stepText(int32 row, FString& text) const;
    int32 countSteps() const;

private:
    GMacroCommandListDef* listDefinition;
    UMatrixView* macroTable = nullptr;
};

// The macro panel of the built-in key commands dialog: the macros, the
// steps of the selected one, and the buttons New Macro, Delete Macro, Add
// Command (the command selected in the editor view) and Remove Command.
// Main thread.
class GMacroCommandView : public UView
{
    CM_CLASS(GMacroCommandView, UView)

public:
    enum Tag : int32
    {
        kNewMacro = 5000,
        kDeleteMacro = 5001,
        kAddCommand = 5002,
        kRemoveCommand = 5003,
    };

    GMacroCommandView(const URect& frame, GCommandEditorView* editorView);
    ~GMacroCommandView() override;

    void update(CmObject* subject, int32 message) override;

    void newMacro();
    void deleteMacro();
    void addCommand();
    void removeCommand();

    UMatrixView* getMacroTable() const { return macroTable; }
    UMatrixView* getStepTable() const { return stepTable; }
    GMacroCommandListDef* getListDefinition() const { return listDefinition; }
    GMacroCommandDef* getStepDefinition() const { return stepDefinition; }

private:
    GCommandManager* manager;
    GCommandEditorView* editorView;
    GMacroCommandListDef* listDefinition = nullptr;
    GMacroCommandDef* stepDefinition = nullptr;
    UMatrixView* macroTable = nullptr;
    UMatrixView* stepTable = nullptr;
};
