#pragma once
#include "editing/GTreeInformer.h"

class GCommandManager;

// The command tree of the key commands editor: the categories of the
// command manager and their commands, a "Keys" column with each command's
// keys and a "Store" column whose marks (entry flag kStoreMark) choose the
// commands that presets and alternative key sets take. Clicking a mark
// sets or clears it on the entry and everything below it (with a modifier
// held: on the whole tree). Main thread.
class GCommandInformer : public GTreeInformer
{
    CM_CLASS(GCommandInformer, GTreeInformer)

public:
    // Informer flag: the "Store" column is hidden.
    static constexpr uint32 kStoreHidden = 0x4;
    static constexpr int32 kKeysColumn = 1;
    static constexpr int32 kStoreColumn = 2;

    // The tree's root object is the manager; the informer becomes the
    // tree's informer.
    GCommandInformer(GTree* tree, GCommandManager* manager, uint32 flags);

    bool isStoreHidden() const { return (getFlags() & kStoreHidden) != 0; }
    void setStoreHidden(bool hidden);
    // The keys cell's text: the short texts of the command's keys, in table
    // order, joined by "; "; empty for other objects.
    void keysText(CmObject* dataObject, FString& text) const;
    // Sets or clears the Store mark of entry and of every entry below start
    // (the whole tree when start is the root).
    static void applyStoreMark(GTreeEntry* entry, GTreeEntry* start);

    const char* getName(CmObject* dataObject) override;
    bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32 rowIndex) override;
    bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags) override;
    bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;

    GCommandManager* getManager() const { return manager; }

private:
    GCommandManager* manager;
};
