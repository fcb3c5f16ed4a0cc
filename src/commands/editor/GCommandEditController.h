#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class GCommandManager;

// The controller of the key commands editor that a skin describes (its
// template "KeyCommands"): the command tree, the key list and input, the
// macro tree and the alternative key sets, every change applied to the
// command manager at once. Main thread.
// TODO: the key commands editor (values, custom views, editing operations,
// presets, alternative key sets and their files) comes with the key
// commands dialogs.
class GCommandEditController : public CmObject
{
    CM_CLASS(GCommandEditController, CmObject)

public:
    GCommandEditController(GCommandManager* manager, const char* templateName);

    GCommandManager* getManager() const { return manager; }
    const char* getTemplateName() const { return templateName.text(); }

    // Switches the key commands to the next stored alternative set
    // (GKeyCommandSets); false when there is none to switch to. Also
    // without an open editor.
    static bool toggleAlternateKeyCommands();

private:
    GCommandManager* manager;
    FString templateName;
};
