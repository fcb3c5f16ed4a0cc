#pragma once
#include "core/FString.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"

class UColumn;
class UColumnList;
class UDrawPort;
class USprite;

// The header row above a table's cells: one cell per visible column with
// its title and, for the sorting column, a sort marker. With the list's
// "size" option the user sizes a column by dragging its right edge (or
// double-clicking it for the width provider's best width), chooses the
// sorting column and direction by clicking a title, and moves a column by
// dragging its title. Its width follows the cell area's. Given a settings
// group (restoreSetup), it applies the saved column set-up and saves the
// user's at its end. Main thread.
class UColumnView : public UView
{
    CM_REGISTERED_CLASS(UColumnView, UView)

public:
    static constexpr int32 kSizeZone = 3;
    static constexpr int32 kCursorMoveHand = 5;
    static constexpr int32 kCursorSplitHorizontal = 8;

    // No list, no content view.
    UColumnView();
    // Takes a reference to the list and the content view (either may be
    // null) and observes both.
    UColumnView(const URect& frame, UColumnList* list, UView* contentView);
    UColumnView(const UColumnView&) = delete;
    UColumnView& operator=(const UColumnView&) = delete;
    // Saves the set-up under its group first.
    ~UColumnView() override;

    void setFont(const UFont& newFont) { font = newFont; }
    void setColumnList(UColumnList* list);
    UColumnList* getColumnList() const { return columnList; }
    UView* getContentView() const { return contentView; }
    void refresh();
    // Stores the group and applies the set-up saved under it.
    void restoreSetup(const char* name);
    const FString& getSetupName() const { return setupName; }

    UColumn* getSizingColumn() const { return sizingColumn; }
    UColumn* getHotColumn() const { return hotColumn; }

    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;

private:
    // The copy clone makes: it shares the list and the content view, with
    // references of its own.
    UColumnView(const UColumnView& other, int32 cloneTag);
    static void drawDraggedTitle(UDrawPort& port, USprite& sprite);
    void followContentWidth();
    // The window defers drawing while the list announces a width change.
    void redrawDeferred();
    void sizeColumn(UColumn* column);
    void clickTitle(UColumn* column);
    void moveColumnByDrag(UColumn* column);

    UView* contentView = nullptr;
    UColumn* sizingColumn = nullptr;
    UColumn* hotColumn = nullptr;
    UColumnList* columnList = nullptr;
    UFont font;
    FString setupName;
    uint32 trackFlags = 0;
};
