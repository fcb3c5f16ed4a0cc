// The window kinds: each gets its native class, attributes, plane and scheme.
#include <gtest/gtest.h>

#include "gui/graphics/UScheme.h"
#include "gui/views/UDialog.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UPanel.h"
#include "WindowTestSupport.h"

namespace tp = tw::platform;

namespace {

// Two separate schemes let the tests tell by pointer which one a window kind picked. The scheme
// settings are static and outlive a test, so whatever was set before is put back afterwards.
class WindowKindsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The old default and current schemes are read before the new ones go in. The current
        // scheme then starts as null, so a test can see which constructors set it.
        WindowFixture::SetUp();
        savedDefault = UScheme::getDefaultScheme();
        savedCurrent = UScheme::getCurrentScheme();
        defaultScheme = new UScheme;
        dialogScheme = new UScheme;
        UScheme::setDefaultScheme(defaultScheme);
        UScheme::setCurrentScheme(nullptr);
        UDialog::setDialogScheme(dialogScheme);
    }
    void TearDown() override
    {
        // The base fixture is taken down while both schemes are still installed. The two
        // references are dropped last, when none of the static settings set here names those
        // schemes any more.
        WindowFixture::TearDown();
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(savedDefault);
        UScheme::setCurrentScheme(savedCurrent);
        defaultScheme->release();
        dialogScheme->release();
    }

    UScheme* savedDefault = nullptr;
    UScheme* savedCurrent = nullptr;
    UScheme* defaultScheme = nullptr;
    UScheme* dialogScheme = nullptr;
};

// A window kind's class name, native class and plane.
struct KindCase
{
    // Serves as the expected answer of getClassName() and as the trace label of the case.
    const char* className;
    tp::WindowClass nativeClass;
    int32 plane;
};

}  // namespace

TEST_F(WindowKindsTest, EachKindGetsItsClassAttributesAndPlane)
{
    auto* doc = new UDocWindow(URect(100, 100, 400, 300), 0x10, "Doc");
    // All three windows get the same style, 0x10, so the differences checked below come from the
    // kind and not from the caller.
    auto* panel = new UPanel(URect(500, 100, 700, 300), 0x10, "Tools");
    auto* dialog = new UDialog(URect(100, 400, 400, 600), 0x10, "Dialog");
    const std::vector<std::pair<UWindow*, KindCase>> cases = {
        {doc, {"UDocWindow", tp::kDocumentWindowClass, UDesktop::kDocumentPlane}},
        {panel, {"UPanel", tp::kFloatingWindowClass, UDesktop::kPanelPlane}},
        {dialog, {"UDialog", tp::kDocumentWindowClass, UDesktop::kDocumentPlane}},
    };
    for (const auto& [window, expected] : cases)
    {
        SCOPED_TRACE(expected.className);
        EXPECT_STREQ(window->getClassName(), expected.className);
        EXPECT_TRUE(window->isKindOf(expected.className));
        EXPECT_TRUE(window->isKindOf("UWindow"));
        // Stops the test here on null, since the native queries that follow need a window to ask.
        ASSERT_NE(window->getWindowRef(), nullptr);
        EXPECT_EQ(tp::getWindowClass(window->getWindowRef()), expected.nativeClass);
        // Nothing in this test adds the windows to a plane; the constructors do it. Dialogs share
        // the document plane with documents, and only panels go to the panel plane.
        EXPECT_TRUE(desktop->getPlane(expected.plane)->hasSubView(window));
        // Constructed windows are still hidden.
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(tp::isWindowVisible(window->getWindowRef()));
    }
    const tp::WindowAttributes panelAttributes = tp::getWindowAttributes(panel->getWindowRef());
    EXPECT_NE(panelAttributes & tp::kWindowHideOnSuspendAttribute, 0u);
    // A panel always gets a collapse box, even when its style leaves it out.
    EXPECT_NE(panel->getStyle() & UWindow::kCollapseBox, 0u);
    EXPECT_NE(panelAttributes & tp::kWindowCollapseBoxAttribute, 0u);
    EXPECT_EQ(tp::getWindowAttributes(doc->getWindowRef()) & tp::kWindowHideOnSuspendAttribute, 0u);
    // A dialog always paints the theme background.
    EXPECT_NE(dialog->getStyle() & UWindow::kThemeBackground, 0u);
    EXPECT_EQ(doc->getStyle() & UWindow::kThemeBackground, 0u);
    // The front document window is the newest one.
    EXPECT_EQ(desktop->getFrontDocumentWindow(), dialog);
    EXPECT_EQ(desktop->getFrontPanel(), panel);
}

