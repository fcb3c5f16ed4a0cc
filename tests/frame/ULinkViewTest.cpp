// Link views: the address as tool tip, a click posting the address to the
// browser (web addresses whole, mail addresses without their prefix), and
// the text link's label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessenger.h"
#include "frame/GHTMLBrowser.h"
#include "frame/ULinkView.h"
#include "gui/bitmaps/ULabel.h"

TEST(ULinkViewTest, AClickPostsTheAddressToTheBrowser)
{
    GHTMLBrowser browser;
    std::vector<std::string> opened;
    browser.setURLHandler(
        [](const char* url, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(url);
            return true;
        },
        &opened);
    struct Case
    {
        const char* address;
        const char* opened;
    };
    const Case cases[] = {
        {"https://example.org/page", "https://example.org/page"},
        {"mailto:help@example.org", "mailto:help@example.org"},
        // Only a prefix counts as a mail address.
        {"https://example.org/?to=mailto:x", "https://example.org/?to=mailto:x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        opened.clear();
        auto* link = new ULinkView(URect(0, 0, 50, 12), c.address);
        FString tip;
        link->getToolTip(tip);
        EXPECT_EQ(tip, FString(c.address));
        EXPECT_TRUE(link->onMouseDown(UPoint(3, 3)));
        // Posted: nothing is opened before the messages are delivered.
        EXPECT_TRUE(opened.empty());
        FMessenger::instance()->processMessages();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.opened);
        link->release();
    }
    // Without an address a click opens nothing.
    opened.clear();
    auto* empty = new ULinkView(URect(0, 0, 50, 12), "");
    empty->onMouseDown(UPoint(3, 3));
    FMessenger::instance()->processMessages();
    EXPECT_TRUE(opened.empty());
    empty->release();
}

TEST(ULinkViewTest, TextLinkHoldsItsLabelAndForwardsItsName)
{
    ULinkView* link = ULinkView::createTextLink(URect(5, 5, 200, 30), "Visit us", "https://example.org/");
    ASSERT_NE(link->getLabel(), nullptr);
    EXPECT_EQ(link->getLabel()->getParent(), link);
    EXPECT_EQ(link->getLabel()->getName(), FString("Visit us"));
    EXPECT_EQ(link->getLabel()->getSizeMode(), uint32(UView::kAttachAll));
    EXPECT_STREQ(link->getAddress(), "https://example.org/");
    link->setName("Elsewhere");
    EXPECT_EQ(link->getLabel()->getName(), FString("Elsewhere"));
    link->release();
}
