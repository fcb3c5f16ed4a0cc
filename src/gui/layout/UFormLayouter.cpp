/*
 * Places form items by moving a current position through a container's area. The add methods pick
 * a row height, take a rectangle from nextRect, build the view and hand it to place, which adds it
 * to the container. Position, row height, spacing and alignment are shared by all these calls, so
 * their order decides the layout. Vertical moves go through restartRow, which puts x back to where
 * the alignment begins. Content between a top and a bottom section is measured by startBottom
 * followed by remainingArea.
 */
#include "gui/layout/UFormLayouter.h"

#include <algorithm>
#include <memory>

#include "containers/CmLinkedList.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/USeparator.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"

namespace {
constexpr int32 kTextEditStyle = 1;
constexpr int32 kStringListStyle = 0x80010;
}  // namespace

UFormLayouter::UFormLayouter(UView* view) : container(view)
{
    reset();
}

// The copy works on the same container and goes on from the same position, but from then on the
// two positions move independently.
UFormLayouter::UFormLayouter(const UFormLayouter& other)
    : CmObject(other), area(other.area), x(other.x), y(other.y), rowHeight(other.rowHeight),
      spacing(other.spacing), savedRow(other.savedRow), alignment(other.alignment), container(other.container)
{
}

CmObject* UFormLayouter::clone() const
{
    return new UFormLayouter(*this);
}

// Answers 0 without a container or scheme, so spacing and row heights then collapse to nothing.
int32 UFormLayouter::schemeMetric(int32 id) const
{
    UScheme* scheme = container ? container->getScheme() : nullptr;
    return scheme ? scheme->getMetric(id) : 0;
}

void UFormLayouter::reset()
{
    // The size is read only here; after the container is resized, the area stays as it was until
    // the next reset.
    area = container ? URect(0, 0, container->getWidth(), container->getHeight()) : URect();
    // Must come before x and y, which are both offset by it.
    spacing = schemeMetric(UScheme::kMargin);
    x = area.left + spacing;
    y = area.top + spacing;
    rowHeight = schemeMetric(UScheme::kDataFieldHeight);
    alignment = kLeft;
    // The mark for no bottom section; remainingArea tests for it.
    savedRow = -1;
}

// Sets x for the alignment and leaves y alone. With an area from 0 to 200 and a spacing of 8, x
// becomes 8 for left, 192 for right and 100 for the other two.
void UFormLayouter::restartRow()
{
    switch (alignment) {
    case kLeft:
        x = area.left + spacing;
        break;
    case kRight:
        x = area.right - spacing;
        break;
    default:
        x = area.left + (area.right - area.left) / 2;
        break;
    }
}

void UFormLayouter::setAlignment(int32 mode)
{
    if (mode < kCenter || mode > kDistribute)
        return;
    alignment = int16(mode);
    // A change in mid-row also gives up the place reached in that row, so items placed next can
    // overlap earlier ones unless the row is moved first.
    restartRow();
}

void UFormLayouter::newRow()
{
    // The current row height counts, so after a button the step is the button's height plus the
    // spacing.
    moveDown(spacing + rowHeight);
}

void UFormLayouter::rowUp()
{
    moveUp(spacing + rowHeight);
}

void UFormLayouter::halfRowDown()
{
    // The half is truncated: a spacing of 8 and a row height of 21 give 14, so two half rows make
    // 28, not 29. halfRowUp truncates alike, so one undoes the other while the row height is
    // unchanged.
    moveDown((spacing + rowHeight) / 2);
}

void UFormLayouter::halfRowUp()
{
    moveUp((spacing + rowHeight) / 2);
}

void UFormLayouter::moveDown(int32 distance)
{
    y += distance;
    restartRow();
}

void UFormLayouter::moveUp(int32 distance)
{
    y -= distance;
    restartRow();
}

void UFormLayouter::startBottom(int32 height)
{
    savedRow = y;
    // With a bottom of 300, a spacing of 8 and a height of 24, y becomes 268 and the row ends at
    // 292, one spacing above the edge.
    y = area.bottom - spacing - (height == -1 ? rowHeight : height);
    restartRow();
}

void UFormLayouter::startTop()
{
    y = area.top + spacing;
    restartRow();
}

