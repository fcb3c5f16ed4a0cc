/*
 * Checks the demo's routing table in a window of its own, built afresh for each test. One test
 * clicks a row with the pop-up's answer prepared and reads the routing back; the other checks the
 * colour index for each speaker label, then the drawn pixels of two rows.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "platform/window/MenuWindows.h"
#include "tools/gui-demo/RoutingTablePage.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

class RoutingTablePageTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 600, 400));
        table = routingdemo::addRoutingTable(window, URect(10, 10, 470, 240));
    }
    int32 routedChannel(int32 row) const { return routingdemo::routedChannel(table, row); }
    DocWindow* window = nullptr;
    UMatrixView* table = nullptr;
};

TEST_F(RoutingTablePageTest, AClickPopsUpTheChannelsAndRoutesTheRow)
{
    EXPECT_EQ(8, table->getRowCount());
    EXPECT_EQ(2, routedChannel(2));
    // The answer must be waiting before the click opens the pop-up. Item 7 is channel 6, as
    // channels count from 0.
    tp::HeadlessMenus::answerNextPopup(nullptr, 7);  // items count from 1
    const int32 rowHeight = table->getRowHeight();
    table->getClient()->onMouseDown(UPoint(200, 2 * rowHeight + 3));
    EXPECT_EQ(6, routedChannel(2));
    EXPECT_EQ(0, routedChannel(0));
}

TEST_F(RoutingTablePageTest, RowsAreColouredBySpeakerLabel)
{
    struct Case
    {
        const char* label;
        int32 color;
    };
    // An empty label gets index 1, the same as "M".
    const Case cases[] = {{"M", 1}, {"Lfe", 13}, {"Ls", 4}, {"R", 2}, {"C", 19}, {"", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.color, routingdemo::speakerColorIndex(c.label)) << c.label;
    render(window);
    writeWindowSnapshot(window, "routing-table-page");
    const int32 rowHeight = table->getRowHeight();
    const int32 top = 10 + 16;  // below the header
    // Row 2 shows the colour of "C", row 3 that of "Lfe".
    EXPECT_EQ(UColor(19).getRGB(), rgbAt(window, 10 + 50, top + 2 * rowHeight + rowHeight / 2 - 4));
    EXPECT_EQ(UColor(13).getRGB(), rgbAt(window, 10 + 250, top + 3 * rowHeight + 2));
}

}  // namespace
