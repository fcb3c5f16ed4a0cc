/*
 * Checks both sides of the plug-in view interface: UPlugView embeds a foreign editor in a window,
 * and UHostPlugView offers a view of the host's own through that interface. A scripted editor logs
 * the calls it receives as strings and counts its references, so a test can compare the order of
 * calls as well as the ownership that remains. The fixture builds a window and a container at (10,
 * 10), and embed() puts the editor's view at (20, 30) inside it, which is why native frames start
 * at (30, 40). Result codes count as plain integers, with 0 for success.
 */
#include "gui/layout/UPlugView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/graphics/UChildWindow.h"
#include "gui/layout/UHostPlugView.h"
#include "gui/views/UDesktop.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// A component's editor: in attachToWindow it opens a window of its own in
// the parent's content area, as an editor of another program would.
class FakeEditor : public IPlugView2
{
public:
    virtual ~FakeEditor()
    {
        // Gives back the reference setPlugFrame() took, in case the editor is destroyed while it
        // still has a frame.
        if (frame)
            frame->release();
    }
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        // With second cleared the editor offers the first interface alone, which is how a test
        // poses as an older editor.
        if (IPlugView::iid.equals(iid) || (second && IPlugView2::iid.equals(iid))) {
            // The pointer handed out carries a reference of its own, which the caller has to
            // release.
            addRef();
            *obj = static_cast<IPlugView2*>(this);
            return 0;
        }
        return -1;
    }
    int32 addRef() override { return ++references; }
    // Reaching zero deletes nothing, because the editors here are fixture members or locals. The
    // count starts at 1 for that owner, so a final count of 1 means that the views gave back what
    // they took.
    int32 release() override { return --references; }

    int32 attachToWindow(void* parent) override
    {
        calls.push_back("attach");
        parentHandle = uint64(reinterpret_cast<uintptr_t>(parent));
        tp::WindowRef window = tp::findWindowByNativeHandle(parentHandle);
        if (window && opensWindow) {
            // The window opens at 50 by 40 in the corner, unlike the frame of any embedding view,
            // so a later frame of 100x60 proves that the view placed it. Tests go on reading own
            // after releaseView(), relying on the content area to hold it.
            own = tp::createForeignView(4711, {0, 0, 50, 40});
            tp::addSubview(tp::findViewById(tp::getRootView(window), tp::kViewWindowContentId), own);
            tp::releaseView(own);
        }
        return 0;
    }
    int32 detach() override
    {
        calls.push_back("detach");
        return 0;
    }
    int32 idle() override
    {
        calls.push_back("idle");
        return 0;
    }
    int32 wheel(float distance) override
    {
        calls.push_back("wheel " + std::to_string(int(distance)));
        return 0;
    }
    int32 keyDown(int32 character, int32 virtualKey, int32 modifiers) override
    {
        calls.push_back("keyDown " + std::to_string(character) + " " + std::to_string(virtualKey) + " " +
                        std::to_string(modifiers));
        return 0;
    }
    int32 setSize(PlugViewRect* rect) override
    {
        calls.push_back("setSize " + std::to_string(rect->right - rect->left) + "x" +
                        std::to_string(rect->bottom - rect->top));
        return 0;
    }
    int32 setFocus(bool gained) override
    {
        calls.push_back(gained ? "focus" : "unfocus");
        return 0;
    }
    int32 getPreferredSize(PlugViewRect* size) override
    {
        // A right edge of 0 stands for no preference: the result is nonzero and the caller's
        // rectangle stays untouched.
        if (preferred.right == 0)
            return 1;
        *size = preferred;
        return 0;
    }
    int32 setPlugFrame(IPlugFrame* newFrame) override
    {
        calls.push_back(newFrame ? "frame" : "no frame");
        // The new frame gains its reference before the old one loses its own, so setting the same
        // frame twice cannot drop its count to zero in between.
        if (newFrame)
            newFrame->addRef();
        if (frame)
            frame->release();
        frame = newFrame;
        return 0;
    }
    // The nonzero result means the key was not taken. The call is not logged either, so it is
    // missing from the expected call lists.
    int32 keyUp(int32, int32, int32) override { return 1; }

    std::vector<std::string> calls;
    IPlugFrame* frame = nullptr;
    PlugViewRect preferred;
    tp::NativeView* own = nullptr;
    uint64 parentHandle = 0;
    int32 references = 1;
    bool second = true;
    bool opensWindow = true;
};

