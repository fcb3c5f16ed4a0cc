#pragma once
#include "containers/CmArray.h"
#include "core/FString.h"
#include "gui/layout/UMatrixDef.h"

class IMatrixCallback;
class UBitmap;
class UMatrixValue;

// One column of a component's table: the name under which the callback is
// asked for its cells, the column kind with its edit options, the drawing
// alignment and, for bitmap columns, the bitmap (referenced).
class UPlugColDef : public CmObject
{
    CM_CLASS(UPlugColDef, CmObject)

public:
    // Column kinds (the low 16 bits of the flags; exactly one is expected).
    static constexpr uint32 kText = 0x1;
    static constexpr uint32 kCounter = 0x2;
    static constexpr uint32 kCheckBox = 0x4;
    static constexpr uint32 kCheckMark = 0x8;
    static constexpr uint32 kBitmap = 0x10;
    static constexpr uint32 kKindMask = 0xFFFF;
    // Options.
    static constexpr uint32 kEdit = 0x10000;
    static constexpr uint32 kDoubleClick = 0x20000;

    UPlugColDef(const char* name, uint32 flags, int32 alignment, UBitmap* bitmap);
    ~UPlugColDef() override;
    UPlugColDef& operator=(const UPlugColDef&) = delete;

    // The skin's words of a column's "style": "text", "counter", "checkbox",
    // "checkmark", "bitmap", "edit", "doubleclick".
    static uint32 parseStyle(const char* words);

    const FString& getName() const { return name; }
    uint32 getFlags() const { return flags; }
    uint32 getKind() const { return flags & kKindMask; }
    int32 getAlignment() const { return alignment; }
    UBitmap* getBitmap() const { return bitmap; }

private:
    UPlugColDef(const UPlugColDef& other);

    FString name;
    uint32 flags;
    int32 alignment;
    UBitmap* bitmap;
};

// The data source of a table whose cells belong to a component: each cell
// is drawn from what the component's IMatrixCallback answers, text cells are
// edited in place, check cells flip on a click, and row selections reach the
// owning UMatrixValue's owner. The value creates and owns the definition;
// the definition points back without a reference. Before a table view shows
// it, the row count is only stored. A callback that refuses leaves a cell
// empty or unchanged. Main thread.
class UPlugMatrixDef : public UMatrixDef
{
    CM_CLASS(UPlugMatrixDef, UMatrixDef)

public:
    explicit UPlugMatrixDef(UMatrixValue* value);
    ~UPlugMatrixDef() override;
    UPlugMatrixDef& operator=(const UPlugMatrixDef&) = delete;

    // The end of an in-place text edit: the text goes to the callback.
    void update(CmObject* subject, int32 message) override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    // Tells the value's owner; true.
    bool onRowSelected(int32 row) override;
    // A view that attaches gets the stored row count.
    void setMatrixView(UMatrixView* view) override;

    // Takes a reference to the bitmap when one is given.
    void addColumn(const char* name, uint32 flags, int32 alignment, UBitmap* bitmap);
    // The first column of that name, -1 when none.
    int32 findColumn(const char* name) const;
    void removeAllColumns();
    int32 getColumnCount() const { return columns.getCount(); }
    UPlugColDef* getColumn(int32 index) const;

    // Keeps what the object answers for IMatrixCallback (null when it answers
    // nothing) and releases the callback before.
    void setCallback(IMatrixCallback* callback);
    IMatrixCallback* getCallback() const { return callback; }
    // Also the view's, when there is one.
    void setRowCount(int32 count);
    // The view's, else the stored one.
    int32 getRowCount() const;

    UMatrixValue* getValue() const { return value; }
    // The value forgets itself here when it dies before the definition.
    void setValue(UMatrixValue* owner) { value = owner; }

private:
    UPlugMatrixDef(const UPlugMatrixDef& other);
    // The column at the index when a callback is set, else null.
    UPlugColDef* cellColumn(int32 index) const;
    static bool clickAccepted(const UPlugColDef& column);

    IMatrixCallback* callback = nullptr;
    UMatrixValue* value;
    CmArray columns{0, 10};
    int32 rowCount = 0;
};
