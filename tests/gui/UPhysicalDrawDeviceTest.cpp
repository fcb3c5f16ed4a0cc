/*
 * Draws through a device whose platform calls are written to a log as text, then compares that
 * text, or the pixels of the bitmap behind it, with what the drawing rules demand. A test usually
 * builds its own fixture, issues drawing calls and reads the log by call name, clearing it between
 * steps so that counts cover one step. Pen position, clip and cached colours live in the device,
 * while the table of platform functions is shared by the whole process. Tests that hide a platform
 * function therefore put it back and repeat the lookup before they end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UShadow.h"

namespace {

using Lines = std::vector<std::string>;

// The calls of the log from the first one named first on.
Lines callsFrom(const tw::platform::DrawCallLog& log, const std::string& first)
{
    Lines out;
    bool on = false;
    for (const auto& line : log.calls)
    {
        // Once set, the flag stays set, so everything after the first match is kept, whatever its
        // name. The appended bracket makes the match cover the whole call name, and searching
        // backwards from position 0 makes it a plain prefix test.
        on = on || line.rfind(first + "(", 0) == 0;
        if (on)
            out.push_back(line);
    }
    return out;
}

TEST(UPhysicalDrawDevice, ClassNames)
{
    DeviceFixture f;
    EXPECT_TRUE(f.device->isKindOf("UPhysicalDrawDevice"));
    EXPECT_TRUE(f.device->isKindOf("UDrawDevice"));
    EXPECT_TRUE(f.device->isKindOf("CmObject"));
    // isKindOf also accepts the names of base classes, while isA wants the exact class, so the
    // base name has to fail here.
    EXPECT_FALSE(f.device->isA("UDrawDevice"));
    EXPECT_EQ(f.device->asPhysicalDevice(), f.device);
}

TEST(UPhysicalDrawDevice, RectanglesGetHalfPixelOffsetAndSizeCorrections)
{
    DeviceFixture f;
    f.device->drawRect(URect(10, 10, 20, 15));
    // The rectangle is 10 wide and 5 high, but the stroke is sent as 9 by 4. Moved by half a
    // pixel, a one-pixel line then lies on pixel centres and stays inside columns 10 to 19 and
    // rows 10 to 14.
    EXPECT_EQ(callsFrom(f.log, "translate"),
              (Lines{"translate(0.5, 0.5)", "strokeRect(10, 10, 9, 4)", "restoreState()"}));
    f.log.clear();
    f.device->fillRect(URect(10, 10, 20, 15));
    // A fill needs no such correction: it takes the full 10 by 5 and no offset.
    EXPECT_EQ(f.log.count("translate"), 0);
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 10, 10, 5)"}));
}

TEST(UPhysicalDrawDevice, RoundRectPath)
{
    DeviceFixture f;
    f.device->fillRoundRect(URect(0, 0, 21, 11), 4);
    // The path is built in units of the radius, so the corners become arcs of radius 1 under
    // scale(4, 4). The width is 21 - 1 = 20, or 5 units, and the height 11 - 0.5 = 10.5, or 2.625
    // units. The values 2.5 and 1.3125 are the middles of the sides. The inner restoreState comes
    // before fillPath, so the scale applies to building the path alone.
    EXPECT_EQ(callsFrom(f.log, "translate"),
              (Lines{"translate(0.5, 0.5)", "beginPath()", "saveState()", "translate(0, 0)", "scale(4, 4)",
                     "moveToPoint(5, 1.3125)", "addArcToPoint(5, 2.625, 2.5, 2.625, 1)",
                     "addArcToPoint(0, 2.625, 0, 1.3125, 1)", "addArcToPoint(0, 0, 2.5, 0, 1)",
                     "addArcToPoint(5, 0, 5, 1.3125, 1)", "closePath()", "restoreState()", "fillPath()",
                     "restoreState()"}));
    f.log.clear();
    // Radius 0 cannot serve as a scale, and a plain rectangle of the same reduced size is added
    // instead.
    f.device->fillRoundRect(URect(0, 0, 21, 11), 0);
    EXPECT_EQ(f.log.named("addRect"), (Lines{"addRect(0, 0, 20, 10.5)"}));
}

// Rectangles whose width or height does not fit 32 bits: the shapes get their
// true size (UBSan reports a wrapped subtraction). Ellipses take the same sums
// but would make the arc approximation crawl at that radius.
TEST(UPhysicalDrawDevice, ShapesSpanningTheWholeCoordinateRangeKeepTheirSize)
{
    DeviceFixture f;
    const URect huge(-2000000000, -2000000000, 2000000000, 2000000000);
    f.device->fillRoundRect(huge, 0);
    EXPECT_EQ(f.log.named("addRect"), (Lines{"addRect(-2e+09, -2e+09, 4e+09, 4e+09)"}));
    f.log.clear();
    // The right edge lies 4000000000 below the left one, a difference that 32 bits cannot hold
    // either. Such a clip counts as empty, so the rectangle that follows is not stroked.
    f.device->setClipRect(URect(2000000000, 0, -2000000000, 10));
    f.device->drawRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.count("strokeRect"), 0);
}

TEST(UPhysicalDrawDevice, InvertedClipIsNormalisedAndEmptyClipDrawsNothing)
{
    DeviceFixture f;
    f.device->setClipRect(URect(50, 50, 40, 60));
    URect clip;
    f.device->getClipRect(clip);
    // The edges are not swapped: left 50 is pulled down to right 40, which leaves a clip of zero
    // width rather than the span 40 to 50.
    EXPECT_EQ(clip, URect(40, 50, 40, 60));
    f.device->fillRect(URect(0, 0, 10, 10));
    f.device->drawRect(URect(0, 0, 10, 10));
    f.device->lineTo(UPoint(20, 20));
    EXPECT_EQ(f.log.count("fillRect"), 0);
    EXPECT_EQ(f.log.count("strokeRect"), 0);
    EXPECT_EQ(f.log.count("drawPath"), 0);
    // The pen follows lineTo even though the empty clip kept the line from being drawn.
    EXPECT_EQ(f.device->getPenPosition().h, 20);

    // A usable clip brings drawing back, so the empty one leaves no lasting state behind.
    f.device->setClipRect(URect(0, 0, 100, 100));
    f.device->fillRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.count("fillRect"), 1);
}

// One line to draw and the two path calls expected for it, compared as whole log entries including
// the number format.
struct LineCase
{
    UPoint from, to;
    std::string move, line;  // expected path calls, empty: nothing drawn
};

TEST(UPhysicalDrawDevice, LinesAreLimitedNearTheClip)
{
    // With a clip of 0 to 100 the limits are 5 below its low edge and 10 above its high edge, that
    // is -5 and 110. A vertical line from -100000 to 100000 is cut to -5 and 110, and one at h =
    // -6 lies outside and is dropped. Lines already within the limits pass unchanged.
    const std::vector<LineCase> cases = {
        {UPoint(5, -100000), UPoint(5, 100000), "moveToPoint(5, -5)", "addLineToPoint(5, 110)"},
        {UPoint(-100000, 5), UPoint(100000, 5), "moveToPoint(-5, 5)", "addLineToPoint(110, 5)"},
        {UPoint(5, 200000), UPoint(5, 100000), "", ""},      // both ends above the limit
        {UPoint(-6, 0), UPoint(-6, 50), "", ""},             // h left of the limit
        {UPoint(3, 4), UPoint(3, 40), "moveToPoint(3, 4)", "addLineToPoint(3, 40)"},
    };
    for (const auto& c : cases)
    {
        // A new device for each case keeps the pen position and the log of the previous case out
        // of the counts.
        DeviceFixture f;
        f.device->setClipRect(URect(0, 0, 100, 100));
        f.device->moveTo(c.from);
        f.device->lineTo(c.to);
        if (c.move.empty())
            EXPECT_EQ(f.log.count("drawPath"), 0) << c.from.h << "," << c.from.v;
        else
        {
            EXPECT_EQ(f.log.named("moveToPoint"), Lines{c.move});
            EXPECT_EQ(f.log.named("addLineToPoint"), Lines{c.line});
            EXPECT_EQ(f.log.named("drawPath"), Lines{"drawPath(stroke)"});
        }
        // The pen ends at the point asked for, not at the cut end, whether or not something was
        // drawn. Otherwise a following lineTo would start from the wrong place.
        EXPECT_EQ(f.device->getPenPosition().h, c.to.h);
        EXPECT_EQ(f.device->getPenPosition().v, c.to.v);
    }
}

// On this line h + v is 150 throughout. Cut at the limit of 110, for example, its ends would be
// (40, 110) and (110, 40). The test asks for ends within 0 to 110, still on the line, with the
// left one first although the line was given from right to left.
TEST(UPhysicalDrawDevice, SlantedLineIsClippedAndDrawnFromItsLeftEnd)
{
    DeviceFixture f;
    f.device->setClipRect(URect(0, 0, 100, 100));
    f.device->moveTo(UPoint(150, 0));
    f.device->lineTo(UPoint(-50, 200));
    ASSERT_EQ(f.log.count("moveToPoint"), 1);
    double x0, y0, x1, y1;
    // Both numbers must be read before they are used, so a failed parse ends the test instead of
    // comparing uninitialised values.
    ASSERT_EQ(std::sscanf(f.log.named("moveToPoint")[0].c_str(), "moveToPoint(%lf, %lf)", &x0, &y0), 2);
    ASSERT_EQ(std::sscanf(f.log.named("addLineToPoint")[0].c_str(), "addLineToPoint(%lf, %lf)", &x1, &y1), 2);
    EXPECT_LT(x0, x1);
    for (double value : {x0, y0, x1, y1})
    {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 110);
    }
    // The sum shows that clipping moved the ends along the line and did not clamp h and v
    // separately, which would change the slope.
    EXPECT_DOUBLE_EQ(x0 + y0, 150);
    EXPECT_DOUBLE_EQ(x1 + y1, 150);
}

TEST(UPhysicalDrawDevice, DottedPenSetsDash)
{
    DeviceFixture f;
    UPen pen;
    pen.setStyle(1);
    f.device->setPen(pen);
    f.device->lineTo(UPoint(0, 30));
    // The dash starts at phase 0 and repeats every 2 units, with 0.5 drawn and 1.5 left out.
    EXPECT_EQ(f.log.named("setLineDash"), (Lines{"setLineDash(0, {0.5, 1.5})"}));
}

TEST(UPhysicalDrawDevice, WithoutContextNothingIsDrawnButThePenMoves)
{
    TestDrawDevice device(nullptr);
    device.lineTo(UPoint(7, 9));
    // move is relative: from (7, 9) it leads to (8, 10). The pen is kept by the device itself and
    // so works without a context.
    device.move(UPoint(1, 1));
    EXPECT_EQ(device.getPenPosition().h, 8);
    EXPECT_EQ(device.getPenPosition().v, 10);
    // These calls have no result to compare; the test asks that they return without a context to
    // draw into.
    device.fillRect(URect(0, 0, 5, 5));
    device.drawStringAt("abc", UPoint(0, 10));
}

TEST(UPhysicalDrawDevice, ColoursAreSentOncePerChangeAndAgainAfterReclip)
{
    DeviceFixture f;
    f.device->setBrush(UBrush(UColor(UColor::kRed)));
    f.device->fillRect(URect(0, 0, 10, 10));
    // Setting an equal colour again must not cost another platform call, so the cache compares the
    // colour and not the fact that a brush was set.
    f.device->setBrush(UBrush(UColor(UColor::kRed)));
    f.device->fillRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.count("setFillColor"), 1);
    EXPECT_EQ(f.log.count("clipToRect"), 1);

    // Replacing the clip goes through restoreState, which also takes back the colour set since the
    // state was saved. The colour is therefore sent a second time although the brush has not
    // changed.
    f.device->setClipRect(URect(0, 0, 50, 50));
    f.device->fillRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.count("setFillColor"), 2);
    EXPECT_EQ(callsFrom(f.log, "restoreState").size() > 0, true);
    EXPECT_EQ(f.log.named("clipToRect").back(), "clipToRect(0, 0, 50, 50)");

    // Pen width and antialias go with the stroke colour's cache.
    f.log.clear();
    UPen pen;
    pen.setWidth(3);
    f.device->setPen(pen);
    f.device->drawRect(URect(0, 0, 10, 10));
    f.device->drawRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.named("setLineWidth"), (Lines{"setLineWidth(3)"}));
    EXPECT_EQ(f.log.count("setStrokeColor"), 1);
}

TEST(UPhysicalDrawDevice, ShadowIsSentOnceAndSwitchedOffOnce)
{
    DeviceFixture f;
    UShadow shadow(UPoint(2, 3));
    f.device->setShadow(&shadow);
    f.device->fillRect(URect(0, 0, 10, 10));
    f.device->fillRect(URect(0, 0, 10, 10));
    ASSERT_EQ(f.log.count("setShadow"), 1);
    // The vertical offset changes sign on its way to the platform: (2, 3) is sent as 2, -3.
    // Comparing the start of the entry leaves the colour out of the test.
    EXPECT_EQ(f.log.named("setShadow")[0].rfind("setShadow(2, -3, 0, ", 0), 0u);

    // Removing the shadow has to be sent once as well, since the platform would otherwise go on
    // using the old one. The second fill then adds nothing, and the total stays at 2.
    f.device->setShadow(nullptr);
    f.device->fillRect(URect(0, 0, 10, 10));
    f.device->fillRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.named("setShadow").back(), "setShadow(0, 0, 0, none)");
    EXPECT_EQ(f.log.count("setShadow"), 2);
}

TEST(UPhysicalDrawDevice, ReplacedShadowIsSentEvenWhenItsCopyReusesTheAddress)
{
    DeviceFixture f;
    for (int i = 1; i <= 4; ++i)
    {
        // The shadow of each round may be placed at the address of the one before. A cache that
        // compared addresses would see no change and skip the call, while here the count has to
        // grow with each round.
        UShadow shadow(UPoint(i, i));
        f.device->setShadow(&shadow);
        f.device->fillRect(URect(0, 0, 10, 10));
        ASSERT_EQ(f.log.count("setShadow"), i);
        EXPECT_EQ(f.log.named("setShadow").back().rfind("setShadow(" + std::to_string(i) + ", -", 0), 0u);
    }
}

TEST(UPhysicalDrawDevice, EraseIsOpaqueAfterTranslucentFillOfTheSameColour)
{
    DeviceFixture f;
    UBrush brush{UColor(UColor::kRed)};
    brush.setAlpha(0.5f);
    f.device->setBrush(brush);
    f.device->fillRect(URect(0, 0, 10, 10));
    // The colour is the same red, but the fill used alpha 0.5 and erasing needs alpha 1. Alpha
    // must be part of the cached value, or the erase would come out translucent.
    f.device->eraseRect(URect(0, 0, 10, 10));
    ASSERT_EQ(f.log.count("setFillColor"), 2);
    const std::string last = f.log.named("setFillColor").back();
    // The alpha is the last number of the entry, so the text after the last comma has to be "1)".
    EXPECT_EQ(last.substr(last.rfind(", ") + 2), "1)");
    // The erased pixels are fully opaque red.
    EXPECT_EQ(f.bitmap.pixel(5, 5).a, 255);
}

TEST(UPhysicalDrawDevice, LineSegmentsInOneCallOrThroughThePath)
{
    // Two segments, each as h, v, h, v. The count given to drawLines is the number of values, 8,
    // not the number of points.
    int32 coords[] = {0, 0, 10, 0, 5, -100000, 5, 100000};
    {
        DeviceFixture f;
        UDrawDevice::lookupPlatformFunctions();
        f.device->setClipRect(URect(0, 0, 100, 100));
        f.device->drawLines(coords, 8);
        // Here the far coordinates are cut to -110 and 110, symmetric around zero, unlike lineTo,
        // which stops at -5 for the same clip.
        EXPECT_EQ(f.log.named("strokeLineSegments"), (Lines{"strokeLineSegments({0 0, 10 0, 5 -110, 5 110})"}));
    }
    // The lookup is repeated after each change of the hidden flag, so that the device chooses its
    // way of drawing by the new state.
    tw::platform::setDrawFunctionHidden("strokeLineSegments", true);
    UDrawDevice::lookupPlatformFunctions();
    {
        DeviceFixture f;
        f.device->setClipRect(URect(0, 0, 100, 100));
        f.device->drawLines(coords, 8);
        EXPECT_EQ(f.log.count("strokeLineSegments"), 0);
        // Without the single call, both segments are gathered in one path and stroked by one
        // drawPath.
        EXPECT_EQ(f.log.named("moveToPoint"), (Lines{"moveToPoint(0, 0)", "moveToPoint(5, -110)"}));
        EXPECT_EQ(f.log.named("drawPath"), (Lines{"drawPath(stroke)"}));
    }
    // The checks above are EXPECTs, which do not leave the test, so this point is reached even
    // after a failure and later tests find the function again.
    tw::platform::setDrawFunctionHidden("strokeLineSegments", false);
    UDrawDevice::lookupPlatformFunctions();
}

TEST(UPhysicalDrawDevice, PolygonsCloseAndEmptyOnesDrawNothing)
{
    DeviceFixture f;
    UPolygon triangle;
    triangle.setStart(FTypes::Point(0, 0));
    triangle.addPoint(FTypes::Point(10, 0));
    triangle.addPoint(FTypes::Point(0, 10));
    f.device->drawPolygon(triangle);
    // An outline gets a line back to its start and then closePath, so three points give three
    // lines. The polyline below stops at the last point and has two.
    EXPECT_EQ(callsFrom(f.log, "beginPath"),
              (Lines{"beginPath()", "moveToPoint(0, 0)", "addLineToPoint(10, 0)", "addLineToPoint(0, 10)",
                     "addLineToPoint(0, 0)", "closePath()", "drawPath(stroke)", "restoreState()"}));
    f.log.clear();
    f.device->drawPolyline(triangle);
    EXPECT_EQ(f.log.count("closePath"), 0);
    EXPECT_EQ(f.log.count("addLineToPoint"), 2);

    f.log.clear();
    UPolygon empty;
    f.device->drawPolygon(empty);
    f.device->fillPolygon(empty);
    EXPECT_EQ(f.log.count("drawPath"), 0);
}

TEST(UPhysicalDrawDevice, NoStrokeAndNoFillModesDrawNothing)
{
    DeviceFixture f;
    UPen pen;
    pen.setMode(UPen::kNoStroke);
    f.device->setPen(pen);
    UBrush brush;
    brush.setMode(UBrush::kNoFill);
    f.device->setBrush(brush);
    f.device->drawRect(URect(0, 0, 10, 10));
    f.device->fillRect(URect(0, 0, 10, 10));
    f.device->drawEllipse(URect(0, 0, 10, 10));
    f.device->fillEllipse(URect(0, 0, 10, 10));
    f.device->lineTo(UPoint(10, 10));
    EXPECT_EQ(f.log.count("strokeRect") + f.log.count("fillRect") + f.log.count("strokePath") +
                  f.log.count("fillPath") + f.log.count("drawPath"),
              0);
    // Erasing ignores the mode.
    f.device->eraseRect(URect(0, 0, 10, 10));
    EXPECT_EQ(f.log.count("fillRect"), 1);
}

TEST(UPhysicalDrawDevice, PixelsOfFilledFramedAndErasedRectangles)
{
    DeviceFixture f(40, 40);
    f.device->setBrush(UBrush(UColor(UColor::kRed)));
    f.device->fillRect(URect(2, 2, 6, 6));
    f.device->setPenColor(UColor::kBlack);
    f.device->drawRect(URect(10, 10, 20, 15));
    f.device->setBrushColor(UColor::kWhite);
    f.device->eraseRect(URect(30, 30, 35, 35));
    // synchronize comes before the snapshot and the pixel reads, so that both see the finished
    // drawing.
    f.context->synchronize();
    f.bitmap.writeSnapshot("UPhysicalDrawDevice_rects.png");

    using P = DrawTestBitmap::Pixel;
    // Right and bottom edges are exclusive: the fill from 2 to 6 covers pixels 2 to 5, and pixel 6
    // stays clear.
    EXPECT_EQ(f.bitmap.pixel(2, 2).a, 255);
    EXPECT_EQ(f.bitmap.pixel(5, 5).a, 255);
    EXPECT_EQ(f.bitmap.pixel(6, 6).a, 0);
    EXPECT_EQ(f.bitmap.pixel(1, 1).a, 0);
    // The frame covers columns 10..19 and rows 10..14, inside left empty.
    EXPECT_EQ(f.bitmap.pixel(10, 10), (P{255, 0, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(19, 14), (P{255, 0, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(15, 12).a, 0);
    EXPECT_EQ(f.bitmap.pixel(20, 12).a, 0);
    EXPECT_EQ(f.bitmap.pixel(15, 15).a, 0);
    // Erasing covers 30..34 exactly.
    EXPECT_EQ(f.bitmap.pixel(30, 30), (P{255, 255, 255, 255}));
    EXPECT_EQ(f.bitmap.pixel(34, 34), (P{255, 255, 255, 255}));
    EXPECT_EQ(f.bitmap.pixel(35, 35).a, 0);
    EXPECT_EQ(f.bitmap.pixel(29, 29).a, 0);
}

TEST(UPhysicalDrawDevice, InvertRectLeavesPixelsAndBrush)
{
    DeviceFixture f(20, 20);
    UBrush brush{UColor(UColor::kRed)};
    f.device->setBrush(brush);
    // Inverting leaves the bitmap as it was and must also hand back the brush with its colour and
    // mode unchanged.
    f.device->invertRect(URect(0, 0, 10, 10));
    f.context->synchronize();
    EXPECT_EQ(f.bitmap.pixel(5, 5).a, 0);
    EXPECT_EQ(f.device->getBrush().getColor().getRGB(), UColor(UColor::kRed).getRGB());
    EXPECT_EQ(f.device->getBrush().getMode(), UBrush::kFill);
}

TEST(UPhysicalDrawDevice, ResetStateRestoresDefaults)
{
    DeviceFixture f;
    f.device->setBrushColor(UColor::kRed);
    UPen pen(UColor::kRed);
    pen.setWidth(4);
    f.device->setPen(pen);
    f.device->setClipRect(URect(1, 2, 3, 4));
    f.device->resetState();
    EXPECT_EQ(f.device->getBrush().getColor().getRGB(), UColor(UColor::kWhite).getRGB());
    EXPECT_EQ(f.device->getBrush().getPattern(), 0);
    EXPECT_EQ(f.device->getPen().getColor().getRGB(), UColor(UColor::kBlack).getRGB());
    EXPECT_EQ(f.device->getPen().getWidth(), 1);
    URect clip;
    f.device->getClipRect(clip);
    EXPECT_EQ(clip, URect(-30000, -30000, 30000, 30000));
    // The limits follow the restored clip: -30000 - 5 and 30000 + 10.
    EXPECT_EQ(f.device->getDrawLimitLow(), -30005);
    EXPECT_EQ(f.device->getDrawLimitHigh(), 30010);
}

TEST(UPhysicalDrawDevice, ThemeBackgroundWithAndWithoutThePlatformFill)
{
    {
        DeviceFixture f;
        UDrawDevice::lookupPlatformFunctions();
        UDrawDevice::fillThemeBackground(f.device, URect(0, 0, 10, 10));
        EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(0, 0, 10, 10)"}));
        // With the platform's theme fill the rectangle is filled without the device setting its
        // clip first.
        EXPECT_EQ(f.log.count("clipToRect"), 0);
    }
    tw::platform::setDrawFunctionHidden("setThemeFill", true);
    UDrawDevice::lookupPlatformFunctions();
    {
        DeviceFixture f(20, 20);
        UDrawDevice::fillThemeBackground(f.device, URect(0, 0, 10, 10));
        // Without it, an ordinary fill colour is set and the same rectangle filled, so the area is
        // still covered.
        EXPECT_EQ(f.log.count("setFillColor"), 1);
        EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(0, 0, 10, 10)"}));
        f.context->synchronize();
        EXPECT_EQ(f.bitmap.pixel(5, 5).a, 255);
    }
    tw::platform::setDrawFunctionHidden("setThemeFill", false);
    UDrawDevice::lookupPlatformFunctions();
}

}  // namespace
