// Base views and the window controller: windowizing with the stored kind,
// the forwarding to the content window, "Always on Top", the close value
// and the messages of the window controller.
#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FMessenger.h"
#include "gui/controls/UContextMenu.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UBaseView.h"
#include "WindowTestSupport.h"

namespace {

constexpr const char* kKey = "BaseViewTestState";

class BaseViewTest : public WindowFixture
{
protected:
    void TearDown() override
    {
        if (FDefaultPool* pool = FDefaultPool::instance())
            for (const char* key : {kKey, "UWindowController"})
                pool->removeGroup(key, 0);
        WindowFixture::TearDown();
    }
    static FDefaults* group() { return FDefaultPool::instance()->getGroup(kKey, 0, true); }
    static UBaseView* makeView(uint32 style = 0x10)
    {
        auto* view = new UBaseView(URect(0, 0, 300, 200), style, "Base");
        view->setStateKey(kKey);
        return view;
    }
    static int32 storedKind()
    {
        int32 kind = -1;
        group()->getInt("State", kind);
        return kind;
    }
};

// A controller object that logs the "Windowized" messages it gets.
class LoggingController : public FController
{
public:
    CmObject* clone() const override { return new LoggingController(*this); }
    int32 notify(FMessage* message) override
    {
        if (message->is("Windowized"))
            windowized = message->getObjectAttr("Window");
        return 0;
    }
    CmObject* windowized = nullptr;
};

// The plain controller base; only its subclasses give copies.
class PlainController : public FController
{
public:
    CmObject* clone() const override { return new PlainController(*this); }
};

}  // namespace

