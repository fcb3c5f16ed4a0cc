// Where a key goes (the nine steps of the key dispatch), keyboard navigation
// with Tab and the arrows, the modifier texts and the cursor rules.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "frame/IFocusNavigator.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UControl.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/Cursors.h"

using namespace controllertest;

namespace {

// Logs the keys that reach it ("name down" / "name up"); answers per flag.
template <typename Base>
class KeyLogging : public Base
{
public:
    // The trace and the log name come first and the rest goes to Base's constructor unchanged, so
    // one template serves views and windows whose constructors differ. The log name is kept apart
    // from any name Base may have.
    template <typename... Args>
    KeyLogging(Trace& trace, const char* logName, Args&&... args)
        : Base(std::forward<Args>(args)...), trace(trace), logName(logName)
    {
    }
    bool onKeyDown(const UKeyCode&) override
    {
        // Logged before the answer, so a receiver that declines the key still shows up in the
        // trace and the order of the offers can be compared.
        trace.push_back(logName + " down");
        return takesKeys;
    }
    bool onKeyUp(const UKeyCode&) override
    {
        trace.push_back(logName + " up");
        return takesKeys;
    }
    // A reference, not a copy: the trace must outlive the view or window that logs to it.
    Trace& trace;
    std::string logName;
    // Declining is the default, so a key travels on to the later receivers until a test sets this
    // flag on one of them. It governs key down and key up alike.
    bool takesKeys = false;
};

class KeyView : public KeyLogging<UView>
{
public:
    // The name is passed twice: first as the log name, then after the frame as the view's own
    // name, which focusName() reads.
    KeyView(Trace& trace, const char* name, const URect& frame) : KeyLogging<UView>(trace, name, frame, name)
    {
        setFocusable(true);
    }
    CmObject* clone() const override { return nullptr; }
};

using KeyDocWindow = KeyLogging<DocWindow>;
using KeyModalWindow = KeyLogging<ModalWindow>;
using KeyFullScreenWindow = KeyLogging<FullScreenWindow>;

// Logs the shortcuts it is offered.
class ShortcutBar : public UMenuBar
{
public:
    explicit ShortcutBar(Trace& trace) : trace(trace) {}
    // Declines each shortcut it is offered, so the dispatch goes on to the receivers after the
    // menu bar.
    bool performShortcut(const UKeyCode&) override
    {
        trace.push_back("bar shortcut");
        return false;
    }
    Trace& trace;
};

// Stands at the end of the key's route. Its answer decides the result of a dispatch that nobody
// before it has taken.
class ShortcutApplication : public TraceApplication
{
public:
    using TraceApplication::TraceApplication;
    bool handleShortcut(const UKeyCode&) override
    {
        trace.push_back("application shortcut");
        return takesShortcuts;
    }
    bool takesShortcuts = false;
};

// Sets up the smallest scene in which a key can travel: a shown document window with a focused
// field and a menu bar, and an application known to the controller. They all log to the fixture's
// one trace, so its order is the order of the offers.
class UControllerKeys : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        desktop = UDesktop::getDesktop();
        document = new KeyDocWindow(trace, "document", URect(100, 100, 500, 400), 0x10);
        desktop->getDocumentPlane()->addSubView(document);
        document->show();
        field = new KeyView(trace, "field", URect(10, 10, 110, 30));
        document->addSubView(field);
        bar = new ShortcutBar(trace);
        document->setMenuBar(bar);
        application = new ShortcutApplication(trace);
        controller->setApplication(application);
        controller->setFocusView(field);
        // Drops whatever the setup itself logged. The tests compare the whole trace, so it has to
        // start empty.
        trace.clear();
    }
    void TearDown() override
    {
        // The application and the menu bar are first unhooked from the controller and the window
        // and only then released, so neither is still registered when the fixture gives up its
        // reference.
        controller->setApplication(nullptr);
        document->setMenuBar(nullptr);
        bar->release();
        document->close();
        application->release();
        ControllerFixture::TearDown();
    }
    // Window can't be deduced from the arguments, so callers name it. It must be a KeyLogging
    // type, because the trace and the log name are passed first. The caller closes the window;
    // TearDown() only knows the document.
    template <typename Window>
    Window* addWindow(int32 plane, const char* name, const URect& frame)
    {
        auto* window = new Window(trace, name, frame, 0x10);
        desktop->getPlane(plane)->addSubView(window);
        window->show();
        return window;
    }

    UDesktop* desktop = nullptr;
    KeyDocWindow* document = nullptr;
    KeyView* field = nullptr;
    ShortcutBar* bar = nullptr;
    ShortcutApplication* application = nullptr;
};

