#pragma once
#include "editing/GTreeInformer.h"

// An informer made of several: names, icons, cells and permissions are
// asked of the sub-informers in the order they were added (the first that
// answers wins), sub-objects are gathered from all of them. Owns its
// sub-informers. Main thread only.
class GTreeObjectsInformer : public GTreeInformer
{
    CM_CLASS(GTreeObjectsInformer, GTreeInformer)

public:
    GTreeObjectsInformer() = default;
    GTreeObjectsInformer(GTree* tree, uint32 flags) : GTreeInformer(tree, flags) {}
    ~GTreeObjectsInformer() override;

    // Takes over the caller's reference; false for null.
    bool addInformer(GTreeInformer* informer);
    int32 countInformers() const { return int32(informers.size()); }

    const char* getName(CmObject* dataObject) override;
    bool renameObject(GTreeEntry* entry, const char* newName) override;
    int32 getIcon(CmObject* dataObject, bool open, UBitmap*& icon) override;
    bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon) override;
    bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32 rowIndex) override;
    bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags) override;
    bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode) override;
    bool endEdit(GTreeEntry* entry, int32 column, const char* value, const URect& rect) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    bool isEntryVisible(GTreeEntry* entry) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;
    int32 hasChildren(CmObject* dataObject, bool foldersOnly) override;
    bool canRename(CmObject* dataObject) override;

private:
    std::vector<GTreeInformer*> informers;
};
