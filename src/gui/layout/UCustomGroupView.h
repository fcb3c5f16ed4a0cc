#pragma once
#include <vector>

#include "gui/layout/URowColumn.h"

class FTagNode;
class UCustomSettingsGroup;
class UCustomSettingsItem;
class UExtCustomSettingsItem;

// One group of extended custom view settings: a row or column of item views
// and nested group views. It shares out its extent when items are shown or
// hidden (sizable items give and take space), lets the user drag the border
// between two neighbours when splitters are on, passes the size changes of
// nested groups up to the custom view and its window, and keeps the
// window's size limits in step with what the groups can take. References
// its group (and is its view) and each item of its list. Main thread.
class UCustomGroupView : public URowColumn
{
    CM_CLASS(UCustomGroupView, URowColumn)

public:
    static constexpr int32 kUnlimited = 2147483647;

    // Four numbers: minimum width, minimum height, maximum width, maximum
    // height.
    struct Limits
    {
        int32 minWidth = 0;
        int32 minHeight = 0;
        int32 maxWidth = 0;
        int32 maxHeight = 0;
        bool isZero() const { return !minWidth && !minHeight && !maxWidth && !maxHeight; }
    };

    UCustomGroupView(UCustomSettingsGroup* group, bool splitters);
    UCustomGroupView(const UCustomGroupView&) = delete;
    UCustomGroupView& operator=(const UCustomGroupView&) = delete;
    ~UCustomGroupView() override;

    int32 notify(FMessage* message) override;
    bool onMouseDown(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;

    // Adds the item to the list (a reference taken) and its view, when it
    // has one, at position in the row or column, making room for it.
    void insertItem(UExtCustomSettingsItem* item, int32 position);
    // Takes the item's view out (released) and gives its room away, then
    // the item leaves the list.
    void removeItem(UExtCustomSettingsItem* item);
    // Adds the item to the list only (a reference taken).
    void appendItem(UExtCustomSettingsItem* item);
    UExtCustomSettingsItem* findItemByView(const UView* view) const;
    int32 countItems() const { return int32(items.size()); }
    UCustomSettingsGroup* getGroup() const { return group; }
    bool hasSplitters() const { return splitters; }
    bool isColumn() const { return (style & kColumn) != 0; }

    // delta pixels along given to (or, negative, taken from) the first
    // sizable item that can take them; what was given, 0 when none could.
    int32 growSizableItem(int32 delta);
    int32 shrinkSizableItem(int32 amount);
    void resizeSelf(int32 delta);
    int32 usedExtent() const;
    int32 freeExtent() const;
    void updateSizeLimits();
    Limits getSubViewLimits(UView* view) const;
    Limits getGroupLimits() const;
    static void growViewAndAncestors(UView* view, int32 dx, int32 dy);
    // The two neighbours whose border is at the point (upper or left one
    // first); sets the splitter cursor when found, resets it otherwise.
    bool findSplitter(const UPoint& point, UView*& first, UView*& second);

    // The template of the item's name, else of its alternative; null when
    // the skin has neither.
    static FTagNode* findItemTemplate(const UCustomSettingsItem* item);
    // The minimum size of the item's template ("sizelimit" minimum, else
    // the template's rectangle); false without template.
    static bool getTemplateMinimum(const UCustomSettingsItem* item, int32& width, int32& height);

private:
    int32 along(const URect& rect) const { return isColumn() ? rect.getHeight() : rect.getWidth(); }
    int32 across(const URect& rect) const { return isColumn() ? rect.getWidth() : rect.getHeight(); }
    bool isOwnSubView(const UView* view) const;
    // Clamps the frame's size into the view's limits by moving its right
    // and bottom edges.
    void clampToLimits(UView* view, URect& frame) const;

    UCustomSettingsGroup* group = nullptr;
    std::vector<UExtCustomSettingsItem*> items;
    bool splitters = false;
};
