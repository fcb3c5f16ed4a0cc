// What a grouped custom view draws in a window: a column of a red item over
// a row of a green and a blue item, the border between red and the row
// dragged down, checked at chosen pixels and written as PNG snapshots.
#include <gtest/gtest.h>

#include "gui/FillViewTestSupport.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/UCustomGroupView.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "platform/window/EventManager.h"

using namespace customviewtest;

namespace {

constexpr uint32 kRed = 0xE02020;
constexpr uint32 kGreen = 0x20C040;
constexpr uint32 kBlue = 0x3050E0;

// The description member is built before SetUp and destroyed after TearDown, so the template and
// settings added here go to a description of the wizard's own for this test, and the previous one
// comes back afterwards.
class CustomViewDrawingTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        window = makeWindow(URect(100, 100, 400, 300));
        ASSERT_TRUE(UIWizard::instance()->parseDescription(
            "<skin><templates><template name=\"Red\" size=\"0,0,120,60\"/></templates></skin>"));
        const struct
        {
            const char* name;
            int32 width, height;
            uint32 color;
        } blocks[] = {{"Red", 120, 60, kRed}, {"Green", 60, 40, kGreen}, {"Blue", 60, 40, kBlue}};
        for (const auto& block : blocks)
        {
            const uint32 color = block.color;
            const int32 width = block.width, height = block.height;
            std::string name(block.name);
            registered.push_back(name);
            // The factory runs after SetUp has returned, so it captures copies of the size, colour
            // and name.
            UIWizard::registerTemplate(block.name, [=](IController*) -> UView* {
                return new FillView(URect(0, 0, width, height), color, name.c_str());
            });
        }
        // Cleared here and again in TearDown, so that nothing kept in the default pool under this
        // name carries over between tests.
        forgetStored("DrawnGroups");
        UIDescription::CustomSettingsElement element;
        element.name = "DrawnGroups";
        element.style = "extended separators";
        element.items = {itemElement("Red", "sizable", "", "Main"), itemElement("Green", "", "", "Below"),
                         itemElement("Blue", "", "", "Below")};
        // Below names Main as its parent, which nests the green and blue row under Red in the
        // vertical column.
        element.groups = {{"Main", "", "vertical", ""}, {"Below", "Main", "", ""}};
        description.get()->addCustomSettings(element);
    }
    void TearDown() override
    {
        for (const std::string& name : registered)
            UIWizard::registerTemplate(name.c_str(), nullptr);
        // The windows go first, while the scheme is still set; both scheme pointers are then
        // cleared before the fixture gives up its reference.
        HandledWindowFixture::TearDown();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        forgetStored("DrawnGroups");
    }

    FreshDescription description;
    UScheme* scheme = nullptr;
    DocWindow* window = nullptr;
    // Held by value: its release only counts down and deletes nothing.
    OuterController outer;
    std::vector<std::string> registered;
};

}  // namespace

TEST_F(CustomViewDrawingTest, GroupsDrawTheirItemsWhereTheSplitterLeavesThem)
{
    // The 10 x 10 frame is smaller than the area checked, so the view must take its size from its
    // items: 60 + 60 = 120 wide and 60 + 40 = 100 high.
    auto* view = new UCustomView(description.get()->getCustomSettings("DrawnGroups"), &outer, URect(10, 10, 20, 20));
    window->addSubView(view);
    drawAll(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "custom-view-groups"));
    // Points are relative to the view, whose corner lies at (10, 10) in the window.
    const auto at = [&](int32 h, int32 v) { return rgbAt(window, 10 + h, 10 + v); };
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(115, 55), kRed);
    EXPECT_EQ(at(5, 65), kGreen);
    EXPECT_EQ(at(65, 65), kBlue);
    EXPECT_EQ(at(115, 95), kBlue);

    // The red item gives 20 pixels to the row below when the border moves.
    auto* column = static_cast<UCustomGroupView*>(view->getFirstSubView());
    UView* red = column->getFirstSubView();
    UView* row = column->getNextSubView(red);
    // Both frames change by the same amount, so they still meet: red's bottom and the row's top
    // both go from 60 to 40.
    URect redFrame(red->getFrame());
    redFrame.bottom -= 20;
    red->setFrame(redFrame);
    URect rowFrame(row->getFrame());
    rowFrame.top -= 20;
    row->setFrame(rowFrame);
    drawAll(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "custom-view-groups-moved"));
    // Five pixels either side of the new border at 40; the two points at 45 were red before the
    // move.
    EXPECT_EQ(at(5, 35), kRed);
    EXPECT_EQ(at(5, 45), kGreen);
    EXPECT_EQ(at(65, 45), kBlue);
    UView* first = nullptr;
    UView* second = nullptr;
    // The column must find the splitter at the moved border, v = 40, and name the views on both
    // sides, upper one first.
    EXPECT_TRUE(column->findSplitter(UPoint(50, 40), first, second));
    EXPECT_EQ(first, red);
    EXPECT_EQ(second, row);
}