TEST_F(WindowKindsTest, EmptyFrameAndEmptyNameGetTheirDefaults)
{
    // The defaults amount to the frame (50, 50, 500, 400), which is 450 wide and 350 high.
    auto* doc = new UDocWindow(URect(0, 0, 0, 0), 0, "");
    UPoint position;
    UPoint size;
    doc->getPosition(position);
    doc->getSize(size);
    EXPECT_EQ(position, UPoint(50, 50));
    EXPECT_EQ(size, UPoint(450, 350));
    // Inverted frames count as empty too.
    auto* inverted = new UDocWindow(URect(300, 300, 100, 100), 0, "");
    // A right edge of 100 against a left edge of 300 gives a width of -200. Such a frame is
    // replaced as a whole by the default size rather than swapped round.
    inverted->getSize(size);
    EXPECT_EQ(size, UPoint(450, 350));

    // The default name has to reach both the view's own name and the native title, so both are
    // read back.
    auto* panel = new UPanel(URect(10, 40, 110, 140), 0, "");
    EXPECT_STREQ(panel->getName().text(), "Panel");
    EXPECT_EQ(tp::getWindowTitle(panel->getWindowRef()), "Panel");
    auto* named = new UPanel(URect(10, 40, 110, 140), 0, "Mixer");
    EXPECT_STREQ(named->getName().text(), "Mixer");
}

TEST_F(WindowKindsTest, IdealBoundsOfDocumentsAndPanelsFollowTheDesktop)
{
    auto* doc = new UDocWindow(URect(100, 100, 400, 300), 0x4, "Doc");
    auto* panel = new UPanel(URect(100, 100, 400, 300), 0, "Panel");
    // Both windows are made with the frame (100, 100, 400, 300), and none of those numbers appear
    // in the result: the ideal bounds do not depend on the window's present frame.
    const URect expected(2, 22, 1437, 897);
    // The casts give the list a single element type; a braced list of UDocWindow* and UPanel*
    // would not compile.
    for (UWindow* window : {static_cast<UWindow*>(doc), static_cast<UWindow*>(panel)})
    {
        URect ideal;
        window->getIdealBounds(ideal);
        EXPECT_EQ(ideal, expected);
    }
    // The native window keeps its own copy in short coordinates, which must agree with what
    // getIdealBounds() reports.
    const tp::ShortRect native = tp::getWindowIdealUserState(doc->getWindowRef());
    EXPECT_EQ(native.left, 2);
    EXPECT_EQ(native.top, 22);
    EXPECT_EQ(native.right, 1437);
    EXPECT_EQ(native.bottom, 897);
}

