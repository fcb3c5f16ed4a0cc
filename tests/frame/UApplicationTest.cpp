// The application object in-process: its default menus, the menu commands
// it answers, "AppStartedTwice", the splash's status line and wait, the
// about and splash window, and the skin it chooses.
#include <gtest/gtest.h>

#include <set>

#include "ControllerTestSupport.h"
#include "archive/FDefaultPool.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UAboutDialog.h"
#include "frame/UMenu.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/layout/UWindowMover.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "io/FNPath.h"
#include "skin/FSkinManager.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using namespace controllertest;

namespace {

using UApplicationObject = ControllerFixture;

// Tags 1 to 7 belong to the File menu and 8 to 15 to the Edit menu. The tag is what "MenuSelect"
// carries, so a changed number changes which command an item gives.
TEST_F(UApplicationObject, DefaultMenusHoldTheirItems)
{
    TraceApplication application(trace);
    UMenuBar* bar = application.createMenuBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(3, bar->getMenuCount());  // after the bar's own application menu
    EXPECT_STREQ("File", bar->getMenu(1)->getTitle());
    EXPECT_STREQ("Edit", bar->getMenu(2)->getTitle());
    EXPECT_EQ(application.getFileMenu(), bar->getMenu(1));
    // A zero in both character and virtualKey stands for an item without a shortcut. Delete is the
    // one item found by a virtual key and without a modifier.
    struct Item
    {
        int32 tag;
        const char* title;
        char character;
        uint8 virtualKey;
        uint8 modifiers;
        bool enabled;
    };
    const Item items[] = {
        {1, "New", 'N', 0, UKeyCode::kCommand, true},       {2, "Open...", 'O', 0, UKeyCode::kCommand, true},
        {3, "Close", 'W', 0, UKeyCode::kCommand, true},     {4, "Save", 'S', 0, UKeyCode::kCommand, true},
        {5, "Save As...", 0, 0, 0, true},                   {6, "Revert", 0, 0, 0, true},
        {7, "Quit", 'Q', 0, UKeyCode::kCommand, true},      {8, "Undo", 'Z', 0, UKeyCode::kCommand, false},
        {9, "Redo", 'Y', 0, UKeyCode::kCommand, false},     {10, "Cut", 'X', 0, UKeyCode::kCommand, true},
        {11, "Copy", 'C', 0, UKeyCode::kCommand, true},     {12, "Paste", 'V', 0, UKeyCode::kCommand, true},
        {13, "Delete", 0, 22, 0, true},                     {14, "Select All", 'A', 0, UKeyCode::kCommand, true},
        {15, "Select None", 0, 0, 0, true},
    };
    for (const Item& item : items) {
        UMenuItem* found = application.findMenuItem(item.tag);
        // Stops the test on a missing item, as every line after it uses the pointer.
        ASSERT_NE(nullptr, found) << item.tag;
        EXPECT_STREQ(item.title, found->getTitle()) << item.tag;
        UKeyCode shortcut;
        found->getShortcut(shortcut);
        EXPECT_EQ(item.character, shortcut.character) << item.tag;
        EXPECT_EQ(item.virtualKey, shortcut.virtualKey) << item.tag;
        EXPECT_EQ(item.modifiers, shortcut.modifiers) << item.tag;
        EXPECT_EQ(item.enabled, found->isEnabled()) << item.tag;
        EXPECT_EQ(&application, found->getTarget()) << item.tag;
    }
    EXPECT_STREQ("quit item", application.findMenuItem(7)->getName());
    EXPECT_NE(0u, application.findMenuItem(8)->getItemFlags() & 0x40);  // static
    EXPECT_NE(0u, application.getEditMenu()->getItemFlags() & 0x80);     // never disabled
    // Seven commands and two separators make nine. The first separator has index 3, after New,
    // Open and Close.
    EXPECT_EQ(9, application.getFileMenu()->getItemCount());              // two separators
    EXPECT_TRUE(application.getFileMenu()->getItem(3)->isSeparator());
    EXPECT_EQ(nullptr, application.findMenuItem(16));                     // no Help menu
    EXPECT_EQ(nullptr, application.findMenuItem(17));
    bar->release();
}

// The return value tells only whether the command was the application's to handle, not whether it
// was carried out: a refused quit still answers 1.
TEST_F(UApplicationObject, QuitAndAboutAreAnswered)
{
    TraceApplication application(trace);
    // One scripted refusal: the first quit uses it up, and the second one, asked without a
    // scripted answer, goes through.
    application.canQuitAnswers = {false};
    FMessage select("MenuSelect");
    select.setIntAttr("Tag", 7);
    EXPECT_EQ(1, application.notify(&select));  // refused, handled all the same
    EXPECT_FALSE(UController::isQuitRequested());
    EXPECT_EQ(1, application.notify(&select));
    EXPECT_TRUE(UController::isQuitRequested());

    // The count runs on for the whole process, so the test compares it with its value before the
    // command and not with a fixed number.
    const int32 alerts = UAlert::countAlerts();
    select.setIntAttr("Tag", 16);
    EXPECT_EQ(1, application.notify(&select));
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
    EXPECT_STREQ("Trace", UAlert::getLastMessage());
    select.setIntAttr("Tag", 3);
    // Close is in the File menu with the application as its target, yet the application leaves it
    // unhandled.
    EXPECT_EQ(0, application.notify(&select));

    FMessage canSelect("MenuCanSelect");
    // The same three cases as a question: quit and about can be chosen, while Open is not answered
    // by the application itself. Spelling out the first pair gives the other braces their type.
    for (const auto& [tag, answer] : {std::pair{7, 1}, {16, 1}, {2, 0}}) {
        canSelect.setIntAttr("Tag", tag);
        EXPECT_EQ(answer, application.notify(&canSelect)) << tag;
    }
}

TEST_F(UApplicationObject, ASecondStartsCommandLineOpensTheFileNamedInQuotes)
{
    TraceApplication application(trace);
    controller->setApplication(&application);
    FMessage started("AppStartedTwice");
    // The blanks around the quotes are dropped and the one inside them is kept, so the whole of
    // "my song.fxb" arrives as one name.
    started.setObjectAttr("CommandLine", new CmString("  \"/songs/my song.fxb\"  "), 1);
    // The origin decides whether the command line is acted upon: the same message without the
    // controller as its origin opens nothing, as the second half shows.
    started.setObjectAttr("Origin", controller, 0);
    EXPECT_EQ(1, application.notify(&started));
    EXPECT_EQ(trace, (Trace{"open my song.fxb"}));

    // From anywhere else (a network peer) it is handled and opens nothing.
    trace.clear();
    FMessage fromPeer("AppStartedTwice");
    fromPeer.setObjectAttr("CommandLine", new CmString("/etc/passwd"), 1);
    EXPECT_EQ(1, application.notify(&fromPeer));
    EXPECT_TRUE(trace.empty());

    // The controller's own path: what names no document.
    controller->announceSecondStart({FString("/songs/other.fxb")});
    // The announcement is only posted to the controller's application, so nothing is opened until
    // the queue has run.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(trace, (Trace{"open other.fxb"}));
    // The application is a local and ends before the fixture's controller does, so the controller
    // must let go of it first.
    controller->setApplication(nullptr);
}

// Who starts the program again wants to see it: the main window, minimised
// behind another one, comes out of the dock in front and active, whether
// the start named documents or not.
TEST_F(UApplicationObject, ASecondStartShowsTheMainWindow)
{
    TraceApplication application(trace);
    controller->setApplication(&application);
    auto* main = new DocWindow(URect(100, 100, 400, 300), 0x10, "main");
    UDesktop::getDesktop()->getDocumentPlane()->addSubView(main);
    main->show();
    controller->selectWindow(main);
    tp::WindowRef native = main->getWindowRef();
    ASSERT_EQ(tp::noErr, tp::collapseWindow(native, true));
    tp::WindowRef other = nullptr;
    // Made through the platform and not as a window of the controller, so it stands for a window
    // of someone else in front of the main one.
    ASSERT_EQ(tp::noErr, tp::createNewWindow(tp::kDocumentWindowClass, 0, {50, 50, 150, 250}, &other));
    tp::showWindow(other);
    tp::selectWindow(other);
    // Checks the starting point: if the main window were still active here, the expectations below
    // would hold without the second start doing anything.
    ASSERT_FALSE(tp::isWindowActive(native));

    controller->announceSecondStart({});
    FMessenger::instance()->processMessages();
    EXPECT_FALSE(tp::isWindowCollapsed(native));
    EXPECT_TRUE(tp::isWindowActive(native));
    EXPECT_EQ(native, tp::frontNonFloatingWindow());
    EXPECT_TRUE(trace.empty()) << "an empty command line opens nothing";

    tp::disposeWindow(other);
    main->close();
    controller->setApplication(nullptr);
}

// A hundred stamps are taken far faster than a clock of milliseconds moves on, and each must still
// be greater than the last. Reading the clock alone would give equal ones.
TEST_F(UApplicationObject, TimeStampsIncrease)
{
    uint32 previous = UApplication::makeUniqueTimeStamp();
    for (int i = 0; i < 100; ++i) {
        const uint32 stamp = UApplication::makeUniqueTimeStamp();
        EXPECT_GT(stamp, previous);
        previous = stamp;
    }
}

// ---- the about and splash window ---------------------------------------------------------------

// The whole window drawn by the platform's draw event.
void drawWhole(UWindow* window)
{
    // The rectangle is in the window's own coordinates, from 0,0. Marking all of it makes the draw
    // cover every view and not only what had changed before.
    window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
    tp::renderView(window->getRootView());
}

// A picture of one colour.
UDIBitmap* plainPicture(int32 width, int32 height, const UColor& color)
{
    // The caller holds the bitmap and has to release it.
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    bitmap->fill(color);
    return bitmap;
}

using UAboutWindow = ControllerFixture;

// On a splash the text is put behind a fixed "Initializing: ", and an empty text leaves just that
// prefix. The about box below treats both cases differently.
TEST_F(UAboutWindow, TheSplashShowsItsStatusLine)
{
    TraceApplication application(trace);
    UAboutDialog* splash = openSplashWithStatusLine(application);
    EXPECT_TRUE(splash->isSplash());
    application.setSplashText("Loading plug-ins");
    EXPECT_STREQ("Initializing: Loading plug-ins", splash->getStatusLabel()->getName().text());
    drawWhole(splash);
    EXPECT_TRUE(writeWindowSnapshot(splash, "splash-status"));
    WindowPixels pixels;
    ASSERT_TRUE(tp::copyWindowPixels(splash->getWindowRef(), pixels.bytes, pixels.width, pixels.height));
    // The status line was drawn.
    EXPECT_GT(pixels.countOtherThan(URect(10, 170, 290, 190), pixels.rgb(5, 195)), 30);
    application.setSplashText("");
    EXPECT_STREQ("Initializing: ", splash->getStatusLabel()->getName().text());
    application.closeAbout();
    EXPECT_EQ(nullptr, application.getAboutWindow());
}

// The platform is told which window is the splash (the desktop shows it
// without a frame); the about box, of the same class, is a dialog like any
// other.
TEST_F(UAboutWindow, OnlyTheSplashIsASplashToTheDesktop)
{
    // Both frame settings are tried, so that the purpose told to the platform depends on the first
    // argument alone and not on the style bits.
    for (const bool framed : {false, true}) {
        auto* splash = new UAboutDialog(true, "Trace", int16(4711), framed);
        auto* about = new UAboutDialog(false, "About", int16(4711), framed);
        EXPECT_EQ(tp::WindowPurpose::Splash, tp::getWindowPurpose(splash->getWindowRef())) << framed;
        EXPECT_EQ(tp::WindowPurpose::Ordinary, tp::getWindowPurpose(about->getWindowRef())) << framed;
        about->release();
        splash->release();
    }
}

TEST_F(UAboutWindow, APictureSizesTheWindow)
{
    UDIBitmap* picture = plainPicture(240, 140, UColor(0x20, 0x40, 0xA0));
    auto* splash = new UAboutDialog(true, "Trace", picture, false);
    // Released before the window is looked at, so the window has to keep the picture alive by
    // itself.
    picture->release();
    EXPECT_EQ(240, splash->getWidth());
    EXPECT_EQ(140, splash->getHeight());
    ASSERT_EQ(1, splash->countSubViews());
    EXPECT_TRUE(splash->getFirstSubView()->isKindOf("UImage"));
    // The dialog bits added, the frame bits dropped under "noframe".
    EXPECT_EQ((UAboutDialog::styleFor(true, false) | UModalDialog::kDialogStyle) & ~0xF0u, splash->getStyle());
    EXPECT_EQ(0xFFFFFFFEu, UAboutDialog::styleFor(true, true));
    EXPECT_EQ(0x280u, UAboutDialog::styleFor(false, true));
    splash->release();
}

// With no picture and no splash, the label's text is replaced as it is, without a prefix. The
// inset of 12 from the left becomes the label's left edge.
TEST_F(UAboutWindow, TheAboutBoxShowsOnlyAText)
{
    TraceApplication application(trace);
    auto* about = new UAboutDialog(false, "About", nullptr, true);
    UFont font(0, 12, 0, 0, 1.0f);
    about->setStatusLabel(UAboutDialog::addLabelInset(about, "Version 1", font, UAboutDialog::kInsetLeft, 12, 0));
    application.setAboutWindow(about);
    application.setSplashText("");
    EXPECT_STREQ("Version 1", about->getStatusLabel()->getName().text());  // an empty text changes nothing
    application.setSplashText("Version 2");
    EXPECT_STREQ("Version 2", about->getStatusLabel()->getName().text());
    EXPECT_EQ(12, about->getStatusLabel()->getFrame().left);
    application.closeAbout();
}

// A picture that cannot be found is no failure: the window takes its fixed plain size and shows
// the title as its only view.
TEST_F(UAboutWindow, WithoutAPictureTheTitleFillsTheWindow)
{
    TraceApplication application(trace);
    auto* plain = new UAboutDialog(true, "Trace", int16(4711), false);  // no such resource
    EXPECT_EQ(UAboutDialog::kPlainWidth, plain->getWidth());
    EXPECT_EQ(UAboutDialog::kPlainHeight, plain->getHeight());
    EXPECT_EQ(0x480F2u, plain->getStyle());  // the dialog's and frame bits set, no see-through, a title bar
    ASSERT_EQ(1, plain->countSubViews());
    EXPECT_STREQ("Trace", plain->getFirstSubView()->getName().text());
    plain->open();
    drawWhole(plain);
    EXPECT_TRUE(writeWindowSnapshot(plain, "splash-plain"));
    // Centred on the one screen.
    URect desktopArea = UDesktop::getDesktopRect();
    // Half of the space left over goes to the left: on a desktop 1000 wide, a window 300 wide
    // would start at 350.
    EXPECT_EQ(desktopArea.left + (desktopArea.getWidth() - UAboutDialog::kPlainWidth) / 2, plain->getFrame().left);
    plain->close();
    plain->release();
}

// The same call, onMouseDown, leads to both results. The mouse events waiting in the queue decide
// which, so they are posted before the call.
TEST_F(UAboutWindow, AClickClosesADragMoves)
{
    TraceApplication application(trace);
    UAboutDialog* splash = openSplashWithStatusLine(application);
    auto* mover = new UWindowMover;
    UWindowMover::setMover(mover);
    // With no delay the drag starts at once, and the test need not let time pass while the button
    // is held.
    controller->setDragDelay(0);

    UPoint before;
    splash->getPosition(before);
    UPoint down(before.h + 20, before.v + 20);
    controller->setMouseLocation(down);
    // The platform's points take the vertical value first, while UPoint takes the horizontal one
    // first, hence the swapped order here and below.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, {int16(down.v), int16(down.h)}, 1, 0);
    tp::EventRef pressed = nullptr;  // the click itself is being handled
    // Takes the press out of the queue, as the event loop would have done before the window hears
    // of it. Left there, it would be met again while the drag is tracked.
    tp::receiveNextEvent({}, 0, tp::EventPull::Remove, &pressed);
    pressed->release();
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, {int16(down.v + 30), int16(down.h + 50)}, 1, 0);
    // The point is in the window's coordinates: 20,20 is the same spot as the screen position
    // pressed above.
    EXPECT_TRUE(splash->onMouseDown(UPoint(20, 20)));
    UPoint after;
    splash->getPosition(after);
    EXPECT_EQ(before.h + 50, after.h);
    EXPECT_EQ(before.v + 30, after.v);
    EXPECT_TRUE(splash->isVisible());  // a drag does not close it

