#include <gtest/gtest.h>

#include "gui/graphics/UDrawDevice.h"

#include "containers/CmLinkedList.h"
#include "core/FHostClasses.h"
#include "gui/controls/UControl.h"
#include "gui/values/UValue.h"
#include "gui/values/UValueProxy.h"
#include "gui/views/IDesktop.h"
#include "WindowTestSupport.h"

namespace tp = tw::platform;

namespace {

using UDesktopTest = WindowFixture;

// A window that answers "ModelCompare" for one model, and may refuse to
// leave its plane when closed.
class ModelWindow : public DocWindow
{
public:
    using DocWindow::DocWindow;
    int32 notify(FMessage* message) override
    {
        ++messages;
        if (message->is("ModelCompare"))
            return message->getObjectAttr("Model") == model && model ? 1 : 0;
        return DocWindow::notify(message);
    }
    void close() override
    {
        if (!stays)
            DocWindow::close();
        else
            ++refusedCloses;
    }
    CmObject* model = nullptr;
    bool stays = false;
    int messages = 0;
    int refusedCloses = 0;
};

TEST_F(UDesktopTest, FivePlanesInLayerOrder)
{
    EXPECT_EQ(UDesktop::getDesktop(), desktop);
    EXPECT_EQ(desktop->countSubViews(), 5);
    EXPECT_STREQ(desktop->getClassName(), "UDesktop");
    EXPECT_TRUE(desktop->isKindOf("UWindow"));
    EXPECT_EQ(desktop->getWindowRef(), nullptr);
    const UWindowPlane* planes[] = {desktop->getPopupPlane(), desktop->getModalPlane(), desktop->getPanelPlane(),
                                    desktop->getFullScreenPlane(), desktop->getDocumentPlane()};
    for (int32 i = 0; i < 5; ++i)
    {
        ASSERT_NE(planes[i], nullptr);
        EXPECT_EQ(planes[i], desktop->getPlane(i));
        EXPECT_STREQ(planes[i]->getClassName(), "UWindowPlane");
        EXPECT_TRUE(planes[i]->isKindOf("UView"));
        EXPECT_EQ(planes[i]->getFrame(), desktop->getFrame());
    }
    EXPECT_EQ(desktop->getPlane(5), nullptr);
    EXPECT_EQ(desktop->getPlane(-1), nullptr);
    // The frame is the union of the displays: one of 1440 by 900 here.
    EXPECT_EQ(desktop->getFrame(), URect(0, 0, 1440, 900));
    EXPECT_EQ(UDesktop::getDesktopRect(), URect(0, 0, 1440, 900));
}

TEST_F(UDesktopTest, PlanesKeepWindowsFrontFirst)
{
    EXPECT_EQ(desktop->getFrontDocumentWindow(), nullptr);
    auto* first = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* second = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    UWindowPlane* plane = desktop->getDocumentPlane();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), second);
    EXPECT_TRUE(plane->bringSubViewToFront(first));
    EXPECT_EQ(desktop->getFrontDocumentWindow(), first);
    EXPECT_TRUE(plane->sendSubViewToBack(first));
    EXPECT_EQ(desktop->getFrontDocumentWindow(), second);
    EXPECT_TRUE(plane->hasSubView(first));
    EXPECT_EQ(first->getParent(), nullptr);  // the plane leaves the parent alone

    auto* front = addWindow<PanelWindow>(UDesktop::kPanelPlane);
    auto* back = addWindow<PanelWindow>(UDesktop::kPanelPlane);
    plane = desktop->getPanelPlane();
    plane->sendSubViewToBack(back);
    EXPECT_EQ(desktop->getFrontPanel(), front);
    EXPECT_EQ(desktop->getBackPanel(), back);
    auto* modal = addWindow<ModalWindow>(UDesktop::kModalPlane);
    EXPECT_EQ(desktop->getModalWindow(), modal);
    auto* full = addWindow<FullScreenWindow>(UDesktop::kFullScreenPlane);
    EXPECT_EQ(desktop->getFrontFullScreenWindow(), full);
    EXPECT_EQ(desktop->countWindows(), 6);

    // Taken off, a window comes back with the plane's reference.
    EXPECT_TRUE(plane->removeSubView(back));
    EXPECT_FALSE(plane->hasSubView(back));
    EXPECT_EQ(desktop->countWindows(), 5);
    back->release();

    // A plane that never had a window answers false.
    UWindowPlane* empty = desktop->getPopupPlane();
    EXPECT_FALSE(empty->removeSubView(front));
    EXPECT_FALSE(empty->bringSubViewToFront(front));
    EXPECT_FALSE(empty->addSubView(nullptr));
}