TEST_F(WindowKindsTest, SchemesOfTheKinds)
{
    // The order of construction matters in this test. The panel comes first, while the current
    // scheme is still the null from SetUp(); the dialog and then the document each replace it.
    auto* panel = new UPanel(URect(10, 40, 110, 140), 0, "");
    // A panel leaves the active scheme alone.
    EXPECT_EQ(UScheme::getCurrentScheme(), nullptr);
    // With no current scheme the panel falls back to the default one, even though a dialog scheme
    // is set.
    EXPECT_EQ(panel->getScheme(), defaultScheme);

    auto* dialog = new UDialog(URect(100, 100, 300, 300), 0, "");
    EXPECT_EQ(UScheme::getCurrentScheme(), dialogScheme);
    EXPECT_EQ(dialog->getScheme(), dialogScheme);

    auto* doc = new UDocWindow(URect(100, 100, 300, 300), 0, "");
    EXPECT_EQ(UScheme::getCurrentScheme(), defaultScheme);
    EXPECT_EQ(doc->getScheme(), defaultScheme);

    // Views inside a dialog see the dialog scheme.
    auto* view = new UView(URect(0, 0, 10, 10), "");
    // The document made just before has switched the current scheme back to the default, so the
    // dialog scheme can reach this view only through its parent.
    dialog->addSubView(view);
    EXPECT_EQ(view->getScheme(), dialogScheme);

    // Without a dialog scheme of its own the application's default serves.
    UDialog::setDialogScheme(nullptr);
    // The dialog was built under dialogScheme and now answers differently, so the scheme is looked
    // up on each call and not fixed at construction.
    EXPECT_EQ(dialog->getScheme(), defaultScheme);
}

