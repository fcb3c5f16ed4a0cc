#pragma once
#include "core/FString.h"
#include "editing/GTreeInformer.h"

class GCommandManager;

// The macro tree of the key commands editor: under the root "Macros" the
// macros of the category "Macro", each with its steps as leaves. A macro is
// renamed in place (its title and name together); the object told of the
// new name (the editor controller) hears update(macro, 0). Main thread.
class GMacroCommandInformer : public GTreeInformer
{
    CM_CLASS(GMacroCommandInformer, GTreeInformer)

public:
    // listener may be null; it is not retained.
    GMacroCommandInformer(GTree* tree, GCommandManager* manager, CmObject* listener);

    const char* getName(CmObject* dataObject) override;
    bool renameObject(GTreeEntry* entry, const char* newName) override;
    int32 getIcon(CmObject* dataObject, bool open, UBitmap*& icon) override;
    bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;
    bool canRename(CmObject* dataObject) override;

    GCommandManager* getManager() const { return manager; }

private:
    GCommandManager* manager;
    CmObject* listener;
    FString shownName;  // the last name handed out
};
