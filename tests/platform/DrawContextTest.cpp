/*
 * Draws small scenes and compares the pixels, mostly exactly, with worked-out positions or with
 * the same scene drawn another way. DrawTestBitmap holds the memory and makes contexts on it:
 * context() has v pointing up, flippedContext() puts the origin at the top left. A bitmap context
 * puts each call into the caller's memory at once unless it is Deferred, while a surface context
 * draws on a Cairo surface and has no such mode. Pairs of drawings check one path against the
 * other: deferred against immediate, surface against bitmap, direct pixel writes against Cairo's
 * own.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/DrawTestBitmap.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/DrawRegion.h"

using namespace tw::platform;
using Pixel = DrawTestBitmap::Pixel;

namespace {

// Colours given to a context run red, green, blue, alpha from 0 to 1; pixels read back run alpha,
// red, green, blue from 0 to 255. Red is therefore {1, 0, 0, 1} here and {255, 255, 0, 0} below.
const DeviceColor red{1, 0, 0, 1};
const DeviceColor blue{0, 0, 1, 1};
const DeviceColor black{0, 0, 0, 1};
const Pixel opaqueRed{255, 255, 0, 0};
const Pixel opaqueBlue{255, 0, 0, 255};
const Pixel opaqueBlack{255, 0, 0, 0};
const Pixel clear{0, 0, 0, 0};

// Exact equality leaves out part-covered edge pixels, so a count made with it checks the hard
// edges as well as the area.
bool isRed(const Pixel& p)
{
    return p == opaqueRed;
}

}  // namespace

TEST(DrawContextTest, RefusesUnusableMemoryAndSizes)
{
    // The buffer has 16384 bytes and the accepted 8 x 8 picture needs 256. A context cannot know a
    // buffer's size, so the oversized cases have to be turned down from their numbers alone.
    std::vector<uint8_t> memory(64 * 64 * 4);
    struct Case
    {
        void* memory;
        int width;
        int height;
        size_t rowBytes;
    };
    const Case cases[] = {
        {nullptr, 8, 8, 32},                 // no memory
        {memory.data(), 0, 8, 32},           // zero width
        {memory.data(), 8, 0, 32},           // zero height
        {memory.data(), -5, 8, 32},          // negative width
        {memory.data(), 8, -1, 32},          // negative height
        {memory.data(), 8, 8, 31},           // rows shorter than the pixels
        {memory.data(), 40000, 1, 160000},   // absurd width
        {memory.data(), 1, 2000000000, 64},  // absurd height: refused before any allocation
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawContext::createBitmapContext(c.memory, c.width, c.height, c.rowBytes,
                                                   PixelLayout::PremultipliedFirst),
                  nullptr)
            << c.width << " x " << c.height << ", row " << c.rowBytes;
    EXPECT_NE(DrawContext::createBitmapContext(memory.data(), 8, 8, 32, PixelLayout::PremultipliedFirst), nullptr);
}

TEST(DrawContextTest, BaseSpaceHasOriginBottomLeftUntilFlipped)
{
    DrawTestBitmap bitmap(20, 20);
    {
        auto context = bitmap.context();
        context->setFillColor(red);
        context->fillRect({0, 0, 10, 5});
    }
    // v up: the rectangle lies on the bottom rows of the memory.
    EXPECT_EQ(bitmap.pixel(0, 19), opaqueRed);
    // Five units up from the bottom of 20 rows are rows 15 to 19, so row 15 is the last one
    // covered and row 14 the first one free.
    EXPECT_EQ(bitmap.pixel(9, 15), opaqueRed);
    EXPECT_EQ(bitmap.pixel(9, 14), clear);
    EXPECT_EQ(bitmap.pixel(0, 0), clear);

    DrawTestBitmap flipped(20, 20);
    {
        auto context = flipped.flippedContext();
        context->setFillColor(blue);
        context->fillRect({0, 0, 10, 5});
    }
    EXPECT_EQ(flipped.pixel(0, 0), opaqueBlue);
    EXPECT_EQ(flipped.pixel(9, 4), opaqueBlue);
    EXPECT_EQ(flipped.pixel(9, 5), clear);
    EXPECT_EQ(flipped.pixel(10, 0), clear);
    flipped.writeSnapshot("flipped-fill");
}

TEST(DrawContextTest, PixelsAreAlphaRedGreenBluePremultiplied)
{
    DrawTestBitmap bitmap(4, 4);
    auto context = bitmap.flippedContext();
    // At full alpha the levels are 0.2 x 255 = 51, 102 and 153. The half-transparent red after it
    // is stored as about 128 and not 255, since each component is multiplied by its alpha; 127.5
    // can round either way, hence the tolerance of 1.
    context->setFillColor({0.2, 0.4, 0.6, 1});
    context->fillRect({0, 0, 1, 1});
    context->setFillColor({1, 0, 0, 0.5});
    context->fillRect({1, 0, 1, 1});

    const Pixel solid = bitmap.pixel(0, 0);
    EXPECT_EQ(solid.a, 255);
    EXPECT_NEAR(solid.r, 51, 1);
    EXPECT_NEAR(solid.g, 102, 1);
    EXPECT_NEAR(solid.b, 153, 1);
    const Pixel half = bitmap.pixel(1, 0);
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_NEAR(half.r, 128, 1);  // premultiplied
    EXPECT_EQ(half.g, 0);
}

TEST(DrawContextTest, OpaqueLayoutWritesFullAlpha)
{
    DrawTestBitmap bitmap(4, 4);
    auto context = bitmap.context(PixelLayout::NoneSkipFirst);
    context->setFillColor({0, 1, 0, 1});
    context->fillRect({0, 0, 4, 4});
    // The layout carries no alpha of its own, yet the byte in its place has to be written as 255
    // for the memory to read as opaque.
    EXPECT_EQ(bitmap.pixel(2, 2), (Pixel{255, 0, 255, 0}));
}

TEST(DrawContextTest, SeesWhatTheCallerWroteBetweenCalls)
{
    DrawTestBitmap bitmap(4, 4);
    auto context = bitmap.flippedContext();
    // Written after the context was made: a context working from a copy taken at creation would
    // miss it and blend over nothing. Half red over opaque blue leaves 128 red, 127 blue and full
    // alpha.
    bitmap.setPixel(1, 1, opaqueBlue);
    context->setFillColor({1, 0, 0, 0.5});
    context->fillRect({0, 0, 4, 4});
    // Half red over the caller's blue pixel, half red over nothing elsewhere.
    const Pixel blended = bitmap.pixel(1, 1);
    EXPECT_EQ(blended.a, 255);
    EXPECT_NEAR(blended.r, 128, 1);
    EXPECT_NEAR(blended.b, 127, 1);
    EXPECT_NEAR(bitmap.pixel(2, 2).a, 128, 1);
}

TEST(DrawContextTest, ClipOnlyNarrowsUntilRestored)
{
    DrawTestBitmap bitmap(20, 20);
    auto context = bitmap.flippedContext();
    context->saveState();
    context->clipToRect({0, 0, 10, 10});
    context->clipToRect({5, 5, 15, 15});  // cannot widen beyond the first clip
    context->setFillColor(red);
    context->fillRect({0, 0, 20, 20});
    // The clips 0 to 10 and 5 to 20 meet in 5 to 10 both ways, 25 pixels.
    EXPECT_EQ(bitmap.countWhere(isRed), 25);
    EXPECT_EQ(bitmap.pixel(5, 5), opaqueRed);
    EXPECT_EQ(bitmap.pixel(9, 9), opaqueRed);
    EXPECT_EQ(bitmap.pixel(10, 10), clear);
    EXPECT_EQ(bitmap.pixel(4, 4), clear);

    // One save stands before both clips, so one restore drops both, and the blue box lies where
    // either would have hidden it.
    context->restoreState();
    context->setFillColor(blue);
    context->fillRect({15, 15, 5, 5});
    EXPECT_EQ(bitmap.pixel(19, 19), opaqueBlue);
    bitmap.writeSnapshot("clip-narrows");
}

TEST(DrawContextTest, EmptyClipDrawsNothing)
{
    DrawTestBitmap bitmap(10, 10);
    auto context = bitmap.flippedContext();
    // No width means an empty clip, which must hide everything; taken as "no clip" it would let
    // the whole fill through.
    context->clipToRect({5, 5, 0, 10});
    context->setFillColor(red);
    context->fillRect({0, 0, 10, 10});
    context->setStrokeColor(red);
    context->strokeRect({1, 1, 8, 8});
    EXPECT_EQ(bitmap.countWhere(isRed), 0);
}

TEST(DrawContextTest, ShadowOffsetIsInBaseSpace)
{
    // A shadow of (3, -3) in the v-up base space falls 3 right and 3 down on
    // the pixels, also when the context was flipped.
    DrawTestBitmap bitmap(20, 20);
    auto context = bitmap.flippedContext();
    // The box covers 2 to 8 and its shadow 5 to 11 on the pixels: (10, 10) is the shadow's last
    // pixel and (11, 11) is free. Were the offset taken in the flipped space, the shadow would
    // fall 3 up instead.
    context->setShadow({3, -3}, 0, &black);
    context->setFillColor(red);
    context->fillRect({2, 2, 6, 6});
    EXPECT_EQ(bitmap.pixel(4, 4), opaqueRed);
    EXPECT_EQ(bitmap.pixel(10, 10), opaqueBlack);
    EXPECT_EQ(bitmap.pixel(10, 6), opaqueBlack);
    EXPECT_EQ(bitmap.pixel(1, 1), clear);
    EXPECT_EQ(bitmap.pixel(4, 9), clear);   // below the shape but left of the shadow
    EXPECT_EQ(bitmap.pixel(11, 11), clear);
    bitmap.writeSnapshot("shadow-offset");

    // A null colour turns the shadow off. If the old one were still set, the box at 14 to 17 would
    // darken (17, 17).
    context->setShadow({0, 0}, 0, nullptr);
    context->setFillColor(blue);
    context->fillRect({14, 14, 3, 3});
    EXPECT_EQ(bitmap.pixel(17, 17), clear);
}

TEST(DrawContextTest, BlurredShadowSpreadsAroundItsOffset)
{
    DrawTestBitmap bitmap(40, 40);
    auto context = bitmap.flippedContext();
    const DeviceColor shadow{0, 0, 0, 1};
    // Without blur the shadow would fill 14 to 24, so column 25, checked below, gets its part
    // coverage from the blur alone.
    context->setShadow({4, -4}, 6, &shadow);
    context->setFillColor(red);
    context->fillRect({10, 10, 10, 10});
    // Soft edges: part-covered pixels beyond the hard shadow's edge.
    EXPECT_GT(bitmap.pixel(25, 16).a, 0);
    EXPECT_LT(bitmap.pixel(25, 16).a, 255);
    EXPECT_EQ(bitmap.pixel(15, 15), opaqueRed);
    bitmap.writeSnapshot("shadow-blur");
}

TEST(DrawContextTest, ABlurredShadowIsTheSameInAContextMuchLargerThanTheShape)
{
    // The blur works on the shape's box and its reach: the soft edge must
    // come out as in a context just large enough for it, with and without
    // an offset and with a clip that cuts into the shape.
    struct Case
    {
        const char* what;
        DrawPoint offset;
        bool clipped;
    };
    const Case cases[] = {{"offset", {4, -4}, false}, {"centred", {0, 0}, false}, {"clipped", {-3, 5}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const DeviceColor shadow{0, 0, 0.5, 0.8};
        DrawTestBitmap small(40, 40);
        DrawTestBitmap large(300, 260);
        const int dx = 170, dy = 90;  // where the small one's pixels lie in the large one
        // The clip is given relative to the shape, so both bitmaps get the same picture apart from
        // the whole-pixel shift.
        auto drawInto = [&](DrawTestBitmap& bitmap, double x, double y) {
            auto context = bitmap.flippedContext();
            if (c.clipped)
                context->clipToRect({x - 10, y - 10, 22, 30});
            context->setShadow(c.offset, 6, &shadow);
            context->setFillColor(red);
            context->fillRect({x, y, 10, 10});
        };
        drawInto(small, 10, 10);
        drawInto(large, 10 + dx, 10 + dy);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                differing += small.pixel(x, y) == large.pixel(x + dx, y + dy) ? 0 : 1;
        EXPECT_EQ(differing, 0);
        EXPECT_GT(small.pixel(25, 16).a + small.pixel(14, 14).a, 0);
    }
}

TEST(DrawContextTest, AShadowDrawnAgainIsTheSameAndADifferentShapeGetsItsOwn)
{
    // Blurred masks are kept, per thread, for shapes drawn again: a shape
    // drawn after others, after many others, or with the same box but other
    // coverage must come out as on a thread that never drew a shadow.
    struct Shape
    {
        DrawRect rect;
        double alpha;
    };
    const DeviceColor shadow{0, 0, 0.5, 0.8};
    auto draw = [&](const Shape& shape) {
        auto bitmap = std::make_unique<DrawTestBitmap>(48, 48);
        auto context = bitmap->flippedContext();
        context->setShadow({2, -2}, 3, &shadow);
        context->setFillColor({1, 0, 0, shape.alpha});
        context->fillRect(shape.rect);
        return bitmap;
    };
    // A new thread starts with no kept masks, so its picture is the reference. The join comes
    // before the return, or the bitmap might still be null.
    auto drawnFresh = [&](const Shape& shape) {
        std::unique_ptr<DrawTestBitmap> bitmap;
        std::thread([&] { bitmap = draw(shape); }).join();
        return bitmap;
    };
    auto same = [](const DrawTestBitmap& a, const DrawTestBitmap& b) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (!(a.pixel(x, y) == b.pixel(x, y)))
                    return false;
        return true;
    };
    // square and faint share one box and differ only in alpha, so a mask looked up by its box
    // alone would come out wrong for one of them.
    const Shape square{{10, 10, 10, 10}, 1};
    const Shape faint{{10, 10, 10, 10}, 0.5};
    const Shape wide{{8, 12, 20, 6}, 1};
    struct Step
    {
        const char* what;
        const Shape& shape;
    };
    // Each shape comes twice with others between, so both a first drawing and a possible reuse are
    // compared with a fresh thread's picture.
    const Step steps[] = {{"first", square},
                          {"another shape", wide},
                          {"the same box with other coverage", faint},
                          {"drawn again", square},
                          {"drawn again after another shape", wide},
                          {"drawn again", faint}};
    for (const Step& step : steps)
        EXPECT_TRUE(same(*draw(step.shape), *drawnFresh(step.shape))) << step.what;
    // Twelve more widths, 6 to 17, drawn only for what they leave in the thread's kept masks;
    // square then has to come out right whether or not its own mask is still there.
    for (int i = 0; i < 12; ++i)
        draw(Shape{{4, 4, double(6 + i), 5}, 1});
    EXPECT_TRUE(same(*draw(square), *drawnFresh(square))) << "drawn again after many others";
}

TEST(DrawContextTest, RestoreWithoutSaveIsHarmless)
{
    DrawTestBitmap bitmap(8, 8);
    auto context = bitmap.flippedContext();
    // Nothing was saved yet. The call is ignored and the depth stays 0 instead of going negative;
    // below, the third restore for two saves does the same.
    context->restoreState();
    EXPECT_EQ(context->savedStateDepth(), 0);
    context->saveState();
    context->saveState();
    EXPECT_EQ(context->savedStateDepth(), 2);
    context->restoreState();
    context->restoreState();
    context->restoreState();
    EXPECT_EQ(context->savedStateDepth(), 0);
    context->setFillColor(red);
    context->fillRect({0, 0, 8, 8});
    EXPECT_EQ(bitmap.countWhere(isRed), 64);
}

// Saves with nothing changed between them, then changes at several depths:
// every restore brings back the state, transform and clip of its save.
TEST(DrawContextTest, NestedSavesRestoreTheirOwnStates)
{
    DrawTestBitmap bitmap(10, 10);
    auto context = bitmap.flippedContext();
    context->setFillColor(red);
    context->saveState();
    // A second save of an unchanged state still counts as a level of its own and needs its own
    // restore.
    context->saveState();
    EXPECT_EQ(context->savedStateDepth(), 2);
    context->setFillColor(blue);
    context->clipToRect({0, 0, 5, 10});
    context->saveState();
    // Moves the unit box to column 5, just past the clip of 0 to 5. The restore after it takes
    // back the move but keeps the blue and the clip, which belong to the level below.
    context->translate(5, 0);
    context->fillRect({0, 0, 1, 1});  // outside the clip
    context->restoreState();
    context->fillRect({0, 0, 1, 1});
    EXPECT_EQ(bitmap.pixel(0, 0), opaqueBlue);
    EXPECT_EQ(bitmap.pixel(5, 0), clear);
    context->restoreState();
    context->fillRect({9, 9, 1, 1});
    EXPECT_EQ(bitmap.pixel(9, 9), opaqueRed) << "red again, and no clip";
    context->restoreState();
    EXPECT_EQ(context->savedStateDepth(), 0);
    context->fillRect({8, 9, 1, 1});
    EXPECT_EQ(bitmap.pixel(8, 9), opaqueRed);
}

TEST(DrawContextTest, SingularTransformDrawsNothingUntilRestored)
{
    DrawTestBitmap bitmap(8, 8);
    auto context = bitmap.flippedContext();
    context->setFillColor(red);
    context->saveState();
    // A zero scale has no inverse, and Cairo puts a context that is handed such a matrix into a
    // lasting error state. The transform has to be kept from it, or the fill after the restore
    // would draw nothing either.
    context->scale(0, 1);
    context->fillRect({0, 0, 8, 8});
    context->beginPath();
    context->addArc(0, 0, 1, 0, 6.2831855, 0);
    context->fillPath();
    EXPECT_EQ(bitmap.countWhere(isRed), 0);
    context->restoreState();
    context->fillRect({0, 0, 2, 2});
    EXPECT_EQ(bitmap.countWhere(isRed), 4);
}

TEST(DrawContextTest, HalfPixelStrokesHitWholePixels)
{
    DrawTestBitmap bitmap(30, 20);
    auto context = bitmap.flippedContext();
    context->setShouldAntialias(false);
    context->setStrokeColor(red);
    context->setLineWidth(1);
    context->saveState();
    // A line one pixel wide centred on 10.5 covers exactly pixel 10. The right edge at 10 + 9 +
    // 0.5 covers pixel 19, and the bottom edge at 14.5 covers row 14.
    context->translate(0.5, 0.5);
    context->strokeRect({10, 10, 9, 4});  // frames (10, 10, 20, 15)
    context->restoreState();
    EXPECT_EQ(bitmap.pixel(10, 10), opaqueRed);
    EXPECT_EQ(bitmap.pixel(19, 10), opaqueRed);
    EXPECT_EQ(bitmap.pixel(19, 14), opaqueRed);
    EXPECT_EQ(bitmap.pixel(10, 14), opaqueRed);
    EXPECT_EQ(bitmap.pixel(11, 11), clear);
    EXPECT_EQ(bitmap.pixel(20, 10), clear);
    EXPECT_EQ(bitmap.pixel(10, 15), clear);
    // Top and bottom rows of 10, and 3 rows of two side pixels between them: 26 in all, with no
    // corner counted twice.
    EXPECT_EQ(bitmap.countWhere(isRed), 2 * 10 + 2 * 3);
    bitmap.writeSnapshot("stroke-rect");
}

TEST(DrawContextTest, LineSegmentsAndTheirFallbackDrawTheSame)
{
    auto draw = [](bool useFunction) {
        DrawTestBitmap bitmap(20, 20);
        auto context = bitmap.flippedContext();
        context->setShouldAntialias(false);
        context->setStrokeColor(red);
        context->translate(0.5, 0.5);
        const DrawPoint points[] = {{1, 1}, {18, 1}, {3, 3}, {3, 17}, {5, 5}, {15, 15}};
        // The function is found by name and comes back untyped, so the cast has to match its
        // signature. A null result is no error here but the signal to draw through the path calls
        // instead.
        auto function = reinterpret_cast<StrokeLineSegmentsFunction>(findDrawFunction("strokeLineSegments"));
        EXPECT_EQ(function != nullptr, useFunction);
        if (function)
        {
            // Takes the number of points, not of lines: each pair is a separate line, six points
            // making three, as the loop below does with its step of 2.
            function(*context, points, 6);
        }
        else
        {
            context->beginPath();
            for (int i = 0; i < 6; i += 2)
            {
                context->moveToPoint(points[i].x, points[i].y);
                context->addLineToPoint(points[i + 1].x, points[i + 1].y);
            }
            context->drawPath(PathDrawingMode::Stroke);
        }
        return bitmap.memory;
    };
    const auto withFunction = draw(true);
    // The switch outlasts the call, so it is set back right after the drawing; otherwise the
    // lookup would stay null for whatever runs next.
    setDrawFunctionHidden("strokeLineSegments", true);
    const auto withFallback = draw(false);
    setDrawFunctionHidden("strokeLineSegments", false);
    EXPECT_NE(findDrawFunction("strokeLineSegments"), nullptr);
    EXPECT_EQ(withFunction, withFallback);
    EXPECT_EQ(findDrawFunction("noSuchFunction"), nullptr);
}

TEST(DrawContextTest, DottedLineLeavesGaps)
{
    DrawTestBitmap bitmap(20, 4);
    auto context = bitmap.flippedContext();
    context->setShouldAntialias(false);
    context->setStrokeColor(red);
    context->translate(0.5, 0.5);
    // Half a unit on and one and a half off repeat every 2 units, so a line of 19 makes about ten
    // dots. The bounds are wide because rounding without antialiasing decides which pixels light;
    // a solid line would light about 20.
    const double dots[] = {0.5, 1.5};
    context->setLineDash(0, dots, 2);
    context->beginPath();
    context->moveToPoint(0, 1);
    context->addLineToPoint(19, 1);
    context->drawPath(PathDrawingMode::Stroke);
    const int lit = bitmap.countWhere(isRed);
    EXPECT_GT(lit, 3);
    EXPECT_LT(lit, 15);
}

TEST(DrawContextTest, RoundedRectangleAndEllipseLeaveCornersEmpty)
{
    DrawTestBitmap bitmap(40, 20);
    auto context = bitmap.flippedContext();
    context->setFillColor(red);
    // A rounded rectangle built with tangent arcs in a scaled space, the way
    // the draw device builds it.
    context->saveState();
    context->translate(0, 0);
    context->scale(6, 6);
    // In a space scaled by 6 the width 20 / 6 is 20 pixels and the radius 1 is 6 pixels.
    const double fw = 20.0 / 6, fh = 20.0 / 6;
    // Starts in the middle of an edge: each tangent arc then draws the straight piece up to its
    // corner, and closePath joins the last one to the start.
    context->moveToPoint(fw, fh / 2);
    context->addArcToPoint(fw, fh, fw / 2, fh, 1);
    context->addArcToPoint(0, fh, 0, fh / 2, 1);
    context->addArcToPoint(0, 0, fw / 2, 0, 1);
    context->addArcToPoint(fw, 0, fw, fh / 2, 1);
    context->closePath();
    // Points are transformed as they are added, so the path keeps its shape when the scale is
    // taken back. The restore must leave the current path alone.
    context->restoreState();
    context->fillPath();
    // An ellipse of 20 x 10 to the right.
    context->saveState();
    context->beginPath();
    context->translate(30, 10);
    context->scale(10, 5);
    // The unit circle becomes an ellipse over columns 20 to 40 and rows 5 to 15, so (30, 4) lies
    // just above it and (21, 6) in its empty corner.
    context->moveToPoint(1, 0);
    context->addArc(0, 0, 1, 0, 6.2831855, 0);
    context->closePath();
    context->restoreState();
    context->fillPath();

    EXPECT_EQ(bitmap.pixel(10, 10), opaqueRed);
    EXPECT_EQ(bitmap.pixel(0, 0), clear);
    EXPECT_EQ(bitmap.pixel(19, 19), clear);
    EXPECT_EQ(bitmap.pixel(10, 0), opaqueRed);
    EXPECT_EQ(bitmap.pixel(30, 10), opaqueRed);
    EXPECT_EQ(bitmap.pixel(21, 6), clear);
    EXPECT_EQ(bitmap.pixel(30, 4), clear);
    bitmap.writeSnapshot("round-shapes");
}

TEST(DrawContextTest, ClearRectAndAlpha)
{
    DrawTestBitmap bitmap(10, 10);
    auto context = bitmap.flippedContext();
    context->setFillColor(red);
    context->fillRect({0, 0, 10, 10});
    // Clearing removes colour and alpha, it does not paint white; the blue box after it therefore
    // lands on nothing and shows 128 instead of a mix with red.
    context->clearRect({0, 0, 5, 10});
    EXPECT_EQ(bitmap.pixel(2, 2), clear);
    EXPECT_EQ(bitmap.pixel(7, 2), opaqueRed);

    context->setAlpha(0.5);
    context->setFillColor(blue);
    context->fillRect({0, 0, 2, 2});
    EXPECT_NEAR(bitmap.pixel(0, 0).a, 128, 1);
    EXPECT_NEAR(bitmap.pixel(0, 0).b, 128, 1);
}

TEST(DrawContextTest, ImagesStandUprightInBaseSpace)
{
    // Two rows: red on top, blue below.
    std::vector<uint8_t> pixels = {255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255};
    auto image = DrawImage::createOverMemory(pixels.data(), 2, 2, 8, PixelLayout::PremultipliedFirst, false);
    ASSERT_NE(image, nullptr);

    DrawTestBitmap upright(4, 4);
    // Base space has v up, and an image still stands with its first row at the top there. Turning
    // v over turns the image over with it.
    upright.context()->drawImage({0, 0, 4, 4}, *image);
    EXPECT_EQ(upright.pixel(0, 0), opaqueRed);
    EXPECT_EQ(upright.pixel(3, 3), opaqueBlue);

    // A flipped context shows it upside down, as the drawing layer expects.
    DrawTestBitmap flipped(4, 4);
    flipped.flippedContext()->drawImage({0, 0, 4, 4}, *image);
    EXPECT_EQ(flipped.pixel(0, 0), opaqueBlue);
    EXPECT_EQ(flipped.pixel(3, 3), opaqueRed);

    // A part of the image: its bottom row only.
    auto part = DrawImage::createWithImageInRect(image, {0, 1, 2, 1});
    // Part rectangles count rows from the image's top, so y = 1 is the blue row; drawn over 2 x 2
    // pixels it is stretched to fill both rows.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->width(), 2);
    EXPECT_EQ(part->height(), 1);
    DrawTestBitmap cut(2, 2);
    cut.context()->drawImage({0, 0, 2, 2}, *part);
    EXPECT_EQ(cut.pixel(0, 0), opaqueBlue);
    // A part wholly outside the 2 x 2 image is refused with null instead of giving an image
    // without pixels.
    EXPECT_EQ(DrawImage::createWithImageInRect(image, {5, 5, 2, 2}), nullptr);
}

TEST(DrawContextTest, ImageFromProviderReadsRowsEachTimeItIsDrawn)
{
    // Makes the bytes 255, 0, 0, 255 over and over, an opaque blue pixel in alpha, red, green,
    // blue order. The pattern hangs on the position, so skipping has to move it as reading does or
    // the colours would shift.
    struct Provider : ImageDataProvider
    {
        size_t position = 0;
        int rewinds = 0;
        size_t getBytes(void* buffer, size_t count) override
        {
            auto* bytes = static_cast<uint8_t*>(buffer);
            for (size_t i = 0; i < count; ++i, ++position)
                bytes[i] = (position % 4 == 0 || position % 4 == 3) ? 255 : 0;  // opaque blue
            return count;
        }
        void skipBytes(size_t count) override { position += count; }
        void rewind() override
        {
            position = 0;
            ++rewinds;
        }
    };
    auto provider = std::make_unique<Provider>();
    Provider* raw = provider.get();
    auto image = DrawImage::createWithProvider(std::move(provider), 3, 3, 12, PixelLayout::PremultipliedFirst, false);
    ASSERT_NE(image, nullptr);
    DrawTestBitmap bitmap(3, 3);
    auto context = bitmap.context();
    context->drawImage({0, 0, 3, 3}, *image);
    context->drawImage({0, 0, 3, 3}, *image);
    EXPECT_EQ(bitmap.pixel(1, 1), opaqueBlue);
    // One rewind per drawing: without it the second would read on past the end of the picture's 36
    // bytes.
    EXPECT_EQ(raw->rewinds, 2);
    EXPECT_EQ(DrawImage::createWithProvider(nullptr, 3, 3, 12, PixelLayout::PremultipliedFirst, false), nullptr);
    EXPECT_EQ(DrawImage::createOverMemory(bitmap.memory.data(), 0, 3, 12, PixelLayout::PremultipliedFirst, false),
              nullptr);
}

TEST(DrawContextTest, KeptImagesAreConvertedOnceAndTheirPartsDrawFromTheWhole)
{
    // Two rows: red on top, blue below; the memory changes behind the image.
    std::vector<uint8_t> pixels = {255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255};
    auto kept = DrawImage::createOverMemory(pixels.data(), 2, 2, 8, PixelLayout::PremultipliedFirst, false,
                                            ImagePixels::Kept);
    auto live = DrawImage::createOverMemory(pixels.data(), 2, 2, 8, PixelLayout::PremultipliedFirst, false);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(live, nullptr);
    DrawTestBitmap bitmap(2, 2);
    auto context = bitmap.context();
    const uint64_t before = DrawImage::conversionCount();
    context->drawImage({0, 0, 2, 2}, *kept);
    auto bottom = DrawImage::createWithImageInRect(kept, {0, 1, 2, 1});
    ASSERT_NE(bottom, nullptr);
    context->drawImage({0, 0, 2, 2}, *bottom);
    EXPECT_EQ(bitmap.pixel(1, 1), opaqueBlue);
    EXPECT_EQ(DrawImage::conversionCount() - before, 1u) << "the part draws from the whole's conversion";

    // The pixel goes from 255, 255, 0, 0 to 255, 0, 0, 255. The kept image draws its first
    // conversion and adds nothing to the count; the live one reads again and adds one, which makes
    // 2.
    pixels[1] = 0;
    pixels[3] = 255;  // the top-left pixel turns blue in memory
    context->drawImage({0, 0, 2, 2}, *kept);
    EXPECT_EQ(bitmap.pixel(0, 0), opaqueRed) << "kept: drawn as first converted";
    context->drawImage({0, 0, 2, 2}, *live);
    EXPECT_EQ(bitmap.pixel(0, 0), opaqueBlue) << "live: read again";
    EXPECT_EQ(DrawImage::conversionCount() - before, 2u);
}

namespace {

// Caller pixels under a scene: a different translucent colour on every row.
void fillWithRows(DrawTestBitmap& bitmap)
{
    // The colour components stay at or below 127, under the alpha of 128, because premultiplied
    // colours may not exceed their alpha.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.setPixel(x, y, {128, (y * 3) % 128, 64, x % 128});
}

// A deferred bitmap context over the bitmap, flipped to a top-left origin.
std::unique_ptr<DrawContext> deferredContext(DrawTestBitmap& bitmap)
{
    auto context = DrawContext::createBitmapContext(bitmap.memory.data(), bitmap.width, bitmap.height,
                                                    bitmap.rowBytes, PixelLayout::PremultipliedFirst,
                                                    MemorySync::Deferred);
    context->translate(0, bitmap.height);
    context->scale(1, -1);
    return context;
}

}  // namespace

// Over several tiles of caller pixels: opaque and translucent fills, lines,
// a region clip, a shadow, a cleared box, an image and a fractional fill.
// The deferred context leaves the memory alone until it synchronizes, and
// then holds exactly what the immediate one wrote call by call.
TEST(DrawContextTest, DeferredContextGivesTheImmediatePixelsWhenSynchronized)
{
    constexpr int width = 150;
    constexpr int height = 100;
    std::vector<uint8_t> picture(3 * 3 * 4, 0);
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        picture[i] = 200;
        picture[i + 1] = uint8_t(i * 9);
        picture[i + 3] = 100;
    }
    auto image = DrawImage::createOverMemory(picture.data(), 3, 3, 12, PixelLayout::PremultipliedFirst, false);
    ASSERT_NE(image, nullptr);
    // One lambda draws for both contexts, so a difference in the pixels can only come from how the
    // memory is kept.
    auto scene = [&image](DrawContext& c) {
        c.setFillColor(red);
        c.fillRect({2, 2, 40, 30});
        c.setFillColor({0, 0.5, 1, 0.5});
        c.fillRect({30, 20, 100, 50});
        c.setStrokeColor(black);
        c.beginPath();
        c.moveToPoint(0.5, 90.5);
        c.addLineToPoint(149.5, 3.5);
        c.strokePath();
        c.saveState();
        DrawRegion region;
        // A region takes left, top, right and bottom edges, where clipToRect and fillRect take a
        // corner and a size: {70, 60, 90, 95} is 20 wide and 35 high.
        region.unite({70, 60, 90, 95});
        region.unite({100, 10, 140, 30});
        c.clipToRegion(region);
        c.setFillColor({1, 1, 0, 0.75});
        c.fillRect({0, 0, width, height});
        c.restoreState();
        c.saveState();
        const DeviceColor shade{0, 0, 0, 0.5};
        c.setShadow({3, -3}, 2, &shade);
        c.setFillColor(blue);
        c.fillRect({100, 70, 20, 10});
        c.restoreState();
        c.clearRect({10, 60, 15, 15});
        c.drawImage({50, 75, 30, 20}, *image);
        c.setFillColor({0.2, 0.9, 0.3, 1});
        // Covers 120.25 to 140.75 and 40.5 to 47.75, leaving part-covered pixels on all four
        // sides, whose blending depends on the pixels beneath.
        c.fillRect({120.25, 40.5, 20.5, 7.25});
    };

    DrawTestBitmap immediate(width, height);
    fillWithRows(immediate);
    scene(*immediate.flippedContext());

    DrawTestBitmap deferred(width, height);
    fillWithRows(deferred);
    const std::vector<uint8_t> before = deferred.memory;
    auto context = deferredContext(deferred);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->memorySync(), MemorySync::Deferred);
    scene(*context);
    EXPECT_TRUE(deferred.memory == before) << "nothing reaches the memory before synchronize";
    context->synchronize();
    int differing = 0;
    // Every differing pixel is counted but only the first five are reported, since the increment
    // sits behind the comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(deferred.pixel(x, y) == immediate.pixel(x, y)) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(deferred.pixel(5, 5), opaqueRed);
}

// What the caller writes after synchronizing is seen by the drawing that
// follows memoryChanged, and a synchronize writes only where something was
// drawn: the caller's pixels elsewhere stay.
TEST(DrawContextTest, DeferredContextSeesTheCallersWritesAfterMemoryChanged)
{
    DrawTestBitmap bitmap(150, 100);
    auto context = deferredContext(bitmap);
    context->setFillColor(red);
    context->fillRect({0, 0, 20, 20});
    context->synchronize();
    EXPECT_EQ(bitmap.pixel(10, 10), opaqueRed);

    bitmap.setPixel(5, 5, opaqueBlue);      // in the drawn tile
    bitmap.setPixel(140, 90, opaqueBlue);   // in a tile never drawn in
    // Tells the context to read the memory again. Without the call it could go on blending over
    // the red it drew itself, and the blue set at (5, 5) would be lost.
    context->memoryChanged();
    context->setFillColor({1, 0, 0, 0.5});
    context->fillRect({0, 0, 10, 10});
    context->synchronize();
    const Pixel blended = bitmap.pixel(5, 5);
    EXPECT_EQ(blended.a, 255);
    EXPECT_NEAR(blended.r, 128, 1);
    EXPECT_NEAR(blended.b, 127, 1);
    EXPECT_EQ(bitmap.pixel(15, 15), opaqueRed);
    EXPECT_EQ(bitmap.pixel(140, 90), opaqueBlue);
}

TEST(DrawContextTest, DeferredContextWritesWhatIsPendingWhenItTurnsImmediateOrGoes)
{
    DrawTestBitmap bitmap(20, 20);
    auto context = deferredContext(bitmap);
    context->setFillColor(red);
    context->fillRect({0, 0, 5, 5});
    EXPECT_EQ(bitmap.pixel(2, 2), clear);
    context->setMemorySync(MemorySync::Immediate);
    EXPECT_EQ(context->memorySync(), MemorySync::Immediate);
    EXPECT_EQ(bitmap.pixel(2, 2), opaqueRed);
    // Immediate from now on: each drawing is in the memory at once, over
    // what the caller wrote.
    bitmap.setPixel(8, 8, opaqueBlue);
    context->setFillColor({1, 0, 0, 0.5});
    context->fillRect({6, 6, 4, 4});
    // About 127 blue is left under the half red, so the call saw the caller's pixel without
    // memoryChanged.
    EXPECT_NEAR(bitmap.pixel(8, 8).b, 127, 1);

    context->setMemorySync(MemorySync::Deferred);
    context->setFillColor(blue);
    context->fillRect({15, 15, 5, 5});
    EXPECT_EQ(bitmap.pixel(17, 17), clear);
    // Destroying the context writes what is still waiting, so the memory has to outlive it; bitmap
    // is declared first and goes last.
    context.reset();
    EXPECT_EQ(bitmap.pixel(17, 17), opaqueBlue);
    EXPECT_EQ(bitmap.pixel(2, 2), opaqueRed);

    // A surface context has no memory of its own to keep up to date.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    auto direct = DrawContext::createSurfaceContext(surface);
    // The request is ignored without an error, so callers have to ask memorySync() for the mode in
    // force.
    direct->setMemorySync(MemorySync::Deferred);
    EXPECT_EQ(direct->memorySync(), MemorySync::Immediate);
    direct.reset();
    cairo_surface_destroy(surface);
}

TEST(DrawContextTest, CallLogRecordsEveryCallInOrder)
{
    DrawTestBitmap bitmap(30, 30);
    // The unflipped context is taken so that the flip is made by hand with the log attached and
    // shows up as its first two entries.
    auto context = bitmap.context();
    DrawCallLog log;
    // The log is handed over by address and filled call by call, so it has to live for as long as
    // it is set.
    context->setCallLog(&log);
    context->translate(0, 30);
    context->scale(1, -1);
    context->saveState();
    context->clipToRect({0, 0, 20, 20});
    context->setFillColor({1, 0, 0, 1});
    context->setShadow({2, -2}, 1.5, &black);
    context->fillRect({10, 10, 10, 5});
    context->setShadow({0, 0}, 0, nullptr);
    context->beginPath();
    context->moveToPoint(1, 2);
    context->addLineToPoint(3, 4);
    context->drawPath(PathDrawingMode::Stroke);
    context->restoreState();
    context->synchronize();
    // Arguments are written in their shortest form, 30 and 1.5, and a shadow without colour as
    // none. synchronize is recorded here too, although the context is immediate and nothing waits.
    const std::vector<std::string> expected = {
        "translate(0, 30)",
        "scale(1, -1)",
        "saveState()",
        "clipToRect(0, 0, 20, 20)",
        "setFillColor(1, 0, 0, 1)",
        "setShadow(2, -2, 1.5, 0, 0, 0, 1)",
        "fillRect(10, 10, 10, 5)",
        "setShadow(0, 0, 0, none)",
        "beginPath()",
        "moveToPoint(1, 2)",
        "addLineToPoint(3, 4)",
        "drawPath(stroke)",
        "restoreState()",
        "synchronize()",
    };
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(log.count("setShadow"), 2);
    EXPECT_EQ(log.named("fillRect"), std::vector<std::string>{"fillRect(10, 10, 10, 5)"});

    context->setCallLog(nullptr);
    context->fillRect({0, 0, 1, 1});
    EXPECT_EQ(log.calls.size(), expected.size());
}

TEST(DrawContextTest, ClipToRegionKeepsDrawingInsideItsRectangles)
{
    DrawTestBitmap bitmap(20, 20);
    auto context = bitmap.flippedContext();
    DrawRegion region({0, 0, 5, 5});
    region.unite({10, 10, 15, 15});
    context->clipToRegion(region);
    context->setFillColor(red);
    context->fillRect({0, 0, 20, 20});
    // Two boxes of 5 x 5. (7, 7) lies inside their common bounds but in neither box, which tells a
    // region clip from a clip to the bounds.
    EXPECT_EQ(bitmap.countWhere(isRed), 50);
    EXPECT_EQ(bitmap.pixel(12, 12), opaqueRed);
    EXPECT_EQ(bitmap.pixel(7, 7), clear);
}

// A context on a Cairo surface hands its clip to Cairo only when it draws,
// and leaves Cairo's clip alone where neither clip cuts into a rectangle;
// a bitmap context applies every clip. Both must give the same pixels for
// whole-pixel, fractional, nested, region, rotated and empty clips.
TEST(DrawContextTest, SurfaceContextClipsAsBitmapContext)
{
    constexpr int size = 40;
    auto scene = [](DrawContext& c) {
        c.translate(0, size);
        c.scale(1, -1);
        c.setShouldAntialias(false);
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({0, 0, size, size});
        const DeviceColor colors[] = {red, blue, black, {0, 1, 0, 1}, {0.5, 0.2, 0.7, 1}};
        struct Step
        {
            // Kinds 2 and 4 bring their own shape in the switch below, so their clip entry stays
            // empty and unread.
            int clipKind;  // 0 whole pixels, 1 fractional, 2 region, 3 rotated, 4 empty
            DrawRect clip;
            DrawRect fill;
            bool nested;  // clipped inside the previous step's clip
        };
        const Step steps[] = {
            {0, {4, 4, 20, 20}, {4, 4, 20, 20}, false},    // fill exactly the clip
            {0, {10, 10, 10, 10}, {0, 0, 30, 30}, true},   // fill across a nested clip
            {0, {2, 2, 30, 30}, {6, 6, 8, 8}, false},      // fill inside, outer clip changed
            {1, {3.5, 5.25, 17, 11}, {0, 0, 40, 40}, false},
            {2, {}, {0, 0, 40, 40}, false},
            {0, {0, 0, 12, 40}, {0, 0, 40, 40}, true},     // a box inside a region
            {3, {20, 20, 10, 10}, {10, 10, 30, 30}, false},
            {4, {}, {0, 0, 40, 40}, false},
            {0, {25, 0, 15, 40}, {24, 2, 10, 10}, false},  // fill sticking out of the clip
        };
        int color = 0;
        for (const Step& s : steps)
        {
            // A step that is not nested first drops all earlier levels and with them their clips
            // and the rotation; a nested one saves on top, so its clip meets the previous one.
            while (!s.nested && c.savedStateDepth() > 0)
                c.restoreState();
            c.saveState();
            switch (s.clipKind)
            {
            case 0:
            case 1:
                c.clipToRect(s.clip);
                break;
            case 2:
            {
                DrawRegion region;
                region.unite({2, 2, 18, 12});
                region.unite({20, 22, 36, 38});
                c.clipToRegion(region);
                break;
            }
            case 3:
                // Turns by 0.4 radians about (20, 20): move there, turn, move back. The fill and
                // the stroke of the step are drawn in the turned space too.
                c.translate(20, 20);
                c.rotate(0.4);
                c.translate(-20, -20);
                c.clipToRect(s.clip);
                break;
            default:
                c.clipToRect({5, 5, 0, 0});
            }
            c.setFillColor(colors[color++ % 5]);
            c.fillRect(s.fill);
            c.setStrokeColor(black);
            c.saveState();
            c.translate(0.5, 0.5);
            c.strokeRect({s.fill.x, s.fill.y, s.fill.width - 1, s.fill.height - 1});
            c.restoreState();
        }
        while (c.savedStateDepth() > 0)
            c.restoreState();
        c.setFillColor(blue);
        c.fillRect({30, 30, 9, 9});  // no clip left
    };

    DrawTestBitmap bitmap(size, size);
    scene(*bitmap.context());

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    {
        auto direct = DrawContext::createSurfaceContext(surface);
        ASSERT_NE(direct, nullptr);
        scene(*direct);
    }
    // Cairo may hold back drawing; the flush is required before its pixels are read directly.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint32_t word;
            std::memcpy(&word, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            // ARGB32 is one 32-bit word in the machine's byte order with alpha on top, so the
            // components come from shifts of the word and not from byte positions.
            const Pixel p{int(word >> 24), int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF)};
            if (!(p == bitmap.pixel(x, y)) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    cairo_surface_destroy(surface);
    EXPECT_EQ(differing, 0);
    // The scene did draw: the last fill, and the first one inside its clip.
    EXPECT_EQ(bitmap.pixel(35, 35), opaqueBlue);
    EXPECT_FALSE(bitmap.pixel(5, 5) == (Pixel{255, 255, 255, 255}));
}

namespace {

// The pixels of a surface context's surface as A, R, G, B, compared with a
// bitmap context's (which always draws through Cairo's paths).
int countDifferences(cairo_surface_t* surface, const DrawTestBitmap& bitmap, int width, int height)
{
    // Leaves the surface to the caller and needs it, like the bitmap, to be at least width x
    // height. The result counts all differing pixels, also past the five that are reported.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint32_t word;
            std::memcpy(&word, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            const Pixel p{int(word >> 24), int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF)};
            if (!(p == bitmap.pixel(x, y)) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    return differing;
}

}  // namespace

// Opaque rectangles and outlines on whole pixels are written straight into a
// surface context's pixels; every colour level, line width, position, space
// and clip gives the pixels Cairo's own drawing gives (translucent colours,
// dashes and fractional places go through Cairo on both).
TEST(DrawContextTest, OpaqueBoxesOfASurfaceContextMatchCairosOwn)
{
    constexpr int width = 256;
    constexpr int height = 64;
    auto scene = [](DrawContext& c) {
        c.translate(0, height);
        c.scale(1, -1);
        // Every 8-bit level of each component, and levels between them.
        for (int level = 0; level < 256; ++level)
        {
            // One column per level. Green runs down in 16-bit steps of 257, since 255 x 257 =
            // 65535; blue lies 0.37 of a step above its level, which tests the rounding. Column 0
            // comes out as red 0, green 255, blue 0.
            c.setFillColor({level / 255.0, (255 - level) * 257 / 65535.0, (level + 0.37) / 256.0, 1});
            c.fillRect({double(level), 0, 1, 8});
        }
        c.setFillColor({1.5, -0.25, 0.5, 1});  // outside 0..1: clamped
        c.fillRect({0, 8, 8, 4});
        struct Outline
        {
            DrawRect rect;
            double lineWidth;
            double offset;  // 0.5: the frame's half-pixel shift
            double alpha;
            bool dashed;
        };
        // A stroke ends on whole pixels when odd widths sit at 0.5 and even ones at 0: width 3
        // about 10.5 covers 9 to 12. The entries with offset 0.25, alpha 0.5 or dashes step out of
        // the direct case one at a time, and the last two have negative sizes and no width.
        const Outline outlines[] = {
            {{4, 14, 20, 10}, 1, 0.5, 1, false},  {{30, 14, 20, 10}, 2, 0, 1, false},
            {{56, 14, 20, 10}, 3, 0.5, 1, false}, {{82, 14, 20, 10}, 4, 0, 1, false},
            {{108, 14, 3, 3}, 3, 0.5, 1, false},  {{118, 14, 20, 10}, 1, 0.25, 1, false},
            {{144, 14, 20, 10}, 1, 0.5, 0.5, false}, {{170, 14, 20, 10}, 1, 0.5, 1, true},
            {{196, 14, -20, -8}, 1, 0.5, 1, false}, {{200, 14, 0, 10}, 1, 0.5, 1, false},
        };
        const double dash[] = {2, 1};
        for (const Outline& o : outlines)
        {
            c.saveState();
            c.translate(o.offset, o.offset);
            c.setStrokeColor({0.2, 0.4, 0.6, o.alpha});
            c.setLineWidth(o.lineWidth);
            if (o.dashed)
                c.setLineDash(0, dash, 2);
            c.strokeRect(o.rect);
            c.setFillColor({0.9, 0.1, 0.3, o.alpha});
            c.fillRect({o.rect.x + 30, o.rect.y + 16, o.rect.width, o.rect.height});
            c.restoreState();
        }
        // In the unflipped space, clipped to a box, then to a rotated clip.
        c.saveState();
        // Takes the flip back: y becomes 64 - y, and the outer flip makes that y again, so base
        // space with v up is in force.
        c.scale(1, -1);
        c.translate(0, -height);
        c.clipToRect({10, 44, 30, 10});
        c.setFillColor({0, 0.5, 0, 1});
        c.fillRect({0, 40, 60, 20});
        c.restoreState();
        c.saveState();
        c.translate(100, 50);
        c.rotate(0.3);
        c.translate(-100, -50);
        c.clipToRect({80, 40, 40, 20});
        c.setFillColor({0.5, 0, 0.5, 1});
        c.fillRect({60, 40, 80, 20});
        c.restoreState();
    };

    DrawTestBitmap bitmap(width, height);
    scene(*bitmap.context());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    {
        auto direct = DrawContext::createSurfaceContext(surface);
        ASSERT_NE(direct, nullptr);
        scene(*direct);
    }
    EXPECT_EQ(countDifferences(surface, bitmap, width, height), 0);
    cairo_surface_destroy(surface);
    // The scene did draw: the first and the last level.
    EXPECT_EQ(bitmap.pixel(0, 0), (Pixel{255, 0, 255, 0}));
    EXPECT_EQ(bitmap.pixel(255, 7).r, 255);
}

// Images landing pixel for pixel (film-strip frames, translucent and opaque,
// kept and live, cut by clips and by the surface's edges) are composited
// straight by pixman with direct pixel writes on: the pixels are those of
// Cairo's own fill with the image.
TEST(DrawContextTest, ImagesLandingPixelForPixelMatchCairosOwn)
{
    constexpr int width = 64;
    constexpr int height = 48;
    // A strip of three 16 x 16 frames with alpha falling across each, and
    // an opaque picture.
    std::vector<uint8_t> strip(16 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = &strip[size_t(y * 16 + x) * 4];
            // Alpha runs from 255 down to 15 and never reaches 0. The other components are
            // fractions of it, at most the alpha itself in the third frame, so each pixel stays a
            // valid premultiplied one.
            p[0] = uint8_t(255 - x * 15 - (y % 16));
            p[1] = uint8_t(p[0] * (y / 16) / 2);
            p[2] = uint8_t(p[0] * x / 16);
            p[3] = uint8_t(p[0] / 3);
        }
    std::vector<uint8_t> picture(20 * 20 * 4);
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        picture[i] = 255;
        picture[i + 1] = uint8_t(i);
        picture[i + 2] = uint8_t(i / 7);
        picture[i + 3] = 90;
    }
    auto kept = DrawImage::createOverMemory(strip.data(), 16, 48, 64, PixelLayout::PremultipliedFirst, false,
                                            ImagePixels::Kept);
    auto live = DrawImage::createOverMemory(strip.data(), 16, 48, 64, PixelLayout::PremultipliedFirst, false);
    auto opaque = DrawImage::createOverMemory(picture.data(), 20, 20, 80, PixelLayout::PremultipliedFirst, true,
                                              ImagePixels::Kept);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(opaque, nullptr);
    auto scene = [&](DrawContext& c) {
        c.translate(0, height);
        c.scale(1, -1);
        c.setFillColor({0.2, 0.3, 0.9, 0.6});
        c.fillRect({0, 0, width, height});
        // Source and destination are both 16 x 16 and at whole positions, so nothing is scaled;
        // {0, 16, 16, 16} is the strip's second frame.
        c.drawImagePart({2, 3, 16, 16}, *kept, {0, 16, 16, 16}, ImageRows::TopDown);
        c.drawImagePart({10, 20, 16, 16}, *live, {0, 32, 16, 16}, ImageRows::TopDown);
        // Reaches 6 columns past the left edge and, from 36 to 56 in 48 rows, 8 rows past the
        // bottom one.
        c.drawImagePart({-6, 36, 20, 20}, *opaque, {0, 0, 20, 20}, ImageRows::TopDown);
        c.saveState();
        c.clipToRect({30, 5, 9, 30});
        c.drawImagePart({28, 10, 16, 16}, *kept, {0, 0, 16, 16}, ImageRows::TopDown);
        c.drawImagePart({32, 22, 20, 20}, *opaque, {0, 0, 20, 20}, ImageRows::TopDown);
        c.restoreState();
        c.drawImagePart({52, -4, 16, 16}, *kept, {0, 32, 16, 16}, ImageRows::TopDown);
    };
    auto render = [&](bool directWrites, cairo_surface_t* surface) {
        // The setting belongs to the class and not to one context, so it is chosen before the
        // context is made and turned on before returning; nothing after this draws with it off.
        DrawContext::setDirectPixelWrites(directWrites);
        auto context = DrawContext::createSurfaceContext(surface);
        scene(*context);
        DrawContext::setDirectPixelWrites(true);
    };
    cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* cairos = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    render(true, ours);
    render(false, cairos);
    cairo_surface_flush(ours);
    cairo_surface_flush(cairos);
    const int stride = cairo_image_surface_get_stride(ours);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(ours), cairo_image_surface_get_data(cairos),
                          size_t(stride) * height),
              0);
    // The scene did draw its images: the opaque picture's first pixel lands
    // at (0, 36) pixel for pixel, six columns in.
    uint32_t word;
    std::memcpy(&word, cairo_image_surface_get_data(ours) + 36 * size_t(stride), 4);
    // Column 6 of the picture starts at byte 24, so red is 24, green 24 / 7 = 3 and blue 90: the
    // word 0xFF18035A.
    EXPECT_EQ(word, 0xFF000000u | (uint32_t(picture[6 * 4 + 1]) << 16) | (uint32_t(picture[6 * 4 + 2]) << 8) | 90u);
    cairo_surface_destroy(ours);
    cairo_surface_destroy(cairos);
}

// A context made new again draws as a new one does, whatever was left in it:
// saved states, a transform, a clip, settings, a path and a call log.
TEST(DrawContextTest, ResetMakesAContextAsNew)
{
    constexpr int size = 32;
    auto scene = [](DrawContext& c) {
        c.setFillColor({0, 0, 1, 1});
        c.fillRect({2, 2, 12, 12});
        c.setStrokeColor({1, 0, 0, 1});
        c.strokeRect({8.5, 8.5, 10, 10});
        c.addRect({20, 20, 6, 6});
        c.fillPath();
    };
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    auto used = DrawContext::createSurfaceContext(surface);
    ASSERT_NE(used, nullptr);
    DrawCallLog log;
    used->setCallLog(&log);
    // Nothing is drawn between here and the reset, so the surface is still blank and a difference
    // found later comes from state that outlived the reset. The save stays without a restore.
    used->saveState();
    used->translate(5, 7);
    used->scale(2, 2);
    used->clipToRect({0, 0, 3, 3});
    used->setAlpha(0.5);
    used->setLineWidth(4);
    const double dash[] = {1, 1};
    used->setLineDash(0, dash, 2);
    used->setShadow({2, 2}, 3, &black);
    used->moveToPoint(1, 1);
    used->addLineToPoint(9, 9);
    // Makes the context new on the same surface, dropping saved levels, path and log. It is a
    // method of the context; used.reset() further down belongs to the pointer and destroys the
    // context.
    ASSERT_TRUE(used->reset());
    EXPECT_EQ(used->savedStateDepth(), 0);
    EXPECT_EQ(used->callLog(), nullptr);
    EXPECT_TRUE(used->isPathEmpty());
    EXPECT_EQ(used->surface(), surface);
    scene(*used);
    used.reset();

    DrawTestBitmap bitmap(size, size);
    scene(*bitmap.context());
    EXPECT_EQ(countDifferences(surface, bitmap, size, size), 0);
    cairo_surface_destroy(surface);
    // scene does not flip, so the box at 2 to 14 above the bottom lies on rows 18 to 29, and row
    // 25 is inside it.
    EXPECT_EQ(bitmap.pixel(5, 25), opaqueBlue);
}

TEST(DrawRegionTest, KeepsBandsFromTheTopLeft)
{
    DrawRegion region({0, 0, 10, 10});
    region.unite({5, 5, 15, 15});
    using R = DrawRegion::Rect;
    // Rectangles are left, top, right, bottom with the last two outside. Two overlapping boxes
    // split into three bands: rows 0 to 5 with the first alone, 5 to 10 joined to one width of 15,
    // 10 to 15 with the second alone.
    const std::vector<R> expected = {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}};
    EXPECT_EQ(region.rects(), expected);
    EXPECT_EQ(region.bounds(), (R{0, 0, 15, 15}));
    EXPECT_TRUE(region.contains(12, 12));
    EXPECT_FALSE(region.contains(2, 12));

    // Built in the other order the region is equal, because the bands depend on the covered area
    // and not on how it was put together.
    DrawRegion same({5, 5, 15, 15});
    same.unite({0, 0, 10, 10});
    EXPECT_EQ(same, region);

    region.subtract({0, 0, 15, 15});
    EXPECT_TRUE(region.isEmpty());
    EXPECT_EQ(region.bounds(), R{});

    DrawRegion split({0, 0, 10, 10});
    // The hole leaves the band above, a piece on each side and the band below: four rectangles.
    split.subtract({3, 3, 6, 6});
    EXPECT_EQ(split.rects().size(), 4u);
    EXPECT_FALSE(split.contains(4, 4));
    split.intersect({0, 0, 5, 5});
    // The corner cut from 0 to 5 keeps those bounds despite the hole, and the move adds 10 and 20.
    split.offset(10, 20);
    EXPECT_EQ(split.bounds(), (R{10, 20, 15, 25}));
    EXPECT_TRUE(DrawRegion({5, 5, 5, 10}).isEmpty());
}

namespace {

// A surface whose pixel at (x, y) is the word 0xFF000000 | y << 8 | x.
cairo_surface_t* numberedSurface(int side)
{
    // The caller destroys the surface. Sides up to 256 keep x and y in their own bytes, so every
    // pixel's word names its place.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    // Flushing before and marking dirty after is what Cairo asks for around direct writes;
    // otherwise it could go on with an older idea of the pixels.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const uint32_t word = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
            std::memcpy(data + y * stride + x * 4, &word, 4);
        }
    cairo_surface_mark_dirty(surface);
    return surface;
}

uint32_t wordAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    uint32_t word = 0;
    std::memcpy(&word, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4,
                4);
    return word;
}

// The word numberedSurface wrote at (x, y), so the source of a moved pixel can be read off its
// value.
uint32_t numbered(int x, int y)
{
    return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
}

}  // namespace

TEST(DrawContextTest, CopyAreaMovesPixelsWithinTheAreaInUserSpace)
{
    // User space flipped to a top-left origin; the area is 2..14 both ways.
    struct Case
    {
        const char* what;
        double dx;
        double dy;
    } cases[] = {{"down", 0, 3}, {"up", 0, -5}, {"right", 4, 0}, {"left and down", -2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        cairo_surface_t* surface = numberedSurface(16);
        auto context = DrawContext::createSurfaceContext(surface);
        context->translate(0, 16);
        context->scale(1, -1);
        ASSERT_TRUE(context->copyArea({2, 2, 12, 12}, c.dx, c.dy));
        context.reset();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // A pixel changes only when it and its source are both in the area: for 3 down,
                // row 5 takes row 2, and row 4, whose source would be row 1, keeps its own. Source
                // and target overlap, so row 8 must get the original row 5 and not the row 2
                // already copied there.
                const int fromX = x - int(c.dx);
                const int fromY = y - int(c.dy);
                const bool moved = x >= 2 && x < 14 && y >= 2 && y < 14 && fromX >= 2 && fromX < 14 &&
                                   fromY >= 2 && fromY < 14;
                ASSERT_EQ(wordAt(surface, x, y), moved ? numbered(fromX, fromY) : numbered(x, y)) << x << "," << y;
            }
        cairo_surface_destroy(surface);
    }
}

TEST(DrawContextTest, CopyAreaKeepsToTheClipAndRefusesWhatItCannotCopy)
{
    cairo_surface_t* surface = numberedSurface(16);
    auto context = DrawContext::createSurfaceContext(surface);
    context->translate(0, 16);
    context->scale(1, -1);
    context->clipToRect({0, 0, 8, 16});
    EXPECT_TRUE(context->copyArea({0, 0, 16, 16}, 2, 0));
    EXPECT_EQ(wordAt(surface, 7, 0), numbered(5, 0));
    EXPECT_EQ(wordAt(surface, 9, 0), numbered(9, 0));  // outside the clip
    EXPECT_FALSE(context->copyArea({0, 0, 16, 16}, 8, 0));  // nothing stays visible
    // A move by nothing counts as done and gives true, unlike the move before it that had nothing
    // left to copy.
    EXPECT_TRUE(context->copyArea({0, 0, 16, 16}, 0, 0));
    context.reset();
    cairo_surface_destroy(surface);

    // A bitmap context has memory of its own to keep: it draws instead.
    DrawTestBitmap bitmap(8, 8);
    auto memory = bitmap.context();
    ASSERT_NE(memory, nullptr);
    EXPECT_FALSE(memory->copyArea({0, 0, 8, 8}, 0, 1));
}
