// The player as a process on an X server of the test's own, its set-up
// dialog driven through XTest as a user would: the points clicked are the
// dialog's own layout (its template sizes its controls), relative to the
// dialog window. The player runs the tests' instrument, which logs the
// block sizes, the switches on and off and the time info it sees. Beside
// it, the alert that asks before quitting, as the screen shows it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "RealInstrument.h"
#include "SetupDialogPlaces.h"
#include "X11PlayerSession.h"
#include "../platform/JackTestServer.h"

namespace {

using namespace tw::test;

const char* const kSplashTitle = "ToneWright Standalone";

class X11PlayerSetup : public X11PlayerSession
{
protected:
    std::vector<std::string> instrumentLog() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readFile(root / "instrument.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The instrument's log lines from the index on.
    std::vector<std::string> instrumentLogFrom(size_t from) const
    {
        const std::vector<std::string> lines = instrumentLog();
        return from < lines.size() ? std::vector<std::string>(lines.begin() + long(from), lines.end())
                                   : std::vector<std::string>{};
    }
    bool waitForLog(const std::string& line, size_t from = 0)
    {
        return waitUntil([&] {
            const std::vector<std::string> lines = instrumentLogFrom(from);
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    // The first start with the tests' instrument: the set-up dialog shows, drawn.
    Window startWithDialog(const Lines& extra = {})
    {
        makeContents(Instrument::TestInstrument);
        start(extra);
        const Window dialog = waitForWindow(kDialogTitle);
        EXPECT_NE(dialog, 0u) << standardError() << readFile(root / "trace") << topLevelWindows().size();
        // Drawn: its frames, texts and controls, not one blank colour.
        EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << standardError();
        return dialog;
    }
    void expectFailedStart(const std::string& said, bool overSplash, const char* step);
    // A start after the first with the tests' instrument (no set-up dialog
    // of its own), traced afresh: its editor window once it runs, the
    // pointer over it; 0 when none shows.
    Window startAgainOnTheEditor()
    {
        makeContents(Instrument::TestInstrument);
        EXPECT_EQ(runAndStop(), 0) << standardError();
        fs::remove(root / "trace");
        start();
        EXPECT_TRUE(waitForTrace("running")) << standardError();
        const Window editor = waitForStripWindow();
        if (editor)
            pointAtTheMiddle(editor);
        return editor;
    }
    // The keyboard follows the pointer (no window manager gives focus).
    void pointAtTheMiddle(Window window)
    {
        const Box box = geometry(window);
        moveTo(window, box.width / 2, box.height / 2);
    }
    // Ctrl+Q over the editor: the alert that asks first, 0 when none comes.
    Window askToQuit(Window editor)
    {
        pointAtTheMiddle(editor);
        const std::vector<Window> before = topLevelWindows();
        pressKey(XK_q, ControlMask);
        return waitForNewWindow(before);
    }
    // Closes the dialog by its Close button.
    void closeDialog(Window dialog)
    {
        clickContent(dialog, kCloseX, kCloseY);
        ASSERT_TRUE(waitForWindowGone(dialog)) << standardError();
    }
    // Clicks the pop-up at a point of the dialog's content and moves the
    // pointer over the first or the last row of the menu that opens: the
    // menu, once it shows the row highlighted after the click's release;
    // 0 when none stays open.
    Window openByClick(Window dialog, int x, int y, bool lastRow)
    {
        const std::vector<Window> before = topLevelWindows();
        clickContent(dialog, x, y);
        const Window menu = waitForNewWindow(before);
        if (!menu || !waitForDrawn(menu))
            return 0;
        const Image shown = grab(menu);
        moveTo(menu, geometry(menu).width / 2, rowMiddle(menu, lastRow));
        const bool highlighted = waitUntil([&] {
            const Image now = grab(menu);
            return !now.empty() && now != shown;
        });
        return highlighted ? menu : 0;
    }
    int rowMiddle(Window menu, bool lastRow)
    {
        return lastRow ? geometry(menu).height - 1 - kMenuRowHeight / 2 : 1 + kMenuRowHeight / 2;
    }
    // Ends the player with SIGINT; its exit status.
    int stop()
    {
        if (running())
            ::kill(child, SIGINT);
        return waitForExit();
    }
    // The value of the setting of that kind and key in the group's item of
    // the written settings, "" when it is not there.
    std::string storedValue(const std::string& group, const std::string& kind, const std::string& key) const
    {
        const std::string written = settings();
        const size_t name = written.find("<string name=\"Group\" value=\"" + group + "\"/>");
        if (name == std::string::npos)
            return "";
        const size_t end = written.find("</item>", name);
        const std::string entry = "<" + kind + " name=\"" + key + "\" value=\"";
        const size_t at = written.find(entry, name);
        if (at == std::string::npos || at > end)
            return "";
        return written.substr(at + entry.size(), written.find('"', at + entry.size()) - at - entry.size());
    }
};

TEST_F(X11PlayerSetup, PreferencesFromTheMenuStripOpensTheSetupDialog)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_EQ(runAndStop(), 0) << standardError();
    // A start after the first: no dialog until the user asks for it.
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    EXPECT_FALSE(traced("preferences opened"));
    // The editor window, with the strip at its top.
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    EXPECT_EQ(shownWindow(kDialogTitle), 0u);
    // The application menu (the strip's first) holds "Preferences..." as the
    // system's command, after "About ...".
    ASSERT_TRUE(pickMenuItem(editor, 0, 1)) << standardError();
    const Window dialog = waitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; }));
    EXPECT_TRUE(traced("preferences opened"));
    ASSERT_EQ(stop(), 0) << standardError();
}

// The first menu holds one About item, the bar's own ("About ToneWright
// Standalone..."), which shows the about box; once the box's modal run has
// ended, the item after it is still Preferences, no second About.
TEST_F(X11PlayerSetup, TheFirstMenuHoldsOneAboutItemThatShowsTheAboutBox)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_EQ(runAndStop(), 0) << standardError();
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    EXPECT_EQ(tracedStartingWith("menu \x14:"), "menu \x14: [About ToneWright Standalone...] [-]");
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    const std::vector<Window> before = topLevelWindows();
    ASSERT_TRUE(pickMenuItem(editor, 0, 0)) << standardError();
    const Window about = waitForNewWindow(before);
    ASSERT_NE(about, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(about));
    EXPECT_TRUE(traced("about shown"));
    // A click anywhere in the box closes it.
    click(about, 20, 20);
    ASSERT_TRUE(waitForWindowGone(about)) << standardError();
    ASSERT_TRUE(pickMenuItem(editor, 0, 1)) << standardError();
    EXPECT_NE(waitForWindow(kDialogTitle), 0u) << standardError();
    const Lines lines = trace();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "about shown"), 1);
    ASSERT_EQ(stop(), 0) << standardError();
}

