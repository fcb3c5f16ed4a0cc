#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPopupSelector.h"
#include "gui/controls/UStringList.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindowPlane.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

constexpr uint32 kEscapeCode = 0x35;
constexpr uint32 kReturnCode = 0x24;

// A list of count rows "Row 0", "Row 1", ... (the scheme's 14 pixels a row).
UStringList* makeList(int32 count)
{
    auto* list = new UStringList(URect(0, 0, 120, count * 14), UStringList::kPopupListStyle, 0, 0, nullptr);
    for (int32 i = 0; i < count; ++i)
        list->addString(("Row " + std::to_string(i)).c_str());
    return list;
}

}  // namespace

class UPopupSelectorTest : public ControlFixture
{
protected:
    // The list is made once the scheme that gives its row height is set.
    void SetUp() override
    {
        ControlFixture::SetUp();
        list = makeList(10);
        selectorOwned = std::make_unique<UMatrixPopupSelector>(list);
    }
    void TearDown() override
    {
        selectorOwned.reset();
        list->release();
        ControlFixture::TearDown();
    }
    // The pop-up's window while it is open.
    UWindow* openWindow() { return static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView()); }
    UStringList* list = nullptr;
    std::unique_ptr<UMatrixPopupSelector> selectorOwned;
    UMatrixPopupSelector& selector() { return *selectorOwned; }
};

TEST_F(UPopupSelectorTest, AReleaseOverARowPicksIt)
{
    Script script;
    script.at(0.1, [] { Script::mouse(tp::kEventMouseDown, 110, 110); });  // row 0
    script.at(0.2, [] { Script::mouse(tp::kEventMouseMoved, 110, 150); });  // row 3
    script.at(0.3, [] { Script::mouse(tp::kEventMouseUp, 110, 150); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_TRUE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(list->isRowSelected(3));
    EXPECT_FALSE(list->isRowSelected(0));
    EXPECT_FALSE(UPopupSelector::isOpen());
    EXPECT_EQ(list->getRefCount(), 1) << "the list goes back to its owner";
}

TEST_F(UPopupSelectorTest, AReleaseOutsideTheListKeepsItOpenAndEscCancels)
{
    Script script;
    bool stillOpen = false;
    script.at(0.1, [] { Script::mouse(tp::kEventMouseDown, 110, 110); });
    script.at(0.2, [] { Script::mouse(tp::kEventMouseUp, 400, 400); });
    script.at(0.4, [&] {
        stillOpen = UPopupSelector::isOpen();
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_FALSE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_TRUE(stillOpen);
}

TEST_F(UPopupSelectorTest, ReturnPicksTheSelectionAndASecondPopupIsRefused)
{
    list->selectRow(5);
    Script script;
    bool second = true;
    script.at(0.1, [&] {
        UMatrixPopupSelector other(list);
        int32 r = 0;
        int32 c = 0;
        second = other.popup(UPoint(0, 0), &r, &c, 0);
        Script::key(kReturnCode, '\r');
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_TRUE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(row, 5);
    EXPECT_FALSE(second);
}

TEST_F(UPopupSelectorTest, AClickOutsideTheWindowCancels)
{
    Script script;
    script.at(0.1, [] { Script::mouse(tp::kEventMouseDown, 700, 700); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_FALSE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_FALSE(UPopupSelector::isOpen());
}

TEST_F(UPopupSelectorTest, NearTheScreensBottomThePopupMovesUp)
{
    Script script;
    URect placed;
    script.at(0.1, [&] {
        placed = openWindow()->getFrame();
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    selector().popup(UPoint(300, 850), &row, &column, 0);
    const URect screen = UDesktop::getMainScreenRect();
    EXPECT_EQ(placed.bottom, screen.bottom - 8);
    EXPECT_EQ(placed.getHeight(), 140);
}

TEST_F(UPopupSelectorTest, ScrollingSpeedsUpWithTheDistance)
{
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(30), 60);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(5), 105);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(70), 5);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(500), 5);
}