    // The button is up: a click without a drag closes it.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, {int16(down.v + 30), int16(down.h + 50)}, 1, 0);
    // Empties the queue after the release, so that no movement is left and the next call is a
    // plain click.
    tp::flushEventQueue();
    EXPECT_TRUE(splash->onMouseDown(UPoint(20, 20)));
    EXPECT_FALSE(splash->isVisible());
    // Closing by a click does not release the window. The application forgets it first, then the
    // test gives up its own reference; the mover is unset before its release for the same reason.
    application.setAboutWindow(nullptr);
    splash->release();
    UWindowMover::setMover(nullptr);
    mover->release();
}

// A click is handled while its button is still down, as it is when a user
// clicks: the release is yet to come. It closes the about box all the same.
TEST_F(UAboutWindow, AClickClosesTheAboutBoxBeforeItsButtonComesUp)
{
    auto* mover = new UWindowMover;
    UWindowMover::setMover(mover);
    auto* about = new UAboutDialog(false, "Trace", int16(4711), false);
    // The window can be dragged by its content, so a press has to be told apart from the start of
    // a drag. Without this bit the test would not reach that decision.
    ASSERT_TRUE(about->getStyle() & UWindow::kMovedByContent);
    about->show();
    UPoint origin;
    about->getPosition(origin);
    const UPoint down(origin.h + 20, origin.v + 20);
    controller->setMouseLocation(down);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, {int16(down.v), int16(down.h)}, 1, 0);
    tp::EventRef pressed = nullptr;  // the press is being handled
    tp::receiveNextEvent({}, 0, tp::EventPull::Remove, &pressed);
    pressed->release();
    // The release is posted now but stays in the queue: it is seen only by code that looks for
    // further events while handling the press.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, {int16(down.v), int16(down.h)}, 1, 0);
    // The controller's own state still says that the button is down, as it does for a real click
    // at this moment.
    controller->setMouseButtons(1, 1);  // the press's button, still held
    EXPECT_TRUE(about->onMouseDown(UPoint(20, 20)));
    controller->setMouseButtons(0, 0);
    EXPECT_TRUE(about->isClosed());
    UPoint after;
    about->getPosition(after);
    // The press and its release are at the same point, so the window closes without having moved.
    EXPECT_EQ(origin, after);
    tp::flushEventQueue();
    about->release();
    UWindowMover::setMover(nullptr);
    mover->release();
}

