/*
 * Draws a scrolling list of files, each row with an icon and a display name, and turns clicks into
 * a selection. setEntries replaces the rows and resets the selection flags, the top row and the
 * anchor. A click goes through onMouseDown to selectRow, which rewrites the flags, scrolls the row
 * into sight and tells the owner. Drawing starts at the top row and gets icons from iconOf, which
 * keeps them by key. Entries and selection flags are indexed by the same row number, so both
 * vectors must keep the same length.
 */
#include "gui/dialogs/UFileListView.h"

#include <algorithm>

#include "frame/UController.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "platform/draw/SystemIcons.h"

namespace {
constexpr int32 kIconSize = UFileListView::kIconSize;
constexpr int32 kTextMargin = 4;

// Length of the UTF-8 sequence starting at bytes[i], 0 when it is not one.
size_t sequenceLength(const std::string& bytes, size_t i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin an overlong two-byte form, so the range starts at 0xC2. A
    // continuation byte (0x80 to 0xBF) met in the lead position matches no range and gives 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut off by the end of the string is refused before its missing bytes would be
    // read.
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}
}  // namespace

CmObject* UFileListView::clone() const
{
    return nullptr;
}

UFileListView::UFileListView(const URect& frameRect, Owner* listOwner, bool several)
    : UView(frameRect), owner(listOwner), multiple(several)
{
}

UFileListView::~UFileListView()
{
    for (auto& [key, icon] : icons)
        if (icon)
            icon->release();
}

UBitmap* UFileListView::iconOf(const Entry& entry)
{
    std::string key = entry.folder ? "inode/directory" : tw::platform::mimeTypeForFileName(entry.name);
    // An item without a known type is cached under its own path; the prefix keeps such a key apart
    // from the type names.
    if (key.empty())
        key = "path:" + entry.path;
    if (auto found = icons.find(key); found != icons.end())
        return found->second;
    UIconBitmap* icon = nullptr;
    if (entry.folder)
        icon = new UIconBitmap(UPoint(kIconSize, kIconSize), FFileType::makeMacType("fldr"));
    else if (!entry.path.empty())
        icon = new UIconBitmap(UPoint(kIconSize, kIconSize), FNPath(entry.path.c_str(), FPath::kFile));
    // An icon without an image counts as none, and draw then fills a coloured square instead.
    if (icon && !icon->hasImage())
    {
        icon->release();
        icon = nullptr;
    }
    // A null result is stored too, so a failed lookup is not repeated at every draw.
    icons[key] = icon;
    return icon;
}

std::string UFileListView::toDisplayText(const std::string& raw)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        const size_t length = sequenceLength(raw, i);
        if (length == 0) {
            out.push_back('?');
            ++i;
        } else {
            out.append(raw, i, length);
            i += length;
        }
    }
    return out;
}

// The owner is not told that the old selection is gone; whoever sets the entries has to refresh
// what depends on it.
void UFileListView::setEntries(std::vector<Entry> newEntries)
{
    entries = std::move(newEntries);
    selected.assign(entries.size(), false);
    topRow = 0;
    anchor = -1;
    invalidateAll();
}

void UFileListView::setEmptyText(const char* text)
{
    emptyText = text ? text : "";
    invalidateAll();
}

// With a metric of 14 the result is max(14, 16 + 2) = 18. It is never below 18, so callers can
// divide by it.
int32 UFileListView::getRowHeight() const
{
    UScheme* scheme = UScheme::getCurrentScheme();
    const int32 height = scheme ? scheme->getMetric(UScheme::getMetricId("listrowheight")) : 0;
    // A row holds its icon whole, with a pixel above and below: the scheme's
    // list rows (14 by default) are made for text alone.
    return std::max(height, kIconSize + 2);
}

// Counts whole rows only: a height of 260 with rows of 18 gives 14. The minimum of 1 keeps the
// arithmetic in scrollToRow valid for a very low frame.
int32 UFileListView::countVisibleRows() const
{
    return std::max<int32>(1, getFrame().getHeight() / getRowHeight());
}

