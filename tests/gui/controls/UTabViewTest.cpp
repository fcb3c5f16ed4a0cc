// Tab views: tab widths, shortened names, the index value with and without
// "respectValue", clicks, and the message to the first real sub-view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTabView.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/values/UIntValue.h"

using namespace controltest;

namespace {

// The view's name becomes the title of its tab, so it decides the measured widths. The frame plays
// no part in these tests.
UView* named(const char* name)
{
    return new UView(URect(0, 0, 10, 10), name);
}

// Expected tab widths start from the bold width of a name. The style is set on a local copy, which
// leaves the scheme's own font as it is.
int32 boldTabWidth(const char* text)
{
    UFont font(UScheme::getDefaultScheme()->getFont(UTabRow::kTabFont));
    font.setStyle(UFont::kBold);
    return UFont::getStringWidth(font, text);
}

}  // namespace

class UTabViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 300));
    }
    // The view joins the window before its panes are added, so the panes arrive while it is
    // attached.
    UTabView* addTabs(int32 style, std::initializer_list<const char*> names, int32 width = 300)
    {
        auto* tabs = new UTabView(URect(0, 0, width, 30), style);
        window->addSubView(tabs);
        for (const char* name : names)
            tabs->addSubView(named(name));
        return tabs;
    }
    DocWindow* window = nullptr;
};