TEST_F(X11PlayerSetup, OnADisplayTheStartWaitsForTheSplash)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_EQ(runAndStop(), 0) << standardError();
    // The wait is a least time from the start: a busy machine only makes
    // the run later.
    const auto started = std::chrono::steady_clock::now();
    start({"TONEWRIGHT_SPLASH_MS=5000"});
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(5000));
    ASSERT_EQ(stop(), 0) << standardError();
}

// The splash of these starts waits an hour unless something ends its wait.
const char* const kLongSplash = "TONEWRIGHT_SPLASH_MS=3600000";

// A mouse button or a modifier key held during the splash wait ends it,
// though no event is read before start-up: the start goes on to run.
TEST_F(X11PlayerSetup, AButtonOrAModifierHeldDuringTheSplashEndsItsWait)
{
    struct Held
    {
        const char* what;
        std::function<void(bool)> hold;
    };
    const Held cases[] = {
        {"left button", [&](bool down) { down ? pressButton(1) : releaseButton(1); }},
        {"right button", [&](bool down) { down ? pressButton(3) : releaseButton(3); }},
        {"shift", [&](bool down) {
             XTestFakeKeyEvent(client, XKeysymToKeycode(client, XK_Shift_L), down, CurrentTime);
             XSync(client, False);
         }},
    };
    makeContents(Instrument::TestInstrument);
    for (const Held& held : cases) {
        start({kLongSplash});
        ASSERT_TRUE(waitForTrace("splash shown")) << held.what << "\n" << standardError();
        // Over no window of the player: the press goes nowhere.
        const int screen = DefaultScreen(client);
        XTestFakeMotionEvent(client, screen, DisplayWidth(client, screen) - 1, DisplayHeight(client, screen) - 1,
                             CurrentTime);
        held.hold(true);
        const bool ran = waitForTrace("running");
        held.hold(false);
        EXPECT_TRUE(ran) << held.what << "\n" << standardError();
        ASSERT_EQ(stop(), 0) << held.what << "\n" << standardError();
    }
}

