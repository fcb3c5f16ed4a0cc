// How the tree viewers paint: rows with expanders, connecting lines, icons
// or the built-in folder symbol, labels with selection and drop-target
// highlights and the focus frame, and grid lines. Colours, fonts and default
// icons come from the informer's appearance record.
#include <algorithm>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/UThemeButtonDrawing.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UIconDict.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/UPolygon.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UWindow.h"

namespace {


// Appearance colour roles.
constexpr int32 kFocusFrameColor = 0;
constexpr int32 kSelectionColor = 1;
constexpr int32 kDropTargetColor = 3;
constexpr int32 kFolderFillColor = 4;
constexpr int32 kLineColor = 5;
constexpr int32 kGridColor = 7;

// Named colours of the vector folder: 0 black, 1 white, 10 gray80.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kGray80 = 10;

// An entry without sub-entries so far still counts when it carries kMayHaveEntries, so it gets the
// folder symbol and the width for it before its children exist.
bool hasChildren(GTreeEntry* entry)
{
    return entry->hasSubEntries() || (entry->getFlags() & GTreeEntry::kMayHaveEntries);
}

void line(UDrawPort& port, int32 h0, int32 v0, int32 h1, int32 v1)
{
    port.moveTo(UPoint(h0, v0));
    port.lineTo(UPoint(h1, v1));
}

}  // namespace

// ---- icons and symbols ----

int32 GTreeViewerBase::getIconWidth(GTreeEntry* entry)
{
    // The width returned here decides whether drawLabel calls drawIcon at all and how far it moves
    // the text, so the cases have to be kept in step with drawIcon. Without an informer or an
    // entry the answer is 0.
    if ((options & kNoIcons) || !entry || !informer)
        return 0;
    if (CmObject* data = entry->getDataObject())
    {
        UBitmap* icon = nullptr;
        // Answer 1 reserves the icon cell without a look at the bitmap, and another non-zero
        // answer reserves nothing, even for an entry with children. Answer 0 leaves the choice to
        // getEntryIcon and, failing that, to the folder symbol below.
        const int32 answer = informer->getIcon(data, false, icon);
        if (answer == 1)
            return kIconWidth;
        if (answer != 0)
            return 0;
        if (informer->getEntryIcon(entry, false, icon) && icon)
            return kIconWidth;
    }
    return hasChildren(entry) ? kIconWidth : 0;
}

// Returns true when the icon is dealt with, which includes the case where kNoIcons asks for none
// and nothing is painted. False means that neither a bitmap nor the folder symbol was drawn.
bool GTreeViewerBase::drawIcon(UDrawPort& port, const UPoint& point, GTreeEntry* entry)
{
    if (options & kNoIcons)
        return true;
    if (!entry || !informer)
        return false;
    // With kExpandAll set, the closed look is requested even for marked entries.
    const bool open = (entry->getFlags() & GTreeEntry::kMarked) && !(options & kExpandAll);
    UBitmap* icon = nullptr;
    int32 answer = 0;
    if (CmObject* data = entry->getDataObject())
    {
        answer = informer->getIcon(data, open, icon);
        if (answer == 0)
            informer->getEntryIcon(entry, open, icon);
    }
    else
        informer->getEntryIcon(entry, open, icon);
    // A negative answer from getIcon suppresses the bitmap even if one was filled in.
    if (icon && answer >= 0)
    {
        const URect cell(point.h, point.v, point.h + kIconWidth, point.v + kRowHeight);
        // The target starts with the bitmap's own size and is then centred in the cell, so the
        // icon is not scaled here.
        URect source(0, 0, icon->getWidth(), icon->getHeight());
        URect target(source);
        target.center(cell);
        port.drawBitmapRect(icon, source, target, 3);
        return true;
    }
    // Answer -1 means no icon at all, so the folder symbol is held back too. With any other answer
    // an entry with children still gets the folder when no bitmap was drawn.
    if (answer != -1 && hasChildren(entry))
    {
        drawFolderSymbol(port, point, open);
        return true;
    }
    return false;
}