TEST_F(BaseViewTest, StoredKindChoosesTheWindow)
{
    struct Case
    {
        int32 stored;  // -1: nothing stored
        const char* windowClass;
        int32 plane;
        int32 kindAfter;
    };
    const Case cases[] = {
        {-1, "UDocWindow", UDesktop::kDocumentPlane, 1},
        {2, "UPanel", UDesktop::kPanelPlane, 2},
        {5, "UDialog", UDesktop::kDocumentPlane, 5},
        {77, "UDocWindow", UDesktop::kDocumentPlane, 1},  // damaged: the default
    };
    for (const Case& c : cases)
    {
        FDefaultPool::instance()->removeGroup(kKey, 0);
        if (c.stored >= 0)
            group()->setInt("State", c.stored);
        UBaseView* view = makeView();
        UWindow* window = view->setWindowized(UBaseView::kStoredKind, false, true);
        ASSERT_NE(window, nullptr) << c.stored;
        EXPECT_STREQ(window->getClassName(), c.windowClass);
        EXPECT_EQ(desktop->getPlane(c.plane)->indexOfSubView(window), 0);
        EXPECT_EQ(view->getWindowKind(), c.kindAfter);
        EXPECT_EQ(storedKind(), c.kindAfter);
        EXPECT_EQ(view->getContentWindow(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->getStateKey().compare(kKey), 0);
        // Never positioned: moved onto the screen, whole.
        UPoint position;
        window->getPosition(position);
        EXPECT_GE(position.h, 0);
        EXPECT_GE(position.v, 22);
        window->close();
    }
}

TEST_F(BaseViewTest, ContentForwardsToItsWindowAndWindowizingOutClosesIt)
{
    UBaseView* view = makeView();
    view->setSizeLimits(URect(100, 50, 800, 600));
    view->setHelpTopic("Mixer");
    UWindow* window = view->setWindowized(UBaseView::kDocumentWindow, false, true);
    ASSERT_NE(window, nullptr);
    URect limits;
    window->getSizeLimits(limits);
    EXPECT_EQ(limits.right, 800);
    EXPECT_STREQ(window->getHelpTopic().text(), "Mixer");

    view->setPosition(UPoint(200, 150));
    UPoint position;
    window->getPosition(position);
    EXPECT_EQ(position, UPoint(200, 150));
    view->setSize(UPoint(320, 240));
    UPoint size;
    window->getSize(size);
    EXPECT_EQ(size, UPoint(320, 240));
    view->setName("Renamed");
    EXPECT_STREQ(window->getName().text(), "Renamed");
    view->setWindowStateRestored(true);
    EXPECT_TRUE(window->getState() & UWindow::kStateRestored);
    view->setWindowStateRestored(false);
    EXPECT_FALSE(window->getState() & UWindow::kStateRestored);

    // Out again: the window closes, the view keeps the window's place and
    // comes back to its owner; no closed window is handed out.
    view->addRef();
    EXPECT_EQ(view->setWindowized(UBaseView::kNoWindow, false, false), nullptr);
    EXPECT_EQ(desktop->countWindows(), 0);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(view->getWindowKind(), 0);
    view->getPosition(position);
    EXPECT_EQ(position, UPoint(200, 150));
    EXPECT_EQ(view->setWindowized(UBaseView::kNoWindow, false, false), nullptr);  // not in one: nothing
    view->release();
    view->release();
}

TEST_F(BaseViewTest, AlwaysOnTopSwitchesDocumentAndPanel)
{
    UBaseView* view = makeView();
    UWindow* doc = view->setWindowized(UBaseView::kStoredKind, false, true);
    ASSERT_NE(doc, nullptr);
    view->setPosition(UPoint(120, 90));

    UContextMenu menu("Popup Menu", doc);
    auto* context = new FMessage("ContextMenu");
    context->setObjectAttr("ContextMenu", &menu, 0);
    EXPECT_EQ(view->notify(context), 2);
    ASSERT_EQ(menu.getItems().getItemCount(), 1);
    UMenuItem* item = menu.getItems().getItem(0);
    EXPECT_STREQ(item->getTitle(), "Always on Top");
    EXPECT_EQ(item->getTag(), UBaseView::kAlwaysOnTopTag);
    EXPECT_EQ(item->getTarget(), view);
    EXPECT_FALSE(item->getItemFlags() & UMenuItem::kChecked);
    context->release();

    auto* select = new FMessage("MenuSelect");
    select->setIntAttr("Tag", UBaseView::kAlwaysOnTopTag);
    EXPECT_EQ(view->notify(select), 1);
    UWindow* panel = view->getContentWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->getClassName(), "UPanel");
    EXPECT_EQ(desktop->getDocumentPlane()->countSubViews(), 0);
    EXPECT_EQ(storedKind(), 2);
    UPoint position;
    panel->getPosition(position);
    EXPECT_EQ(position, UPoint(120, 90));

    select->setIntAttr("Tag", 5);
    EXPECT_EQ(view->notify(select), 0);
    select->release();

    UContextMenu panelMenu("Popup Menu", panel);
    context = new FMessage("ContextMenu");
    context->setObjectAttr("ContextMenu", &panelMenu, 0);
    view->notify(context);
    ASSERT_EQ(panelMenu.getItems().getItemCount(), 1);
    EXPECT_TRUE(panelMenu.getItems().getItem(0)->getItemFlags() & UMenuItem::kChecked);
    context->release();
    panel->close();

    // A view windowized by an explicit kind offers no item.
    UBaseView* plain = makeView();
    UWindow* window = plain->setWindowized(UBaseView::kDocumentWindow, true, true);
    UContextMenu plainMenu("Popup Menu", window);
    context = new FMessage("ContextMenu");
    context->setObjectAttr("ContextMenu", &plainMenu, 0);
    EXPECT_EQ(plain->notify(context), 0);
    EXPECT_EQ(plainMenu.getItems().getItemCount(), 0);
    context->release();
    window->close();
}

