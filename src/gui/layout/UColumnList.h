#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmBitSet;

// Answers the best width of a column (by its number) in pixels; the header
// asks it when the user double-clicks a column edge.
class IColumnWidthProvider
{
public:
    virtual ~IColumnWidthProvider() = default;
    virtual int32 getColumnWidth(int32 column) = 0;
};

// One column of a table: width, the smallest width sizing gives it, the
// untranslated name, the title shown in the header, a number that names the
// column within its list whatever its place, and option bits. Main thread.
class UColumn : public CmObject
{
    CM_REGISTERED_CLASS(UColumn, CmObject)

public:
    static constexpr uint32 kMovable = 0x1;
    static constexpr uint32 kVisible = 0x2;
    static constexpr uint32 kSortable = 0x4;
    static constexpr uint32 kHideable = 0x8;
    static constexpr uint32 kUntranslated = 0x10;
    static constexpr uint32 kFixedWidth = 0x20;

    UColumn() : UColumn(0, nullptr, -1, false) {}
    // minWidth -1 means the width; movable and visible, untranslated unless
    // translate.
    UColumn(int32 width, const char* name, int32 minWidth, bool translate);
    UColumn(const UColumn& other) = default;

    // int32 width, int32 minWidth, the name, int32 number, uint32 flags; an
    // archive of class version 0 has a 16-bit "movable" in place of the flags.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Width", "MinWidth", "Number", "Flags", "Name".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    int32 width;
    int32 minWidth;
    FString name;
    FString title;
    int32 number = 0;
    uint32 flags;

    bool is(uint32 bits) const { return (flags & bits) != 0; }
    // The title from the name: the name itself when untranslated, else its
    // translation (the name when there is none).
    void applyTitleRule();
    // Widths read from a file or attributes are kept within what a view can
    // show, so sums over the columns cannot overflow.
    void keepWidthsInRange();
};

// The columns of a table in display order, with the options the skin sets
// for the whole table, the sorting column and the sort direction. Column
// numbers are identities: moving a column keeps its number. Changes made
// through the setters end with changed(1); the state bits kSortingChanged,
// kDirectionToggled and kVisibilityChanged are set only during that call.
// Owns its columns. Main thread.
class UColumnList : public CmObject
{
    CM_REGISTERED_CLASS(UColumnList, CmObject)

public:
    static constexpr uint16 kMove = 0x1;
    static constexpr uint16 kSize = 0x2;
    static constexpr uint16 kTranslate = 0x4;
    static constexpr uint16 kSort = 0x8;
    static constexpr uint16 kHideable = 0x10;
    static constexpr uint16 kReverseSort = 0x20;
    static constexpr uint16 kSortingChanged = 0x40;
    static constexpr uint16 kDirectionToggled = 0x80;
    static constexpr uint16 kVisibilityChanged = 0x100;

    // Readers take at most this many columns: a table has a few dozen, and a
    // damaged archive or settings entry must not build millions.
    static constexpr int32 kMaxColumns = 256;

    UColumnList() : UColumnList(kMove | kSize) {}
    explicit UColumnList(uint16 flags);
    // Deep copy without the width provider.
    UColumnList(const UColumnList& other);
    // Deep copy with the width provider.
    UColumnList& operator=(const UColumnList& other);
    ~UColumnList() override;

    int32 getCount() const { return columns.getCount(); }
    // Null when no column is made (no width and no name to measure).
    UColumn* addColumn(int32 width, const char* name, int32 minWidth, uint32 disable);
    UColumn* insertColumn(int32 position, int32 width, const char* name, int32 minWidth, uint32 disable);
    UColumn* insertFirstColumn(int32 width, const char* name, int32 minWidth, uint32 disable);
    void removeAll();
    bool removeColumn(UColumn* column);
    bool removeVisibleColumn(int32 n);
    UColumn* getColumn(int32 position) const { return static_cast<UColumn*>(columns.at(position)); }
    UColumn* findColumn(int32 number) const;
    UColumn* findColumnByName(const char* text) const;

    int32 countVisible() const;
    int32 getVisibleWidth() const;
    UColumn* getVisibleColumn(int32 n) const;
    int32 getVisibleColumnNumber(int32 n) const;
    int32 getVisibleIndex(int32 number) const;
    bool getColumnExtent(int32 number, int32& left, int32& right) const;
    bool getExtentAt(int32 position, int32& left, int32& right) const;
    int32 getVisibleIndexAt(int32 x) const;
    int32 getColumnNumberAt(int32 x) const;

    bool showColumn(int32 number, bool show);
    bool setVisibleColumns(const CmBitSet& set);
    bool getVisibleColumns(CmBitSet& set) const;
    bool setColumnWidth(int32 number, int32 width);
    bool setMinWidth(int32 number, int32 minWidth);
    bool moveColumn(int32 from, int32 to);

    int16 getSortingColumn() const { return sortingColumn; }
    void setSortingColumn(int32 number) { sortingColumn = int16(number); }
    void setWidthProvider(IColumnWidthProvider* provider) { widthProvider = provider; }
    IColumnWidthProvider* getWidthProvider() const { return widthProvider; }

    uint16 getFlags() const { return flags; }
    bool hasFlag(uint16 bits) const { return (flags & bits) != 0; }
    void setFlags(uint16 value) { flags = value; }
    // changed(1) with the given state bits set during the call.
    void announce(uint16 stateBits);

    // Columns written as a container, then int16 flags and int16 sorting
    // column (version 0: one int32 of flags). Readers take "UColumn"
    // entries only, decided before anything is created, at most kMaxColumns,
    // and set kTranslate.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Columns" (objects of class "UColumn" only), "Flags", "SortingCol".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The list's columns, owned (mode 1), in display order.
    CmLinkedList& getColumns() { return columns; }

private:
    UColumn* makeColumn(int32 width, const char* name, int32 minWidth, uint32 disable) const;
    // Changes a column's visibility without announcing; true when it changed.
    bool applyVisibility(UColumn* column, bool show);

    CmLinkedList columns;
    uint16 flags;
    int16 sortingColumn = 0;
    IColumnWidthProvider* widthProvider = nullptr;
};