// ---- the splash wait of a run ------------------------------------------------------------------

// Opens a splash in showAbout, as the program's application does.
class SplashApplication : public TraceApplication
{
public:
    using TraceApplication::TraceApplication;
    // The window is given to the application before it is opened, which lets start-up find and
    // close it. The about box is not wanted here, so that request does nothing.
    void showAbout(bool splash) override
    {
        if (!splash)
            return;
        auto* window = new UAboutDialog(true, "Trace", int16(4711), false);
        setAboutWindow(window);
        window->open();
        trace.push_back("splash shown");
    }
};

// Runs a whole application, from the splash to the end of its loop, on virtual time: a wait of
// eight seconds costs the test no such time.
class UApplicationRun : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        ASSERT_TRUE(settings.isValid());
        // Points the search for settings at an empty folder, so that the files of the user who
        // runs the tests have no say in the result.
        environment.set("XDG_CONFIG_HOME", settings.path().string());  // "lang.cfg" is looked for there
    }

    FileTestFolder settings;
    EnvironmentScope environment;
    // Virtual milliseconds the run spent before its loop ended. The quit
    // comes with the splash's first drawing; a forced one is what a stop
    // signal brings.
    uint32 runAndQuit(SplashApplication& application, bool forced = false)
    {
        const uint32 started = UController::getCurrentTicks();
        // Posted before run() because that call does not return until the loop has ended. The
        // action is carried out during the splash wait, hence "quit" comes before "startup" in the
        // traces.
        actions->post([this, forced] {
            trace.push_back("quit");
            if (forced)
                controller->requestForcedQuit();
            else
                controller->requestQuit();
        });
        application.run();
        return UController::getCurrentTicks() - started;
    }
};