// With x at 8 and a spacing of 8, a left-aligned width of 50 gives 8 to 58 and moves x to 66.
// Centred and distributed items leave x alone, so a second one in the same row lands on the first;
// placeRects is the way to put several there.
void UFormLayouter::nextRect(int32 width, URect& rect)
{
    rect = URect(0, y, 0, y + rowHeight);
    switch (alignment) {
    case kLeft:
        rect.left = x;
        rect.right = x + width;
        x += width + spacing;
        break;
    case kRight:
        rect.left = x - width;
        rect.right = x;
        x -= width + spacing;
        break;
    default:
        // Each half truncated: an odd width comes out one pixel narrower.
        rect.left = x - width / 2;
        rect.right = x + width / 2;
        break;
    }
}

// For the other alignments the rectangle is left untouched, so the caller must not rely on it
// then. Afterwards x stands at the far margin and the row has no room left.
void UFormLayouter::restOfRow(URect& rect)
{
    if (alignment == kLeft) {
        rect = URect(x, y, area.right - spacing, y + rowHeight);
        x = area.right - spacing;
    } else if (alignment == kRight) {
        rect = URect(area.left + spacing, y, x, y + rowHeight);
        x = area.left + spacing;
    }
}

// After startBottom, y must still be at the bottom section's row: a saved row of 40 and y at 268
// with a spacing of 8 give 40 to 260.
void UFormLayouter::remainingArea(URect& rect)
{
    if (savedRow == -1)
        rect = URect(area.left + spacing, y, area.right - spacing, area.bottom - spacing);
    else
        rect = URect(area.left + spacing, savedRow, area.right - spacing, y - spacing);
}

void UFormLayouter::addArea(int32 height, URect& rect)
{
    nextRect(fullWidth(), rect);
    // Replaces the row-height bottom for this item alone; rowHeight keeps its value for later
    // rows.
    rect.bottom = rect.top + height;
    moveDown(height + spacing);
}

void UFormLayouter::placeRects(int32 width, CmLinkedList& rects)
{
    const int32 count = rects.getCount();
    int32 left = 0;
    int32 step = width + spacing;
    switch (alignment) {
    case kCenter:
        // Half the widths and half the gaps lie left of the middle: three rectangles of 50 with a
        // spacing of 10 around x 100 start at 100 - 75 - 10 = 15 and end at 185.
        left = x - (width * count) / 2 - ((count - 1) * spacing) / 2;
        break;
    case kDistribute: {
        // One gap more than there are items, for both ends; the extra one also avoids a division
        // by zero for an empty list. Three items of 50 in 200 get gaps of 50 / 4 = 12 and start at
        // 12, 74 and 136; the leftover 2 pixels stay at the right.
        const int32 gap = (area.getWidth() - width * count) / (count + 1);
        left = area.left + gap;
        step = width + gap;
        break;
    }
    default:
        break;
    }
    CmLinkedListIterator walk(&rects);
    while (!walk.isDone()) {
        CmObject* object = walk.next();
        if (!object || !object->isKindOf("URect"))
            continue;
        auto* rect = static_cast<URect*>(object);
        rect->top = y;
        rect->bottom = y + rowHeight;
        // Left and right move the shared x, so a later nextRect goes on after the last rectangle.
        // The other two use the local left and do not change x.
        switch (alignment) {
        case kLeft:
            rect->left = x;
            rect->right = x + width;
            x += step;
            break;
        case kRight:
            rect->left = x - width;
            rect->right = x;
            x -= step;
            break;
        default:
            rect->left = left;
            rect->right = left + width;
            left += step;
            break;
        }
    }
}

// A template, so that each add method gets its item back in its own type. A size mode of 0 means
// the view keeps the one it was built with.
template <class View>
View* UFormLayouter::place(View* view, uint32 sizeMode)
{
    if (sizeMode != 0)
        view->setSizeMode(sizeMode);
    if (container)
        container->addSubView(view);
    return view;
}

ULabel* UFormLayouter::addLabel(int32 width, const char* text, uint32 sizeMode)
{
    // Set before nextRect, which takes the rectangle's height from it; this also undoes the button
    // height left by an earlier addButton.
    rowHeight = schemeMetric(UScheme::kDataFieldHeight);
    URect frame;
    nextRect(width, frame);
    const int32 textAlignment = alignment == kLeft || alignment == kRight ? 1 : 0;
    return place(new ULabel(frame, text, textAlignment, ULabel::kSizeToText), sizeMode);
}

