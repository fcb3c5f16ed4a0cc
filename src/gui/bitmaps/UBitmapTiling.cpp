// The drawing functions of UBitmap that fill a rectangle with a bitmap:
// repeated, proportional and tiled with margins.
#include <algorithm>

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawDevice.h"

namespace {

constexpr int16 kPlainMode = 4;
constexpr int16 kWhiteHiddenMode = 3;

// One row of a margin tiling: the left piece at rect.left, the middle piece
// repeated across to rect.right - right margin (tiles cut to their
// destination, or with squeezeFirst a first tile already cut drawn whole
// into it), the right piece where the middle ended.
void drawMarginRow(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& m, int32 top, int32 sourceTop,
                   int32 height, bool squeezeFirst)
{
    const int32 width = bitmap->getWidth();
    // What the margins leave of the bitmap's width. At zero or less the loop below is skipped and
    // the right piece joins the left one directly.
    const int32 middle = width - m.left - m.right;
    port->drawBitmapRect(bitmap, URect(0, sourceTop, m.left, sourceTop + height),
                         URect(rect.left, top, rect.left + m.left, top + height), kWhiteHiddenMode);
    int32 x = rect.left + m.left;
    const int32 end = rect.right - m.right;
    bool first = true;
    while (middle > 0 && x < end)
    {
        // With a middle of 10 and 25 to fill, the tiles are 10, 10 and 5 wide; the last reads just
        // 5 source columns, so it is cut and not squeezed.
        const int32 tile = std::min(middle, end - x);
        // Makes a difference only when the gap is narrower than one tile: a middle of 10 in a gap
        // of 6 is then drawn with all 10 source columns into 6.
        const int32 sourceWidth = first && squeezeFirst ? middle : tile;
        port->drawBitmapRect(bitmap, URect(m.left, sourceTop, m.left + sourceWidth, sourceTop + height),
                             URect(x, top, x + tile, top + height), kWhiteHiddenMode);
        x += tile;
        first = false;
    }
    // After tiling, x is exactly end, because no tile is wider than end - x.
    port->drawBitmapRect(bitmap, URect(width - m.right, sourceTop, width, sourceTop + height),
                         URect(x, top, x + m.right, top + height), kWhiteHiddenMode);
}

// A side piece (source columns left .. left + width) repeated down from
// rect.top + top margin to rect.bottom - bottom margin at x, tiles cut.
void drawMarginColumn(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& m, int32 sourceLeft,
                      int32 width, int32 x)
{
    // The height between the margins; the check in the loop keeps a bitmap without any from
    // looping forever on tiles of height 0.
    const int32 middle = bitmap->getHeight() - m.top - m.bottom;
    int32 y = rect.top + m.top;
    const int32 end = rect.bottom - m.bottom;
    while (middle > 0 && y < end)
    {
        const int32 tile = std::min(middle, end - y);
        port->drawBitmapRect(bitmap, URect(sourceLeft, m.top, sourceLeft + width, m.top + tile),
                             URect(x, y, x + width, y + tile), kWhiteHiddenMode);
        y += tile;
    }
}

}  // namespace

// Places whole copies from the left edge and then one cut copy in what remains. With a width of
// 100 and a bitmap 30 wide, whole copies start at 0, 30 and 60 and a 10-wide piece at 90. Pieces
// that lie wholly left or right of updateRect are skipped, while one that just touches its edge is
// drawn.
void UBitmap::drawRepeatedH(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect)
{
    if (!port || !bitmap)
        return;
    const int32 w = bitmap->getWidth();
    // A width of 0 would never move x forward, so the loop below would not end.
    if (w <= 0 || bitmap->getHeight() <= 0)
        return;
    int32 x = rect.left;
    for (; x + w <= rect.right; x += w)
        if (updateRect.right >= x && x + w >= updateRect.left)
            port->drawBitmap(bitmap, UPoint(x, rect.top), kPlainMode);
    if (x < rect.right && updateRect.right >= x)
        port->drawBitmapRect(bitmap, URect(0, 0, rect.right - x, rect.getHeight()),
                             URect(x, rect.top, rect.right, rect.bottom), kPlainMode);
}

// The vertical counterpart of drawRepeatedH: copies go down from rect.top, and updateRect is
// tested by its top and bottom only.
void UBitmap::drawRepeatedV(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect)
{
    if (!port || !bitmap)
        return;
    const int32 h = bitmap->getHeight();
    if (h <= 0 || bitmap->getWidth() <= 0)
        return;
    int32 y = rect.top;
    for (; y + h <= rect.bottom; y += h)
        if (updateRect.bottom >= y && y + h >= updateRect.top)
            port->drawBitmap(bitmap, UPoint(rect.left, y), kPlainMode);
    if (y < rect.bottom && updateRect.bottom >= y)
        port->drawBitmapRect(bitmap, URect(0, 0, rect.getWidth(), rect.bottom - y),
                             URect(rect.left, y, rect.right, rect.bottom), kPlainMode);
}