TEST_F(UDesktopTest, SearchesGoThroughThePlanesInLayerOrder)
{
    RecordingController owner;
    auto* doc = addWindow<ModelWindow>(UDesktop::kDocumentPlane, URect(100, 100, 300, 300), 0x10, "Doc");
    auto* panel = addWindow<PanelWindow>(UDesktop::kPanelPlane, URect(100, 100, 300, 300), 0x10, "Doc");
    auto* other = addWindow<ModelWindow>(UDesktop::kDocumentPlane, URect(500, 100, 700, 300), 0x10, "Other");
    doc->setController(&owner);
    doc->setStateKeyForTest("DocState");

    EXPECT_EQ(desktop->findWindowByRef(doc->getWindowRef()), doc);
    EXPECT_EQ(desktop->findWindowByRef(nullptr), nullptr);
    EXPECT_EQ(desktop->findWindowByName("Doc"), panel);  // the panel plane comes first
    EXPECT_EQ(desktop->findWindowByName("Other"), other);
    EXPECT_EQ(desktop->findWindowByName("Missing"), nullptr);
    EXPECT_EQ(desktop->findWindowByController(&owner), doc);
    EXPECT_EQ(desktop->findWindowForModel("UPanel", nullptr), panel);
    EXPECT_EQ(desktop->findWindowForStateKey("DocState", nullptr), doc);
    EXPECT_EQ(desktop->findWindowForStateKey("Nope", nullptr), nullptr);

    CmObject* model = new UView;
    other->model = model;
    EXPECT_EQ(desktop->findWindowForModel(nullptr, model), other);
    EXPECT_EQ(desktop->findWindowForModel("UPanel", model), nullptr);
    EXPECT_EQ(desktop->findWindowForStateKey("DocState", model), nullptr);
    CmLinkedList found;
    found.setOwnership(CmContainer::kNotOwned);
    desktop->collectWindowsForModel("UDocWindow", found, model);
    EXPECT_EQ(found.getCount(), 1);
    found.removeAll();
    desktop->collectWindows("UDocWindow", found);
    EXPECT_EQ(found.getCount(), 2);
    EXPECT_EQ(found.at(0), other);  // the front window first
    found.removeAll();
    desktop->collectWindows(nullptr, found);
    EXPECT_EQ(found.getCount(), 3);
    model->release();
    doc->setController(nullptr);
}

TEST_F(UDesktopTest, FindWindowAtUsesTheNativeOrder)
{
    auto* back = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 300, 300));
    auto* front = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(200, 200, 400, 400));
    back->show();
    front->show();
    EXPECT_EQ(desktop->findWindowAt(UPoint(250, 250)), front);
    EXPECT_EQ(desktop->findWindowAt(UPoint(150, 150)), back);
    EXPECT_EQ(desktop->findWindowAt(UPoint(1000, 800)), nullptr);
    EXPECT_EQ(desktop->findWindowAt(UPoint(5, 5)), nullptr);  // the menu bar
    EXPECT_EQ(desktop->findWindowAt(UPoint(-100000, 100000)), nullptr);
}

