#pragma once
#include <map>
#include <string>
#include <vector>

#include "gui/views/UView.h"

class UBitmap;

// The item list of our file dialog: one row per entry (a small icon from the
// desktop's icon theme: the folder icon, or the icon of the document's type,
// a generic document's when the type has none; and the name), the selected
// rows highlighted, scrolled so
// that the selection stays in sight. Names that are not UTF-8 are shown
// with their stray bytes replaced; the entries keep the raw bytes. A click
// selects a row (Shift extends it when several may be chosen); a double
// click, or activate, opens the row through the owner. Main thread.
class UFileListView : public UView
{
    CM_CLASS(UFileListView, UView)

public:
    struct Entry
    {
        std::string name;     // raw bytes
        std::string display;  // valid UTF-8
        bool folder = false;
        std::string path;  // the whole path (raw bytes), for the icon
    };
    // What the list tells its owner.
    class Owner
    {
    public:
        virtual void onSelectionChanged() = 0;
        virtual void onRowActivated(int32 row) = 0;

    protected:
        ~Owner() = default;
    };

    UFileListView(const URect& frame, Owner* owner, bool multiple);
    ~UFileListView() override;

    void setEntries(std::vector<Entry> entries);
    const std::vector<Entry>& getEntries() const { return entries; }
    int32 countRows() const { return int32(entries.size()); }
    // A text shown in place of the rows while there are none ("cannot be read").
    void setEmptyText(const char* text);

    void selectRow(int32 row, bool extend);
    void clearSelection();
    bool isSelected(int32 row) const;
    // The lowest selected row, -1 when none.
    int32 getFirstSelected() const;
    std::vector<int32> getSelectedRows() const;
    // The first row whose name is exactly the text, -1 when none.
    int32 findRow(const char* name) const;
    int32 getTopRow() const { return topRow; }
    // The scheme's list row height, at least the icon's side and a pixel
    // above and below it.
    int32 getRowHeight() const;
    int32 countVisibleRows() const;
    // Rows drawn by the last draw (the benchmark reads it).
    int32 getDrawnRows() const { return drawnRows; }

    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& point) override;

    // Replaces bytes that are not UTF-8 by '?'.
    static std::string toDisplayText(const std::string& raw);
    // The side of the rows' icons.
    static constexpr int32 kIconSize = 16;

private:
    void scrollToRow(int32 row);
    // The row's icon, null when the theme has none at all; icons are kept
    // per file type (folders are one type), per item for items without one.
    UBitmap* iconOf(const Entry& entry);

    Owner* owner;
    bool multiple;
    std::vector<Entry> entries;
    std::vector<bool> selected;
    int32 topRow = 0;
    int32 anchor = -1;
    int32 drawnRows = 0;
    FString emptyText;
    std::map<std::string, UBitmap*> icons;  // one reference each, or null
};
