// Skin-template alerts: a ready view inserted into the alert (moving the
// buttons down, taking the place of an empty message, widened to the
// message), a template view replacing icon and message with the buttons in a
// row, and the run with its size limits and answer.
#include <gtest/gtest.h>

#include <cstring>

#include "AlertTestSupport.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UAlignView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCustomAlert.h"

namespace {

// A button of the bitmap kind, as skins make them.
class BmpTextButton : public UTextButton
{
public:
    // Behaves as a plain text button and differs just in the class name it reports. That name is
    // enough to change the spacing and position of the button row in the template test.
    BmpTextButton(const URect& frame, const char* title) : UTextButton(frame, 0, nullptr, title) {}
    const char* getClassName() const override { return "UBmpTextButton"; }
    bool isA(const char* name) const override { return name && std::strcmp(name, "UBmpTextButton") == 0; }
    // The qualified call checks this class's own name without virtual dispatch, then the base
    // class answers for the names above it.
    bool isKindOf(const char* name) const override { return BmpTextButton::isA(name) || UTextButton::isKindOf(name); }
};

// A view that notes the size and size limits of the window it leaves.
class NotingView : public UView
{
public:
    explicit NotingView(const URect& frame) : UView(frame) {}
    // Called while the window still has its size and limits. After the run the alert is gone, so
    // this is the test's chance to note them. Parents that are no modal dialog are ignored and
    // leave the -1 values in place.
    bool detached(UView* parent) override
    {
        if (parent && parent->isKindOf("UModalDialog"))
        {
            auto* window = static_cast<UWindow*>(parent);
            window->getSizeLimits(limits);
            width = window->getWidth();
            height = window->getHeight();
        }
        return UView::detached(parent);
    }
    // The rectangle holds limits and not a position: left and top are the smallest width and
    // height, right and bottom the largest.
    URect limits;
    int32 width = -1;
    int32 height = -1;
};

class CustomAlertFixture : public AlertFixture
{
protected:
    // The base set-up runs first, before the metrics are read. Taking margin and button height
    // from there lets the expected positions follow the scheme in use.
    void SetUp() override
    {
        AlertFixture::SetUp();
        m = metric("margin");
        bh = metric("buttonheight");
    }
    int32 m = 0;
    int32 bh = 0;
};

TEST_F(CustomAlertFixture, AnInsertedViewPushesTheButtonsDown)
{
    int32 result = 0;
    auto* alert = new UAlert(&result, "Message", "OK", "Cancel", nullptr, nullptr, 0);
    // The message container is the second subview, so the first one is stepped over.
    UView* container = alert->getNextSubView(alert->getFirstSubView());
    const URect containerFrame = container->getFrame();
    // Noted before the insertion, as the view takes over this position.
    const int32 okTop = alert->findControlWithTag(1)->getFrame().top;

    auto* view = new UView(URect(0, 0, 40, 30));  // narrower than the message
    alert->insertCustomView(view);
    // The buttons move down by the height of the view and one margin, so a view of 30 with a
    // margin of 10 moves them by 40.
    EXPECT_EQ(alert->findControlWithTag(1)->getFrame().top, okTop + 30 + m);
    EXPECT_EQ(alert->findControlWithTag(2)->getFrame().top, okTop + 30 + m);
    EXPECT_TRUE(container->isShown());
    // The view starts where the buttons were, aligned with the container, and grows from 40 to the
    // container's width while its height stays.
    EXPECT_EQ(view->getFrame(), URect(UPoint(containerFrame.left, okTop), containerFrame.getWidth(), 30));
    EXPECT_EQ(view->getParent(), alert);
    // The alert fits its content with the margin.
    EXPECT_EQ(alert->getHeight(), alert->findControlWithTag(1)->getFrame().bottom + m);
    view->release();
    alert->release();
}

TEST_F(CustomAlertFixture, WithAnEmptyMessageTheViewTakesTheMessagesPlace)
{
    int32 result = 0;
    auto* alert = new UAlert(&result, "", "OK", nullptr, nullptr, nullptr, 0);
    UView* container = alert->getNextSubView(alert->getFirstSubView());
    auto* view = new UView(URect(0, 0, 500, 20));
    alert->insertCustomView(view);
    // The hidden container keeps its frame, which still gives the top for the view.
    EXPECT_FALSE(container->isShown());
    EXPECT_EQ(view->getFrame().top, container->getFrame().top);
    EXPECT_EQ(view->getWidth(), 500);  // wider than the message: kept
    view->release();
    alert->release();
}

TEST_F(CustomAlertFixture, ATemplateViewReplacesIconAndMessage)
{
    for (bool bitmapButtons : {false, true})
    {
        int32 result = 0;
        auto* alert = new UAlert(&result, "Template message", "OK", "Cancel", nullptr, nullptr, 0);
        BmpTextButton* bmp = nullptr;
        if (bitmapButtons)
        {
            // Added before the template is adopted, because adopting is what gathers the buttons
            // into the row.
            bmp = new BmpTextButton(URect(0, 0, 60, 20), "Bmp");
            alert->addSubView(bmp);
        }
        auto* templateView = new UView(URect(0, 0, 10, 10));
        alert->adoptTemplateView(templateView);

        // Has to measure the same as the font the alert uses, since the template's size is derived
        // from the text rectangle.
        UFont font(0, 12, 0, 0, 1.0f);
        URect text;
        alert->calcTextRect(alert, "Template message", font, text);
        EXPECT_EQ(alert->getFirstSubView(), templateView);
        // For example, a text of 100 by 12 with a margin of 10 and buttons 20 high gives a width
        // of 100 + 140 = 240 and a height of 12 + 100 + 20 = 132.
        EXPECT_EQ(templateView->getFrame(), URect(0, 0, text.getWidth() + 14 * m, text.getHeight() + 10 * m + bh));
        EXPECT_EQ(templateView->getSizeMode(), uint32(UView::kAttachAll));
        // What remains is the template view, first, and the align view with the buttons, last;
        // icon and message are gone.
        EXPECT_EQ(alert->countSubViews(), 2);

        UView* align = alert->getLastSubView();
        ASSERT_TRUE(align->isKindOf("UAlignView"));
        EXPECT_EQ(align->getSizeMode(), uint32(UView::kAttachLeft | UView::kAttachRight | UView::kAttachBottom));
        const int32 height = alert->getHeight();
        // In an alert 132 high, with buttons of 20 and a margin of 10, the row starts at 92, or at
        // 94 with a bitmap button.
        EXPECT_EQ(align->getFrame().top, height - bh - 2 * m + (bitmapButtons ? 2 : 0)) << bitmapButtons;
        auto* row = static_cast<URowColumn*>(align->getFirstSubView());
        ASSERT_TRUE(row->isKindOf("URowColumn"));
        // One bitmap button changes the spacing of the whole row, although OK and Cancel are
        // plain: neighbours then overlap by 2.
        EXPECT_EQ(row->hSpacing, bitmapButtons ? -2 : m);
        ASSERT_EQ(row->countSubViews(), bitmapButtons ? 3 : 2);
        // In class order, each after the previous with the spacing; the row
        // sits against the right edge.
        UView* first = row->getFirstSubView();
        UView* second = row->getNextSubView(first);
        EXPECT_EQ(second->getFrame().left, first->getFrame().right + row->hSpacing);
        EXPECT_EQ(row->getFrame().right, align->getWidth());
        EXPECT_NE(alert->findControlWithTag(1), nullptr);  // tags kept
        // Without a bitmap button this compares the row with itself and checks nothing.
        EXPECT_EQ(bmp ? bmp->getParent() : row, row);
        templateView->release();
        alert->release();
    }
}

TEST_F(CustomAlertFixture, RunAnswersThePressedButtonWithItsBuiltSizeAsMinimum)
{
    auto* view = new NotingView(URect(0, 0, 120, 40));
    UCustomAlert custom(view);
    // The answer must be queued before run, which then returns without a user.
    UAlert::scriptAnswer(2);
    int32 result = -1;
    EXPECT_EQ(custom.run(&result, "Custom", "OK", "Cancel", nullptr, nullptr), 2);
    EXPECT_EQ(result, 2);
    // The alert does not outlive the run, so the size is checked through what the view noted on
    // leaving.
    EXPECT_EQ(custom.getAlert(), nullptr);
    ASSERT_GT(view->width, 0);
    // The size the alert was built with is its minimum, and the maximum is left open.
    EXPECT_EQ(view->limits.left, view->width);
    EXPECT_EQ(view->limits.top, view->height);
    EXPECT_EQ(view->limits.right, 0x7FFFFFFF);
    EXPECT_EQ(view->limits.bottom, 0x7FFFFFFF);

    UAlert::scriptAnswer(UAlert::kScriptEscape);
    // Escape answers 0, not the 2 of the Cancel button. The same object and view serve for a
    // second run.
    EXPECT_EQ(custom.run("Custom", "OK", "Cancel", nullptr), 0);
    view->release();
}

TEST_F(CustomAlertFixture, AMissingTemplateLeavesThePlainAlert)
{
    // Neither a view nor a known template is given, and the run must still show the alert and
    // return its answer.
    UCustomAlert custom(nullptr, "NoSuchTemplate");
    UAlert::scriptAnswer(1);
    EXPECT_EQ(custom.run("plain", "OK", nullptr, nullptr), 1);
    // The message value can still be looked up after the run.
    ASSERT_NE(custom.findValue("message"), nullptr);
    EXPECT_STREQ(static_cast<UStringValue*>(custom.findValue("message"))->getString().text(), "plain");
}

}  // namespace