TEST_F(UDesktopTest, ScreenQuestionsWithOneAndTwoDisplays)
{
    URect rect(0, 0, 200, 100);
    desktop->fitRectToScreen(rect);
    // One display: centred on its usable area (below the 22-pixel menu bar).
    EXPECT_EQ(rect, URect(620, 411, 820, 511));
    EXPECT_EQ(desktop->getScreenIndexAt(UPoint(5000, 5000)), 0);

    tp::HeadlessWindowing::setScreens({{{0, 0, 1000, 800}, {0, 22, 1000, 800}},
                                       {{1000, 0, 1800, 600}, {1000, 0, 1800, 600}}});
    EXPECT_EQ(desktop->updateScreenCount(), 2);
    EXPECT_EQ(desktop->getScreenIndexAt(UPoint(1200, 100)), 1);
    EXPECT_EQ(desktop->getScreenIndexAt(UPoint(999, 799)), 0);
    EXPECT_EQ(desktop->getScreenIndexAt(UPoint(1800, 100)), 0);  // right edge excluded, outside all: 0
    rect = URect(0, 0, 200, 100);
    desktop->fitRectToScreen(rect);
    EXPECT_EQ(rect, URect(400, 350, 600, 450));  // display 0's full bounds
    URect screen;
    EXPECT_TRUE(desktop->getScreenRect(1, screen, false));
    EXPECT_EQ(screen, URect(1000, 0, 1800, 600));
    EXPECT_TRUE(desktop->getScreenRect(0, screen, true));
    EXPECT_EQ(screen, URect(0, 22, 1000, 800));
    EXPECT_FALSE(desktop->getScreenRect(2, screen, false));
    EXPECT_FALSE(desktop->getScreenRect(-1, screen, false));
    EXPECT_EQ(UDesktop::getDesktopRect(), URect(0, 0, 1800, 900));  // the frame only grows

    URect popup(1700, 500, 1900, 700);
    EXPECT_TRUE(desktop->moveRectOntoScreen(UPoint(1500, 300), popup, 8));
    EXPECT_EQ(popup, URect(1592, 392, 1792, 592));
    URect wide(0, 0, 5000, 50);
    EXPECT_TRUE(desktop->moveRectOntoScreen(UPoint(10, 10), wide, 8));  // too wide: stays
    EXPECT_EQ(wide, URect(0, 0, 5000, 50));
    EXPECT_FALSE(desktop->moveRectOntoScreen(UPoint(-10, -10), wide, 8));
}

TEST_F(UDesktopTest, NotifyReachesEveryWindowEvenWhenOneClosesMeanwhile)
{
    auto* first = addWindow<ModelWindow>(UDesktop::kDocumentPlane);
    auto* second = addWindow<ModelWindow>(UDesktop::kDocumentPlane);
    auto* panel = addWindow<ModelWindow>(UDesktop::kPanelPlane);
    second->addRef();
    panel->addRef();
    FMessage message("closeWindow");  // the front document window closes on it
    EXPECT_EQ(desktop->notify(&message), 1);
    EXPECT_EQ(panel->messages, 1);
    EXPECT_EQ(second->messages, 1);
    EXPECT_EQ(desktop->countWindows(), 0);  // each closed on delivery
    (void)first;
    second->release();
    panel->release();
}

TEST_F(UDesktopTest, CloseWindowsOfClassStopsAtAWindowThatStays)
{
    addWindow<PanelWindow>(UDesktop::kPanelPlane);
    addWindow<DocWindow>(UDesktop::kDocumentPlane);
    addWindow<DocWindow>(UDesktop::kDocumentPlane);
    EXPECT_TRUE(desktop->closeWindowsOfClass("UDocWindow"));
    EXPECT_EQ(desktop->countWindows(), 1);
    EXPECT_FALSE(desktop->closeWindowsOfClass("UDocWindow"));

    auto* stubborn = addWindow<ModelWindow>(UDesktop::kDocumentPlane);
    stubborn->stays = true;
    EXPECT_TRUE(desktop->closeWindowsOfClass("UDocWindow"));
    EXPECT_EQ(stubborn->refusedCloses, 1);
    EXPECT_TRUE(desktop->getDocumentPlane()->hasSubView(stubborn));
}

TEST_F(UDesktopTest, CloseAllWindowsHonoursTheDesktopsOwnRequest)
{
    addWindow<PanelWindow>(UDesktop::kPanelPlane);
    addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* stubborn = addWindow<ModelWindow>(UDesktop::kDocumentPlane);
    stubborn->stays = true;

    controller->setModalLoopRunning(true);  // the desktop may not close now
    EXPECT_FALSE(desktop->closeAllWindows());
    EXPECT_EQ(desktop->countWindows(), 3);
    controller->setModalLoopRunning(false);

    EXPECT_TRUE(desktop->closeAllWindows());
    EXPECT_EQ(desktop->countWindows(), 1);  // only the window that stays
    EXPECT_TRUE(desktop->getDocumentPlane()->hasSubView(stubborn));
    desktop->close();  // the desktop itself cannot be closed
    EXPECT_EQ(UDesktop::getDesktop(), desktop);
}

class NameReceiver final : public ITextReceiver
{
public:
    void setText(const char* text) override { name = text; }
    std::string name;
};