const UKeyCode kLetter('a', UKeyCode::kFirstLetterKey, 0);

TEST_F(UControllerKeys, AKeyIsOfferedInTheNineStepsOrder)
{
    auto* modal = addWindow<KeyModalWindow>(UDesktop::kModalPlane, "modal", URect(150, 150, 300, 250));
    auto* fullScreen = addWindow<KeyFullScreenWindow>(UDesktop::kFullScreenPlane, "full screen", URect(0, 0, 50, 50));
    controller->setFocusView(field);  // showing the others took it away
    trace.clear();
    // Nobody takes the key here, so it runs the full route and the answer is false. Not each of
    // the nine steps has a logging receiver in this scene; six offers are seen.
    EXPECT_FALSE(controller->dispatchKeyDown(kLetter));
    EXPECT_EQ(trace, (Trace{"field down", "modal down", "document down", "bar shortcut", "full screen down",
                            "application shortcut"}));

    struct Case
    {
        const char* what;
        // Sets the flags for one case just before its dispatch. The loop resets them afterwards,
        // so a case does not depend on the ones before it.
        std::function<void()> arrange;
        Trace offered;
        bool answer;
    };
    const Case cases[] = {
        {"the focus view takes it", [&] { field->takesKeys = true; }, {"field down"}, true},
        {"the modal window takes it", [&] { modal->takesKeys = true; }, {"field down", "modal down"}, true},
        // The application would take it (a key command of its menus): while
        // a modal loop runs it is not asked.
        {"a modal loop: no further than the modal window",
         [&] {
             controller->setModalLoopRunning(true);
             application->takesShortcuts = true;
         },
         {"field down", "modal down"},
         false},
        {"the application takes it", [&] { application->takesShortcuts = true; },
         {"field down", "modal down", "document down", "bar shortcut", "full screen down", "application shortcut"},
         true},
    };
    for (const Case& c : cases) {
        trace.clear();
        c.arrange();
        EXPECT_EQ(c.answer, controller->dispatchKeyDown(kLetter)) << c.what;
        EXPECT_EQ(c.offered, trace) << c.what;
        // Also undoes the modal loop, without which the last case would end at the modal window
        // and never reach the application.
        field->takesKeys = modal->takesKeys = false;
        application->takesShortcuts = false;
        controller->setModalLoopRunning(false);
    }

    trace.clear();
    // A key up takes a shorter route than a key down: the menu bar, the full screen window and the
    // application are not offered it.
    EXPECT_FALSE(controller->dispatchKeyUp(kLetter));
    EXPECT_EQ(trace, (Trace{"field up", "modal up", "document up"}));
    modal->close();
    fullScreen->close();
}

TEST_F(UControllerKeys, ABlockingWindowSwallowsTheKey)
{
    auto* blocking = new DocWindow(URect(200, 200, 300, 300), 0x10);
    controller->beginBlockingWindow(blocking);
    // The answer is true although no receiver took the key: the field declined it, and the
    // document behind the blocking window was not asked.
    EXPECT_TRUE(controller->dispatchKeyDown(kLetter));
    EXPECT_EQ(trace, (Trace{"field down"}));  // the blocking window is the modal one: no keys of its own
    controller->endBlockingWindow(blocking);
    blocking->release();
}

TEST_F(UControllerKeys, AModifierKeyAloneGoesToWhatLiesUnderTheMouse)
{
    auto* group = new UView(URect(100, 100, 300, 200), "group");
    auto* under = new KeyView(trace, "under", URect(10, 10, 90, 90));
    group->addSubView(under);
    document->addSubView(group);
    // In the window's coordinates "under" covers 110 to 190 both ways (the group's 100 plus 10 to
    // 90), so 130,130 lies inside it. The controller wants the point global, hence the conversion.
    UPoint mouse(130, 130);
    document->localToGlobal(mouse);
    controller->setMouseLocation(mouse);
    const UKeyCode command(0, 55, UKeyCode::kCommand);
    EXPECT_FALSE(controller->dispatchKeyDown(command));
    // Two rounds: first the view under the mouse and its window, then the usual steps from the
    // focus view on. That is why the document is logged twice. The group is a plain UView and logs
    // nothing.
    EXPECT_EQ(trace, (Trace{"under down", "document down", "field down", "document down", "bar shortcut",
                            "application shortcut"}));
    trace.clear();
    under->takesKeys = true;
    EXPECT_TRUE(controller->dispatchKeyDown(command));
    EXPECT_EQ(trace, (Trace{"under down"}));  // not the focus view

    trace.clear();
    controller->setMouseLocation(UPoint(5, 5));  // outside the window: the usual steps
    under->takesKeys = false;
    controller->dispatchKeyDown(command);
    EXPECT_EQ("field down", trace.front());
}

