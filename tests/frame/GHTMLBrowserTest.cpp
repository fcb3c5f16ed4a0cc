#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "frame/GHTMLBrowser.h"

namespace {

// A browser whose addresses are recorded instead of opened.
class GHTMLBrowserOpenTest : public ::testing::Test
{
protected:
    GHTMLBrowserOpenTest()
    {
        browser.setURLHandler(
            [](const char* url, void* context) {
                static_cast<std::vector<std::string>*>(context)->push_back(url);
                return true;
            },
            &opened);
    }
    GHTMLBrowser browser;
    std::vector<std::string> opened;
};

TEST(GHTMLBrowserTest, RecognisesWebAddresses)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/path/page.html", true},
        {"http://localhost", false},
        {"http://example.", false},
        {"www.example.com", false},
        {":/x.y", false},
        {"http:example.com", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GHTMLBrowser::isValidURL(c.text), c.valid) << c.text;
    EXPECT_FALSE(GHTMLBrowser::isValidURL(nullptr));
}

TEST(GHTMLBrowserTest, RecognisesMailAddresses)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"help@example.com", true},
        {"@example.com", false},
        {"help@", false},
        {"help@example", false},
        {"help@example.", false},
        {"help.example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GHTMLBrowser::isValidMailAddress(c.text), c.valid) << c.text;
    EXPECT_FALSE(GHTMLBrowser::isValidMailAddress(nullptr));
}

TEST_F(GHTMLBrowserOpenTest, MailToBuildsTheAddress)
{
    EXPECT_EQ(GHTMLBrowser::getBrowser(), &browser);
    browser.mailTo("a@b.com", "Hi");
    browser.mailTo("mailto:a@b.com", nullptr, "Text");
    browser.mailTo("a@b.com", "S", "B");
    browser.mailTo("a@b.com");
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@b.com?subject=Hi", "mailto:a@b.com?body=Text",
                                                "mailto:a@b.com?subject=S&body=B", "mailto:a@b.com"}));
}

TEST_F(GHTMLBrowserOpenTest, MessagesOpenAddresses)
{
    FMessage open("openURL");
    open.setStringAttr("address", "http://www.example.com");
    EXPECT_EQ(browser.notify(&open), 1);
    FMessage mail("mailTo");
    mail.setStringAttr("address", "a@b.com");
    EXPECT_EQ(browser.notify(&mail), 1);
    FMessage empty("openURL");
    EXPECT_EQ(browser.notify(&empty), 1);
    FMessage other("Other");
    EXPECT_EQ(browser.notify(&other), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com", "mailto:a@b.com"}));
}

}  // namespace
