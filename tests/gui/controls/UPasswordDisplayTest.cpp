/*
 * Compares a password field with an ordinary text field that holds asterisks: both must draw the
 * same pixels, while the password field still returns its clear text. Using a live field as the
 * model avoids stored pictures and keeps the check independent of the font.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPasswordDisplay.h"
#include "gui/values/UStringValue.h"

namespace {

class UPasswordDisplayTest : public controltest::ControlFixture
{
protected:
    // Whether two views draw the same pixels.
    static bool drawSame(UView* a, UView* b)
    {
        // Each view gets its own 120 by 24 pixel target, set up before drawing starts. One
        // differing channel in one pixel is enough to fail.
        ViewPixels first(a, 120, 24);
        ViewPixels second(b, 120, 24);
        a->draw(URect(0, 0, 120, 24));
        b->draw(URect(0, 0, 120, 24));
        for (int32 y = 0; y < 24; ++y)
            for (int32 x = 0; x < 120; ++x)
            {
                const auto p = first.pixel(x, y);
                const auto q = second.pixel(x, y);
                if (p.a != q.a || p.r != q.r || p.g != q.g || p.b != q.b)
                    return false;
            }
        return true;
    }
    static std::string textOf(UTextDisplay* display)
    {
        FString text;
        display->getText(text);
        return text.text();
    }
};

}  // namespace

TEST_F(UPasswordDisplayTest, DrawsOneAsteriskPerByteAndKeepsTheClearTextEverywhereElse)
{
    struct Case
    {
        const char* stored;
        const char* shown;
    };
    // The space counts as well, so "pass word" needs nine asterisks, and an empty password draws
    // as an empty field.
    for (const Case& c : {Case{"abc", "***"}, Case{"", ""}, Case{"pass word", "*********"}})
    {
        for (int32 style : {0x1, 0x1 | UTextEdit::kImmediate})
        {
            UPasswordDisplay secret(URect(0, 0, 120, 24), style, c.stored, nullptr, 0);
            UTextEdit plain(URect(0, 0, 120, 24), style, c.shown, nullptr, 0);
            EXPECT_TRUE(drawSame(&secret, &plain)) << c.stored;
            // Read after drawing on purpose: asterisks put in for the drawing must not remain in
            // the field or its value.
            EXPECT_EQ(textOf(&secret), c.stored) << "outside drawing the text is clear";
            FString valueText;
            secret.getValue()->getText(valueText);
            EXPECT_STREQ(valueText.text(), c.stored);
            EXPECT_EQ(secret.getStyle(), style) << "\"immediate\" survives drawing";
            EXPECT_TRUE(secret.getCell().getFlags() & UTextEditCell::kPassword);
        }
    }
    auto* shared = new UStringValue("open sesame");
    UPasswordDisplay bound(URect(0, 0, 120, 24), 0x11, shared, nullptr, 0);
    EXPECT_EQ(textOf(&bound), "open sesame");
    // The field still holds its own reference and releases it when it leaves scope.
    shared->release();
}
