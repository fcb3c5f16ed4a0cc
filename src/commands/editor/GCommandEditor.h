#pragma once
#include "gui/dialogs/UModalDialog.h"

class GCommandEditorView;
class GCommandManager;
class GMacroCommandView;
class UControl;
class UFrame;

// The built-in "Key Commands" dialog, for skins without a "KeyCommands"
// template: the editor view in a frame, the buttons OK (writes the settings
// document), Reset All, Show Macros (the macro panel below the lists) and
// Search. The key commands change as the user works; closing the dialog
// any way remembers the selected command for the next editor. The creator
// runs it (runModal) and releases it. Main thread.
class GCommandEditor : public UModalDialog
{
public:
    enum Tag : int32
    {
        kOk = 1,
        kResetAll = 10000,
        kShowMacros = 10001,
        kSearch = 10002,
    };
    static constexpr int32 kWidth = 540;
    static constexpr int32 kHeight = 330;

    explicit GCommandEditor(GCommandManager* manager);
    ~GCommandEditor() override;

    const char* getClassName() const override { return "GCommandEditor"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    void update(CmObject* changedObject, int32 message) override;
    void close() override;

    GCommandManager* getManager() const { return manager; }
    GCommandEditorView* getEditorView() const { return editorView; }
    UFrame* getMainFrame() const { return mainFrame; }
    UFrame* getMacroFrame() const { return macroFrame; }
    GMacroCommandView* getMacroView() const { return macroView; }
    UControl* getShowMacrosButton() const { return showMacrosButton; }
    bool areMacrosShown() const { return macroFrame && !macroFrameDetached; }
    void showMacros(bool show);
    void search();

private:
    void build();

    GCommandManager* manager;
    GCommandEditorView* editorView = nullptr;
    UFrame* mainFrame = nullptr;
    UFrame* macroFrame = nullptr;
    GMacroCommandView* macroView = nullptr;
    bool macroFrameDetached = false;
    UControl* showMacrosButton = nullptr;
};
