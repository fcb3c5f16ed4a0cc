/*
 * Checks how a port translates drawing from a view's local coordinates to the device it shares
 * with other ports. Each test builds a fresh window tree, opens a port on one of its views, draws
 * in local coordinates, and then reads the result from the device's state, the call log or the
 * bitmap. Clip and saved states live in the one shared device and context, so ports have to end in
 * the reverse order of their creation; the inner blocks in these tests enforce that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPolygon.h"

namespace {

using Lines = std::vector<std::string>;

// A window of 200 × 200 drawing on a test device, with a child at (10, 20)
// of 50 × 50 and a grandchild at (5, 5) of 100 × 100 that the child clips.
struct PortFixture : DeviceFixture
{
    PortFixture()
    {
        window = new TestWindow(URect(0, 0, 200, 200));
        window->setDrawDevice(device);
        child = new UView(URect(10, 20, 60, 70));
        window->addSubView(child);
        grandChild = new UView(URect(5, 5, 105, 105));
        child->addSubView(grandChild);
        // Building the window and the views may already have logged calls; dropping them lets a
        // test compare the log with only its own drawing.
        log.clear();
    }
    ~PortFixture() { window->release(); }
    PortFixture(const PortFixture&) = delete;
    PortFixture& operator=(const PortFixture&) = delete;

    // Reads the clip from the device itself, so the rectangle is in window coordinates, unlike the
    // local one that the port's getClipRect gives.
    URect deviceClip()
    {
        URect r;
        device->getClipRect(r);
        return r;
    }

    TestWindow* window;
    UView* child;
    UView* grandChild;
};

TEST(UDrawPort, ClassNames)
{
    PortFixture f;
    UDrawPort port(f.child);
    EXPECT_TRUE(port.isKindOf("UDrawPort"));
    EXPECT_TRUE(port.isKindOf("UDrawDevice"));
    EXPECT_FALSE(port.isA("UDrawDevice"));
    EXPECT_EQ(port.getView(), f.child);
    EXPECT_EQ(port.getDevice(), f.device);
}

TEST(UDrawPort, MapsLocalCoordinatesByTheViewOffset)
{
    PortFixture f;
    UDrawPort port(f.child);
    port.fillRect(URect(0, 0, 5, 5));
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 5, 5)"}));
    port.moveTo(UPoint(1, 2));
    EXPECT_EQ(f.device->getPenPosition().h, 11);
    EXPECT_EQ(f.device->getPenPosition().v, 22);
    // A relative move adds the bare delta: the pen goes from h 11 to 14. Adding the view offset
    // again would give 24.
    port.move(UPoint(3, 3));
    EXPECT_EQ(f.device->getPenPosition().h, 14);
}

TEST(UDrawPort, ScaleMultipliesPointsAndClipDividesBack)
{
    PortFixture f;
    UDrawPort port(f.child);
    port.scale(UPoint(2, 3));
    EXPECT_EQ(port.getScale().h, 2);
    EXPECT_EQ(port.getScale().v, 3);
    port.moveTo(UPoint(1, 1));
    // Scaling comes before the offset: h is 1 * 2 + 10 = 12 and v is 1 * 3 + 20 = 23.
    EXPECT_EQ(f.device->getPenPosition().h, 12);
    EXPECT_EQ(f.device->getPenPosition().v, 23);
    port.move(UPoint(1, 1));  // a delta is scaled, not offset
    EXPECT_EQ(f.device->getPenPosition().h, 14);
    EXPECT_EQ(f.device->getPenPosition().v, 26);

    // Seen from the child at (10, 20) this rectangle is (1, 1, 50, 50), which the port then
    // divides by the scale.
    f.device->setClipRect(URect(11, 21, 60, 70));
    URect clip;
    port.getClipRect(clip);
    EXPECT_EQ(clip, URect(0, 0, 25, 16));  // (1/2, 1/3, 50/2, 50/3) truncated
}

TEST(UDrawPort, ClipIsTheVisiblePartAndNeverGrows)
{
    PortFixture f;
    {
        UDrawPort port(f.grandChild);
        // The grandchild lies at (15, 25) in the window; its parent ends at (60, 70).
        EXPECT_EQ(f.deviceClip(), URect(15, 25, 60, 70));
        // A request larger than the visible part is intersected with it, so a view cannot draw
        // outside its parent by asking for more.
        port.setClipRect(URect(-100, -100, 1000, 1000));
        EXPECT_EQ(f.deviceClip(), URect(15, 25, 60, 70));
        // Moved by (15, 25) this becomes (25, 35, 35, 45), which lies wholly inside the visible
        // part and is therefore taken unchanged.
        port.setClipRect(URect(10, 10, 20, 20));
        EXPECT_EQ(f.deviceClip(), URect(25, 35, 35, 45));
        URect local;
        port.getClipRect(local);
        EXPECT_EQ(local, URect(10, 10, 20, 20));
    }
    // With the port gone the device has its wide-open clip back, so nothing of the view's clip
    // leaks into later drawing.
    EXPECT_EQ(f.deviceClip(), URect(-30000, -30000, 30000, 30000));
}

TEST(UDrawPort, NestedPortsRestoreTheClip)
{
    PortFixture f;
    // Taken before the first port exists, so that depth + 1 below means that only the outer port's
    // state is still saved.
    const int depth = f.context->savedStateDepth();
    UDrawPort outer(f.child);
    const URect outerClip = f.deviceClip();
    EXPECT_EQ(outerClip, URect(10, 20, 60, 70));
    {
        UDrawPort inner(f.grandChild);
        EXPECT_EQ(f.deviceClip(), URect(15, 25, 60, 70));
        inner.fillRect(URect(0, 0, 10, 10));
    }
    EXPECT_EQ(f.deviceClip(), outerClip);
    EXPECT_EQ(f.context->savedStateDepth(), depth + 1);
    // The parent keeps drawing with its own clip: the context is clipped
    // again to the outer rectangle.
    f.log.clear();
    outer.fillRect(URect(0, 0, 5, 5));
    // The log gives origin and size, whereas URect holds the edges: (10, 20, 60, 70) is logged as
    // 10, 20, 50, 50.
    EXPECT_EQ(f.log.named("clipToRect"), (Lines{"clipToRect(10, 20, 50, 50)"}));
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 5, 5)"}));
}

TEST(UDrawPort, DrawLinesTransformsTheCallersArray)
{
    PortFixture f;
    UDrawPort port(f.child);
    int32 coords[] = {0, 0, 4, 4};
    // The count is the number of coordinates, not of points: 4 stands for the two points (0, 0)
    // and (4, 4).
    port.drawLines(coords, 4);
    EXPECT_EQ((std::vector<int32>(coords, coords + 4)), (std::vector<int32>{10, 20, 14, 24}));
    // Passing the same array again adds the offset a second time, 10 + 10 = 20 and 20 + 20 = 40. A
    // caller that wants to reuse its coordinates has to keep a copy.
    port.drawLines(coords, 4);
    EXPECT_EQ((std::vector<int32>(coords, coords + 4)), (std::vector<int32>{20, 40, 24, 44}));
}

TEST(UDrawPort, PolygonsAreCopiedBeforeTransforming)
{
    PortFixture f;
    UDrawPort port(f.child);
    UPolygon polygon;
    polygon.setStart(FTypes::Point(0, 0));
    polygon.addPoint(FTypes::Point(5, 0));
    polygon.addPoint(FTypes::Point(0, 5));
    port.drawPolygon(polygon);
    EXPECT_EQ(polygon.getPoint(1).h, 5);
    EXPECT_EQ(polygon.getPoint(1).v, 0);
    // The start point (0, 0) reaches the device as (10, 20), although the caller's polygon still
    // holds its local values.
    EXPECT_EQ(f.log.named("moveToPoint"), (Lines{"moveToPoint(10, 20)"}));
    port.fillPolygon(polygon);
    port.drawPolyline(polygon);
    EXPECT_EQ(polygon.getPoint(2).v, 5);
}

TEST(UDrawPort, FontSizeFollowsTheVerticalScaleButWidthsAreTheDevices)
{
    PortFixture f;
    UDrawPort port(f.child);
    UFont font;
    font.setSize(12);
    port.setFont(font);
    EXPECT_EQ(f.device->getFont().getSize(), 12);
    port.scale(UPoint(1, 2));
    // The scale is applied when the font is set: the device gets 12 * 2 = 24 while the caller's
    // font stays at 12. A font set before a change of scale has to be set again.
    port.setFont(font);
    EXPECT_EQ(f.device->getFont().getSize(), 24);
    EXPECT_EQ(font.getSize(), 12);
    // The width comes straight from the device, for the enlarged font, and is not divided back
    // into local units.
    EXPECT_EQ(port.getStringWidth("Hello"), f.device->getStringWidth("Hello"));
    UFontInfo a, b;
    port.getFontMetrics(a);
    f.device->getFontMetrics(b);
    EXPECT_EQ(a.height, b.height);
}

TEST(UDrawPort, TextPositionsAreTransformed)
{
    PortFixture f;
    UDrawPort port(f.child);
    port.drawStringAt("Hi", UPoint(1, 2));
    // An assertion, because the next check indexes the first entry and must not run on an empty
    // list.
    ASSERT_EQ(f.log.count("drawText"), 1);
    // The text is drawn upright in a space flipped back to v up.
    EXPECT_EQ(f.log.named("drawText")[0].rfind("drawText(11, -22", 0), 0u);
}

TEST(UDrawPort, EraseUsesTheWindowBackground)
{
    PortFixture f;
    UDrawPort port(f.child);
    port.eraseRect(URect(0, 0, 5, 5));
    EXPECT_EQ(f.device->getBrush().getColor().getRGB(), 0x112233u);
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 5, 5)"}));
}

TEST(UDrawPort, SetPenColorGivesACompleteDefaultPen)
{
    PortFixture f;
    UDrawPort port(f.child);
    UPen wide(UColor::kRed);
    wide.setWidth(5);
    wide.setAlpha(0.5f);
    wide.setAntialias(true);
    port.setPen(wide);
    // The whole pen is replaced, not just its colour: width 5, alpha 0.5 and antialiasing all
    // return to their defaults.
    port.setPenColor(UColor::kBlack);
    EXPECT_EQ(f.device->getPen().getWidth(), 1);
    EXPECT_FLOAT_EQ(f.device->getPen().getAlpha(), 1.0f);
    EXPECT_FALSE(f.device->getPen().getAntialias());
    EXPECT_EQ(f.device->getPen().getColor().getRGB(), UColor(UColor::kBlack).getRGB());
}

TEST(UDrawPort, FrameCoordinatesEnterOnceAndLeaveBack)
{
    PortFixture f;
    // The bounds move the local origin to (10 + 2, 20 + 3), and the clip ends at (10 + 48, 20 +
    // 47) = (58, 67).
    f.child->setBounds(URect(2, 3, 48, 47));  // a border of 2, 3
    UDrawPort port(f.child);
    const URect localClip = f.deviceClip();
    EXPECT_EQ(localClip, URect(12, 23, 58, 67));
    port.enterFrameCoordinates();
    EXPECT_EQ(port.getTransform().getOffset().h, 10);
    EXPECT_EQ(port.getTransform().getOffset().v, 20);
    EXPECT_EQ(f.deviceClip(), URect(10, 20, 60, 70));
    // Entering does not nest: the second call changes nothing, and the single leave below already
    // restores the local origin and clip.
    port.enterFrameCoordinates();
    EXPECT_EQ(port.getTransform().getOffset().h, 10);
    port.leaveFrameCoordinates();
    EXPECT_EQ(port.getTransform().getOffset().h, 12);
    EXPECT_EQ(port.getTransform().getOffset().v, 23);
    EXPECT_EQ(f.deviceClip(), localClip);
}

TEST(UDrawPort, ClonesHoldTheirOwnReferenceAndState)
{
    PortFixture f;
    const int depth = f.context->savedStateDepth();
    const int32 references = f.device->getRefCount();
    {
        UDrawPort port(f.child);
        auto* copy = static_cast<UDrawPort*>(port.clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getDevice(), f.device);
        // One reference belongs to the port and one to the clone, so each can go without taking
        // the device from the other.
        EXPECT_EQ(f.device->getRefCount(), references + 2);
        copy->fillRect(URect(0, 0, 5, 5));
        EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 5, 5)"}));
        // The clone is released while the port still lives, which removes only the state the clone
        // saved.
        copy->release();
        EXPECT_EQ(f.device->getRefCount(), references + 1);
        EXPECT_EQ(f.context->savedStateDepth(), depth + 1);
    }
    EXPECT_EQ(f.device->getRefCount(), references);
    EXPECT_EQ(f.context->savedStateDepth(), depth);
}

TEST(UDrawPort, PortWithoutDeviceIgnoresEverything)
{
    // This view belongs to no window, so the port finds no device and its calls have to do nothing
    // and report zero values.
    UView* loose = new UView(URect(0, 0, 10, 10));
    {
        UDrawPort port(loose);
        EXPECT_EQ(port.getDevice(), nullptr);
        port.fillRect(URect(0, 0, 5, 5));
        port.lineTo(UPoint(3, 3));
        EXPECT_EQ(port.getStringWidth("abc"), 0);
        URect r(1, 1, 1, 1);
        port.getClipRect(r);
        EXPECT_TRUE(r.isEmpty());
        UFontInfo metrics;
        port.getFontMetrics(metrics);
        EXPECT_EQ(metrics.height, 0);
    }
    loose->release();
}

TEST(UDrawPort, BufferPortFallsBackToTheViewsDevice)
{
    PortFixture f;
    auto* buffer = new TestDrawDevice(nullptr);
    buffer->setClipRect(URect(0, 0, 30, 40));
    const URect update(0, 0, 5, 5);
    {
        UDrawPort port(f.child, buffer, &update, 0);
        EXPECT_EQ(port.getDevice(), f.device);
        // The child's (10, 20, 60, 70) is cut by the buffer's clip (0, 0, 30, 40). The update
        // rectangle does not narrow it; that would end at (15, 25).
        EXPECT_EQ(f.deviceClip(), URect(10, 20, 30, 40));
    }
    // The view's device keeps the buffer's clip after the port ends, instead of the wide-open one.
    EXPECT_EQ(f.deviceClip(), URect(0, 0, 30, 40));
}

TEST(UDrawPort, PixelsThroughNestedPorts)
{
    PortFixture f;
    {
        UDrawPort outer(f.child);
        outer.setBrush(UBrush(UColor(UColor::kRed)));
        outer.fillRect(URect(-100, -100, 100, 100));
        {
            UDrawPort inner(f.grandChild);
            inner.setBrush(UBrush(UColor(0x0000FFu)));
            inner.fillRect(URect(0, 0, 10, 10));
        }
        outer.setBrush(UBrush(UColor(0x00FF00u)));
        // Moved by (10, 20) the fill starts at (50, 60), and the child's clip ends it at (60, 70).
        outer.fillRect(URect(40, 40, 100, 100));
    }
    // The drawing has to be flushed to the bitmap before its pixels are read.
    f.context->synchronize();
    f.bitmap.writeSnapshot("UDrawPort_nested");
    using P = DrawTestBitmap::Pixel;
    EXPECT_EQ(f.bitmap.pixel(9, 19).a, 0);         // outside the child
    EXPECT_EQ(f.bitmap.pixel(10, 20), (P{255, 255, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(15, 25), (P{255, 0, 0, 255}));
    // Right and bottom edges are exclusive: the blue square covers 15 to 24 by 25 to 34, so (25,
    // 35) is red again.
    EXPECT_EQ(f.bitmap.pixel(24, 34), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.bitmap.pixel(25, 35), (P{255, 255, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(55, 65), (P{255, 0, 255, 0}));
    EXPECT_EQ(f.bitmap.pixel(60, 70).a, 0);        // the child's clip held
}

}  // namespace