// SIGINT during the splash wait ends the run at once, with 0 as later.
TEST_F(X11PlayerSetup, SigintDuringTheSplashWaitEndsTheRun)
{
    makeContents(Instrument::TestInstrument);
    start({kLongSplash});
    ASSERT_TRUE(waitForTrace("splash shown")) << standardError();
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError() << readFile(root / "trace");
}

// The keys the File menu's moved items carried work from the application
// menu: Ctrl+F1 opens the set-up dialog, Ctrl+Q quits and saves the settings.
TEST_F(X11PlayerSetup, CtrlF1OpensTheSetupDialogAndCtrlQQuitsSavingTheSettings)
{
    const Window editor = startAgainOnTheEditor();
    ASSERT_NE(editor, 0u) << standardError();

    // Written again at the quit.
    fs::remove(settingsFile());

    pressKey(XK_F1, ControlMask);
    const Window dialog = waitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; }));
    // Once: a second dialog or a second opening would be a fault.
    const Lines lines = trace();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "preferences opened"), 1) << readFile(root / "trace");
    closeDialog(dialog);

    // Ctrl+Q asks first, as Quit from the menu does: Return confirms.
    const Window alert = askToQuit(editor);
    ASSERT_NE(alert, 0u) << standardError();
    EXPECT_TRUE(waitForDrawn(alert));
    pressKey(XK_Return);
    ASSERT_EQ(waitForExit(), 0) << standardError() << readFile(root / "trace");
    EXPECT_TRUE(traced("settings saved")) << readFile(root / "trace");
    EXPECT_NE(settings().find("ToneWrightMidi"), std::string::npos) << settings();
}

TEST_F(X11PlayerSetup, AFailingDriverShowsTheAlertWithItsNameAndTheOldDriverRunsOn)
{
    // Test-only: the null backend offers "Broken Output", which will not open.
    const Window dialog = startWithDialog({"TONEWRIGHT_TEST_FAILING_AUDIO=Broken Output"});
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(waitForLog("mains 1"));
    const Image shown = grab(dialog);
    const int strip = menuStripHeight(dialog);
    const size_t mark = instrumentLog().size();

    // The driver list: "Null Output", then "Broken Output".
    std::vector<Window> before = topLevelWindows();
    ASSERT_TRUE(pickFromPopUp(dialog, kDriverMenuX, kDriverMenuY, 1, 2)) << standardError();
    const Window alert = waitForNewWindow(before);
    ASSERT_NE(alert, 0u) << standardError();
    EXPECT_TRUE(waitForDrawn(alert));
    EXPECT_TRUE(traced("alert Failed to open ASIO Device \"Broken Output\"!")) << readFile(root / "trace");
    pressKey(XK_Return);
    ASSERT_TRUE(waitForWindowGone(alert)) << standardError();

    // The old driver was stopped for the try and runs again.
    ASSERT_TRUE(waitForLog("mains 1", mark)) << readFile(root / "instrument.log");
    const std::vector<std::string> after = instrumentLogFrom(mark);
    EXPECT_EQ(std::count(after.begin(), after.end(), "mains 0"), 1);
    // The dialog shows the old driver again, as before the choice.
    EXPECT_TRUE(waitUntil([&] { return grab(dialog).sameIn(shown, kDriverMenuLeft, strip + kDriverMenuTop, kDriverMenuRight,
                                                           strip + kDriverMenuBottom); },
                          tw::test::kNoProgress));

    closeDialog(dialog);
    ASSERT_EQ(stop(), 0) << standardError();
    // The null device ran only because nothing else opened: no choice of
    // the user's to store.
    EXPECT_EQ(storedValue("ToneWrightAudio", "string", "ASIO Driver"), "") << settings();
}