// An ordinary quit does not shorten the wait: it is asked for at the start, and the run still
// takes the full 8000 ms. Start-up follows, and only then does the loop end.
TEST_F(UApplicationRun, TheSplashWaitEndsAfterItsTime)
{
    SplashApplication application(trace);
    const uint32 spent = runAndQuit(application);
    EXPECT_GE(spent, 8000u);
    EXPECT_LT(spent, 8200u);
    EXPECT_EQ(trace, (Trace{"splash shown", "quit", "startup"}));
    // The menu bar, the window mover and the default scheme are what the run has to set up; the
    // test made none of them itself.
    EXPECT_EQ(nullptr, application.getAboutWindow());  // start-up closed it
    EXPECT_NE(nullptr, UController::getMenuBar());
    EXPECT_NE(nullptr, UWindowMover::getMover());
    EXPECT_NE(nullptr, UScheme::getDefaultScheme());
}

TEST_F(UApplicationRun, ASplashTimeOfZeroWaitsForNoPoll)
{
    // The splash time is shared by all applications of the process, so the old value is put back
    // before anything is compared.
    const int32 before = UApplication::getSplashTime();
    UApplication::setSplashTime(0);
    SplashApplication application(trace);
    const uint32 spent = runAndQuit(application);
    UApplication::setSplashTime(before);
    EXPECT_LT(spent, 20u);  // one poll of the wait is 20 ms
    EXPECT_EQ(trace, (Trace{"splash shown", "quit", "startup"}));
}