std::string rectOf(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string nativeOf(const tp::FloatRect& r)
{
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

class UPlugViewTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300), 0x10);
        // The maximum width of 600 is what stops the oversized request in the resize test.
        window->setSizeLimits(URect(80, 20, 600, 500));
        container = new UView(URect(10, 10, 210, 160));
        window->addSubView(container);
    }
    // The editor in a view at (20, 30) of the container, 100 by 60.
    UPlugView* embed()
    {
        // Without this the view would release the fixture's own reference, and the count would end
        // at 0 instead of 1.
        editor.addRef();  // the view takes one over
        auto* view = new UPlugView(URect(20, 30, 120, 90), "", &editor);
        // The container is already in a window, so the editor has its frame and is attached by the
        // time embed() returns. Anything that changes how the editor answers must therefore be set
        // before the call.
        container->addSubView(view);
        return view;
    }

    DocWindow* window = nullptr;
    UView* container = nullptr;
    FakeEditor editor;
};

}  // namespace

TEST_F(UPlugViewTest, TheEditorIsAttachedToTheWindowAndItsWindowPlacedOnTheView)
{
    UPlugView* view = embed();
    EXPECT_EQ(tp::getNativeWindowHandle(window->getWindowRef()), editor.parentHandle);
    // The frame comes before the attach, so an editor can already reach its host while it opens
    // its window.
    EXPECT_EQ((std::vector<std::string>{"frame", "attach"}), editor.calls);
    ASSERT_EQ(editor.own, view->getNativeView());
    // The container's offset and the view's add up, 10 + 20 and 10 + 30, and the 50 by 40 window
    // has been stretched to the view's size.
    EXPECT_EQ("30,40 100x60", nativeOf(tp::getViewFrame(editor.own)));
    EXPECT_EQ(view, window->getFocusView());

    editor.calls.clear();
    // 170 - 20 by 110 - 30 gives 150 by 80. The native window is resized and the editor is told
    // once.
    view->setFrame(URect(20, 30, 170, 110), true);
    EXPECT_EQ("30,40 150x80", nativeOf(tp::getViewFrame(editor.own)));
    EXPECT_EQ((std::vector<std::string>{"setSize 150x80"}), editor.calls);

    editor.calls.clear();
    window->close();
    windows.clear();
    // Taking down mirrors setting up: the editor is detached while it still has its frame, and the
    // frame is withdrawn afterwards.
    EXPECT_EQ((std::vector<std::string>{"detach", "no frame"}), editor.calls);
    EXPECT_EQ(1, editor.references);
}

TEST_F(UPlugViewTest, ThePreferredSizeIsTakenWhenTheWindowShows)
{
    editor.preferred = PlugViewRect{0, 0, 140, 70};
    UPlugView* view = embed();
    // The preferred 140 by 70 replaces the 100 by 60 given to the view, while the origin stays: 20
    // + 140 = 160 and 30 + 70 = 100.
    EXPECT_EQ("20,30,160,100", rectOf(view->getFrame()));
    EXPECT_EQ("30,40 140x70", nativeOf(tp::getViewFrame(editor.own)));
}

