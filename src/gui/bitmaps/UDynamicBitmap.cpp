/*
 * Draws a source bitmap at any size by cutting it into nine pieces around a centre rectangle. The
 * draw method first works out where the centre begins and ends in the destination, then goes
 * through the top, middle and bottom rows and hands their pieces to NineSlices. That helper draws
 * corners unscaled through the source, and edges and centre through the device, stretched once or
 * repeated tile by tile. Slice borders come from the centre and the size stored at construction,
 * so both must describe the same source.
 */
#include "gui/bitmaps/UDynamicBitmap.h"

#include <algorithm>

#include "gui/graphics/UPhysicalDrawDevice.h"

namespace {

// Draws the pieces of one bitmap onto a device for one nine-slice drawing.
struct NineSlices
{
    UBitmap* source;
    UPhysicalDrawDevice* device;
    FTypes::Rect s;  // the source rectangle asked for
    int32 mode;

    // Where the piece meets s (touching counts, with a zero-size result).
    bool meet(const FTypes::Rect& piece, FTypes::Rect& out) const { return piece.intersection(s, out); }

    // The point x, y is where the part left over by s goes, so a corner cut on its left or top
    // still starts there. Nothing is scaled: the destination takes the part's own width and
    // height.
    void corner(const FTypes::Rect& piece, int32 x, int32 y) const
    {
        FTypes::Rect part;
        if (meet(piece, part))
            source->draw(device, URect(part), URect(x, y, x + part.getWidth(), y + part.getHeight()), mode);
    }

    // Draws the piece as given, without cutting it by s; callers account for s in the destination
    // or, as repeated does, in the piece.
    void stretched(const FTypes::Rect& piece, const FTypes::Rect& dest) const
    {
        device->drawBitmapRect(source, URect(piece), URect(dest), int16(mode));
    }

    // The piece repeated from a to b along one axis (across: h), each tile
    // spanning from..to on the other axis (stretched when that differs from
    // the piece's own length). A first tile starts as far into the piece as
    // s cuts it; a last tile is cut at b and drawn even when nothing is left.
    void repeated(const FTypes::Rect& piece, bool across, int32 a, int32 b, int32 from, int32 to) const
    {
        const int32 length = across ? piece.getWidth() : piece.getHeight();
        // A piece without length could never fill the range, and length is the divisor for skip
        // below.
        if (length <= 0)
            return;
        FTypes::Rect part;
        meet(piece, part);
        const int32 k = across ? part.left - piece.left : part.top - piece.top;
        // The remainder keeps skip below length, so the first tile has at least one pixel before
        // any cut at b. A piece touched only at its far end (k equal to length) starts at 0.
        int32 skip = k > 0 ? k % length : 0;
        // With a piece 10 long, a = 10, b = 35 and skip = 3, the tiles cover 10 to 17, 17 to 27
        // and 27 to 35, the last one losing 2. When b is not beyond a the body still runs once,
        // but the cut leaves tile at 0 or less and the loop ends without drawing.
        for (int32 at = a; at < b || at == a;)
        {
            int32 tile = length - skip;
            FTypes::Rect src(piece);
            if (across)
                src.left += skip;
            else
                src.top += skip;
            if (at + tile > b)
            {
                // The same amount comes off the tile and its source piece, so the last tile is
                // cropped rather than squeezed.
                const int32 cut = at + tile - b;
                tile -= cut;
                if (across)
                    src.right -= cut;
                else
                    src.bottom -= cut;
            }
            const FTypes::Rect dest = across ? FTypes::Rect(at, from, at + tile, to) : FTypes::Rect(from, at, to, at + tile);
            if (tile > 0)
                stretched(src, dest);
            if (tile <= 0)
                break;
            at += tile;
            skip = 0;
            if (at >= b)
                break;
        }
    }
};

}  // namespace

CmObject* UDynamicBitmap::clone() const
{
    return new UDynamicBitmap(*this);
}

UDynamicBitmap::UDynamicBitmap(UBitmap* from, int32 styleFlags, const URect& centreRect)
    : UDelegatedBitmap(from), centre(centreRect), flags(styleFlags), repeatDown((styleFlags & kRepeatDown) != 0),
      repeatAcross((styleFlags & kRepeatAcross) != 0)
{
    // Draw measures the right and bottom slices from this stored size, not from the source's size
    // at the time of drawing.
    size.set(source->getWidth(), source->getHeight());
}

UDynamicBitmap::UDynamicBitmap(const UDynamicBitmap& other)
    : UDelegatedBitmap(other), centre(other.centre), flags(other.flags), repeatDown(other.repeatDown),
      repeatAcross(other.repeatAcross)
{
    size = other.size;
}