// Prefers the folder bitmap of the global icon dictionary and builds the symbol from polygons when
// there is no dictionary or no such bitmap. The open state shows only in the polygon form; the
// bitmap looks the same either way.
void GTreeViewerBase::drawFolderSymbol(UDrawPort& port, const UPoint& point, bool open)
{
    const int32 x = point.h;
    const int32 y = point.v;
    if (UIconDict* icons = UIconDict::getGlobal())
        if (UBitmap* icon = reinterpret_cast<UBitmap*>(icons->getFolderIcon()))
        {
            const URect cell(x, y, x + kIconWidth, y + kRowHeight);
            URect source(0, 0, icon->getWidth(), icon->getHeight());
            // A bitmap larger than the cell in either direction is not shrunk as a whole: its top
            // left 16 by 16 part is taken and fitted to the cell. A smaller one keeps its size and
            // is centred.
            if (source.getWidth() > kIconWidth || source.getHeight() > kRowHeight)
            {
                source = URect(0, 0, 16, 16);
                port.drawBitmapRect(icon, source, cell, 3);
            }
            else
            {
                URect target(source);
                target.center(cell);
                port.drawBitmapRect(icon, source, target, 3);
            }
            return;
        }
    const UColor fill = informer ? informer->getAppearance().getColor(kFolderFillColor) : UColor(uint32(0xFFFF00));
    // Fills first and outlines second, so the gray edge stays on top of the fill. The point lists
    // end on their starting point, which closes the outline; keep that when changing a shape.
    auto outlineShape = [&](std::initializer_list<FTypes::Point> points) {
        UPolygon shape;
        bool first = true;
        for (const FTypes::Point& p : points)
        {
            if (first)
                shape.setStart(p);
            else
                shape.addPoint(p);
            first = false;
        }
        port.setBrush(UBrush(fill));
        port.fillPolygon(shape);
        port.setPen(UPen(kGray80));
        port.drawPolygon(shape);
    };
    // The folder's back with its tab. For a point at 0, 0 the body spans 3 to 17 across and 5 to
    // 14 down, and the tab rises to 2 between 3 and 8.
    outlineShape({{x + 3, y + 14}, {x + 17, y + 14}, {x + 17, y + 5}, {x + 8, y + 5}, {x + 8, y + 2},
                  {x + 3, y + 2}, {x + 3, y + 2}, {x + 3, y + 14}});
    // The white highlight along the top and left inner edge belongs to the closed folder; in the
    // open one the front flap covers most of that area.
    if (!open)
    {
        port.setPen(UPen(kWhite));
        line(port, x + 17, y + 6, x + 4, y + 6);
        line(port, x + 4, y + 6, x + 4, y + 12);
    }
    port.setPen(UPen(kBlack));
    line(port, x + 3, y + 13, x + 16, y + 13);
    line(port, x + 16, y + 13, x + 16, y + 6);
    // The flap of the open folder is a slanted shape from y + 8 down to y + 14. It must come after
    // the black shadow lines because it is painted over the lower one.
    if (open)
        outlineShape({{x + 3, y + 14}, {x, y + 8}, {x + 14, y + 8}, {x + 17, y + 14}, {x + 3, y + 14}});
}

// The point is the top left corner of the row's icon cell, not of the expander. The 9 by 9 box is
// centred in that cell and then moved 19 to the left, into the indentation before the label.
URect GTreeViewerBase::getExpanderRect(const UPoint& point)
{
    const URect cell(point.h, point.v, point.h + kIconWidth, point.v + kRowHeight);
    URect box(0, 0, 9, 9);
    box.center(cell);
    box.offset(-19, 0);
    return box;
}

// Paints through the platform's theme drawing instead of the port, so whatever the port would do
// by itself has to be done by hand here. Nothing is drawn if the port has no physical device or
// the device has no context.
void GTreeViewerBase::drawExpander(UDrawPort& port, const UPoint& point, bool expanded)
{
    const URect box = getExpanderRect(point);
    UPhysicalDrawDevice* device = port.getDevice() ? port.getDevice()->asPhysicalDevice() : nullptr;
    if (!device)
        return;
    // The platform call takes device coordinates, so the box is put through the port's transform
    // first. The clip is applied to the device for the same reason; without it the triangle could
    // spill over the port's clip.
    FTypes::Rect r(box);
    port.getTransform().transform(r);
    device->applyClip();
    tw::platform::DrawContext* context = device->getContext();
    if (!context)
        return;
    const UColor frame = informer ? informer->getAppearance().getBackground()->getColor() : UColor(uint32(0xFFFFFF));
    // Colour components are divided by 65535 to give the 0 to 1 range of the platform colour, so
    // 65535 becomes 1.0. The outline takes the list's background colour, or white without an
    // informer.
    const tw::platform::DeviceColor outline{frame.getRed() / 65535.0, frame.getGreen() / 65535.0,
                                            frame.getBlue() / 65535.0, 1};
    tw::platform::drawThemeDisclosureTriangle(
        *context, {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)},
        tw::platform::ThemeState::Active, expanded, outline);
}

