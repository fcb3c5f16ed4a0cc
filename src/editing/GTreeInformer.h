#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class CmContainer;
class GTree;
class GTreeView;
class UBitmap;
struct GTreeEntry;

// The link between a GTree and what it shows: names, icons and children of
// the data objects, the entry action (double clicks) and the selection of
// the viewers showing the tree. Subclasses override the virtual operations.
// The informer retains the tree and becomes its informer. Main thread only.
// TODO: the editing tools complete it (drag and drop, editing of names,
// columns, the informer flags' meanings).
class GTreeInformer : public CmObject
{
    CM_CLASS(GTreeInformer, CmObject)

public:
    GTreeInformer(GTree* tree, int32 flags);
    ~GTreeInformer() override;
    GTreeInformer(const GTreeInformer&) = delete;
    GTreeInformer& operator=(const GTreeInformer&) = delete;

    GTree* getTree() const { return tree; }
    int32 getFlags() const { return flags; }

    virtual bool getName(CmObject* object, FString& name);
    // 0: no icon of its own, ask the default; -1: no icon at all.
    virtual int32 getIcon(CmObject* object, bool open, UBitmap*& icon);
    // flags: 1 double click in the main column, 2 other call paths.
    virtual bool onEntryAction(GTreeEntry* entry, int32 position, int32 column, GTreeView* viewer, int32 flags);
    virtual bool canHaveChildren(CmObject* object, CmObject* parent);
    virtual bool collectChildren(CmObject* object, CmContainer* container);

    // The selected data objects of all viewers (or only of viewer), added
    // to the container without duplicates (no reference taken).
    void getSelectedObjects(std::vector<CmObject*>& objects, bool dataObjects, GTreeView* viewer);

    void addViewer(GTreeView* viewer);
    void removeViewer(GTreeView* viewer);
    const std::vector<GTreeView*>& getViewers() const { return viewers; }

private:
    GTree* tree;
    int32 flags;
    std::vector<GTreeView*> viewers;
};
