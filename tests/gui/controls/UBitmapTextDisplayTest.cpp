/*
 * Checks text drawn with bitmap fonts: sizing a view to its text, cutting long texts in the
 * middle, holding the font by reference count, and rendering rotated text into an image. The first
 * tests need only glyph widths, so their fonts sit on recording bitmaps. The rotation test uses a
 * font with a red A and a clear B, which makes single pixels tell the direction. There the image
 * comes into being on attachment and follows the value once deferred changes are delivered.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/BitmapFontTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UBitmapTextDisplay.h"
#include "gui/values/UStringValue.h"

namespace {

// The bytes of a pixel run alpha, red, green, blue, and only fully opaque pure red passes. The
// position is not checked against the image, so callers must stay inside it.
bool isRed(UDIBitmap* image, int32 x, int32 y)
{
    const uint8* pixel = static_cast<const UDIBitmap*>(image)->getBits() + size_t(y) * image->getRowBytes() + size_t(x) * 4;
    return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 0 && pixel[3] == 0;
}

class UBitmapTextDisplayTest : public controltest::ControlFixture
{
};

}  // namespace

TEST_F(UBitmapTextDisplayTest, SizesToTheTextAndShowsItsNameWithoutAValue)
{
    auto* digits = new RecordingBitmap(70, 11);
    auto* font = new UBitmapFont(digits, "0123456789", 10, 7);
    UBitmapTextDisplay display(URect(5, 6, 100, 40), 0, nullptr, font, "123", -1);
    FString text;
    display.getText(text);
    EXPECT_STREQ(text.text(), "123");
    // Three glyphs of 7 make 21, plus 4 is 25, so the right edge is 5 + 25 = 30. The height is 11
    // + 2 = 13, from 6 to 19. The margins are added once, not per side.
    display.sizeToContent(4, 2);
    EXPECT_EQ(display.getFrame(), URect(5, 6, 30, 19));
    font->release();
    digits->release();
}

TEST_F(UBitmapTextDisplayTest, LongTextsLoseTheirMiddleShortOnesStay)
{
    auto* glyphs = new RecordingBitmap(950, 20);
    // The 950 pixels shared by 95 glyphs make each character 10 wide, the dots included.
    UBitmapFont* font = new UBitmapStandardFont(glyphs, 95);
    UBitmapTextDisplay display(URect(0, 0, 50, 20), UTextDisplay::kFitString, nullptr, font, "x", -1);
    struct Case
    {
        const char* text;
        int32 width;
        const char* expected;
    };
    // The shortened text must be narrower than the space. Eleven characters take 110, which passes
    // at 111 but not at 110, where one more is dropped from each side to give 90. Widths 20 and 5
    // cannot even hold the three dots at 30, so the text comes back whole.
    for (const Case& c : {Case{"abcdefghijkl", 111, "abcd...ijkl"}, Case{"abcdefghijkl", 110, "abc...jkl"},
                          Case{"abcdefghijkl", 130, "abcdefghijkl"}, Case{"abcdefg", 20, "abcdefg"},
                          Case{"abcdefghijkl", 5, "abcdefghijkl"}})
    {
        FString text(c.text);
        display.shortenText(text, URect(0, 0, c.width, 20));
        EXPECT_STREQ(text.text(), c.expected) << c.text << " in " << c.width;
    }
    font->release();
    glyphs->release();
}

TEST_F(UBitmapTextDisplayTest, AnotherFontReleasesTheOldOneOnce)
{
    auto* glyphs = new RecordingBitmap(950, 20);
    UBitmapFont* first = new UBitmapStandardFont(glyphs, 95);
    UBitmapFont* second = new UBitmapStandardFont(glyphs, 95);
    controltest::ChangeCounter counter;
    {
        UBitmapTextDisplay display(URect(0, 0, 50, 20), 0, nullptr, first, "x", -1);
        display.addDependent(&counter);
        // The count includes the display's own reference, so held - 1 later means that it gave up
        // exactly one.
        const int32 held = first->getRefCount();
        // Setting the font already in use must neither notify dependents nor touch the count.
        display.setBitmapFont(first);
        EXPECT_EQ(counter.changes, 0);
        EXPECT_EQ(first->getRefCount(), held);
        display.setBitmapFont(second);
        EXPECT_EQ(counter.changes, 1);
        EXPECT_EQ(first->getRefCount(), held - 1);
        EXPECT_EQ(display.getBitmapFont(), second);
        display.removeDependent(&counter);
    }
    // The display is gone by now and has returned its reference to the second font, which leaves
    // only the test's.
    EXPECT_EQ(second->getRefCount(), 1);
    first->release();
    second->release();
    glyphs->release();
}

TEST_F(UBitmapTextDisplayTest, RotatedTextTurnsSoThatItReadsUpDownOrUpsideDown)
{
    UBitmapFont* font = controltest::redLetterAFont();
    struct Case
    {
        int32 style;
        URect frame;
        UPoint red;
        UPoint clear;
    };
    // "AB" centred in a 100-pixel line: A covers x 40..49 and B (clear) x 50..59.
    const Case cases[] = {
        {UBitmapRotateTextDisplay::kRotate90, URect(0, 0, 20, 100), UPoint(10, 55), UPoint(10, 45)},
        {UBitmapRotateTextDisplay::kRotate270, URect(0, 0, 20, 100), UPoint(10, 45), UPoint(10, 55)},
        {UBitmapRotateTextDisplay::kRotate180, URect(0, 0, 100, 20), UPoint(55, 10), UPoint(45, 10)},
        {UBitmapRotateTextDisplay::kRotate360, URect(0, 0, 100, 20), UPoint(45, 10), UPoint(55, 10)},
    };
    for (const Case& c : cases)
    {
        auto* value = new UStringValue("AB");
        auto* display = new UBitmapRotateTextDisplay(c.frame, c.style, value, font, nullptr, -1);
        EXPECT_EQ(display->getImage(), nullptr) << "no image before the first attachment";
        // Attached by hand without a parent, as this is the step that creates the image.
        display->attached(nullptr);
        UDIBitmap* image = display->getImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), c.frame.getWidth());
        EXPECT_TRUE(isRed(image, c.red.h, c.red.v)) << c.style;
        EXPECT_FALSE(isRed(image, c.clear.h, c.clear.v)) << c.style;
        if (c.style == UBitmapRotateTextDisplay::kRotate90)
        {
            DrawTestBitmap copy(image->getWidth(), image->getHeight());
            for (int32 y = 0; y < image->getHeight(); ++y)
                for (int32 x = 0; x < image->getWidth(); ++x)
                {
                    const uint8* p = static_cast<const UDIBitmap*>(image)->getBits() + size_t(y) * image->getRowBytes() +
                                     size_t(x) * 4;
                    copy.setPixel(x, y, {p[0], p[1], p[2], p[3]});
                }
            copy.writeSnapshot("bitmap-text-rotate-90");
        }
        // A change of the value renders again.
        value->setString("BA");
        // The new text reaches the image only with this delivery. The image pointer fetched
        // earlier is read again below, so the rendering must reuse the same bitmap.
        FDependencies::instance()->deliverDeferredChanges();
        EXPECT_FALSE(isRed(image, c.red.h, c.red.v)) << "rendered again, style " << c.style;
        display->release();
        value->release();
    }
    // An empty view gets no image and draws nothing.
    UBitmapRotateTextDisplay empty(URect(0, 0, 0, 0), UBitmapRotateTextDisplay::kRotate90, nullptr, font, "A", -1);
    empty.attached(nullptr);
    EXPECT_EQ(empty.getImage(), nullptr);
    empty.draw(URect(0, 0, 0, 0));
    font->release();
}