ULabel* UFormLayouter::addLabel(const char* text, uint32 sizeMode)
{
    UScheme* scheme = container ? container->getScheme() : nullptr;
    // Null text is measured as empty, and without a scheme the width is 0.
    const int32 width = scheme ? UFont::getStringWidth(scheme->getFont(UScheme::kLabelFont), text ? text : "") : 0;
    return addLabel(width, text, sizeMode);
}

UTextButton* UFormLayouter::addButton(int32 width, const char* title, uint32 sizeMode, int32 style)
{
    rowHeight = schemeMetric(UScheme::kButtonHeight);
    URect frame;
    nextRect(width, frame);
    return place(new UTextButton(frame, style, nullptr, title), sizeMode);
}

UTextButton* UFormLayouter::addButton(const char* title, uint32 sizeMode, int32 style)
{
    return addButton(schemeMetric(UScheme::kButtonWidth), title, sizeMode, style);
}

UTextEdit* UFormLayouter::addTextEdit(int32 width, int32 extra, const char* name, const char* text, uint32 sizeMode)
{
    rowHeight = schemeMetric(UScheme::kDataFieldHeight);
    URect frame;
    nextRect(width, frame);
    auto* edit = place(new UTextEdit(frame, kTextEditStyle, text, name, extra), sizeMode);
    // Makes the next item start a fresh row, so a label meant to stand beside the edit has to be
    // added before it.
    newRow();
    return edit;
}

UTextEdit* UFormLayouter::addTextEdit(int32 extra, const char* name, const char* text, uint32 sizeMode)
{
    return addTextEdit(fullWidth(), extra, name, text, sizeMode);
}

USeparator* UFormLayouter::addSeparator()
{
    // With a spacing of 8 and y at 100, the line runs from 104 to 108 and the next row starts at
    // 116, a full spacing below it. The row height plays no part.
    y += spacing / 2;
    auto* line = place(new USeparator(URect(area.left, y, area.right, y + spacing / 2)), 0);
    moveDown(spacing + spacing / 2);
    return line;
}

UFrame* UFormLayouter::addFrame(int32 width, int32 height, int32 frameStyle, const char* title)
{
    URect frame;
    nextRect(width, frame);
    frame.bottom = frame.top + height;
    auto* view = place(new UFrame(frame, frameStyle, title), 0);
    // Steps by the frame's own height rather than the row height, so the next row clears it.
    moveDown(height + spacing);
    return view;
}

UFrame* UFormLayouter::addFrame(int32 height, int32 frameStyle, const char* title)
{
    return addFrame(fullWidth(), height, frameStyle, title);
}

UStringList* UFormLayouter::addStringList(int32 width, int32 height)
{
    URect frame;
    nextRect(width, frame);
    frame.bottom = frame.top + height;
    auto* list = place(new UStringList(frame, kStringListStyle, 0, 0, nullptr), 0);
    moveDown(height + spacing);
    return list;
}

UStringList* UFormLayouter::addStringList(int32 height)
{
    return addStringList(fullWidth(), height);
}

// Needs two passes, since the final width is known only when every view has been seen. With a
// minimum of 60 and widths of 40 and 75, both views become 75 wide, each keeping its left edge.
int32 UFormLayouter::equalizeWidths(CmIterator* views, UView* parent, int32 minimumWidth)
{
    if (!views)
        return 0;
    // Taken over at once, so the iterator is deleted on every way out.
    std::unique_ptr<CmIterator> walk(views);
    int32 width = minimumWidth;
    for (walk->first(); !walk->isDone();)
        if (CmObject* object = walk->next(); object && object->isKindOf("UView"))
            width = std::max(width, static_cast<UView*>(object)->getWidth());
    int32 rightmost = 0;
    for (walk->first(); !walk->isDone();) {
        CmObject* object = walk->next();
        if (!object || !object->isKindOf("UView"))
            continue;
        auto* view = static_cast<UView*>(object);
        if (view->getWidth() != width) {
            URect frame = view->getFrame();
            frame.right = frame.left + width;
            view->setFrame(frame, false);
        }
        // The iterator lends its views: the parent takes a reference of its
        // own, so the views' owner and the parent each release theirs.
        if (parent && !view->getParent()) {
            // addSubView uses up a reference when it succeeds; the extra one is given back when it
            // fails.
            view->addRef();
            if (!parent->addSubView(view))
                view->release();
        }
        rightmost = std::max(rightmost, view->getFrame().right);
    }
    return rightmost;
}
