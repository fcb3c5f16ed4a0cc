/*
 * Checks how an added window wraps a single view, works in a native window lent by another window,
 * and passes messages on. A view with a fixed answer counts what it hears, while the desktop's hit
 * test tells which window answers for a point.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "core/FMessage.h"
#include "gui/dialogs/UAddedWindow.h"

namespace {

using UAddedWindowTest = DialogFixture;

class AnsweringView : public UView
{
public:
    explicit AnsweringView(int32 answer) : UView(URect(10, 20, 110, 60), "v"), answer(answer) {}
    int32 notify(FMessage*) override
    {
        ++heard;
        return answer;
    }
    int32 answer;
    int heard = 0;
};

TEST_F(UAddedWindowTest, ShowNeedsTheLentWindow)
{
    auto* view = new AnsweringView(1);
    auto* added = new UAddedWindow(view);
    EXPECT_EQ(added->getFirstSubView(), view);
    EXPECT_EQ(view->getSizeMode(), uint32(UView::kAttachAll));
    // Without a lent native window show() fails and the view stays hidden, yet the added window is
    // the current one until its release.
    EXPECT_FALSE(added->show());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(UAddedWindow::getCurrent(), added);
    added->release();
    EXPECT_EQ(UAddedWindow::getCurrent(), nullptr);
    view->release();
}

TEST_F(UAddedWindowTest, MessagesTheViewDoesNotTakeReachTheWindow)
{
    DocWindow* host = makeWindow();
    for (int32 answer : {1, 0}) {
        auto* view = new AnsweringView(answer);
        auto* added = new UAddedWindow(view);
        added->setWindowRef(host->getWindowRef());
        EXPECT_TRUE(added->show());
        FMessage message("Something");
        // The view is asked once in both rounds; its 0 sends the message on, and 0 comes back.
        EXPECT_EQ(added->notify(&message), answer == 1 ? 1 : 0);
        EXPECT_EQ(view->heard, 1);
        // The desktop answers the added window for the lent native window,
        // and the host again once it is gone.
        UPoint inside(20, 30);
        host->localToGlobal(inside);
        EXPECT_EQ(desktop->findWindowAt(inside), added);
        added->release();
        EXPECT_EQ(desktop->findWindowAt(inside), host);
        EXPECT_NE(host->getWindowRef(), nullptr);  // never disposed by the added window
        view->release();
    }
}

}  // namespace