void UFileListView::selectRow(int32 row, bool extend)
{
    if (row < 0 || row >= countRows())
        return;
    // The anchor stays put while extending, so the range can turn around: with anchor 2, extending
    // to 5 selects 2 to 5, and extending to 1 afterwards selects 1 and 2.
    if (!(extend && multiple) || anchor < 0) {
        std::fill(selected.begin(), selected.end(), false);
        selected[size_t(row)] = true;
        anchor = row;
    } else {
        std::fill(selected.begin(), selected.end(), false);
        for (int32 r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            selected[size_t(r)] = true;
    }
    scrollToRow(row);
    invalidateAll();
    if (owner)
        owner->onSelectionChanged();
}

// Does not call the owner, unlike selectRow; onMouseDown does so itself after clearing.
void UFileListView::clearSelection()
{
    std::fill(selected.begin(), selected.end(), false);
    anchor = -1;
    invalidateAll();
}

bool UFileListView::isSelected(int32 row) const
{
    return row >= 0 && row < countRows() && selected[size_t(row)];
}

int32 UFileListView::getFirstSelected() const
{
    for (int32 row = 0; row < countRows(); ++row)
        if (selected[size_t(row)])
            return row;
    return -1;
}

std::vector<int32> UFileListView::getSelectedRows() const
{
    std::vector<int32> rows;
    for (int32 row = 0; row < countRows(); ++row)
        if (selected[size_t(row)])
            rows.push_back(row);
    return rows;
}

// Compares with the raw name, not the display text. The text must not be null.
int32 UFileListView::findRow(const char* text) const
{
    for (int32 row = 0; row < countRows(); ++row)
        if (entries[size_t(row)].name == text)
            return row;
    return -1;
}

void UFileListView::scrollToRow(int32 row)
{
    const int32 visible = countVisibleRows();
    if (row < topRow)
        topRow = row;
    else if (row >= topRow + visible)
        topRow = row - visible + 1;
}

bool UFileListView::draw(const URect&)
{
    UDrawPort port(this);
    URect local;
    getLocalRect(local);
    UScheme* scheme = UScheme::getCurrentScheme();
    port.setBrush(scheme ? scheme->getBrush(UScheme::kListBack) : UBrush(UColor(0xFFFFFF)));
    port.fillRect(local);
    if (scheme)
        port.setFont(scheme->getFont(UScheme::kListFont));
    const int32 rowHeight = getRowHeight();
    drawnRows = 0;
    if (entries.empty() && !emptyText.isEmpty()) {
        port.drawString(emptyText.text(), URect(local.left, local.top, local.right, local.top + rowHeight), 1,
                        kTextMargin);
        return true;
    }
    // Without any icon in the theme: a square of the item's kind.
    const UBrush folderBrush(UColor(uint32(0x5A8FD0)));
    const UBrush fileBrush(UColor(uint32(0xA0A0A0)));
    for (int32 row = topRow; row < countRows(); ++row) {
        const int32 top = local.top + (row - topRow) * rowHeight;
        // Stops at the first row that starts below the view, so a partly visible last row is still
        // drawn and counted.
        if (top >= local.bottom)
            break;
        const URect rowRect(local.left, top, local.right, top + rowHeight);
        if (selected[size_t(row)]) {
            port.setBrush(scheme ? scheme->getBrush(UScheme::kListSelect) : UBrush(UColor(0x3C78D2)));
            port.fillRect(rowRect);
        }
        const Entry& entry = entries[size_t(row)];
        const int32 iconTop = top + (rowHeight - kIconSize) / 2;
        const URect iconRect(kTextMargin, iconTop, kTextMargin + kIconSize, iconTop + kIconSize);
        if (UBitmap* icon = iconOf(entry)) {
            port.drawBitmapRect(icon, URect(0, 0, icon->getWidth(), icon->getHeight()), iconRect, 3);
        } else {
            port.setBrush(entry.folder ? folderBrush : fileBrush);
            port.fillRect(iconRect);
        }
        port.drawString(entry.display.c_str(),
                        URect(2 * kTextMargin + kIconSize, top, rowRect.right, rowRect.bottom), 1, kTextMargin);
        ++drawnRows;
    }
    return true;
}

bool UFileListView::onMouseDown(const UPoint& point)
{
    // Counts from the scrolled top: with top row 3 and rows of 18, a click at height 40 gives 3 +
    // 2 = row 5.
    const int32 row = topRow + point.v / getRowHeight();
    if (row < 0 || row >= countRows()) {
        clearSelection();
        if (owner)
            owner->onSelectionChanged();
        return true;
    }
    const bool extend = (UController::getKeyModifiers() & 1) != 0;
    // Selecting comes first, so on a double click the owner hears of the new selection before the
    // row is activated.
    selectRow(row, extend);
    if (UController::getClickCount() >= 2 && owner)
        owner->onRowActivated(row);
    return true;
}