// The forced request ends the wait early, within 100 ms of virtual time instead of 8000, yet
// start-up is still gone through.
TEST_F(UApplicationRun, AProcessToldToStopWaitsNoLonger)
{
    SplashApplication application(trace);
    EXPECT_LT(runAndQuit(application, true), 100u);
    EXPECT_EQ(trace, (Trace{"splash shown", "quit", "startup"}));
}

// A button or a modifier key held now ends the wait at once, in the system
// only: no event handled before start-up tells of it.
struct HeldInput
{
    const char* what;
    uint16 buttons;  // bit 0 primary, bit 1 secondary, bit 2 third
    uint32 modifiers;
    // Lets the test library name the case in its messages; otherwise it would print the bytes of
    // the structure.
    friend void PrintTo(const HeldInput& held, std::ostream* out) { *out << held.what; }
};

class UApplicationRunHeld : public UApplicationRun, public ::testing::WithParamInterface<HeldInput>
{
};

TEST_P(UApplicationRunHeld, EndsTheSplashWait)
{
    // Sets the state of the pointer and the keys without posting an event. The wait can learn of
    // it only by asking the system.
    tp::HeadlessWindowing::setPointer({300, 400}, GetParam().buttons, GetParam().modifiers);
    SplashApplication application(trace);
    EXPECT_LT(runAndQuit(application), 100u);
    EXPECT_EQ(trace, (Trace{"splash shown", "quit", "startup"}));
}