TEST_F(UPlugViewTest, IdleWheelKeysAndFocusGoToTheEditor)
{
    UPlugView* view = embed();
    editor.calls.clear();
    FMessage idle("Idle");
    EXPECT_EQ(1, view->notify(&idle));
    FMessage wheel("Wheel");
    wheel.setIntAttr("Distance", -3);
    EXPECT_EQ(1, view->notify(&wheel));
    FMessage other("Other");
    EXPECT_EQ(0, view->notify(&other));
    // The editor's result is inverted on the way back: its 0 becomes true here, and the 1 from
    // keyUp() becomes false below.
    EXPECT_TRUE(view->onKeyDown(UKeyCode('a', 0, UKeyCode::kShift)));
    EXPECT_FALSE(view->onKeyUp(UKeyCode('a', 0, 0)));  // the editor does not take it
    view->onFocusLost();
    view->onFocusGained();
    EXPECT_EQ((std::vector<std::string>{"idle", "wheel -3", "keyDown 97 0 1", "unfocus", "focus"}), editor.calls);
}

TEST_F(UPlugViewTest, AResizeRequestGrowsTheViewAndEveryAncestor)
{
    UPlugView* view = embed();
    PlugViewRect wider{0, 0, 140, 60};
    // The request is 40 wider than the present 100 and equally high, so the container goes from
    // 200 to 240 wide and the window from 300 to 340, while the heights stay.
    EXPECT_EQ(0, editor.frame->requestResize(&editor, &wider));
    EXPECT_EQ("20,30,160,90", rectOf(view->getFrame()));
    EXPECT_EQ("10,10,250,160", rectOf(container->getFrame()));
    EXPECT_EQ(340, window->getWidth());
    EXPECT_EQ(200, window->getHeight());

    // Refused: another view, no size, a negative size.
    FakeEditor stranger;
    // A stranger's view and a missing size both give 1, while a negative size has the code 2.
    EXPECT_EQ(1, editor.frame->requestResize(&stranger, &wider));
    EXPECT_EQ(1, editor.frame->requestResize(&editor, nullptr));
    PlugViewRect negative{0, 0, -10, 60};
    EXPECT_EQ(2, editor.frame->requestResize(&editor, &negative));
    // The same size again changes nothing and is done.
    EXPECT_EQ(0, editor.frame->requestResize(&editor, &wider));
    EXPECT_EQ("20,30,160,90", rectOf(view->getFrame()));

    // Beyond the window's maximum width (600): the window stops there.
    PlugViewRect huge{0, 0, 0x7FFFFFF0, 60};
    // Added to the view's left edge of 20, this width would pass the int32 maximum by 5, so it
    // also exercises the limiting of very large sizes.
    EXPECT_EQ(0, editor.frame->requestResize(&editor, &huge));
    EXPECT_EQ(600, window->getWidth());
    // The window could grow by 260, from 340 to 600, and the view gets exactly that: 140 + 260 =
    // 400.
    EXPECT_EQ(140 + 600 - 340, view->getWidth());
}

TEST_F(UPlugViewTest, AnEditorWithoutTheSecondInterfaceIsOnlyAttached)
{
    editor.second = false;
    UPlugView* view = embed();
    EXPECT_EQ((std::vector<std::string>{"attach"}), editor.calls);
    // The editor did open a window, but without the second interface the view does not take it
    // over, and no frame is handed out.
    EXPECT_EQ(nullptr, view->getNativeView());
    EXPECT_EQ(nullptr, editor.frame);
}