void UDynamicBitmap::draw(UPhysicalDrawDevice* device, const URect& s, const URect& d, int32 mode)
{
    if (!device)
        return;
    const int32 W = size.h;
    const int32 H = size.v;
    const URect& c = centre;
    const NineSlices slices{source, device, s, mode};
    // For a 30 × 30 source with centre (10, 10, 20, 20), drawn whole into (0, 0, 100, 50), x1 =
    // 10, x2 = 90, y1 = 10 and y2 = 40. The centre therefore fills whatever the fixed borders
    // leave.
    const int32 x1 = d.left + std::max(c.left, s.left);
    const int32 x2 = d.right - (W - std::min(c.right, s.right));
    const int32 y1 = d.top + std::max(c.top, s.top);
    const int32 y2 = d.bottom - (H - std::min(c.bottom, s.bottom));
    // Height left for the middle row: 50 - 10 - 10 = 30 in the same example. It turns negative
    // when the destination is lower than the top and bottom rows together.
    const int32 middle = d.getHeight() - (H - std::min(c.bottom, s.bottom)) - c.top;
    FTypes::Rect part;

    if (c.top >= s.top)
    {
        // The top row gives up what is lacking. At a destination height of 15, middle is -5, so 5
        // of its 10 rows are drawn and the bottom row follows from y2 = 5.
        const int32 rowHeight = middle < 0 ? c.top + middle : c.top;
        slices.corner(FTypes::Rect(0, 0, c.left, rowHeight), d.left, d.top);
        const FTypes::Rect edge(c.left, 0, c.right, rowHeight);
        // The width test is needed because meet also answers true for pieces that only touch s.
        if (slices.meet(edge, part) && part.getWidth() > 0)
        {
            if (repeatAcross)
                slices.repeated(edge, true, x1, x2, d.top, d.top + rowHeight);
            else
                slices.stretched(edge, FTypes::Rect(x1, d.top, x2, y1));
        }
        slices.corner(FTypes::Rect(c.right, 0, W, rowHeight), x2, d.top);
    }
    // Without height left between the top and bottom rows, the side edges and the centre are
    // dropped altogether.
    if (c.bottom >= s.top && c.top <= s.bottom && middle > 0)
    {
        const FTypes::Rect left(0, c.top, c.left, c.bottom);
        if (slices.meet(left, part) && part.getHeight() > 0)
        {
            if (repeatDown)
                slices.repeated(left, false, y1, y2, d.left, d.left + left.getWidth());
            else
                slices.stretched(left, FTypes::Rect(d.left, y1, x1, y2));
        }
        const FTypes::Rect middlePiece(c.left, c.top, c.right, c.bottom);
        if (slices.meet(middlePiece, part) && part.getWidth() > 0 && part.getHeight() > 0)
        {
            if (repeatAcross && repeatDown)
            {
                // Columns across, each repeated down, at the piece's own size.
                const int32 width = middlePiece.getWidth();
                for (int32 x = x1; width > 0 && x < x2; x += width)
                {
                    const int32 right = std::min(x + width, x2);
                    FTypes::Rect column(middlePiece);
                    // The source column narrows together with its destination, so the last one is
                    // cropped at x2 and not squeezed.
                    column.right = column.left + (right - x);
                    slices.repeated(column, false, y1, y2, x, right);
                }
            }
            else if (repeatAcross)
                slices.repeated(middlePiece, true, x1, x2, y1, y2);
            else if (repeatDown)
                slices.repeated(middlePiece, false, y1, y2, x1, x2);
            else
                slices.stretched(middlePiece, FTypes::Rect(x1, y1, x2, y2));
        }
        const FTypes::Rect right(c.right, c.top, W, c.bottom);
        if (slices.meet(right, part) && part.getHeight() > 0)
        {
            if (repeatDown)
                slices.repeated(right, false, y1, y2, x2, x2 + right.getWidth());
            else
                slices.stretched(right, FTypes::Rect(x2, y1, d.right, y2));
        }
    }
    if (c.bottom <= s.bottom)
    {
        // When this row is drawn, y2 lies exactly the bottom slice's height above d.bottom, so the
        // row ends flush with the destination.
        slices.corner(FTypes::Rect(0, c.bottom, c.left, H), d.left, y2);
        const FTypes::Rect edge(c.left, c.bottom, c.right, H);
        if (slices.meet(edge, part) && part.getWidth() > 0)
        {
            if (repeatAcross)
                slices.repeated(edge, true, x1, x2, y2, y2 + edge.getHeight());
            else
                slices.stretched(edge, FTypes::Rect(x1, y2, x2, d.bottom));
        }
        slices.corner(FTypes::Rect(c.right, c.bottom, W, H), x2, y2);
    }
}