// A click on the MIDI input's or the driver's pop-up opens its menu and
// leaves it open: a click on a row chooses it, Escape or a click outside
// closes it without a choice, whichever row the pointer is over.
TEST_F(X11PlayerSetup, AClickOpensAPopUpUntilARowIsClickedOrEscapeOrAClickOutsideClosesIt)
{
    // Test-only: the null backend offers "Broken Output", whose choice shows an alert.
    const Window dialog = startWithDialog({"TONEWRIGHT_TEST_FAILING_AUDIO=Broken Output"});
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(waitForLog("mains 1"));
    const std::function<void(Window)> closings[] = {
        [&](Window) { pressKey(XK_Escape); },
        [&](Window) { clickContent(dialog, kEmptyX, kEmptyY); },
    };

    // The MIDI input: "Not Connected", then "All MIDI Inputs", chosen; the
    // closings over "Not Connected" keep it.
    Window menu = openByClick(dialog, kMidiMenuX, kMidiMenuY, true);
    ASSERT_NE(menu, 0u) << "the MIDI input's menu did not stay open\n" << standardError();
    click(menu, geometry(menu).width / 2, rowMiddle(menu, true));
    ASSERT_TRUE(waitForWindowGone(menu));
    for (const auto& close : closings) {
        menu = openByClick(dialog, kMidiMenuX, kMidiMenuY, false);
        ASSERT_NE(menu, 0u) << "the MIDI input's menu did not stay open\n" << standardError();
        close(menu);
        ASSERT_TRUE(waitForWindowGone(menu));
    }

    // The driver: "Null Output", then "Broken Output"; closed over "Broken
    // Output" without trying it, then chosen.
    for (const auto& close : closings) {
        menu = openByClick(dialog, kDriverMenuX, kDriverMenuY, true);
        ASSERT_NE(menu, 0u) << "the driver's menu did not stay open\n" << standardError();
        close(menu);
        ASSERT_TRUE(waitForWindowGone(menu));
    }
    menu = openByClick(dialog, kDriverMenuX, kDriverMenuY, true);
    ASSERT_NE(menu, 0u) << "the driver's menu did not stay open\n" << standardError();
    const std::vector<Window> before = topLevelWindows();
    click(menu, geometry(menu).width / 2, rowMiddle(menu, true));
    const Window alert = waitForNewWindow(before);
    ASSERT_NE(alert, 0u) << standardError();
    EXPECT_TRUE(waitForDrawn(alert));
    const Lines lines = trace();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "alert Failed to open ASIO Device \"Broken Output\"!"), 1)
        << readFile(root / "trace");
    pressKey(XK_Return);
    ASSERT_TRUE(waitForWindowGone(alert)) << standardError();

    closeDialog(dialog);
    ASSERT_EQ(stop(), 0) << standardError();
    EXPECT_EQ(storedValue("ToneWrightMidi", "string", "MIDI Port"), "All MIDI Inputs") << settings();
}