TEST_F(UPlugViewTest, CreateForGivesTheHostsOwnViewBackAndEmbedsOthersAtTheirSize)
{
    auto* own = new UView(URect(0, 0, 30, 30));
    auto* wrapper = new UHostPlugView(own);
    // createFor() uses up the reference passed in and returns a view the caller owns. A wrapper
    // made by the host is unwrapped to the view inside it, so nothing gets embedded.
    UView* back = UPlugView::createFor(wrapper);
    EXPECT_EQ(own, back);
    back->release();

    editor.preferred = PlugViewRect{0, 0, 90, 50};
    // Each createFor() call consumes one reference, hence one addRef() before each. The count of 1
    // at the end confirms the balance.
    editor.addRef();
    UView* embedded = UPlugView::createFor(&editor);
    ASSERT_TRUE(embedded->isKindOf("UPlugView"));
    EXPECT_EQ("0,0,90,50", rectOf(embedded->getFrame()));
    embedded->release();

    // An absurd size is held to the desktop.
    editor.preferred = PlugViewRect{-5, -5, 0x7FFFFFFF, 0x7FFFFFFF};
    editor.addRef();
    embedded = UPlugView::createFor(&editor);
    // The difference of the edges, 0x7FFFFFFF - (-5), does not fit an int32, yet the resulting
    // width is exactly the desktop's.
    EXPECT_EQ(UDesktop::getDesktopRect().getWidth(), embedded->getWidth());
    embedded->release();
    EXPECT_EQ(1, editor.references);
    EXPECT_EQ(nullptr, UPlugView::createFor(nullptr));
}

// ---- the host's view for components ------------------------------------------------------------

TEST_F(UPlugViewTest, AHostViewShowsInAChildWindowOfTheParentTheComponentNames)
{
    auto* own = new UView(URect(0, 0, 120, 80));
    auto* wrapper = new UHostPlugView(own);
    PlugViewRect size{0, 0, 10, 10};
    // Code 4 marks a call in the wrong state: sizing or detaching while unattached, and further
    // down attaching twice. Code 2 marks an argument that cannot be used, such as an unknown
    // window or a null size.
    EXPECT_EQ(4, wrapper->setSize(&size));
    EXPECT_EQ(4, wrapper->detach());
    EXPECT_EQ(1, wrapper->keyDown('a', 0, 0));
    // Before any attach the answer is the wrapped view's own size, 120 by 80.
    EXPECT_EQ(0, wrapper->getPreferredSize(&size));
    EXPECT_EQ(120, size.right);

    EXPECT_EQ(2, wrapper->attachToWindow(reinterpret_cast<void*>(uintptr_t(0xBAD))));  // none of ours
    const uint64 handle = tp::getNativeWindowHandle(window->getWindowRef());
    ASSERT_EQ(0, wrapper->attachToWindow(reinterpret_cast<void*>(uintptr_t(handle))));
    ASSERT_NE(nullptr, wrapper->getChildWindow());
    EXPECT_EQ(static_cast<UView*>(wrapper->getChildWindow()), own->getWindow());
    // Attached on all sides, the view follows its child window, so the 150 by 90 set below comes
    // back from getPreferredSize().
    EXPECT_EQ(UView::kAttachAll, own->getSizeMode());
    EXPECT_EQ(4, wrapper->attachToWindow(reinterpret_cast<void*>(uintptr_t(handle))));
    EXPECT_EQ(2, wrapper->setSize(nullptr));
    PlugViewRect bigger{0, 0, 150, 90};
    EXPECT_EQ(0, wrapper->setSize(&bigger));
    EXPECT_EQ(0, wrapper->getPreferredSize(&size));
    EXPECT_EQ(150, size.right);
    EXPECT_EQ(90, size.bottom);
    EXPECT_EQ(0, wrapper->setFocus(true));

    // The editor is not embedded in this test, so its frame is null: clearing a frame that was
    // never set succeeds.
    EXPECT_EQ(0, wrapper->setPlugFrame(editor.frame));
    EXPECT_EQ(0, wrapper->detach());
    // Detaching takes the view out of the child window without destroying it, since the wrapper
    // still holds it.
    EXPECT_EQ(nullptr, own->getParent());
    EXPECT_EQ(4, wrapper->detach());
    void* face = nullptr;
    ASSERT_EQ(0, wrapper->queryInterface(IPlugView2::iid.bytes(), &face));
    // Both sides are cast to the IPlugView2 base before void*, because base classes of one object
    // may lie at different addresses.
    EXPECT_EQ(static_cast<void*>(static_cast<IPlugView2*>(wrapper)), face);
    wrapper->release();
    wrapper->release();  // view and frame go with it
}