TEST_F(WindowKindsTest, DefaultConstructorsMakeNoNativeWindow)
{
    // Without a frame the constructors neither create a native window nor join a plane. The test
    // therefore releases each object itself, and the desktop still counts no windows at the end.
    auto* doc = new UDocWindow;
    auto* panel = new UPanel;
    auto* dialog = new UDialog;
    for (UWindow* window : {static_cast<UWindow*>(doc), static_cast<UWindow*>(panel), static_cast<UWindow*>(dialog)})
    {
        EXPECT_EQ(window->getWindowRef(), nullptr);
        EXPECT_EQ(window->getParent(), nullptr);
        EXPECT_FALSE(window->show());
        window->release();
    }
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(WindowKindsTest, DocumentActivationReachesControllerAndPlane)
{
    RecordingController recorder;
    auto* first = new UDocWindow(URect(100, 100, 300, 300), 0, "First");
    auto* second = new UDocWindow(URect(150, 150, 350, 350), 0, "Second");
    first->setController(&recorder);
    // The second window must be in front at the start, or activating the first would prove nothing
    // about the order.
    ASSERT_EQ(desktop->getFrontDocumentWindow(), second);
    EXPECT_TRUE(first->activate());
    EXPECT_EQ(desktop->getFrontDocumentWindow(), first);
    EXPECT_EQ(controller->getActiveWindow(), first);
    EXPECT_EQ(recorder.count("MsgWindowOnActivate=1"), 1);
    // Deactivation sends the message with 0 and also clears the controller's active window; no
    // other window takes over.
    EXPECT_TRUE(first->deactivate());
    EXPECT_EQ(recorder.count("MsgWindowOnActivate=0"), 1);
    EXPECT_EQ(controller->getActiveWindow(), nullptr);
    // The recorder lives on the stack while the window stays in its plane after the test body, so
    // the link is cut first.
    first->setController(nullptr);
}

TEST_F(WindowKindsTest, PanelActivationBringsItToTheFrontOfThePanelPlane)
{
    auto* first = new UPanel(URect(100, 100, 300, 300), 0, "First");
    auto* second = new UPanel(URect(150, 150, 350, 350), 0, "Second");
    // The newest panel is added behind or in front as the plane decides; the
    // one activated is in front afterwards.
    UPanel* back = desktop->getFrontPanel() == first ? second : first;
    // Starting from the panel that is not in front makes the check hold whichever way the plane
    // orders new panels.
    EXPECT_TRUE(back->activate());
    EXPECT_EQ(desktop->getFrontPanel(), back);
    EXPECT_EQ(controller->getActiveWindow(), back);
}

TEST_F(WindowKindsTest, DialogActivationReachesOnlyItsViews)
{
    RecordingController recorder;
    auto* dialog = new UDialog(URect(100, 100, 300, 300), 0, "Dialog");
    dialog->setController(&recorder);
    // The follower has the style that normally shows it when its parent is activated, which makes
    // it a probe for what a dialog leaves out. It is added to the plane by hand so that it starts
    // in front of the dialog.
    auto* follower = new DocWindow(URect(120, 120, 200, 200), UWindow::kFollowsParentActivation, "Follower");
    desktop->getDocumentPlane()->addSubView(follower);
    dialog->addChildWindow(follower);
    ASSERT_EQ(desktop->getFrontDocumentWindow(), follower);

    EXPECT_TRUE(dialog->activate());
    EXPECT_EQ(desktop->getFrontDocumentWindow(), dialog);
    // The activation succeeds and raises the dialog, yet its controller gets no message, it does
    // not become the active window and its child stays hidden.
    EXPECT_EQ(recorder.count("MsgWindowOnActivate=1"), 0);
    EXPECT_NE(controller->getActiveWindow(), dialog);
    EXPECT_FALSE(follower->isVisible());

    // Already in front: the plane order stays, the views are activated again.
    EXPECT_TRUE(dialog->activate());
    EXPECT_EQ(desktop->getFrontDocumentWindow(), dialog);
    EXPECT_TRUE(dialog->deactivate());
    EXPECT_EQ(recorder.count("MsgWindowOnActivate=0"), 0);
    dialog->removeChildWindow(follower);
    dialog->setController(nullptr);
}

TEST_F(WindowKindsTest, DialogHandsUnhandledMessagesToItsParent)
{
    RecordingController parentRecorder;
    // The parent would answer both messages, so a 0 for ContextMenu further down shows that the
    // dialog never passed it on.
    parentRecorder.answers = {{"Custom", 7}, {"ContextMenu", 9}};
    auto* parent = new UDocWindow(URect(100, 100, 300, 300), 0, "Parent");
    parent->setController(&parentRecorder);
    auto* dialog = new UDialog(URect(120, 120, 280, 280), 0, "Dialog");
    RecordingController dialogRecorder;
    dialogRecorder.answers = {{"Mine", 3}};
    dialog->setController(&dialogRecorder);

    auto send = [&](const char* id) {
        auto* message = new FMessage(id);
        const int32 answer = dialog->notify(message);
        // The answer is a plain number taken before the message is released, so nothing refers to
        // the message afterwards.
        message->release();
        return answer;
    };
    // Without a parent nothing more answers.
    EXPECT_EQ(send("Custom"), 0);
    parent->addChildWindow(dialog);
    // The dialog's own controller is asked first and answers 3. It has no answer for Custom, so
    // that one goes on to the parent's controller and returns 7.
    EXPECT_EQ(send("Mine"), 3);
    EXPECT_EQ(send("Custom"), 7);
    EXPECT_EQ(send("ContextMenu"), 0);
    EXPECT_EQ(parentRecorder.count("ContextMenu"), 0);
    // A dialog made top level by the desktop does not ask the desktop.
    dialog->makeTopLevel();
    // The parent is now the desktop and not null, so the 0 that follows comes from the dialog
    // skipping the desktop rather than from having no parent.
    EXPECT_EQ(dialog->getParentWindow(), desktop);
    EXPECT_EQ(send("Custom"), 0);
    desktop->removeChildWindow(dialog);
    dialog->setController(nullptr);
    parent->setController(nullptr);
}

TEST_F(WindowKindsTest, ClosedKindsLeaveTheirPlaneAndGo)
{
    auto* doc = new UDocWindow(URect(100, 100, 300, 300), 0, "Doc");
    auto* panel = new UPanel(URect(100, 100, 300, 300), 0, "Panel");
    auto* dialog = new UDialog(URect(100, 100, 300, 300), 0, "Dialog");
    // Taken after all three windows exist, so the count includes them and must fall by exactly
    // three.
    const size_t before = tp::windowsFrontToBack().size();
    doc->show();
    doc->close();
    // The panel and the dialog were never shown, so closing is tried on hidden windows as well as
    // on the visible document. The dialog goes through requestClose() instead of close().
    panel->close();
    dialog->requestClose();
    EXPECT_EQ(desktop->countWindows(), 0);
    // Each native window was given back with its window.
    EXPECT_EQ(tp::windowsFrontToBack().size(), before - 3);
}
