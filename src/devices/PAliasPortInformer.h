#pragma once
#include "editing/GTreeInformer.h"

class PPortMapping;

// The tree of the "MissingPortsDialog": below the root (the controller,
// "Missing Ports") one entry per mapping row, and below each row the ports
// its alias is connected to. Columns "Missing Ports", "I/O", "Mapped Ports"
// (the chosen port, or "Unmapped"; a click pops up the ports that may take
// the alias's place) and "Map Always" (a check box shown only with a chosen
// port). Main thread.
class PAliasPortInformer : public GTreeInformer
{
public:
    enum Column : int32
    {
        kMissingColumn = 0,
        kSideColumn,
        kMappedColumn,
        kMapAlwaysColumn
    };

    PAliasPortInformer(GTree* tree, uint32 flags) : GTreeInformer(tree, flags) {}

    const char* getName(CmObject* dataObject) override;
    int32 getIcon(CmObject* dataObject, bool open, UBitmap*& icon) override;
    bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32 rowIndex) override;
    // Appends the four columns unless keepColumnFlags is set.
    bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;
    int32 hasChildren(CmObject* dataObject, bool foldersOnly) override;
    // A single click the tree viewer reports on a cell goes to cellClicked
    // with the modifier keys held; other reports (a double click, opening)
    // are left to the tree.
    bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode) override;

    // A click on a row's cell (cell in the viewer's coordinates; modifier
    // bits as the viewer reports them: 2 or 4 leave the click to the tree).
    // "Mapped Ports" pops up the port menu; "Map Always" flips the check box
    // of a mapped row. True when handled.
    bool cellClicked(GTreeEntry* entry, const URect& cell, int32 column, CmObject* viewer, int32 modifiers);

    // The menu of the ports that may replace the row's alias: the alias's
    // own kind and type, alias ports and every port of the devices it is
    // connected to left out; the row's target chosen. The caller's reference.
    static class PPortValue* makeTargetValue(PPortMapping* mapping);
};
