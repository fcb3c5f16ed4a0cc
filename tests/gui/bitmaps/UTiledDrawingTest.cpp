/*
 * Checks how bitmaps are cut, stretched and repeated by comparing rectangles instead of pixels. A
 * RecordingBitmap stands in as the source and keeps a Piece, source and destination, for what it
 * is asked to draw. UDynamicBitmap and UBitmap's static functions are run against it, and the
 * resulting list is compared with a written one. The comparison includes the order, which goes row
 * by row and from left to right. Where only part of a drawing matters, piecesIn first narrows the
 * list by area.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UDynamicBitmap.h"

namespace {

// The pieces drawn whose destination's top-left corner lies in area.
std::vector<Piece> piecesIn(const std::vector<Piece>& pieces, const URect& area)
{
    std::vector<Piece> found;
    // Only the starting corner decides, so a piece reaching into the area from outside is left
    // out. The right and bottom edges do not belong to the area: one ending at x = 90 skips the
    // corner piece that starts at 90. The recorded order is kept.
    for (const Piece& piece : pieces)
        if (area.pointInside(FTypes::Point(piece.dest.left, piece.dest.top)))
            found.push_back(piece);
    return found;
}

}  // namespace

TEST(UDynamicBitmap, NineSlicesKeepCornersAndFillTheMiddle)
{
    auto* source = new RecordingBitmap(30, 30);
    // The rectangle is the middle cell of the source; its edges are the cut lines, leaving a
    // border of 10 on each side. Flags of 0 mean that edges and middle are stretched.
    auto* nine = new UDynamicBitmap(source, 0, URect(10, 10, 20, 20));
    EXPECT_EQ(30, nine->getWidth());
    DeviceFixture device(100, 60);
    nine->draw(device.device, URect(0, 0, 30, 30), URect(0, 0, 100, 50), 4);
    // Corners keep their 10 by 10 size. The rest is what remains between them: 100 - 20 = 80
    // across and 50 - 20 = 30 down, so the middle cell grows from 10 by 10 to 80 by 30.
    const std::vector<Piece> expected = {
        {URect(0, 0, 10, 10), URect(0, 0, 10, 10)},       {URect(10, 0, 20, 10), URect(10, 0, 90, 10)},
        {URect(20, 0, 30, 10), URect(90, 0, 100, 10)},    {URect(0, 10, 10, 20), URect(0, 10, 10, 40)},
        {URect(10, 10, 20, 20), URect(10, 10, 90, 40)},   {URect(20, 10, 30, 20), URect(90, 10, 100, 40)},
        {URect(0, 20, 10, 30), URect(0, 40, 10, 50)},     {URect(10, 20, 20, 30), URect(10, 40, 90, 50)},
        {URect(20, 20, 30, 30), URect(90, 40, 100, 50)},
    };
    EXPECT_EQ(expected, source->pieces);

    // A destination lower than the top and bottom rows: the top row is 5
    // high, no middle row, the bottom row starts at 5.
    source->pieces.clear();
    nine->draw(device.device, URect(0, 0, 30, 30), URect(0, 0, 100, 15), 4);
    // The bottom row keeps its full 10 and the top row gets the remaining 15 - 10 = 5, cut from
    // the source instead of squeezed. With no height left for a middle row, six pieces are drawn
    // instead of nine.
    const std::vector<Piece> low = {
        {URect(0, 0, 10, 5), URect(0, 0, 10, 5)},        {URect(10, 0, 20, 5), URect(10, 0, 90, 10)},
        {URect(20, 0, 30, 5), URect(90, 0, 100, 5)},     {URect(0, 20, 10, 30), URect(0, 5, 10, 15)},
        {URect(10, 20, 20, 30), URect(10, 5, 90, 15)},   {URect(20, 20, 30, 30), URect(90, 5, 100, 15)},
    };
    EXPECT_EQ(low, source->pieces);
    nine->release();
    source->release();
}

TEST(UDynamicBitmap, RepeatedEdgesAreTiles)
{
    struct Case
    {
        int32 flags;
        URect area;  // where the pieces looked at start
        std::vector<Piece> expected;
    };
    // The 80 pixels between the corners take exactly eight tiles, at x = 10 to 80, so none has to
    // be cut.
    std::vector<Piece> across;
    for (int x = 10; x < 90; x += 10)
        across.push_back({URect(10, 0, 20, 10), URect(x, 0, x + 10, 10)});
    // Down the left edge, 30 pixels take three tiles, again without a remainder.
    const std::vector<Piece> down = {{URect(0, 10, 10, 20), URect(0, 10, 10, 20)},
                                     {URect(0, 10, 10, 20), URect(0, 20, 10, 30)},
                                     {URect(0, 10, 10, 20), URect(0, 30, 10, 40)}};
    // Each area is one pixel thick, so it catches a single edge: the top one starts at y = 0,
    // while the middle and bottom rows start at 10 and 40 and fall outside.
    const Case cases[] = {
        {UDynamicBitmap::kRepeatAcross, URect(10, 0, 90, 1), across},
        {UDynamicBitmap::kRepeatDown, URect(0, 10, 1, 40), down},
    };
    for (const Case& c : cases)
    {
        // A new source for each case starts with an empty record; otherwise the pieces of the case
        // before would be compared as well.
        auto* source = new RecordingBitmap(30, 30);
        auto* nine = new UDynamicBitmap(source, c.flags, URect(10, 10, 20, 20));
        DeviceFixture device(100, 60);
        nine->draw(device.device, URect(0, 0, 30, 30), URect(0, 0, 100, 50), 4);
        EXPECT_EQ(c.expected, piecesIn(source->pieces, c.area)) << c.flags;
        nine->release();
        source->release();
    }
}

TEST(UBitmapTiling, RepeatedProportionalAndMarginGeometry)
{
    struct Case
    {
        const char* what;
        int32 width, height;
        // A plain function pointer is enough, because the lambdas capture nothing and get the
        // device and the bitmap as arguments.
        void (*draw)(UDrawDevice*, UBitmap*);
        URect area;
        std::vector<Piece> expected;
    };
    // A remainder cuts the last tile: 100 across with 30-wide tiles gives three whole ones and a
    // source of 10. Culling skips whole tiles only, so an update of 40 to 50 still draws the tile
    // from 30 to 60 in full. Proportional drawing keeps the ratio and centres: 200 by 100 is
    // halved to 100 by 50 at y = 25. A bitmap that fits is only centred, at (100 - 50) / 2 = 25,
    // unless scaling is forced.
    const Case cases[] = {
        {"repeated across", 30, 20,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawRepeatedH(port, b, URect(0, 0, 100, 20), URect(0, 0, 100, 20)); },
         URect(0, 0, 100, 20),
         {{URect(0, 0, 30, 20), URect(0, 0, 30, 20)},
          {URect(0, 0, 30, 20), URect(30, 0, 60, 20)},
          {URect(0, 0, 30, 20), URect(60, 0, 90, 20)},
          {URect(0, 0, 10, 20), URect(90, 0, 100, 20)}}},
        {"repeated across, culled", 30, 20,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawRepeatedH(port, b, URect(0, 0, 100, 20), URect(40, 0, 50, 20)); },
         URect(0, 0, 100, 20),
         {{URect(0, 0, 30, 20), URect(30, 0, 60, 20)}}},
        {"repeated down", 20, 30,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawRepeatedV(port, b, URect(0, 0, 25, 70), URect(0, 0, 25, 70)); },
         URect(0, 0, 25, 70),
         {{URect(0, 0, 20, 30), URect(0, 0, 20, 30)},
          {URect(0, 0, 20, 30), URect(0, 30, 20, 60)},
          {URect(0, 0, 25, 10), URect(0, 60, 25, 70)}}},
        {"repeated both ways", 30, 30,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawRepeated(port, b, URect(0, 0, 40, 40), URect(0, 0, 40, 40)); },
         URect(0, 0, 40, 40),
         {{URect(0, 0, 30, 30), URect(0, 0, 30, 30)},
          {URect(0, 0, 10, 30), URect(30, 0, 40, 30)},
          // Whole tiles keep the bitmap's height in the last, shorter row.
          {URect(0, 0, 30, 30), URect(0, 30, 30, 60)},
          {URect(0, 0, 10, 10), URect(30, 30, 40, 40)}}},
        {"proportional, wide", 200, 100,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawProportional(port, b, URect(0, 0, 100, 100), false); },
         URect(0, 0, 100, 100),
         {{URect(0, 0, 200, 100), URect(0, 25, 100, 75)}}},
        {"proportional, fits", 50, 50,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawProportional(port, b, URect(0, 0, 100, 100), false); },
         URect(0, 0, 100, 100),
         {{URect(0, 0, 50, 50), URect(25, 25, 75, 75)}}},
        {"proportional, always scaled", 50, 50,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawProportional(port, b, URect(0, 0, 100, 100), true); },
         URect(0, 0, 100, 100),
         {{URect(0, 0, 50, 50), URect(0, 0, 100, 100)}}},
        {"tiled margin, the middle tiles", 12, 12,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawTiledMargin(port, URect(0, 0, 20, 20), b, URect(4, 4, 4, 4)); },
         URect(4, 4, 16, 16),
         {{URect(4, 4, 8, 8), URect(4, 4, 8, 8)},
          {URect(4, 4, 8, 8), URect(8, 4, 12, 8)},
          {URect(4, 4, 8, 8), URect(12, 4, 16, 8)},
          {URect(4, 4, 8, 8), URect(4, 8, 8, 12)},
          {URect(4, 4, 8, 8), URect(8, 8, 12, 12)},
          {URect(4, 4, 8, 8), URect(12, 8, 16, 12)},
          {URect(4, 4, 8, 8), URect(4, 12, 8, 16)},
          {URect(4, 4, 8, 8), URect(8, 12, 12, 16)},
          {URect(4, 4, 8, 8), URect(12, 12, 16, 16)}}},
        {"tiled border: no centre, a squeezed first top tile", 12, 12,
         [](UDrawDevice* port, UBitmap* b) { UBitmap::drawTiledBorder(port, URect(0, 0, 10, 10), b, URect(4, 4, 4, 4)); },
         URect(0, 0, 10, 10),
         {{URect(0, 0, 4, 4), URect(0, 0, 4, 4)},
          {URect(4, 0, 8, 4), URect(4, 0, 6, 4)},
          {URect(8, 0, 12, 4), URect(6, 0, 10, 4)},
          {URect(0, 4, 4, 6), URect(0, 4, 4, 6)},
          {URect(8, 4, 12, 6), URect(6, 4, 10, 6)},
          {URect(0, 8, 4, 12), URect(0, 6, 4, 10)},
          {URect(4, 8, 6, 12), URect(4, 6, 6, 10)},
          {URect(8, 8, 12, 12), URect(6, 6, 10, 10)}}},
    };
    // In the border case the corners take 4 + 4 of the 10 pixels, leaving 2. The top edge squeezes
    // its 4-pixel tile into them, while the sides and the bottom edge cut the source to 2 instead.
    for (const Case& c : cases)
    {
        auto* bitmap = new RecordingBitmap(c.width, c.height);
        DeviceFixture device(120, 120);
        c.draw(device.device, bitmap);
        EXPECT_EQ(c.expected, piecesIn(bitmap->pieces, c.area)) << c.what;
        bitmap->release();
    }
    // A bitmap of no size, or none, draws nothing.
    auto* empty = new RecordingBitmap(0, 0);
    DeviceFixture device(20, 20);
    // A loop that steps by the bitmap's size would never advance at zero, and a ratio of sizes
    // would divide by it, so an empty bitmap has to be turned away beforehand.
    UBitmap::drawRepeated(device.device, empty, URect(0, 0, 20, 20), URect(0, 0, 20, 20));
    UBitmap::drawProportional(device.device, empty, URect(0, 0, 20, 20), true);
    // With no bitmap there is no record to look at; the check here is that the call returns.
    UBitmap::drawTiledMargin(device.device, URect(0, 0, 20, 20), nullptr, URect(1, 1, 1, 1));
    EXPECT_TRUE(empty->pieces.empty());
    empty->release();
}