TEST_F(X11PlayerSetup, TheControlPanelAndTheTempoReachTheRunningInstrumentAndARestartBringsThemBack)
{
    const Window dialog = startWithDialog();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(waitForLog("mains 1"));
    ASSERT_TRUE(waitForLog("time 120 4/4"));

    // The control panel: 512 frames, confirmed.
    clickContent(dialog, kControlPanelX, kControlPanelY);
    const Window panel = waitForWindow(kPanelTitle);
    ASSERT_NE(panel, 0u) << standardError();
    EXPECT_TRUE(waitForDrawn(panel));
    const size_t size512 = size_t(std::find(std::begin(kPanelSizes), std::end(kPanelSizes), 512) - kPanelSizes);
    ASSERT_TRUE(pickFromPopUp(panel, kSizeMenuX, kSizeMenuY, int(size512), int(std::size(kPanelSizes))));
    clickContent(panel, kOkX, kOkY);
    ASSERT_TRUE(waitForWindowGone(panel)) << standardError();
    // The running driver's blocks are 512 frames now.
    EXPECT_TRUE(waitForLog("block 512")) << readFile(root / "instrument.log");

    // The tempo up (a held arrow repeats, so a slow machine may count more
    // than one step): the instrument's time info follows at once.
    const size_t mark = instrumentLog().size();
    clickContent(dialog, kTempoUpX, kTempoUpY);
    int tempo = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (const std::string& line : instrumentLogFrom(mark))
            if (std::sscanf(line.c_str(), "time %d 4/4", &tempo) == 1 && tempo > 120)
                return true;
        return false;
    })) << readFile(root / "instrument.log");
    ASSERT_LE(tempo, 240);
    const std::string tempoText = std::to_string(tempo);

    closeDialog(dialog);
    ASSERT_EQ(stop(), 0) << standardError();
    EXPECT_EQ(storedValue("Tonewright", "int", "Tempo"), tempoText) << settings();
    EXPECT_EQ(storedValue("Tonewright", "int", "SigNumerator"), "4") << settings();
    EXPECT_EQ(storedValue("Tonewright", "int", "SigDenominator"), "4") << settings();
    EXPECT_NE(settings().find("<int name=\"ASIOBufferSize\" value=\"512\"/>"), std::string::npos) << settings();

    // A restart: no dialog, the stored tempo and block size at once.
    fs::remove(root / "instrument.log");
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    EXPECT_EQ(tracedStartingWith("time info"), "time info " + tempoText + " 4/4");
    EXPECT_TRUE(waitForLog("block 512")) << readFile(root / "instrument.log");
    EXPECT_TRUE(waitForLog("time " + tempoText + " 4/4")) << readFile(root / "instrument.log");
    EXPECT_FALSE(traced("preferences opened"));
    ASSERT_EQ(stop(), 0) << standardError();
}

TEST_F(X11PlayerSetup, TheRoutingPopUpReroutesAnOutputOnAnActivePairWithoutARestartAndARestartKeepsIt)
{
    const Window dialog = startWithDialog();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(waitForLog("mains 1"));
    const int strip = menuStripHeight(dialog);
    const Image before = grab(dialog);
    const size_t mark = instrumentLog().size();

    // The null device has one pair of channels, on from the start, the
    // instrument's two outputs on its two channels: the second output goes
    // to channel 1 with the driver running on.
    ASSERT_TRUE(pickFromPopUp(dialog, kSecondRouteX, kSecondRouteY, 0, 2)) << standardError();
    EXPECT_TRUE(waitUntil([&] {
        return !grab(dialog).sameIn(before, kRoutesLeft, strip + kRoutesTop, kRoutesRight, strip + kRoutesBottom);
    })) << "the row was not redrawn";
    const Image rerouted = grab(dialog);
    const std::vector<std::string> after = instrumentLogFrom(mark);
    EXPECT_EQ(std::count(after.begin(), after.end(), "mains 0"), 0) << readFile(root / "instrument.log");

    closeDialog(dialog);
    ASSERT_EQ(stop(), 0) << standardError();
    const std::string written = settings();
    EXPECT_NE(written.find("<int name=\"Port1\" value=\"0\"/>"), std::string::npos) << written;

    // After a restart the table shows the same routes.
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    ASSERT_TRUE(pickMenuItem(editor, 0, 1)) << standardError();
    const Window again = waitForWindow(kDialogTitle);
    ASSERT_NE(again, 0u) << standardError();
    const int stripAgain = menuStripHeight(again);
    EXPECT_TRUE(waitUntil([&] {
        const Image shown = grab(again);
        for (int y = kRoutesTop; y < kRoutesBottom; ++y)
            for (int x = kRoutesLeft; x < kRoutesRight; ++x)
                if (shown.at(x, stripAgain + y) != rerouted.at(x, strip + y))
                    return false;
        return true;
    })) << "the table shows other routes after the restart";
    ASSERT_EQ(stop(), 0) << standardError();
}