// ---- keyboard navigation -----------------------------------------------------------------------

class FocusControl : public UControl
{
public:
    // Derives from UControl because the arrow keys navigate only from a UControl; a focused
    // KeyView moves on with Tab alone.
    FocusControl(const URect& frame, const char* name) : UControl(frame, 0, nullptr, name) { setFocusable(true); }
};

// A container that picks the next focus itself.
class NavigatingView : public UView, public IFocusNavigator
{
public:
    explicit NavigatingView(const URect& frame) : UView(frame, "navigator") {}
    CmObject* clone() const override { return nullptr; }
    // Only a request for IFocusNavigator with a place for the result is answered here; the rest, a
    // null obj included, goes to UView. The cast matters: the interface is the second base, and
    // its pointer differs from the UView one.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && IFocusNavigator::iid.equals(iid)) {
            // The reference belongs to the caller, who has to release it.
            UView::addRef();
            *obj = static_cast<IFocusNavigator*>(this);
            return 0;
        }
        return UView::queryInterface(iid, obj);
    }
    // Both bases share UView's one reference count, whichever pointer the call comes through.
    int32 addRef() override { return UView::addRef(); }
    int32 release() override { return UView::release(); }
    // Records who had the focus and the direction, then gives the preset answer. Null means no
    // choice, and the controller's own walk goes on. The current view must not be null, since its
    // name is read.
    UView* getNextFocusView(UView* current, bool forward) override
    {
        asked.push_back(std::string(current->getName().text()) + (forward ? " forward" : " backward"));
        return answer;
    }
    UView* answer = nullptr;
    std::vector<std::string> asked;
};

// Adds views behind the field, so the Tab order of the window is field, first, second, last. The
// group itself is not focusable and is only walked through.
class UControllerNavigation : public UControllerKeys
{
protected:
    void SetUp() override
    {
        UControllerKeys::SetUp();
        group = new UView(URect(10, 50, 300, 200), "group");
        first = new FocusControl(URect(0, 0, 50, 20), "first");
        second = new FocusControl(URect(60, 0, 110, 20), "second");
        last = new KeyView(trace, "last", URect(10, 250, 110, 270));
        group->addSubView(first);
        group->addSubView(second);
        document->addSubView(group);
        document->addSubView(last);
    }
    std::string focusName() const
    {
        UView* focus = UController::getFocusView();
        // Without a focus view the name is empty, so a lost focus fails the comparison instead of
        // reading through null.
        return focus ? focus->getName().text() : "";
    }

    UView* group = nullptr;
    FocusControl* first = nullptr;
    FocusControl* second = nullptr;
    KeyView* last = nullptr;
};

// The Tab keys differ only in their modifier bits: shift turns the walk backward, command keeps
// the key out of navigation.
const UKeyCode kTab(0, 2, 0);
const UKeyCode kShiftTab(0, 2, UKeyCode::kShift);
const UKeyCode kCommandTab(0, 2, UKeyCode::kCommand);
const UKeyCode kLeftArrow(0, 11, 0);
const UKeyCode kRightArrow(0, 13, 0);
const UKeyCode kUpArrow(0, 12, 0);

TEST_F(UControllerNavigation, TabWalksTheWindowAndWraps)
{
    struct Step
    {
        UKeyCode key;
        const char* focus;
        bool handled;
    };
    // Each step starts from the focus the one before it left; the first starts at the field,
    // focused by the setup. Right from "second" wraps to "first", and left from there wraps back,
    // both without leaving the group.
    const Step steps[] = {
        {kTab, "first", true},        {kTab, "second", true},     {kTab, "last", true},
        {kTab, "field", true},        // the window's last view wraps to its first
        {kShiftTab, "last", true},    {kShiftTab, "second", true},
        {kCommandTab, "second", false},  // with command: no navigation
        {kRightArrow, "first", true},    // within the container, wrapping
        {kLeftArrow, "second", true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.handled, controller->onKeyDown(step.key)) << step.focus;
        EXPECT_EQ(step.focus, focusName());
    }
    controller->setFocusView(last);
    EXPECT_FALSE(controller->onKeyDown(kRightArrow));  // no UControl: no arrow navigation
    EXPECT_EQ("last", focusName());
    EXPECT_TRUE(controller->dispatchKeyDown(kTab));  // through the dispatch's third step
    EXPECT_EQ("field", focusName());
}

