#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "editing/GTreeAppearance.h"

class CmContainer;
class GTree;
class GTreeEntry;
class GTreeView;
class UBitmap;
class UColumnList;
class UDrawPort;
class URect;

// Stands between a GTree and the program's objects: names and icons of data
// objects, their sub-objects, whether something may be inserted, moved,
// removed or renamed, the order of entries, columns and cells. It keeps the
// viewers that show the tree (each adds itself while it exists), tells them
// of changes (entryChanged) and holds the appearance they draw with. Derive
// an informer for your objects and override what you need: the defaults
// make a plain tree of named entries work. The informer holds a reference
// to its tree and becomes its informer; the tree holds none back. Clones
// are refused. Main thread only.
class GTreeInformer : public CmObject
{
    CM_CLASS(GTreeInformer, CmObject)

public:
    enum Flags : uint32
    {
        kNoClickRename = 0x1,
        kNoDragging = 0x2,
        kNoOpen = 0x4,
        kClipboard = 0x8,
        kSpanLevels = 0x10,
    };
    // Bits of the notices viewers receive through update(entry, bits);
    // 0 announces a reload.
    static constexpr int32 kRedrawNotice = 0x100;
    static constexpr int32 kSizeNotice = 0x200;

    GTreeInformer();
    GTreeInformer(GTree* tree, uint32 flags);
    ~GTreeInformer() override;
    GTreeInformer(const GTreeInformer&) = delete;
    GTreeInformer& operator=(const GTreeInformer&) = delete;

    uint32 getFlags() const { return flags; }
    void setFlags(uint32 value) { flags = value; }
    GTreeEntry* getDropTarget() const { return dropTarget; }
    void setDropTarget(GTreeEntry* entry) { dropTarget = entry; }
    GTreeAppearance& getAppearance() { return appearance; }

    // The viewers, each a CmObject that receives update(entry, bits).
    void addViewer(CmObject* viewer);
    void removeViewer(CmObject* viewer);
    CmObject* getViewer(int32 index) const;
    int32 countViewers() const { return int32(viewers.size()); }

    // The selections of every viewer (or only of viewer): entries, or with
    // objects the data objects they stand for; each added once. True when
    // the container grew.
    bool getSelectedObjects(CmContainer* container, bool objects, CmObject* viewer);
    // The same into a plain list, for callers that keep one.
    bool getSelectedObjects(std::vector<CmObject*>& objects, bool dataObjects, CmObject* viewer);

    bool entryChanged(CmObject* object, bool redraw, bool reload);
    CmObject* findObjectOfKind(GTreeEntry* entry, const char* className) const;
    CmObject* findAncestorObjectOfKind(CmObject* object, const char* className) const;

    virtual const char* getName(CmObject* dataObject);
    virtual bool renameObject(GTreeEntry* entry, const char* newName);
    // 1 with an icon, 0 without (the default icon is used), -1 for no icon
    // and no folder symbol at all.
    virtual int32 getIcon(CmObject* dataObject, bool open, UBitmap*& icon);
    virtual bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon);
    virtual bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32 rowIndex);
    virtual bool initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags);
    virtual bool isEntryColumn(int32 column);
    virtual bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode);
    virtual bool endEdit(GTreeEntry* entry, int32 column, const char* value, const URect& rect);
    virtual bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry);
    virtual bool isEntryVisible(GTreeEntry* entry);
    // resultFlags 0x1: the tree's sorting is inverted for this entry; 0x2:
    // the objects come in their final order.
    virtual bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags);
    virtual bool getSubEntries(GTreeEntry* entry, CmContainer* list, int32& resultFlags);
    // 1 yes, 0 no, -1 unknown (the tree loads to find out).
    virtual int32 hasChildren(CmObject* dataObject, bool foldersOnly);
    virtual bool insertObjects(CmContainer* list, GTreeEntry* parentEntry);
    virtual bool removeObjects(CmContainer* list, CmObject* parentDataObject);
    virtual bool moveObjects(CmContainer* list, CmObject* fromDataObject, CmObject* toDataObject);
    virtual int32 removeEntries(CmContainer* list);
    virtual bool moveEntries(CmContainer* list, GTreeEntry* target);
    virtual bool convertObjects(CmContainer* objects, CmContainer* out);
    virtual bool canAccept(CmObject* object, CmObject* target);
    virtual bool canRemoveObject(CmObject* dataObject, bool inside);
    virtual bool canRename(CmObject* dataObject);
    virtual int32 getNameColumn();
    virtual bool onExpanderClick(GTreeEntry* entry);
    virtual int32 compareEntries(const GTreeEntry* a, const GTreeEntry* b);
    virtual void saveSelection(CmObject* selection, CmContainer* list);
    virtual int32 getEntryKey(GTreeEntry* entry);
    virtual GTreeEntry* findEntryByKey(GTreeEntry* parentEntry, int32 key);
    virtual void restoreSelection(GTreeEntry* parentEntry, CmObject* selection, CmContainer* list);
    virtual void onHover(GTreeEntry* entry, int32 row, int32 column);
    virtual CmObject* getSelectionObject(CmObject* dataObject);
    virtual GTree* getTree() const;
    virtual void selectionChanged(CmObject* viewer);
    // The entry action (a double click: flags 1 main column, 2 other paths).
    virtual bool onEntryAction(GTreeEntry* entry, int32 position, int32 column, GTreeView* viewer, int32 flags);

protected:
    // The selection a viewer keeps, as selected items; false when the
    // viewer keeps none.
    static bool collectSelection(CmObject* viewer, std::vector<CmObject*>& items);

private:
    GTree* tree = nullptr;
    GTreeEntry* dropTarget = nullptr;
    uint32 flags = 0;
    std::vector<CmObject*> viewers;
    GTreeAppearance appearance;
};