// Splits the rectangle into bands one bitmap high and hands each to drawRepeatedH. That function
// tests updateRect sideways only, so the vertical test has to be made here.
void UBitmap::drawRepeated(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect)
{
    if (!port || !bitmap)
        return;
    const int32 h = bitmap->getHeight();
    if (h <= 0 || bitmap->getWidth() <= 0)
        return;
    int32 y = rect.top;
    for (; y + h <= rect.bottom; y += h)
        if (updateRect.bottom >= y && y + h >= updateRect.top)
            drawRepeatedH(port, bitmap, URect(rect.left, y, rect.right, y + h), updateRect);
    if (y < rect.bottom && updateRect.bottom >= y)
        drawRepeatedH(port, bitmap, URect(rect.left, y, rect.right, rect.bottom), updateRect);
}

void UBitmap::drawProportional(UDrawDevice* port, UBitmap* bitmap, const URect& rect, bool alwaysScale)
{
    if (!port || !bitmap)
        return;
    URect b;
    bitmap->getRect(b);
    const int32 w = b.getWidth();
    const int32 h = b.getHeight();
    if (w <= 0 || h <= 0)
        return;
    // A bitmap that fits both ways is centred at its own size, unless the caller insists on
    // scaling.
    if (!alwaysScale && rect.getWidth() >= w && rect.getHeight() >= h)
    {
        b.center(rect);
        port->drawBitmap(bitmap, UPoint(b.left, b.top), kWhiteHiddenMode);
        return;
    }
    // The height the picture would have at the full width of rect, multiplied in 64 bits so that
    // large sizes do not overflow. A 200 × 100 bitmap in a 100 × 80 rectangle gives 50, which fits
    // and is centred 15 down. In a 100 × 40 rectangle 50 is too high, so the height decides: the
    // width becomes 80, moved 10 right.
    const int64 fitted = int64(rect.getWidth()) * h / w;
    URect dest;
    if (rect.getHeight() < fitted)
    {
        const int32 width = int32(int64(rect.getHeight()) * w / h);
        dest = URect(rect.left, rect.top, rect.left + width, rect.bottom);
        dest.offset((rect.getWidth() - width) / 2, 0);
    }
    else
    {
        dest = URect(rect.left, rect.top, rect.right, rect.top + int32(fitted));
        dest.offset(0, (rect.getHeight() - int32(fitted)) / 2);
    }
    port->drawBitmapRect(bitmap, b, dest, kPlainMode);
}

// Draws a top row, as many middle bands as fit and a bottom row, each through drawMarginRow, so
// the corners keep their size while edges and centre repeat.
void UBitmap::drawTiledMargin(UDrawDevice* port, const URect& rect, UBitmap* bitmap, const URect& m)
{
    if (!port || !bitmap)
        return;
    const int32 height = bitmap->getHeight();
    const int32 middle = height - m.top - m.bottom;
    drawMarginRow(port, bitmap, rect, m, rect.top, 0, m.top, false);
    for (int32 e = 0; middle > 0; e += middle)
    {
        const int32 top = rect.top + m.top + e;
        // The last band is cut at the bottom margin. With margins of 5, a bitmap 20 high and a
        // rectangle 32 high from 0, the bands are 5 to 15, 15 to 25 and 25 to 27; the next would
        // start at 35, past 27, and ends the loop.
        const int32 bottom = std::min(top + middle, rect.bottom - m.bottom);
        if (bottom <= top)
            break;
        drawMarginRow(port, bitmap, rect, m, top, m.top, bottom - top, false);
    }
    drawMarginRow(port, bitmap, rect, m, rect.bottom - m.bottom, height - m.bottom, m.bottom, false);
}

// Draws the top and bottom rows and the two side columns, and leaves the area inside them
// untouched.
void UBitmap::drawTiledBorder(UDrawDevice* port, const URect& rect, UBitmap* bitmap, const URect& m)
{
    if (!port || !bitmap)
        return;
    const int32 width = bitmap->getWidth();
    const int32 height = bitmap->getHeight();
    drawMarginRow(port, bitmap, rect, m, rect.top, 0, m.top, true);
    drawMarginColumn(port, bitmap, rect, m, 0, m.left, rect.left);
    drawMarginColumn(port, bitmap, rect, m, width - m.right, m.right, rect.right - m.right);
    drawMarginRow(port, bitmap, rect, m, rect.bottom - m.bottom, height - m.bottom, m.bottom, false);
}