TEST_F(X11PlayerSetup, TheRoutingPopUpRestartsTheDriverOnlyToSwitchAPairOn)
{
    // A device of four channels: a JACK server on its dummy driver.
    JackTestServer jack("tw-setup-route");
    jack.driverArguments = {"-P", "4"};
    if (std::string why = jack.start(); !why.empty())
        GTEST_SKIP() << why;
    jack.makeDefault();
    const Window dialog = startWithDialog();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(waitForLog("mains 1"));
    ASSERT_TRUE(traced("audio started"));

    // The outputs start on channels 1 and 2, the pair that is on; channel
    // 4's pair is off: choosing it stops and restarts the driver.
    size_t mark = instrumentLog().size();
    ASSERT_TRUE(pickFromPopUp(dialog, kSecondRouteX, kSecondRouteY, 3, 4)) << standardError();
    ASSERT_TRUE(waitForLog("mains 1", mark)) << readFile(root / "instrument.log");
    std::vector<std::string> after = instrumentLogFrom(mark);
    EXPECT_EQ(std::count(after.begin(), after.end(), "mains 0"), 1) << readFile(root / "instrument.log");

    // Channel 3 is on now, with its pair: no restart.
    mark = instrumentLog().size();
    const int strip = menuStripHeight(dialog);
    const Image before = grab(dialog);
    ASSERT_TRUE(pickFromPopUp(dialog, kSecondRouteX, kSecondRouteY - kRowHeight, 2, 4)) << standardError();
    EXPECT_TRUE(waitUntil([&] {
        return !grab(dialog).sameIn(before, kRoutesLeft, strip + kRoutesTop, kRoutesRight, strip + kRoutesBottom);
    })) << "the row was not redrawn";
    after = instrumentLogFrom(mark);
    EXPECT_EQ(std::count(after.begin(), after.end(), "mains 0"), 0) << readFile(root / "instrument.log");

    closeDialog(dialog);
    ASSERT_EQ(stop(), 0) << standardError();
    const std::string written = settings();
    EXPECT_NE(written.find("<int name=\"Port0\" value=\"2\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("<int name=\"Port1\" value=\"3\"/>"), std::string::npos) << written;
}

// A start that cannot do its job on a display shows the alert (over the
// splash when the instrument did not load), says why on standard error in
// one line before it (a script sees no window) and, once the alert is
// answered, ends with status 1.
void X11PlayerSetup::expectFailedStart(const std::string& said, bool overSplash, const char* step)
{
    Window splash = 0;
    if (overSplash)
        ASSERT_NE(splash = waitForWindow(kSplashTitle), 0u) << standardError();
    else
        ASSERT_TRUE(waitForTraceOrEnd("splash closed")) << standardError();
    // The alert is the other window that is drawn: the splash, closed by now
    // when it is not under the alert, may still be listed for a moment, and
    // its pixels are gone with it.
    Window alert = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (Window window : topLevelWindows())
            if (window != splash && grab(window).colours() > 1)
                return (alert = window) != 0;
        return false;
    }))
        << "no alert\n"
        << standardError();
    ASSERT_TRUE(keyUntil(XK_Return, [&] { return !running(); })) << "the alert did not end the run";
    EXPECT_EQ(waitForExit(), 1) << standardError();
    EXPECT_EQ(standardError(), "tonewright: " + said + "\n");
    EXPECT_TRUE(traced(step));
    EXPECT_FALSE(traced("audio started"));
}