// A click too short for any poll to see its button held (a tap: press and
// release both between two polls) ends the wait too.
TEST_F(UApplicationRun, AShortClickEndsTheSplashWait)
{
    SplashApplication application(trace);
    // In seconds, while the measured times are in milliseconds: the tap comes 1000 ms into the
    // wait.
    constexpr tp::EventTime kTapAfter = 1.0;
    tp::EventLoopTimerRef tap = nullptr;
    ASSERT_EQ(tp::noErr, tp::installEventLoopTimer(
                             kTapAfter, 0,
                             [](tp::EventLoopTimerRef, void*) {
                                 // Press and release are posted in one callback, so no poll can
                                 // run between them and find the button down. Only the events
                                 // themselves tell of the tap.
                                 tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, {300, 400}, 1, 0);
                                 tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, {300, 400}, 1, 0);
                             },
                             nullptr, &tap));
    const uint32 spent = runAndQuit(application);
    tp::removeEventLoopTimer(tap);
    // The lower bound shows that nothing ended the wait before the tap, the upper one that it took
    // less than 100 ms to notice it.
    EXPECT_GE(spent, 1000u);
    EXPECT_LT(spent, 1100u) << "the wait went on after the tap";
    EXPECT_EQ(trace, (Trace{"splash shown", "quit", "startup"}));
}

// The name of each case becomes part of its test's name, so it has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Input, UApplicationRunHeld,
                         ::testing::Values(HeldInput{"primary", 1, 0}, HeldInput{"secondary", 2, 0},
                                           HeldInput{"third", 4, 0}, HeldInput{"shift", 0, tp::shiftKey},
                                           HeldInput{"option", 0, tp::optionKey}),
                         [](const ::testing::TestParamInfo<HeldInput>& info) { return std::string(info.param.what); });

