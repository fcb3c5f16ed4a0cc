#pragma once
#include "gui/dialogs/UModalDialog.h"

class GCommandManager;

// The built-in "Key Commands" dialog, for skins without a "KeyCommands"
// template. The creator runs it (runModal) and releases it. Main thread.
// TODO: the dialog's views (categories, commands, keys, key input, the
// macro panel) come with the key commands dialogs; until then the dialog
// has no controller and closes at once.
class GCommandEditor : public UModalDialog
{
public:
    explicit GCommandEditor(GCommandManager* manager);

    const char* getClassName() const override { return "GCommandEditor"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    GCommandManager* getManager() const { return manager; }

private:
    GCommandManager* manager;
};