// ---- grid lines ----

void GTreeViewerBase::drawColumnLines(UDrawPort& port, const URect& rect)
{
    // A single visible column has no neighbour to be divided from, so it gets no line, not even
    // with kLastColumnLine.
    if (!(options & kColumnLines) || !columns || columns->countVisible() < 2 || !informer)
        return;
    port.setPen(UPen(informer->getAppearance().getColor(kGridColor)));
    const int32 visible = columns->countVisible();
    int32 x = 0;
    for (int32 n = 0; n < visible; ++n)
    {
        // x is the right edge of column n, and the line sits on the last pixel inside it. With
        // widths 100 and 50 the lines fall at 99 and, if kLastColumnLine is set, at 149.
        x += columns->getVisibleColumn(n)->width;
        if (n == visible - 1 && !(options & kLastColumnLine))
            break;
        if (x >= rect.left)
            line(port, x - 1, rect.top, x - 1, rect.bottom);
        if (x > rect.right)
            break;
    }
}

void GTreeViewerBase::drawRowLines(UDrawPort& port, const URect& rect)
{
    if (!(options & kRowLines) || !informer)
        return;
    port.setPen(UPen(informer->getAppearance().getColor(kGridColor)));
    // A line is drawn along the top of a row, so the first row is left out and the count starts at
    // 1.
    const int32 first = std::max(1, getRowAt(rect.top));
    // The loop is bounded by the rectangle and not by the number of rows, so empty space below the
    // last row can be ruled as well. It ends only because getRowTop grows with the index; it must
    // do so past the last row too.
    for (int32 i = first;; ++i)
    {
        const int32 y = getRowTop(i);
        if (y > rect.bottom)
            break;
        if (y >= rect.top)
            line(port, rect.right, y, rect.left, y);
    }
}

// ---- labels and entries ----

int32 GTreeViewerBase::drawLabel(UDrawPort& port, const URect& rect, GTreeEntry* entry, bool plain, bool withFocus)
{
    // The result is the width taken up by icon and text: 0 without entry or informer, and just the
    // icon's width for an entry without a name.
    if (!entry || !informer)
        return 0;
    GTree* tree = getTree();
    GTreeAppearance& appearance = informer->getAppearance();
    const int32 iconWidth = getIconWidth(entry);
    const char* name = tree ? tree->getEntryName(entry) : nullptr;
    // The 4 added to the text width is room around the label. A name 40 wide counts as 44, and the
    // highlight and focus frame are made one wider still, 45.
    const int32 labelWidth = name ? UFont::getStringWidth(*appearance.getLabelFont(), name) + 4 : 0;
    // This member stays set after the return if the label was highlighted. drawEntry, draw and
    // startDrag reset it when they are done, and a new caller has to do the same.
    highlightedText = false;
    if (!plain && name)
    {
        const bool target = informer->getDropTarget() == entry;
        GSelection* selection = getSelection();
        // The drop target colour wins when the entry is both selected and the target. The fill
        // starts after the icon, so the icon keeps the plain background.
        if (target || (selection && selection->containsEqual(entry)))
        {
            highlightedText = true;
            port.setBrush(UBrush(appearance.getColor(target ? kDropTargetColor : kSelectionColor)));
            port.fillRect(URect(rect.left + iconWidth, rect.top, rect.left + iconWidth + labelWidth + 1, rect.bottom));
        }
    }
    // Must follow the block above, since the font depends on whether the label was highlighted.
    port.setFont(*appearance.getLabelFont(highlightedText));
    URect text(rect);
    if (iconWidth > 0)
    {
        drawIcon(port, UPoint(rect.left, rect.top), entry);
        text.left += iconWidth;
    }
    if (!name)
        return iconWidth;
    port.drawString(name, text, UDrawDevice::kAlignLeft, 3);
    const int32 width = iconWidth + labelWidth;
    // The frame surrounds the label without its icon, and appears just for the current entry while
    // this viewer holds the focus.
    if (withFocus && entry == current && width > 0 && UController::getFocusView() == this)
    {
        port.setPen(UPen(appearance.getColor(kFocusFrameColor)));
        port.drawRect(URect(rect.left + iconWidth, rect.top, rect.left + width + 1, rect.top + kRowHeight));
    }
    return width;
}