// ---- skins -------------------------------------------------------------------------------------

// Loads the skins it is told to and logs every attempt.
class ScriptedWizard : public UIWizard
{
public:
    bool loadSkin(FNPath* path) override
    {
        // Noted before the outcome is known, so that failed attempts are in the log as well and
        // the tests can compare the full order.
        tried.push_back(path->getName().text());
        if (loadable.count(path->getName().text()) == 0) {
            lastError = "broken";
            errorPosition = "line 3";
            return false;
        }
        // Gives the skin its file name as its name, which is how the tests recognise the theme
        // that was made from it.
        getDescription()->setInfo("Skin-Name", path->getName().text());
        return true;
    }
    std::set<std::string> loadable;
    std::vector<std::string> tried;
};

class SkinApplication : public TraceApplication
{
public:
    using TraceApplication::TraceApplication;
    // The last word on a skin that was read without error: false makes loadSkinFile fail all the
    // same.
    bool onSkinLoaded() override { return acceptsSkins; }
    bool acceptsSkins = true;
};

// The remembered skin, the skin manager and the wizard are shared by the process, while an
// application's shut-down takes the last two. The fixture therefore makes them anew and clears up
// what is left of them.
class UApplicationSkins : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        themes = UColorThemeManager::instance();
        for (const char* name : {"default.xml", "remembered.xml", "other.xml"})
            files.write(name, "<skin/>");
        makeSkinObjects();
        // Storing a null object forgets the skin that an earlier test may have left behind.
        FDefaultPool::instance()->setObject("UApplication", "LastSkinfile", nullptr, 0);
    }
    void TearDown() override
    {
        FDefaultPool::instance()->setObject("UApplication", "LastSkinfile", nullptr, 0);
        // The application's shut-down takes the skin manager and the wizard.
        FSkinManager::deleteInstance();
        // The wizard may be gone already with the application, so it is asked for again here. The
        // fixture's own pointer could be out of date by now.
        if (UIWizard* global = UIWizard::getGlobal())
            global->release();
        ControllerFixture::TearDown();
    }
    // The wizard and the skin manager, which an application's shut-down takes.
    void makeSkinObjects()
    {
        wizard = new ScriptedWizard;
        // Making a wizard also makes it the global one, but this has to be so for the tests: the
        // application loads through the global wizard.
        ASSERT_EQ(wizard, UIWizard::getGlobal());
        manager = new FSkinManager;
        // The order counts: "default.xml" is both the default and the first of the list, which the
        // test for a skin tried twice depends on.
        for (const char* name : {"default.xml", "remembered.xml", "other.xml"})
            manager->addSkin(path(name));
        manager->setDefaultSkinPath(path("default.xml"));
    }
    // Only builds a path. The file need not exist, which the test of failures uses for
    // "missing.xml".
    FNPath path(const char* name) const { return FNPath(files.file(name).c_str(), FPath::kFile); }
    void remember(const char* name)
    {
        FDefaultPool::instance()->setObject("UApplication", "LastSkinfile", new FNPath(path(name)), 0);
    }
    std::string remembered() const
    {
        CmObject* stored = FDefaultPool::instance()->getObject("UApplication", "LastSkinfile", "FNPath", 0);
        // An empty string stands for nothing remembered, so a test can compare without asking for
        // null.
        return stored ? static_cast<FNPath*>(stored)->getName().text() : "";
    }

    FileTestFolder files;
    ScriptedWizard* wizard = nullptr;
    FSkinManager* manager = nullptr;
    UColorThemeManager* themes = nullptr;
};

// The remembered skin goes before the default. Both could be loaded, but the log holds one
// attempt, so the search ends with the first success.
TEST_F(UApplicationSkins, TheRememberedSkinLoadsAndStaysRemembered)
{
    SkinApplication application(trace);
    wizard->loadable = {"remembered.xml", "default.xml"};
    remember("remembered.xml");
    EXPECT_TRUE(application.chooseAndLoadSkin(false));
    EXPECT_EQ(wizard->tried, (std::vector<std::string>{"remembered.xml"}));
    EXPECT_EQ("remembered.xml", remembered());
    EXPECT_STREQ("remembered.xml", themes->getCurrentTheme()->getName());
    EXPECT_STREQ("remembered.xml", manager->getCurrentSkin()->getName().text());
    EXPECT_EQ(1, wizard->getDescription()->countPreloads());
}