TEST_F(UDesktopTest, ComponentsReachTheDesktopThroughTheHostClassTable)
{
    if (!FHostClasses::findClass(IDesktop::iid.bytes()))
        runStartupFunctions();
    FUnknown* found = FHostClasses::findClass(IDesktop::iid.bytes());
    ASSERT_EQ(found, desktop->asIDesktop());

    void* face = nullptr;
    const int32 before = desktop->getRefCount();
    ASSERT_EQ(desktop->queryInterface(IDesktop2::iid.bytes(), &face), 0);
    EXPECT_EQ(face, desktop->asIDesktop());
    void* first = nullptr;
    ASSERT_EQ(desktop->queryInterface(IDesktop::iid.bytes(), &first), 0);
    EXPECT_EQ(first, face);
    EXPECT_EQ(desktop->getRefCount(), before + 2);
    desktop->release();
    desktop->release();

    auto* desktop2 = static_cast<IDesktop2*>(face);
    EXPECT_EQ(desktop2->addRef(), 1);
    EXPECT_EQ(desktop2->release(), 1);
    EXPECT_EQ(desktop->getRefCount(), before);
    EXPECT_EQ(desktop2->getActiveWindow(), nullptr);
    auto* doc = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* panel = addWindow<PanelWindow>(UDesktop::kPanelPlane);
    EXPECT_EQ(desktop2->getActiveWindow(), doc->asIWindow());
    EXPECT_EQ(desktop2->getActivePanel(), panel->asIWindow());

    // Nothing editable under the mouse.
    IValue* value = reinterpret_cast<IValue*>(&first);
    NameReceiver receiver;
    EXPECT_EQ(desktop2->findValue(&value, &receiver), 1);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(desktop2->getFocusValue(), nullptr);

    void* again = nullptr;
    ASSERT_EQ(desktop2->queryInterface(IDesktop::iid.bytes(), &again), 0);
    EXPECT_EQ(again, face);
    desktop->release();
}

TEST_F(UDesktopTest, FindControlAtTakesTheInnermostControlUnderTheMouse)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 400, 300));
    auto* gain = new UControl(URect(10, 10, 110, 60), 0, nullptr, "Gain");
    auto* locked = new UControl(URect(50, 10, 90, 40), 0, nullptr, "Locked");
    gain->addSubView(locked);
    window->addSubView(gain);
    window->show();

    UValue* value = nullptr;
    FString name;
    controller->setMouseLocation(UPoint(120, 120));  // in the window at 20, 20: over "Gain" only
    ASSERT_TRUE(desktop->findControlAt(value, name, true));
    EXPECT_EQ(value, gain->getValue());
    EXPECT_STREQ(name.text(), "Gain");
    NameReceiver receiver;
    IValue* face = nullptr;
    EXPECT_EQ(desktop->findValue(&face, &receiver), 0);
    EXPECT_EQ(receiver.name, "Gain");
    ASSERT_NE(face, nullptr);
    // A guard that follows the control's value, held by the caller alone.
    UValue* guard = UValue::fromFace(face);
    ASSERT_TRUE(guard && guard->isA("UValueGuard"));
    EXPECT_EQ(static_cast<UValueProxy*>(guard)->getTarget(), gain->getValue());
    EXPECT_EQ(guard->getRefCount(), 1);
    face->release();
    IValue* focus = desktop->getFocusValue();
    ASSERT_NE(focus, nullptr);
    focus->setValueNotify(1, false);
    EXPECT_EQ(gain->getValue()->getValue(), 1) << "the guard reaches the control's value";
    focus->release();

    // Over the inner control, which cannot be edited: no value, even though
    // an editable control lies further out.
    locked->setEnabled(false);
    controller->setMouseLocation(UPoint(170, 120));
    EXPECT_FALSE(desktop->findControlAt(value, name, true));
    EXPECT_TRUE(desktop->findControlAt(value, name, false));
    EXPECT_EQ(value, locked->getValue());

    controller->setMouseLocation(UPoint(380, 280));  // in the window, no control
    EXPECT_FALSE(desktop->findControlAt(value, name, false));
    controller->setMouseLocation(UPoint(1000, 800));  // no window
    EXPECT_FALSE(desktop->findControlAt(value, name, false));
}

TEST_F(UDesktopTest, TheDesktopScreenDrawsNothing)
{
    UPoint offset(0, 0);
    UDrawDevice* screen = desktop->getDrawDevice(offset);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isKindOf("UScreen"));
    screen->fillRect(URect(0, 0, 100, 100));
    screen->release();
}

}  // namespace