TEST_F(BaseViewTest, ControllerGetsWindowizedAndNamesThePlainViewsStateKey)
{
    auto* controller = new LoggingController;
    auto* view = new UBaseView(URect(0, 0, 200, 100), 0x10, "Keyed");
    view->setController(controller);
    EXPECT_EQ(view->getStateKey().compare("FController"), 0);  // the object's class
    EXPECT_EQ(controller->getRefCount(), 2);
    view->setStateKey(kKey);
    UWindow* window = view->setWindowized(UBaseView::kDocumentWindow, true, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(controller->windowized, window);
    EXPECT_EQ(window->getController(), static_cast<IController*>(controller));
    window->close();
    EXPECT_EQ(controller->getRefCount(), 1);
    controller->release();
}

TEST_F(BaseViewTest, WindowControllerValues)
{
    auto* owner = new PlainController;
    auto* buttons = new UWindowController;
    buttons->setOwnerController(owner);
    for (const char* name : {"window.minimize", "window.maximize", "window.close", "window.title", "window.opacity"})
    {
        ASSERT_NE(buttons->findValue(name), nullptr) << name;
        buttons->findValue(name)->setImmediate(true);
    }
    EXPECT_EQ(buttons->findValue("window.other"), nullptr);
    EXPECT_TRUE(buttons->isKindOf("FController"));

    // Without a window nothing happens.
    buttons->findValue("window.maximize")->setValue(1);
    EXPECT_EQ(buttons->getWindow(), nullptr);
    buttons->findValue("window.maximize")->setValue(0);

    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 400, 300), 0x10, "Titled");
    window->setController(owner);
    window->show();
    EXPECT_EQ(buttons->getWindow(), window);

    // No zoom box: the maximise value snaps back.
    buttons->findValue("window.maximize")->setValue(1);
    EXPECT_EQ(buttons->findValue("window.maximize")->getValue(), 0);

    auto* title = new FMessage("MsgWindowTitle");
    EXPECT_EQ(buttons->notify(title), 1);
    EXPECT_STREQ(static_cast<UStringValue*>(buttons->findValue("window.title"))->getString().text(), "Titled");
    title->release();
    auto* maximized = new FMessage("MsgWindowMaximized");
    maximized->setIntAttr("state", 1);
    EXPECT_EQ(buttons->notify(maximized), 1);
    maximized->release();
    auto* other = new FMessage("Other");
    EXPECT_EQ(buttons->notify(other), 0);
    other->release();

    // Pressing the close button does nothing yet; releasing it closes the
    // window on a later pass of the main loop.
    UValue* close = buttons->findValue("window.close");
    close->setValue(1);
    FMessenger::instance()->processMessages();
    EXPECT_EQ(desktop->countWindows(), 1);
    close->setValue(0);
    EXPECT_EQ(desktop->countWindows(), 1);
    FMessenger::instance()->processMessages();
    EXPECT_EQ(desktop->countWindows(), 0);

    buttons->release();
    owner->release();
}

TEST(FControllerTest, FacesShareOneObject)
{
    auto* controller = new PlainController;
    IController* face = controller;
    EXPECT_EQ(face->getObject(), controller);
    EXPECT_EQ(face->addRef(), 2);
    EXPECT_EQ(controller->getRefCount(), 2);
    face->release();
    void* host = nullptr;
    EXPECT_EQ(controller->queryInterface(IHostController::iid.bytes(), &host), 0);
    EXPECT_EQ(host, static_cast<IHostController*>(controller));
    EXPECT_EQ(controller->getRefCount(), 2);
    static_cast<IHostController*>(host)->release();
    EXPECT_TRUE(controller->isKindOf("FController"));
    EXPECT_TRUE(controller->isKindOf("CmObject"));
    EXPECT_EQ(face->findValue("any"), nullptr);
    controller->release();
}

namespace {

// A base view that counts how often its window is closed through it.
class ClosingBaseView : public UBaseView
{
public:
    ClosingBaseView() : UBaseView(URect(0, 0, 200, 100), 0x10, "Closing") { setStateKey(kKey); }
    void closeWindow() override
    {
        ++closes;
        UBaseView::closeWindow();
    }
    int closes = 0;
};

}  // namespace

TEST_F(BaseViewTest, RequestCloseGoesThroughTheContentBaseView)
{
    auto* view = new ClosingBaseView;
    view->addRef();
    UWindow* window = view->setWindowized(UBaseView::kDocumentWindow, true, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->requestClose());
    EXPECT_EQ(view->closes, 1);
    EXPECT_EQ(desktop->countWindows(), 0);

    // A window whose only sub-view is no base view closes by itself.
    auto* plain = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 100, 100), 0x10, "Plain");
    plain->show();
    EXPECT_TRUE(plain->requestClose());
    EXPECT_EQ(desktop->countWindows(), 0);
    EXPECT_EQ(view->closes, 1);
    view->release();
}