// A file that is gone is passed over without asking the wizard, so it is missing from the log. The
// default that was loaded takes its place in the settings.
TEST_F(UApplicationSkins, ADeletedRememberedSkinGivesWayToTheDefault)
{
    SkinApplication application(trace);
    wizard->loadable = {"default.xml"};
    remember("remembered.xml");
    std::filesystem::remove(files.file("remembered.xml"));
    EXPECT_TRUE(application.chooseAndLoadSkin(false));
    EXPECT_EQ(wizard->tried, (std::vector<std::string>{"default.xml"}));
    EXPECT_EQ("default.xml", remembered());
}

// The remembered skin, the default and the first of the list are the same broken file, which is
// tried once. "other.xml" would load but is not reached, so the choice fails.
TEST_F(UApplicationSkins, ASkinThatFailedIsNotTriedTwice)
{
    SkinApplication application(trace);
    wizard->loadable = {"other.xml"};
    remember("default.xml");  // the remembered one is the default, and broken
    EXPECT_FALSE(application.chooseAndLoadSkin(false));
    EXPECT_EQ(wizard->tried, (std::vector<std::string>{"default.xml"}));  // the first in the list is it too
}

TEST_F(UApplicationSkins, FailuresAlertOnlyWhenAsked)
{
    SkinApplication application(trace);
    const int32 alerts = UAlert::countAlerts();
    FNPath missing = path("missing.xml");
    EXPECT_FALSE(application.loadSkinFile(&missing, false));
    FNPath broken = path("other.xml");
    EXPECT_FALSE(application.loadSkinFile(&broken, false));
    EXPECT_EQ(alerts, UAlert::countAlerts());
    EXPECT_FALSE(application.loadSkinFile(&missing, true));
    // Only the end of the message is compared, because the folder in front of the name differs
    // from run to run.
    EXPECT_NE(nullptr, std::strstr(UAlert::getLastMessage(), "missing.xml' not found!"));
    EXPECT_FALSE(application.loadSkinFile(&broken, true));
    EXPECT_STREQ("Skin parsing failed: broken\nContext: line 3", UAlert::getLastMessage());
    // The file exists but was not added to the manager. The wizard would refuse it as "broken", so
    // the different message shows that the manager's list is asked before the file is parsed.
    FNPath stranger(files.write("stranger.xml", "<skin/>").c_str(), FPath::kFile);
    EXPECT_FALSE(application.loadSkinFile(&stranger, true));
    EXPECT_STREQ("'stranger.xml' is no valid skin file for this application!", UAlert::getLastMessage());
}

// The wizard loads the file and the application then turns it down. Neither the settings nor the
// manager may take note of it before the application has agreed.
TEST_F(UApplicationSkins, ARefusedSkinIsNotRemembered)
{
    SkinApplication application(trace);
    application.acceptsSkins = false;
    wizard->loadable = {"default.xml", "remembered.xml", "other.xml"};
    FNPath other = path("other.xml");
    EXPECT_FALSE(application.loadSkinFile(&other, false));
    EXPECT_EQ("", remembered());
    EXPECT_EQ(nullptr, manager->getCurrentSkin());
}

TEST_F(UApplicationSkins, StartUpWaitsForTheSkinThread)
{
    for (const bool loads : {true, false}) {
        // The first application took the wizard and the manager with it at the end of its turn, so
        // the second turn needs new ones; in the first turn SetUp has made them.
        if (!UIWizard::getGlobal())
            makeSkinObjects();
        SkinApplication application(trace);
        // Set before the loading starts, because the thread reads it from then on.
        wizard->loadable = loads ? std::set<std::string>{"default.xml"} : std::set<std::string>{};
        application.startSkinLoading();
        application.startup();  // waits for the thread
        // The state is final once startup() has returned. A failed skin makes start-up ask for the
        // quit, a loaded one does not.
        EXPECT_EQ(loads ? UApplication::kSkinLoaded : UApplication::kSkinFailed, application.getSkinState()->load());
        EXPECT_EQ(!loads, UController::isQuitRequested()) << loads;
    }
}

}  // namespace