TEST_F(UControllerNavigation, WithoutAFocusTabStartsAtTheFrontWindow)
{
    controller->setFocusView(UController::kClearFocus);
    EXPECT_EQ(nullptr, UController::getFocusView());
    // moveFocus() has no view to start from and gives up. onKeyDown() finds a start of its own in
    // the front window, and its first focusable view is the field.
    EXPECT_FALSE(controller->moveFocus(true, true));
    EXPECT_TRUE(controller->onKeyDown(kTab));
    EXPECT_EQ("field", focusName());
}

TEST_F(UControllerNavigation, AContainerMayChooseTheNextFocus)
{
    auto* navigator = new NavigatingView(URect(10, 300, 200, 380));
    auto* inside = new FocusControl(URect(0, 0, 50, 20), "inside");
    auto* chosen = new FocusControl(URect(60, 0, 110, 20), "chosen");
    navigator->addSubView(inside);
    navigator->addSubView(chosen);
    document->addSubView(navigator);
    controller->setFocusView(inside);
    EXPECT_TRUE(controller->onKeyDown(kTab));  // the navigator gives nothing: the walk goes on
    EXPECT_EQ("chosen", focusName());
    navigator->answer = inside;
    EXPECT_TRUE(controller->onKeyDown(kShiftTab));
    EXPECT_EQ("inside", focusName());
    // The navigator is asked on both keys, with the focus view of that moment and the direction,
    // even though it made no choice the first time.
    EXPECT_EQ(navigator->asked, (std::vector<std::string>{"inside forward", "chosen backward"}));
}

TEST_F(UControllerNavigation, TheEditViewSharesItsNavigationKeysWithItsParent)
{
    auto* list = new KeyView(trace, "list", URect(10, 300, 200, 380));
    auto* edited = new KeyView(trace, "edited", URect(0, 0, 100, 20));
    list->addSubView(edited);
    document->addSubView(list);
    controller->setFocusView(edited);
    controller->setEditView(edited);
    trace.clear();
    list->takesKeys = true;
    // Only the list logs: the key goes to the parent of the edit view, and the edit view is not
    // offered it again by this call.
    EXPECT_TRUE(controller->onKeyDown(kUpArrow));
    EXPECT_EQ(trace, (Trace{"list down"}));
    list->takesKeys = false;
    trace.clear();
    EXPECT_TRUE(controller->onKeyDown(kTab));  // the list declines: Tab navigates
    EXPECT_EQ(trace, (Trace{"list down"}));
    // Ends the editing before TearDown() closes the window that holds the edited view.
    controller->setEditView(nullptr);
}

TEST_F(UControllerNavigation, FocusFollowsTheApplicationsActivation)
{
    controller->setFocusView(second);
    controller->setActive(false);
    // Deactivation takes the focus from the controller and from the window, yet "second" is
    // remembered: activation puts it back in both.
    EXPECT_EQ(nullptr, UController::getFocusView());
    EXPECT_EQ(nullptr, document->getFocusView());
    controller->setActive(true);
    EXPECT_EQ(second, UController::getFocusView());
    EXPECT_EQ(second, document->getFocusView());
    EXPECT_EQ(trace, (Trace{"application inactive", "application active"}));
}

// ---- modifier texts and cursors ----------------------------------------------------------------

TEST(UControllerModifiers, TextsInOrderAndBack)
{
    struct Case
    {
        int32 bits;
        const char* text;
    };
    // The bits add up: 1 Shift, 2 Option, 4 Command, 8 Control, so 5 is 1 + 4. The text does not
    // follow the bit order, since Command is written before Option. Each text must parse back to
    // its bits.
    const Case cases[] = {
        {0, ""},        {1, "Shift"},        {2, "Option"},          {4, "Command"},
        {8, "Control"}, {5, "Shift+Command"}, {15, "Shift+Command+Option+Control"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, UController::getModifierText(c.bits)) << c.bits;
        EXPECT_EQ(c.bits, UController::parseModifierText(c.text)) << c.text;
    }
    struct Foreign
    {
        const char* text;
        int32 bits;
    };
    // Read but not written by getModifierText(), so tested one way only. Ctrl counts as Command
    // and Alt as Option, giving 4 + 2 = 6, while Meta is Control. The order in the text does not
    // matter, and null or an unknown word gives 0.
    const Foreign foreign[] = {{"Ctrl+Alt", 6}, {"Meta", 8}, {"Alt+Shift", 3}, {nullptr, 0}, {"Nothing", 0}};
    for (const Foreign& f : foreign)
        EXPECT_EQ(f.bits, UController::parseModifierText(f.text)) << (f.text ? f.text : "null");
}