TEST_F(UTabViewTest, EveryTabIsAsWideAsTheWidestNameOrItsShare)
{
    UTabView* fit = addTabs(0, {"a", "bb", "ccc"});
    EXPECT_EQ(fit->getTabWidth(), boldTabWidth("ccc") + 18);
    URect tab;
    // Tabs lie side by side from the left edge, so index 2 spans from twice to three times the tab
    // width.
    fit->getTabRect(2, tab);
    EXPECT_EQ(tab, URect(2 * fit->getTabWidth(), 0, 3 * fit->getTabWidth(),
                         UScheme::getDefaultScheme()->getMetric(UTabRow::kTabHeightMetric)));

    UTabView* crowded = addTabs(0, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"});
    // Makes sure the natural width would exceed 30. Only then does the next check prove that the
    // ten tabs were limited to their share, 300 / 10 = 30.
    ASSERT_GT(boldTabWidth("seven") + 18, 30);
    EXPECT_EQ(crowded->getTabWidth(), 30);

    UTabView* fixed = addTabs(0, {});
    // A fixed width takes the place of both the measured width and the share.
    fixed->setFixedTabWidth(44);
    fixed->addSubView(named("x"));
    EXPECT_EQ(fixed->getTabWidth(), 44);
    EXPECT_EQ(fixed->countSubViews(), 0) << "tabs are not sub-views";
}

TEST_F(UTabViewTest, AddingPanesActivatesTheFirstUnlessTheValueIsRespected)
{
    struct Case
    {
        int32 style;
        int32 expected;
    };
    for (const Case& c : {Case{0, 0}, Case{UTabRow::kRespectValue, 2}})
    {
        SCOPED_TRACE(c.style);
        auto* value = new UIntValue(0, 1);
        value->setValue(1);
        Owner owner;
        value->setController(&owner, 1, false);
        auto* tabs = new UTabView(URect(0, 0, 300, 30), c.style);
        tabs->setIndexValue(value);
        // Asks for 2 in the plain case and for 0 in the respecting one, in each case not the
        // expected pane, so neither case can pass merely because the value was left alone.
        value->setValue(2 - c.expected);  // a change from outside while building
        for (int i = 0; i < 5; ++i)
            tabs->addSubView(named("p"));
        // The range began as 0 to 1 and grows with the panes: five of them make 4 the last index.
        EXPECT_EQ(value->getMax(), 4);
        if (c.style & UTabRow::kRespectValue)
        {
            // Possible only now that the range reaches 4. The value is set before the view enters
            // the window, and the pane it names must be the active one afterwards.
            value->setValue(2);
            window->addSubView(tabs);
            EXPECT_EQ(tabs->getActivePane(), 2);
            EXPECT_TRUE(owner.log.empty() || owner.log.back() == "update");
        }
        else
        {
            EXPECT_EQ(tabs->getActivePane(), 0);
            EXPECT_EQ(value->getValue(), 0);
            EXPECT_FALSE(owner.log.empty()) << "adding a pane edits the value";
            // This view never went into a window, so the test still holds its reference; in the
            // other branch the window has taken it over.
            tabs->release();
        }
        // The owner is local to this pass of the loop, while a view left in the window lives on,
        // so the link has to be cut before the owner goes.
        value->setController(nullptr, 0, false);
        value->release();
    }
}

TEST_F(UTabViewTest, TheValueFromOutsideActivatesATabAndEditsAgain)
{
    auto* value = new UIntValue(0, 3);
    Owner owner;
    value->setController(&owner, 1, false);
    UTabView* tabs = addTabs(0, {"a", "b", "c"});
    tabs->setIndexValue(value);
    // Drops what building and binding have logged, so that the list compared below holds nothing
    // but the result of setValue.
    owner.log.clear();
    value->setValue(2);
    deliver();
    EXPECT_EQ(tabs->getActivePane(), 2);
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"}) << "the tab view edits the value to 2 again";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTabViewTest, ClicksOnTabsOnlyAndNotWithADisabledValue)
{
    UTabView* tabs = addTabs(0, {"a", "b", "c"});
    auto* value = new UIntValue(0, 2);
    tabs->setIndexValue(value);
    const int32 w = tabs->getTabWidth();
    const int32 h = UScheme::getDefaultScheme()->getMetric(UTabRow::kTabHeightMetric);
    // One pixel past the first tab's width falls into the second tab, which has index 1.
    EXPECT_TRUE(tabs->onMouseDown(UPoint(w + 1, 2)));
    EXPECT_EQ(value->getValue(), 1);
    // Rows count from 0, so h is the first row below the tabs; likewise 3 * w is the first column
    // after the third tab.
    EXPECT_FALSE(tabs->onMouseDown(UPoint(1, h))) << "below the tabs";
    EXPECT_FALSE(tabs->onMouseDown(UPoint(3 * w, 2))) << "right of the last tab";
    value->setEnabled(false);
    // This point is in the third tab and would set the value to 2. The click is consumed all the
    // same, but the value stays 1.
    EXPECT_TRUE(tabs->onMouseDown(UPoint(2 * w + 1, 2))) << "swallowed";
    EXPECT_EQ(value->getValue(), 1);
    value->release();

    UTabView* empty = addTabs(0, {});
    EXPECT_FALSE(empty->onMouseDown(UPoint(1, 1)));
}

TEST_F(UTabViewTest, DrawsFrontAndBackTabsWithTheirNames)
{
    // Three tabs share 180 pixels, which leaves at most 60 for each, so the long name has to be
    // drawn shortened.
    UTabView* tabs = addTabs(0, {"Audio", "MIDI", "A name far too long for its tab"}, 180);
    render(window);
    writeWindowSnapshot(window, "tab-view");
    const int32 w = tabs->getTabWidth();
    ASSERT_GT(w, 0);
    EXPECT_NE(rgbAt(window, w / 2, 2), rgbAt(window, w + w / 2, 2)) << "the front tab differs from a back tab";
    // Compares the same offset within the second and the third tab; the first is in front and
    // would differ.
    EXPECT_EQ(rgbAt(window, w + 3, 3), rgbAt(window, 2 * w + 3, 3)) << "back tabs look alike";
}

TEST_F(UTabViewTest, ANameWiderThanItsTabIsShortenedInsideItsMargins)
{
    // The fixed-metric engine draws each character but a blank as a box, so
    // a name without blanks inks every stretch of its width.
    auto tabWithName = [&](const char* name, int32 top) {
        auto* tabs = new UTabView(URect(0, top, 300, top + 30), 0);
        window->addSubView(tabs);
        // With the width fixed at 80, columns 78 and 79 are the right margin and ink may appear
        // from 2 to 77.
        tabs->setFixedTabWidth(80);
        tabs->addSubView(named(name));
        return tabs;
    };
    tabWithName("Abcdefghijklmnopqrstuvwxyz", 0);
    // A blank twin 40 rows lower serves as the reference: whatever differs between the two is the
    // drawn name.
    tabWithName("", 40);
    render(window);
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(window->getWindowRef(), pixels, width, height));
    // The loop ends at row 29 and its twin at row 69, so 70 rows are needed to stay inside the
    // buffer.
    ASSERT_GE(height, 70);
    // The upper tab's pixel and the blank tab's below it differ where ink is.
    auto differs = [&](int32 h, int32 v) {
        // Pixels are stored row by row with four bytes each. Only the first three are compared,
        // and the fourth is ignored.
        const size_t upper = (size_t(v) * size_t(width) + size_t(h)) * 4;
        const size_t lower = (size_t(v + 40) * size_t(width) + size_t(h)) * 4;
        return !std::equal(&pixels[upper], &pixels[upper] + 3, &pixels[lower]);
    };
    bool inked = false;
    for (int32 v = 0; v < 30; ++v)
    {
        for (int32 h = 78; h < 80; ++h)
            EXPECT_FALSE(differs(h, v)) << "nothing drawn in the right margin at " << h << "," << v;
        for (int32 h = 2; h < 78; ++h)
            inked = inked || differs(h, v);
    }
    // Guards against an empty pass: a tab without any text would satisfy the margin check too.
    EXPECT_TRUE(inked) << "the shortened name is drawn";
}

// A title too wide for its tab loses its middle: as many characters stay
// before the dots as after them.
TEST_F(UTabViewTest, ATitleTooWideLosesItsMiddle)
{
    // Keeps the string it is asked to draw instead of drawing it, so the shortened text can be
    // read directly and not from pixels.
    struct TitlePort : UDrawPort
    {
        using UDrawPort::UDrawPort;
        void drawString(const char* text, const URect&, int, int) override { drawn = text; }
        std::string drawn;
    };
    UTabView* tabs = addTabs(0, {});
    TitlePort port(tabs);
    UFont font(UScheme::getDefaultScheme()->getFont(UTabRow::kTabFont));
    UTabRow::drawTitle(port, font, URect(0, 0, 80, 20), "Abcdefghijklmnopqrstuvwxyz", false);
    const size_t dots = port.drawn.find("...");
    ASSERT_NE(dots, std::string::npos) << port.drawn;
    EXPECT_GE(dots, 3u) << port.drawn;
    // Subtracting the characters before the dots and the dots themselves leaves those after them:
    // "Abc...xyz" has 9 characters, and 9 - 3 - 3 = 3 equals the 3 in front.
    EXPECT_EQ(dots, port.drawn.size() - dots - 3) << port.drawn;
}