TEST_F(BaseViewTest, StoreWindowKindKeepsOrOverwrites)
{
    UBaseView* view = makeView();
    EXPECT_TRUE(view->storeWindowKind(2, false));
    EXPECT_EQ(storedKind(), 2);
    EXPECT_FALSE(view->storeWindowKind(5, false));  // already stored: kept
    EXPECT_EQ(storedKind(), 2);
    EXPECT_TRUE(view->storeWindowKind(5, true));
    EXPECT_EQ(storedKind(), 5);
    view->release();

    // A plain base view without state key has no settings group.
    auto* keyless = new UBaseView(URect(0, 0, 10, 10), 0, "Keyless");
    EXPECT_FALSE(keyless->storeWindowKind(1, true));
    UWindow* window = keyless->setWindowized(UBaseView::kStoredKind, false, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(keyless->getWindowKind(), UBaseView::kDocumentWindow);  // nothing stored: the default
    window->close();
}

TEST_F(BaseViewTest, NestedViewHandsMessagesToItsController)
{
    RecordingController windowControllerObject;
    RecordingController nestedControllerObject;
    RecordingController* windowController = &windowControllerObject;
    RecordingController* nestedController = &nestedControllerObject;
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 400, 300), 0x10, "Outer");
    window->setController(windowController);
    window->show();
    auto* nested = new UBaseView(URect(10, 10, 110, 60), 0, "Nested");
    nestedController->answers.push_back({"Custom", 7});
    nested->setController(nestedController);
    nested->setHelpTopic("Nested help");
    window->addSubView(nested);
    window->addSubView(new UView(URect(0, 0, 5, 5), "Other"));  // not the content
    EXPECT_EQ(nested->getContentWindow(), nullptr);
    EXPECT_STREQ(window->getHelpTopic().text(), "Nested help");  // given when attached
    window->setHelpTopic("Outer help");

    auto* custom = new FMessage("Custom");
    EXPECT_EQ(nested->notify(custom), 7);
    custom->release();
    EXPECT_EQ(nestedController->count("Custom"), 1);

    // Activating the pane hands the help topic to the window and asks the
    // controller; its silence still counts as handled.
    auto* pane = new FMessage("SetActivePane");
    EXPECT_EQ(nested->notify(pane), 1);
    pane->release();
    EXPECT_STREQ(window->getHelpTopic().text(), "Nested help");
    EXPECT_EQ(nestedController->count("SetActivePane"), 1);

    // The window's own controller is not asked again through the view.
    nested->setController(windowController);
    pane = new FMessage("SetActivePane");
    EXPECT_EQ(nested->notify(pane), 1);
    pane->release();
    EXPECT_EQ(windowController->count("SetActivePane"), 0);

    // Focus: only with controller focus enabled.
    nested->setController(nestedController);
    EXPECT_FALSE(nested->takeControllerFocus());
    nested->enableControllerFocus();
    EXPECT_TRUE(nested->takeControllerFocus());
    EXPECT_EQ(window->getFocusController(), nestedController);
    window->removeSubView(nested);
    EXPECT_EQ(window->getFocusController(), nullptr);  // detached: the focus goes with it
    nested->release();
    window->close();
    EXPECT_EQ(nestedController->references, 1);
}

namespace {

// A controller whose object is the view it controls.
class ViewObjectController : public IController
{
public:
    CmObject* getObject() override { return view; }
    int32 notify(FMessage*) override
    {
        ++calls;
        return 0;
    }
    UValue* findValue(const char*) override { return nullptr; }
    CmObject* view = nullptr;
    int calls = 0;
};

}  // namespace

TEST_F(BaseViewTest, AViewThatIsItsControllersObjectAnswersItself)
{
    ViewObjectController self;
    auto* view = new UBaseView(URect(0, 0, 50, 50), 0, "Self");
    self.view = view;
    view->setController(&self);
    EXPECT_EQ(view->getStateKey().compare("UBaseView"), 0);
    for (const char* id : {"SetActivePane", "MenuSelect", "ContextMenu", "Custom"})
    {
        auto* message = new FMessage(id);
        view->notify(message);  // in no window: must not ask itself again
        message->release();
    }
    EXPECT_EQ(self.calls, 0);
    view->release();
}