// Repaints a single row outside a full draw. An entry that has no row at the moment, for which
// findRow or getRowRect fails, is passed over.
void GTreeViewerBase::drawEntry(UDrawPort& port, GTreeEntry* entry, bool drawBackground, bool plain)
{
    GTreeRow row;
    row.entry = entry;
    URect rect;
    if (!entry || !findRow(row) || !getRowRect(row, rect))
    {
        highlightedText = false;
        return;
    }
    // A deferred or transparent viewer can't paint the row on its own here, because what lies
    // behind it would not be restored. The row is invalidated instead, one pixel larger on each
    // side.
    if (isDrawingDeferred() || (options & kTransparent))
    {
        invalidate(URect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1));
        return;
    }
    // Filling the background wipes out the grid lines crossing the row, so they are drawn again
    // before the label. Without drawBackground the label is painted over what is already there.
    if (drawBackground && informer)
    {
        port.setBrush(*informer->getAppearance().getBackground());
        port.fillRect(URect(rect.left, rect.top, rect.right + 1, rect.bottom));
        drawColumnLines(port, rect);
        drawRowLines(port, rect);
    }
    drawLabel(port, rect, entry, plain, true);
    highlightedText = false;
}

bool GTreeViewerBase::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred() || (options & kTransparent))
    {
        invalidate(rect);
        return true;
    }
    // The window's surface is presented whole after drawing, so drawing
    // straight into it does not flicker.
    draw(rect);
    return true;
}

// ---- GTreeViewer ----

void GTreeViewerBase::drawListBackground(UDrawPort& port, const URect& rect)
{
    // In a transparent viewer the fill is left out, but the grid lines are still drawn.
    if (!(options & kTransparent) && informer)
    {
        port.setBrush(*informer->getAppearance().getBackground());
        port.fillRect(rect);
    }
    drawColumnLines(port, rect);
    drawRowLines(port, rect);
}

bool GTreeViewer::draw(const URect& updateRect)
{
    UDrawPort port(this);
    drawListBackground(port, updateRect);
    // Several visible columns are painted one after the other, each with its own walk over the
    // rows. With one column or none, drawRows gets a null column and treats the whole area as the
    // tree column.
    if (columns && columns->countVisible() > 1)
    {
        int32 left = 0;
        const int32 visible = columns->countVisible();
        for (int32 n = 0; n < visible; ++n)
        {
            UColumn* column = columns->getVisibleColumn(n);
            // With column lines on, the cell area ends one pixel early so that cell contents do
            // not cover the line drawn at the column's last pixel.
            const int32 right = left + column->width - ((options & kColumnLines) ? 1 : 0);
            drawRows(port, URect(left, updateRect.top, right, updateRect.bottom), updateRect, column);
            left += column->width;
            if (left > getWidth())
                break;
        }
    }
    else
        drawRows(port, updateRect, updateRect, nullptr);
    highlightedText = false;
    return GTreeViewerBase::draw(updateRect);
}

