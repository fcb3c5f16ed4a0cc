/*
 * Draws through offscreens onto bitmaps and reads the raw ARGB bytes back, to check what reaches
 * the memory, when it gets there and who keeps the bitmap alive. Objects are reference counted: a
 * test holds its own reference in a Ref, and an offscreen adds one to its bitmap until it is
 * destroyed, when it also marks the bitmap changed. The last tests cover the colour space and its
 * palette. UOffscreen::liveCount and UColorSpace::instance are static, so a test that left an
 * object behind would fail the next one that expects 0 or null.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColorSpace.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UPalette.h"
#include "gui/views/UView.h"
#include "platform/draw/DrawContext.h"

namespace {

// Lets unique_ptr hold a counted object: the end of the pointer gives back one reference instead
// of deleting, so others may go on holding the object.
struct Released
{
    void operator()(CmObject* object) const { object->release(); }
};
template <typename T>
using Ref = std::unique_ptr<T, Released>;

using Pixel = std::array<uint8, 4>;  // alpha, red, green, blue

// The row length is passed in because rows may be padded: in a 20-pixel-wide bitmap with 128-byte
// rows, pixel (19, 2) starts at 2 * 128 + 19 * 4 = 332.
Pixel pixelAt(const uint8* bits, size_t rowBytes, int32 x, int32 y)
{
    const uint8* p = bits + size_t(y) * rowBytes + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The expected bytes of a fully covered pixel: alpha 255 and the high byte of each colour channel.
Pixel opaque(const UColor& color)
{
    return {255, uint8(color.getRed() >> 8), uint8(color.getGreen() >> 8), uint8(color.getBlue() >> 8)};
}

// Device colours are channel / 65536, so a drawn byte may lie one below.
testing::AssertionResult nearly(const Pixel& actual, const Pixel& expected)
{
    // The tolerance goes one way: an expected 255 accepts 254 and 255, an expected 0 only 0. The
    // sum is done in int, so 255 + 1 does not wrap.
    for (size_t i = 0; i < 4; ++i)
        if (actual[i] > expected[i] || actual[i] + 1 < expected[i])
            return testing::AssertionFailure() << "byte " << i << " is " << int(actual[i]) << ", expected "
                                               << int(expected[i]);
    return testing::AssertionSuccess();
}

}  // namespace

TEST(UOffscreenTest, OverAPlainBitmapDrawsIntoItsMemoryAndMarksItChanged)
{
    Ref<UBitmap> bitmap(new UBitmap(FTypes::Point(500, 100)));
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
    ASSERT_NE(offscreen->getContext(), nullptr);
    EXPECT_TRUE(offscreen->isA("UOffscreen"));
    EXPECT_TRUE(offscreen->isKindOf("UPhysicalDrawDevice"));
    EXPECT_TRUE(offscreen->isKindOf("UDrawDevice"));
    EXPECT_EQ(offscreen->getArea(), FTypes::Rect(0, 0, 500, 100));
    EXPECT_EQ(offscreen->getDrawLimitLow(), -5);
    EXPECT_EQ(offscreen->getDrawLimitHigh(), 510);
    EXPECT_EQ(bitmap->getRefCount(), 2);  // the offscreen holds one

    offscreen->setBrushColor(UColor::kRed);
    // The right and bottom edges are excluded, so this fills one pixel and both neighbours must
    // stay clear. The 2000 below is the row length, 500 pixels of 4 bytes.
    offscreen->fillRect(URect(0, 0, 1, 1));
    const uint8* memory = static_cast<const uint8*>(bitmap->getPixels());
    EXPECT_TRUE(nearly(pixelAt(memory, 2000, 0, 0), opaque(UColor(UColor::kRed))));
    EXPECT_EQ(pixelAt(memory, 2000, 1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(memory, 2000, 0, 1), (Pixel{0, 0, 0, 0}));

    // Puts the bitmap into the unchanged state first, so the mark seen after the reset can come
    // only from the end of the offscreen.
    bitmap->getImage();
    ASSERT_FALSE(bitmap->isChanged());
    offscreen.reset();
    EXPECT_TRUE(bitmap->isChanged());
    EXPECT_EQ(bitmap->getRefCount(), 1);
}

TEST(UOffscreenTest, KeepsItsBitmapAliveAfterTheCallerLetsGo)
{
    UDIBitmap* bitmap = new UDIBitmap(FTypes::Point(8, 8), 32);
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap));
    // From here on the offscreen's reference is the only one left.
    bitmap->release();
    offscreen->setBrushColor(UColor::kWhite);
    offscreen->fillRect(URect(0, 0, 8, 8));  // the sanitizer sees any freed memory
    EXPECT_EQ(offscreen->getBitmap(), bitmap);
}

TEST(UOffscreenTest, OverADIBitmapWritesPremultipliedARGBThroughItsRowBytes)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(20, 3), 32));
    {
        Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
        ASSERT_NE(offscreen->getContext(), nullptr);
        offscreen->setBrushColor(UColor::kRed);
        // The last pixel of the last row shows that the real row length is used. Counted with 20 *
        // 4 = 80 bytes a row, it would land at byte 236, in the padding of row 1.
        offscreen->fillRect(URect(19, 2, 20, 3));
    }
    EXPECT_EQ(bitmap->getRowBytes(), 128u);
    EXPECT_TRUE(nearly(pixelAt(bitmap->getBits(), 128, 19, 2), opaque(UColor(UColor::kRed))));
    EXPECT_EQ(pixelAt(bitmap->getBits(), 128, 0, 0), (Pixel{0, 0, 0, 0}));
    // Nothing written into the padding of the rows.
    for (size_t i = 80; i < 128; ++i)
        EXPECT_EQ(bitmap->getBits()[2 * 128 + i], 0) << i;
}

// Drawing reaches the pixels when a port's drawing ends, even for a reader
// that kept the buffer's address from before.
TEST(UOffscreenTest, APortsEndPutsItsDrawingIntoThePixels)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(100, 80), 32));
    // The address is taken before anything is drawn, and the check below reads through it without
    // asking the bitmap again.
    const uint8* bits = static_cast<const UDIBitmap*>(bitmap.get())->getBits();
    const size_t rowBytes = bitmap->getRowBytes();
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
    Ref<TestWindow> window(new TestWindow(URect(0, 0, 100, 80)));
    window->setDrawDevice(offscreen.get());
    {
        // The block ends the port, and with it the drawing, before the pixels are read.
        UDrawPort port(window.get());
        port.setBrushColor(UColor::kRed);
        port.fillRect(URect(70, 60, 90, 75));
    }
    EXPECT_TRUE(nearly(pixelAt(bits, rowBytes, 80, 70), opaque(UColor(UColor::kRed))));
    EXPECT_EQ(pixelAt(bits, rowBytes, 10, 10), (Pixel{0, 0, 0, 0}));
    // Detaches the offscreen while both objects still live, so the window does not go on referring
    // to it.
    window->setDrawDevice(nullptr);
}

// What is written through the bitmap while an offscreen lives is what its
// next drawing blends with, and what it drew is what the bitmap then reads.
TEST(UOffscreenTest, SeesWhatIsWrittenThroughTheBitmapWhileItLives)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(8, 8), 32));
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
    offscreen->setBrushColor(UColor::kRed);
    offscreen->fillRect(URect(0, 0, 8, 8));
    // Replaces the red behind the offscreen's back. Half red over blue gives about 128 red and 127
    // blue; had the offscreen kept its own old pixels, the result would be plain red.
    bitmap->fill(UColor(0x0000FFu));
    UBrush half{UColor(UColor::kRed)};
    half.setAlpha(0.5f);
    offscreen->setBrush(half);
    offscreen->fillRect(URect(0, 0, 4, 8));
    const Pixel blended = pixelAt(bitmap->getBits(), bitmap->getRowBytes(), 1, 1);
    EXPECT_EQ(blended[0], 255);
    EXPECT_NEAR(blended[1], 128, 1);
    EXPECT_NEAR(blended[3], 127, 1);
    EXPECT_TRUE(nearly(pixelAt(bitmap->getBits(), bitmap->getRowBytes(), 6, 1), opaque(UColor(0x0000FFu))));
}

// Two offscreens on one bitmap: each drawing is seen by the other's next.
TEST(UOffscreenTest, TwoOffscreensOnOneBitmapSeeEachOthersDrawing)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(100, 10), 32));
    Ref<UOffscreen> first(new UOffscreen(bitmap.get()));
    first->setBrushColor(UColor::kRed);
    first->fillRect(URect(0, 0, 50, 10));
    Ref<UOffscreen> second(new UOffscreen(bitmap.get()));
    UBrush half{UColor(0x0000FFu)};
    half.setAlpha(0.5f);
    second->setBrush(half);
    second->fillRect(URect(0, 0, 100, 10));
    // Traced by alpha: at x = 70 one half-blue layer over nothing gives 128. At x = 95 the first
    // offscreen adds a second layer, 128 + 127 / 2, about 191. Without seeing the other's drawing
    // it would give 128 again.
    first->setBrush(half);
    first->fillRect(URect(90, 0, 100, 10));
    const uint8* bits = static_cast<const UDIBitmap*>(bitmap.get())->getBits();
    const size_t rowBytes = bitmap->getRowBytes();
    const Pixel overRed = pixelAt(bits, rowBytes, 10, 5);
    EXPECT_EQ(overRed[0], 255);
    EXPECT_NEAR(overRed[1], 127, 1);
    EXPECT_NEAR(overRed[3], 128, 1);
    EXPECT_NEAR(pixelAt(bits, rowBytes, 70, 5)[0], 128, 1);
    EXPECT_NEAR(pixelAt(bits, rowBytes, 95, 5)[0], 191, 1) << "the first saw the second's half blue";
    first.reset();
    second.reset();
    EXPECT_TRUE(bitmap->isChanged());
}

TEST(UOffscreenTest, WithoutUsablePixelsThereIsNoContextAndNothingDrawn)
{
    // The cast gives nullptr a bitmap's pointer type, which selects the constructor over a bitmap.
    Ref<UOffscreen> none(new UOffscreen(static_cast<UBitmap*>(nullptr)));
    Ref<UDIBitmap> empty(new UDIBitmap);                     // no buffer yet
    Ref<UBitmap> negative(new UBitmap(FTypes::Point(-3, 4)));
    // At 4 bytes a pixel this would need 40,000,000,000 bytes, more than 32 bits can count; the
    // bitmap then has no pixels at all.
    Ref<UBitmap> huge(new UBitmap(FTypes::Point(100000, 100000)));
    Ref<UOffscreen> overEmpty(new UOffscreen(empty.get()));
    Ref<UOffscreen> overNegative(new UOffscreen(negative.get()));
    Ref<UOffscreen> overHuge(new UOffscreen(huge.get()));
    for (UOffscreen* offscreen : {none.get(), overEmpty.get(), overNegative.get(), overHuge.get()})
    {
        EXPECT_EQ(offscreen->getContext(), nullptr);
        EXPECT_FALSE(offscreen->isDrawingBuffer());
        // Drawing without a context must do nothing rather than crash, also for a rectangle whose
        // corners are swapped.
        offscreen->fillRect(URect(0, 0, 10, 10));
        offscreen->drawRect(URect(10, 10, 0, 0));
    }
    EXPECT_EQ(huge->getPixels(), nullptr);
}

TEST(UOffscreenTest, AreaFormsAreCountedAndSpoilDrawingBuffers)
{
    // The count is static, so the numbers below hold only if no earlier test left an area
    // offscreen alive.
    ASSERT_EQ(UOffscreen::liveCount, 0);
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(4, 4), 32));
    Ref<UOffscreen> buffer(new UOffscreen(bitmap.get()));
    EXPECT_TRUE(buffer->isDrawingBuffer());

    Ref<UView> view(new UView(URect(10, 20, 110, 70)));
    // Finds where the view's origin lies in its window. The area is kept in window coordinates, so
    // the expected one is the given rectangle moved by this offset.
    UPoint offset(0, 0);
    view->localToWindow(offset);
    Ref<UOffscreen> first(new UOffscreen(view.get(), URect(1, 2, 30, 40)));
    // Only the form over a view and an area is counted; buffer, made over a bitmap, is not.
    EXPECT_EQ(UOffscreen::liveCount, 1);
    EXPECT_EQ(first->getArea(), FTypes::Rect(1 + offset.h, 2 + offset.v, 30 + offset.h, 40 + offset.v));
    EXPECT_EQ(first->getContext(), nullptr);
    EXPECT_FALSE(first->isDrawingBuffer());
    EXPECT_TRUE(buffer->isDrawingBuffer());

    Ref<UOffscreen> second(new UOffscreen(view.get(), URect(0, 0, 5, 5)));
    EXPECT_EQ(UOffscreen::liveCount, 2);
    // Nothing happened to buffer itself. Its answer follows the count: still true with one area
    // offscreen alive, false with two, and true again once the count is back to one.
    EXPECT_FALSE(buffer->isDrawingBuffer());

    // A clone counts as one more, and its end takes it off again.
    Ref<CmObject> copy(second->clone());
    EXPECT_EQ(UOffscreen::liveCount, 3);
    copy.reset();
    second.reset();
    EXPECT_TRUE(buffer->isDrawingBuffer());
    first.reset();
    EXPECT_EQ(UOffscreen::liveCount, 0);
}

TEST(UOffscreenTest, ClonesShareTheContextAndFreeItOnce)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(4, 4), 32));
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
    // Moves the pen off its start, so that the copy's position shows that the drawing state was
    // copied.
    offscreen->moveTo(UPoint(1, 2));
    Ref<CmObject> object(offscreen->clone());
    ASSERT_TRUE(object->isA("UOffscreen"));
    UOffscreen& copy = static_cast<UOffscreen&>(*object);
    EXPECT_EQ(copy.getContext(), offscreen->getContext());
    EXPECT_EQ(copy.getContextState(), offscreen->getContextState());
    EXPECT_EQ(copy.getArea(), offscreen->getArea());
    EXPECT_EQ(copy.getPenPosition().h, 1);
    EXPECT_EQ(copy.getPenPosition().v, 2);
    // One reference from the test and one from each of the two offscreens. The context is shared,
    // but the hold on the bitmap is not.
    EXPECT_EQ(bitmap->getRefCount(), 3);

    offscreen.reset();  // the clone goes on drawing on the shared context
    copy.setBrushColor(UColor::kWhite);
    copy.fillRect(URect(0, 0, 1, 1));
    EXPECT_EQ(bitmap->getBits()[0], 255);  // alpha of pixel (0, 0)
    // Ends the last user of the context; the reference copy is dangling from here on.
    object.reset();
    EXPECT_EQ(bitmap->getRefCount(), 1);
}

TEST(UOffscreenTest, CopyToScreenNeedsAScreen)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(2, 2), 32));
    Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
    Ref<UOffscreen> screen(new UOffscreen(bitmap.get()));
    URect update(0, 0, 1, 1);
    // With no screen the copy reports failure. With one, the update rectangle is optional, as the
    // null in the last call shows.
    EXPECT_FALSE(offscreen->copyToScreen(nullptr, &update));
    EXPECT_TRUE(offscreen->copyToScreen(screen.get(), &update));
    EXPECT_TRUE(offscreen->copyToScreen(screen.get(), nullptr));
}

TEST(UColorSpaceTest, RegistersItselfAndReportsTheDeepestScreensFormat)
{
    // The constructor registers the object and the destructor clears the pointer again, so this
    // needs earlier tests to have released theirs.
    ASSERT_EQ(UColorSpace::instance, nullptr);
    Ref<UColorSpace> space(new UColorSpace);
    EXPECT_EQ(UColorSpace::instance, space.get());
    // The headless screens hold 32-bit pixels in memory: direct colour of
    // three 8-bit components, more colours than an int counts.
    EXPECT_EQ(space->getDepth(), 32);
    EXPECT_EQ(space->getColorCount(), -1);
    // The type starts at -1 and the others at 0, values that none of the expected results share,
    // so an output left unwritten would be noticed.
    int16 pixelSize = 0, pixelType = -1, componentCount = 0, componentSize = 0;
    space->getPixelFormat(pixelSize, pixelType, componentCount, componentSize);
    EXPECT_EQ(pixelSize, 32);
    EXPECT_EQ(pixelType, UColorSpace::kDirectPixels);
    EXPECT_EQ(componentCount, 3);
    EXPECT_EQ(componentSize, 8);
    ASSERT_NE(space->getPalette(), nullptr);
    EXPECT_EQ(space->getPalette()->getSize(), 256);
    space.reset();
    EXPECT_EQ(UColorSpace::instance, nullptr);
}

TEST(UColorSpaceTest, ColorsGoThroughThePalette)
{
    Ref<UColorSpace> space(new UColorSpace);
    space->getPalette()->setColor(0x123456, 5);
    EXPECT_EQ(space->useColor(0x123456), 5);
    // One useColor leaves the count at 2, so the entry already had one use after setColor.
    // releaseColor then returns the uses that remain, 1.
    EXPECT_EQ(space->getPalette()->getUseCount(5), 2);
    EXPECT_EQ(space->releaseColor(0x123456), 1);
    space->freeBitmapColors(nullptr);
    UColorSpace::refresh();
}

TEST(UColorSpaceTest, CloneOwnsItsPaletteAndLeavesTheInstanceAlone)
{
    Ref<UColorSpace> space(new UColorSpace);
    Ref<CmObject> object(space->clone());
    ASSERT_TRUE(object->isA("UColorSpace"));
    UColorSpace& copy = static_cast<UColorSpace&>(*object);
    // The copy needs a palette of its own, because both objects give theirs up when they end.
    EXPECT_NE(copy.getPalette(), space->getPalette());
    EXPECT_EQ(copy.getDepth(), space->getDepth());
    EXPECT_EQ(UColorSpace::instance, space.get());
    // Ending the copy must not clear the instance, which still names the original, nor take away
    // the original's palette.
    object.reset();
    EXPECT_EQ(UColorSpace::instance, space.get());
    EXPECT_EQ(space->getPalette()->getSize(), 256);
}