TEST_F(X11PlayerSetup, AStartThatCannotDoItsJobSaysWhyOnceAndEndsWithOne)
{
    struct Case
    {
        const char* what;
        Instrument instrument;
        Lines environment;
        bool overSplash;
        const char* step;
    };
    const std::string missing =
        "Plugin \"plugin.vst\" not found! (looked for " + (root / "Contents" / "plugin.vst").string() + ")";
    const Case cases[] = {
        {"no instrument", Instrument::None, {}, true, "no instrument"},
        // On a display the instrument's editor is asked for: one without an
        // editor rectangle ends the run.
        {"no editor", Instrument::TestInstrument, {"TW_TEST_INSTRUMENT_NO_EDITOR=1"}, false, "no editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeContents(c.instrument);
        start(c.environment);
        expectFailedStart(c.instrument == Instrument::None ? missing : "Failed to open Plugin Editor!", c.overSplash,
                          c.step);
        if (HasFatalFailure())
            return;
    }
}

// Kars, a real instrument, has no editor the player can embed.
TEST_F(X11PlayerSetup, KarsWithoutAnEditorToEmbedSaysSoOnceAndEndsWithOne)
{
    if (const std::string why = realInstrumentMissing(kKars); !why.empty())
        GTEST_SKIP() << why;
    makeContents(Instrument::None);
    fs::copy_file(kKars.path, root / "Contents" / "plugin.vst");
    start({withoutLeakCheck()});
    expectFailedStart("Failed to open Plugin Editor!", false, "no editor");
}

class X11PlayerAlert : public X11PlayerSetup
{
protected:
    // The bounding box of the pixels of one colour (empty without one).
    static Box boundsOf(const Image& image, uint32_t colour)
    {
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y) == colour) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
    }
};

// The alert that asks before quitting shows the application's icon whole,
// at its size, and the application's name as its window's title.
TEST_F(X11PlayerAlert, TheQuitAlertShowsTheWholeIconAndTheApplicationsName)
{
    // No set-up dialog over the alert.
    const Window editor = startAgainOnTheEditor();
    ASSERT_NE(editor, 0u) << standardError();
    const Window alert = askToQuit(editor);
    ASSERT_NE(alert, 0u) << standardError();
    // The bundle's name, "ToneWright", and " Standalone".
    EXPECT_EQ(windowTitle(alert), "ToneWright Standalone");

    // The bundle's icon, 64 x 64: a blue disc 60 pixels across, 2 in from
    // the picture's edges, with a yellow wave across it.
    constexpr uint32_t kDisc = 0x1E3278, kWave = 0xF0C850;
    Image shown;
    Box disc;
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(alert);
        disc = boundsOf(shown, kDisc);
        return disc.width > 0;
    })) << "no icon";
    const int left = disc.x - 2, top = disc.y - 2;
    struct Spot
    {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    const Spot spots[] = {
        {32, 3, kDisc, "the disc's top"},     {3, 32, kDisc, "the disc's left"},
        {60, 32, kDisc, "the disc's right"},  {32, 60, kDisc, "the disc's bottom"},
        {8, 44, kWave, "the wave's trough"},  {56, 19, kWave, "the wave's crest on the right"},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(shown.at(left + spot.x, top + spot.y), spot.colour) << spot.what;
    // The picture's corners outside the disc show the alert behind it.
    const uint32_t corner = shown.at(left + 62, top + 62);
    EXPECT_NE(corner, kDisc);
    EXPECT_NE(corner, kWave);
    EXPECT_EQ(corner, shown.at(left + 1, top + 1));

    pressKey(XK_Return);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

}  // namespace