using UControllerCursors = ControllerFixture;

TEST_F(UControllerCursors, CursorsFollowTheRules)
{
    auto* owner = new UView(URect(0, 0, 10, 10), "owner");
    UCursor* hand = new UCursor(tp::kThemePointingHandCursor, 10);
    hand->addRef();  // kept to watch its references
    EXPECT_EQ(1, controller->setCursor(hand, owner));
    EXPECT_EQ(tp::kThemePointingHandCursor, tp::getShownCursor());
    EXPECT_EQ(10, controller->getCursor());

    UCursor* again = new UCursor(tp::kThemePointingHandCursor, 10);
    again->addRef();
    controller->setCursor(again, owner);  // the same for the same owner: released
    // The count was 2, from new and the addRef() above. setCursor() uses up the reference it is
    // handed even when it keeps the old cursor, so only the test's own is left.
    EXPECT_EQ(1, again->getRefCount());
    EXPECT_EQ(hand, controller->getCursorObject());

    UController::setBusyCursor(true);
    EXPECT_EQ(tp::kThemeWatchCursor, tp::getShownCursor());
    UController::setBusyCursor(true);  // no change
    UCursor* ignored = new UCursor(tp::kThemeIBeamCursor, 4);
    ignored->addRef();
    controller->setCursor(ignored, owner);  // busy: ignored and released
    EXPECT_EQ(1, ignored->getRefCount());
    EXPECT_EQ(tp::kThemeWatchCursor, tp::getShownCursor());
    UController::setBusyCursor(false);
    EXPECT_EQ(tp::kThemePointingHandCursor, tp::getShownCursor());  // the cursor set before

    controller->setCursor(nullptr, owner);
    EXPECT_EQ(tp::kThemeArrowCursor, tp::getShownCursor());
    EXPECT_EQ(1, hand->getRefCount());  // the controller let its reference go
    // Taking the cursor away does not take away the ownership.
    EXPECT_EQ(owner, controller->getCursorOwner());

    // The desktop's cursor is not taken by a view.
    controller->setCursor(new UCursor(tp::kThemeCrossCursor, 5), UDesktop::getDesktop());
    // An ASSERT, because the checks that follow mean nothing unless the cross is showing.
    ASSERT_EQ(tp::kThemeCrossCursor, tp::getShownCursor());
    controller->setCursor(new UCursor(tp::kThemePointingHandCursor, 10), owner);
    EXPECT_EQ(tp::kThemeCrossCursor, tp::getShownCursor());
    // Changes the shown cursor behind the controller's back, so that the restore below has
    // something to put right.
    tp::setThemeCursor(tp::kThemeArrowCursor);
    controller->setCursor(UController::kRestoreCursor, owner);  // the current one shown again
    EXPECT_EQ(tp::kThemeCrossCursor, tp::getShownCursor());

    auto* empty = new UCursor(nullptr, 30);  // a resource cursor without data
    // Clears the desktop's cursor first; while that is set, a view's cursor is refused anyway and
    // the next check would not test the missing data.
    controller->setCursor(nullptr, nullptr);
    EXPECT_EQ(0, controller->setCursor(empty, owner));
    EXPECT_EQ(tp::kThemeArrowCursor, tp::getShownCursor());
    owner->release();
    hand->release();
    again->release();
    ignored->release();
}

TEST_F(UControllerCursors, TheBusyCursorScopePutsTheStateBack)
{
    {
        UBusyCursor busy;
        EXPECT_TRUE(UController::isBusyCursor());
        {
            // The inner scope finds the state busy already and must leave it busy. Clearing it at
            // the end would cut the outer scope short.
            UBusyCursor stillBusy;
            EXPECT_TRUE(UController::isBusyCursor());
        }
        EXPECT_TRUE(UController::isBusyCursor());
        {
            // A scope can also switch the busy state off for a while; its end brings back the true
            // it found.
            UBusyCursor notBusy(false);
            EXPECT_FALSE(UController::isBusyCursor());
        }
        EXPECT_TRUE(UController::isBusyCursor());
    }
    EXPECT_FALSE(UController::isBusyCursor());
    UController::showCursor(false);
    EXPECT_FALSE(tp::isCursorVisible());
    UController::showCursor(true);
    EXPECT_TRUE(tp::isCursorVisible());
}

}  // namespace