// Draws the rows for one column: area limits the cells sideways, while updateRect decides at which
// row the walk starts. Connecting lines, expanders and labels go into the tree column; other
// columns are left to the informer's drawCell.
void GTreeViewer::drawRows(UDrawPort& port, const URect& area, const URect& updateRect, UColumn* column)
{
    GTree* tree = getTree();
    GTreeEntry* root = tree ? tree->getRoot() : nullptr;
    if (!root || !informer)
        return;
    GTreeAppearance& appearance = informer->getAppearance();
    // Connecting lines take the place of icons: they appear when kNoIcons is set.
    const bool lines = (options & kNoIcons) != 0;
    UPen pen(appearance.getColor(kLineColor));
    if (lines)
        pen.setStyle(10);
    const bool treeColumn = !column || column->number == informer->getNameColumn();
    GTreeRows rows(informer, (options & kShowLeaves) != 0);
    const bool hideRoot = (options & kHideRoot) != 0;

    // Rows above the update rectangle are skipped through the row counts;
    // the walk starts at the first one that reaches into it.
    const int32 firstShown = std::max(0, getRowAt(updateRect.top) - 1);
    const int32 startPosition = firstShown + (hideRoot ? 1 : 0);
    GTreeEntry* entry = rows.entryAt(root, startPosition);
    int32 index = startPosition;  // the walk's row index, the root's row counted
    int32 y = topMargin + firstShown * kRowHeight;

    // Connecting lines of the ancestors of the first row drawn pass through
    // it: they are drawn whole here, since their rows are not walked.
    if (lines && treeColumn && entry)
    {
        port.setPen(pen);
        for (GTreeEntry* ancestor = GTreeRows::parentEntry(entry); ancestor;
             ancestor = GTreeRows::parentEntry(ancestor))
        {
            // A hidden root has position 0 and so lands at -1, one row above the top margin. The
            // first shown row then falls at the margin itself.
            const int32 top = topMargin + (rows.positionOf(root, ancestor) - (hideRoot ? 1 : 0)) * kRowHeight;
            const int32 x = leftMargin + kIndent * ancestor->getDepth() + area.left;
            const int32 n = rows.countToLastChild(ancestor);
            // A line starts below its ancestor's own row, or at the update rectangle if that is
            // lower. Clearing the lowest bit, so that 37 becomes 36, gives the line an even start
            // whichever part of it is being repainted.
            const int32 from = std::max((ancestor == root && hideRoot) ? top : top + kRowHeight, updateRect.top) & ~1;
            // The line ends within the row of the last child, close to the y + 8 at which that
            // child's horizontal line runs.
            const int32 to = (top + kRowHeight * n + 7) & ~1;
            if (n >= 1 && to > from)
                line(port, x + 10, from, x + 10, to);
        }
    }

    // Index and y advance in the loop header, so the continue statements below keep both in step
    // with the walk.
    for (; entry; entry = rows.nextRow(entry), ++index, y += kRowHeight)
    {
        if (y - kRowHeight > area.bottom)
            break;
        const int32 depth = entry->getDepth();
        const bool isHiddenRoot = hideRoot && entry == root;
        int32 x = area.left;
        if (treeColumn)
        {
            x = leftMargin + kIndent * depth + area.left;
            // Entries at depth 0 have no parent line to connect to. On an odd y the line starts
            // one pixel further right.
            if (lines && depth > 0 && updateRect.top < y + kRowHeight)
            {
                port.setPen(pen);
                line(port, x - 10 + (y % 2), y + 8, x - 1, y + 8);
            }
            if (tree->hasSubEntries(entry, !(options & kShowLeaves)))
            {
                // Drawn before the checks that skip a row, because the line of an entry above the
                // update rectangle can still reach down into it.
                const int32 n = rows.countToLastChild(entry);
                if (n >= 1 && lines)
                {
                    port.setPen(pen);
                    const int32 from = std::max(isHiddenRoot ? y : y + kRowHeight, updateRect.top) & ~1;
                    const int32 to = (y + kRowHeight * n + 7) & ~1;
                    line(port, x + 10, from, x + 10, to);
                }
                if (y + kRowHeight < updateRect.top)
                    continue;
                // Entries at depth 0 have no expander, and with kExpandAll there is none at all.
                if (depth != 0 && !(options & kExpandAll))
                    drawExpander(port, UPoint(x, y), GTreeRows::isExpanded(entry));
            }
        }
        if (y + kRowHeight <= updateRect.top || isHiddenRoot)
            continue;
        URect cell(x, y, area.right, y + kRowHeight);
        URect savedClip;
        // The clip keeps a long label inside its column. It is intersected with the previous clip
        // so that it can't reach beyond the update, and the previous one is put back after the
        // cell.
        port.getClipRect(savedClip);
        URect clip(cell);
        if (options & kRowLines)
            clip.top += 1;
        clip.intersect(savedClip);
        port.setClipRect(clip);
        if (!treeColumn)
            informer->drawCell(entry, &port, cell, column->number, index);
        else
            drawLabel(port, cell, entry, false, true);
        port.setClipRect(savedClip);
    }
}

// Repaints the full visible width at the position given by row.index; the row's entry is not used.
void GTreeViewer::drawRow(const GTreeRow& row, bool, bool noWindowRedraw)
{
    URect visible;
    getVisiblePart(visible);
    const int32 top = getRowTop(row.index);
    const URect band(visible.left, top, visible.right, top + kRowHeight);
    if (isDrawingDeferred() || (options & kTransparent))
    {
        invalidate(band);
        // Invalidating alone leaves the painting for later. Unless drawing is deferred or the
        // caller declines, the window is told to redraw at once.
        if (!isDrawingDeferred() && !noWindowRedraw)
            if (auto* window = dynamic_cast<UWindow*>(getWindow()))
                window->redrawWindow(true);
        return;
    }
    draw(band);
}
