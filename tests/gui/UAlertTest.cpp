// Alerts on the headless window system: scripted answers, the standard,
// save-changes and skin forms, the check box, the cancel keys, the layout of
// the alert window and a snapshot of it, the user's attention in the
// background, the IAlert face and the modal dialog's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AlertTestSupport.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UFormatString.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextView.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UTimer.h"
#include "platform/window/UserAttention.h"

namespace {

// Adds two helpers to the shared fixture. Tests find controls by tag: the buttons carry 1 to 3 in
// the order their texts are passed, and the check box has a tag of its own.
class UAlertTest : public AlertFixture
{
protected:
    // Tests that predict text widths must measure with this font, since the expected sizes are
    // compared to the pixel with what the alert laid out.
    UFont messageFont() const { return UFont(scheme->getFont(UScheme::kMessageFont)); }
    // The result can be null, so tests assert on it before using the control.
    static UControl* button(UAlert* alert, int32 tag) { return alert->findControlWithTag(tag); }
};

TEST_F(UAlertTest, ShowAnswersTheScriptedButtonAndRecordsTheAlert)
{
    struct Case
    {
        int32 scripted;
        int32 expected;
    };
    // A scripted 0 comes back as 0, meaning no button. Escape on this alert answers 3, the number
    // of its "Cancel" button.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {UAlert::kScriptEscape, 3}};
    for (const Case& c : cases)
    {
        UAlert::scriptAnswer(c.scripted);
        EXPECT_EQ(UAlert::show("Quit ToneWright?", "Quit", "Review", "Cancel"), c.expected) << c.scripted;
        EXPECT_STREQ(UAlert::getLastMessage(), "Quit ToneWright?");
        EXPECT_EQ(UAlert::getLastForm(), UAlert::kNoteAlert);
    }
    // One alert uses up one queued answer, so five rounds leave the queue empty.
    EXPECT_EQ(UAlert::countScriptedAnswers(), 0);
    // The alert window is gone, the modal loop over, idle no longer blocked.
    EXPECT_EQ(desktop->getModalWindow(), nullptr);
    // Both the controller's loop flag and the static idle block have to be undone when show
    // returns, or the application would stay blocked behind an alert that no longer exists.
    EXPECT_FALSE(controller->isModalLoopRunning());
    EXPECT_FALSE(UController::isIdleBlocked());
}

// The default answer is fitted to the buttons present, from 1 up to their number. A scripted
// answer is handed on as it is: 0 stays 0 in the test above.
TEST_F(UAlertTest, WithoutAScriptTheDefaultAnswerLimitedToTheButtonsStands)
{
    // The same default of 2 serves both calls: with one button it is lowered to 1, with two it
    // stands.
    UAlert::setDefaultAnswer(2);
    EXPECT_EQ(UAlert::show("one button"), 1);
    EXPECT_EQ(UAlert::show("two buttons", "OK", "Cancel"), 2);
    // 0 lies below the first button and is raised to 1.
    UAlert::setDefaultAnswer(0);
    EXPECT_EQ(UAlert::show("two buttons", "OK", "Cancel"), 1);
}

TEST_F(UAlertTest, SaveChangesMapping)
{
    // The second button decides the form; Escape presses the cancel button:
    // the third when it reads "Cancel", else the second.
    struct Case
    {
        const char* button2;
        const char* button3;
        int32 scripted;
        int32 expected;
        int32 form;
    };
    // "Don't Save" as second text selects the save-changes form, other texts or none the caution
    // form. Without a third text the save-changes form can still answer 3. Escape with "Discard"
    // and "Later" gives 2, because "Later" is not recognised as a cancel button.
    const Case cases[] = {
        {"Don't Save", "Cancel", 1, 1, UAlert::kSaveChangesDialog},
        {"Don't Save", "Cancel", 2, 2, UAlert::kSaveChangesDialog},
        {"Don't Save", "Cancel", 3, 3, UAlert::kSaveChangesDialog},
        {"Don't Save", nullptr, 3, 3, UAlert::kSaveChangesDialog},
        {"Don't Save", "Cancel", UAlert::kScriptEscape, 3, UAlert::kSaveChangesDialog},
        {"Don't Save", "Cancel", 0, 0, UAlert::kSaveChangesDialog},
        {"Discard", "Cancel", 2, 2, UAlert::kCautionAlert},
        {"Discard", "Cancel", UAlert::kScriptEscape, 3, UAlert::kCautionAlert},
        {"Discard", "Later", UAlert::kScriptEscape, 2, UAlert::kCautionAlert},
        {"Discard", nullptr, UAlert::kScriptEscape, 2, UAlert::kCautionAlert},
        {nullptr, nullptr, 1, 1, UAlert::kCautionAlert},
    };
    for (const Case& c : cases)
    {
        UAlert::scriptAnswer(c.scripted);
        // The button texts may be null, and streaming a null char pointer is undefined, hence the
        // "-" in the failure message.
        EXPECT_EQ(UAlert::askSaveChanges("Save changes to \"Song\"?", "Save", c.button2, c.button3), c.expected)
            << (c.button2 ? c.button2 : "-") << " " << (c.button3 ? c.button3 : "-") << " " << c.scripted;
        EXPECT_EQ(UAlert::getLastForm(), c.form);
    }
}

TEST_F(UAlertTest, EscapeWithoutACancelButtonLeavesTheStandardAlertUp)
{
    // Escape does nothing here; the default answer ends the headless run.
    UAlert::setDefaultAnswer(1);
    // The default answer is set before the alert opens because Escape uses up the scripted answer
    // without ending it. In the skin form the same key closes the alert with 0.
    UAlert::scriptAnswer(UAlert::kScriptEscape);
    EXPECT_EQ(UAlert::show("Only OK"), 1);
}

TEST_F(UAlertTest, TheCheckBoxAlwaysUsesTheSkinAlertAndReportsItsState)
{
    bool dontShow = true;
    // The second argument is the state the check box is given before the alert ends.
    UAlert::scriptAnswer(1, 1);
    // Passing a flag pointer is enough to select the skin form, even though show gives a note
    // alert otherwise.
    EXPECT_EQ(UAlert::show("Note", nullptr, nullptr, nullptr, &dontShow), 1);
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kSkinAlert);

    // Reset to false on entry; Escape closes the skin alert without a button.
    dontShow = true;
    // No box state is scripted here, so the false read below can come only from the alert itself,
    // as the variable was set to true just before.
    UAlert::scriptAnswer(UAlert::kScriptEscape);
    // The texts would give the save-changes form and Escape would answer 3 there. The flag pointer
    // overrides that: skin form, answer 0.
    EXPECT_EQ(UAlert::askSaveChanges("Note", "OK", "Don't Save", "Cancel", &dontShow), 0);
    EXPECT_FALSE(dontShow);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kSkinAlert);

    // Closing without a button still reports the box: the answer is 0 while the flag becomes true.
    UAlert::scriptAnswer(UAlert::kScriptEscape, 1);
    EXPECT_EQ(UAlert::show("Note", "OK", "Cancel", nullptr, &dontShow), 0);
    EXPECT_TRUE(dontShow);
}

TEST_F(UAlertTest, SkinAlertsWhenTheSwitchIsOff)
{
    // With the switch off, texts that would select the save-changes form no longer do so, and
    // Escape answers 0 in spite of the "Cancel" button.
    UAlert::useStandardAlerts = false;
    UAlert::scriptAnswer(2);
    EXPECT_EQ(UAlert::askSaveChanges("m", "Save", "Don't Save", "Cancel"), 2);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kSkinAlert);
    UAlert::scriptAnswer(UAlert::kScriptEscape);
    EXPECT_EQ(UAlert::show("m", "OK", "Cancel"), 0);
}

TEST_F(UAlertTest, BusyCursorIsOffWhileTheAlertIsUpAndBackAfterwards)
{
    UController::setBusyCursor(true);
    UAlert::scriptAnswer(1);
    EXPECT_EQ(UAlert::show("busy"), 1);
    // Read after show has returned, so the busy state set before the alert must have been put
    // back.
    EXPECT_TRUE(UController::isBusyCursor());
    // The busy cursor is static state and would otherwise carry over into later tests.
    UController::setBusyCursor(false);
}

TEST_F(UAlertTest, LayoutOfTheSkinAlert)
{
    // Expected frames are computed from named metrics instead of fixed pixels, so the checks
    // follow a change of the metrics.
    const int32 m = metric("margin");
    const int32 bh = metric("buttonheight");
    const int32 cbh = metric("checkboxheight");
    int32 result = 0;
    bool flag = false;
    // The alert is never shown: its size, sub views and position are all read straight after
    // construction, so the constructor has to do the whole layout.
    auto* alert = new UAlert(&result, "A short message.", "Save", "Don't Save", "Cancel", &flag, 0);
    EXPECT_TRUE(alert->isKindOf("UModalDialog"));
    EXPECT_TRUE(alert->isKindOf("UWindow"));
    EXPECT_EQ(alert->getStyle() & UAlert::kAlertStyle, UAlert::kAlertStyle);

    // Buttons: widths are multiples of the margin, raised to "buttonwidth";
    // the row is never narrower than 350, so the text width is 350 here.
    for (int32 i = 1; i <= 3; ++i)
    {
        const int32 width = alert->getButtonWidth(i);
        // "buttonwidth" need not be a multiple of the margin, so a button raised to that minimum
        // is allowed as a second case.
        EXPECT_TRUE(width % m == 0 || width == metric("buttonwidth")) << i << " " << width;
        EXPECT_GE(width, metric("buttonwidth")) << i;
    }
    const int32 w = 350;
    // From the left: 2m, the 64 pixel icon, 2m, the container of w + 2m, and 2m at the right. With
    // m = 10 that is 20 + 64 + 20 + 370 + 20 = 494.
    const int32 width = w + 8 * m + 64;
    EXPECT_EQ(alert->getWidth(), width);
    // Works the text height back from the window height: 10 margins, the button row, and one
    // margin plus the check box, which this alert has because a flag was passed. The frames below
    // are then checked against t. The text is at least as high as the icon.
    const int32 t = alert->getHeight() - 10 * m - bh - (m + cbh);
    EXPECT_GE(t, 64);

    // Icon first, then the message container with its text view.
    UView* icon = alert->getFirstSubView();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isKindOf("UImage"));
    EXPECT_EQ(icon->getFrame(), URect(2 * m, 2 * m, 2 * m + 64, 2 * m + 64));
    UView* container = alert->getNextSubView(icon);
    EXPECT_EQ(container->getFrame(), URect(4 * m + 64, 3 * m, w + 6 * m + 64, t + 7 * m));
    ASSERT_TRUE(container->getFirstSubView()->isKindOf("UTextView"));
    // Frames are relative to the parent, so the text view starts at 0,0 in its container.
    EXPECT_EQ(container->getFirstSubView()->getFrame(), URect(0, 0, w, t));

    // The check box under the message, the buttons right to left.
    UControl* box = button(alert, UAlert::kCheckBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isKindOf("UCheckBox"));
    // Its width follows its title.
    auto* checkBox = static_cast<UCheckBox*>(box);
    UScheme* boxScheme = checkBox->getScheme();
    // A check box without a scheme measures its title in the default font.
    const UFont boxFont = boxScheme ? boxScheme->getFont(UScheme::kLabelFont) : UFont();
    // Box, a gap of 10, then the title.
    const int32 boxWidth = checkBox->getBoxSize() + 10 + UFont::getStringWidth(boxFont, checkBox->getTitle());
    EXPECT_EQ(box->getFrame(), URect(4 * m + 64, t + 8 * m, 4 * m + 64 + boxWidth, t + 8 * m + cbh));
    const int32 height = alert->getHeight();
    // Starts 2m inside the right edge and moves left by a button and a 2m gap. With m = 10, a
    // window of 494 and a first button of 80, button 1 spans 394 to 474 and button 2 ends at 374.
    int32 right = width - 2 * m;
    for (int32 tag = 1; tag <= 3; ++tag)
    {
        UControl* control = button(alert, tag);
        ASSERT_NE(control, nullptr) << tag;
        EXPECT_EQ(control->getFrame(),
                  URect(right - alert->getButtonWidth(tag), height - 2 * m - bh, right, height - 2 * m))
            << tag;
        EXPECT_STREQ(static_cast<UTextButton*>(control)->getTitle(), alert->getButtonText(tag));
        right -= alert->getButtonWidth(tag) + 2 * m;
    }
    EXPECT_EQ(alert->getDefaultButton(), button(alert, 1));
    EXPECT_EQ(result, 0);

    // Centred on the screen.
    UPoint position;
    alert->getPosition(position);
    const URect screen = UDesktop::getDesktop()->getMainScreenRect();
    // Integer halves drop the remainder of odd widths, hence the tolerance of one pixel.
    EXPECT_NEAR(position.h + width / 2, (screen.left + screen.right) / 2, 1);
    alert->release();
}

TEST_F(UAlertTest, MessageWidthIsWrappedOnlyInTheMiddleBand)
{
    const int32 m = metric("margin");
    const UFont font = messageFont();
    const int32 x = UFont::getStringWidth(font, "x");
    ASSERT_GT(x, 0);
    // Adds letters until the width with three margins reaches the target, so the result overshoots
    // by about one letter at most. The checks below therefore use the measured width, not the
    // target.
    auto textOfWidth = [&](int32 target) {
        std::string text = "x";
        while (3 * m + UFont::getStringWidth(font, text.c_str()) < target)
            text += 'x';
        return text;
    };
    struct Case
    {
        int32 target;  // 3m + widest line, roughly
        bool wrapped;
    };
    // 460 and 560 lie inside the band from 451 to 599, 700 above it.
    for (const Case& c : {Case{460, true}, Case{560, true}, Case{700, false}})
    {
        const std::string text = textOfWidth(c.target);
        const int32 natural = 3 * m + UFont::getStringWidth(font, text.c_str());
        int32 result = 0;
        auto* alert = new UAlert(&result, text.c_str(), nullptr, nullptr, nullptr, nullptr, 0);
        URect rect;
        alert->calcTextRect(alert, text.c_str(), font, rect);
        if (natural >= 451 && natural <= 599)
        {
            // Inside the band the width is set to 450, whatever the text measures.
            EXPECT_EQ(rect.getWidth(), 450) << natural;
        }
        else if (natural >= 600)
        {
            // From 600 on the text keeps its natural width, so 700 is not folded to 450.
            EXPECT_EQ(rect.getWidth(), natural) << natural;
        }
        // Checks the test's own input: a font with very wide letters could overshoot the band, and
        // the branches above would then test the wrong case.
        EXPECT_EQ(natural >= 451 && natural <= 599, c.wrapped) << natural;
        EXPECT_EQ(rect.left, 2 * m + 64);
        EXPECT_EQ(rect.top, m);
        EXPECT_GE(rect.getHeight(), 64);
        alert->release();
    }
}

// A message with lines wider than the screen (the path of an instrument that
// does not load, twice) wraps: the alert, its text and its OK button lie on
// the screen, every line the text view draws fits it, and the lines break at
// spaces, inside a word only where the word (the path) is wider than a line.
TEST_F(UAlertTest, ALongMessageWrapsSoThatTheAlertFitsTheScreen)
{
    // The path has no spaces and so counts as a single word.
    const std::string path =
        "/home/somebody/instruments/" + std::string(160, 'x') + "/ToneWright.app/Contents/plugin.vst";
    const std::string message = "Plugin \"plugin.vst\" not found!\nPlugin \"" + path +
                                "\" cannot be loaded: it is not a loadable library (" + path + ": file too short)";
    const UFont font = messageFont();
    // Wider than the larger of the two screens, so a break inside the word is unavoidable in both
    // rounds.
    ASSERT_GT(UFont::getStringWidth(font, path.c_str()), 1280);
    for (const int32 screenWidth : {1280, 640})
    {
        // The screen has to be set before the alert is built, because the constructor sizes and
        // places the window.
        tp::HeadlessWindowing::setScreens({{{0, 0, screenWidth, 1024}, {0, 22, screenWidth, 1024}}});
        int32 result = 0;
        auto* alert = new UAlert(&result, message.c_str(), nullptr, nullptr, nullptr, nullptr, 0);
        UPoint position;
        alert->getPosition(position);
        EXPECT_GE(position.h, 0) << screenWidth;
        EXPECT_LE(position.h + alert->getWidth(), screenWidth) << screenWidth;
        EXPECT_NEAR(position.h + alert->getWidth() / 2, screenWidth / 2, 1) << screenWidth << " centred";
        // Button 1 exists although no button texts were passed.
        UControl* ok = button(alert, 1);
        ASSERT_NE(ok, nullptr);
        EXPECT_GE(position.h + ok->getFrame().left, 0) << screenWidth;
        EXPECT_LE(position.h + ok->getFrame().right, screenWidth) << screenWidth;

        UView* container = alert->getNextSubView(alert->getFirstSubView());
        ASSERT_TRUE(container->getFirstSubView()->isKindOf("UTextView"));
        auto* text = static_cast<UTextView*>(container->getFirstSubView());
        EXPECT_LE(container->getFrame().right, alert->getWidth()) << screenWidth;
        // The lines the text view draws: its own layout of its own width.
        ASSERT_NE(text->getStyle() & UTextView::kBreakLongWords, 0);
        const int32 width = text->getWidth();
        // Rebuilds the view's line breaks from the same text, width, font and break mode. If one
        // of them differed, the checks below would judge lines the view does not draw.
        UFormatString layout(message.c_str(), URect(0, 0, width, text->getHeight()), font,
                             UFormatString::kBreakLongWords);
        // The message has one newline, so two lines would appear without wrapping.
        EXPECT_GT(layout.getLineCount(), 3) << screenWidth;
        // No wider than the widest line needs (the margins of an unwrapped one).
        EXPECT_LE(width, 3 * metric("margin") + layout.getMaxWidth()) << screenWidth;
        EXPECT_LE(layout.getTextHeight(), text->getHeight()) << screenWidth;
        // Moves forward through the message, so that the path's second occurrence is matched after
        // the first.
        size_t at = 0;
        for (int32 i = 0; i < layout.getLineCount(); ++i)
        {
            const std::string& line = layout.getLine(i);
            // Drawn a pixel in from the view's left, as the layout draws lines.
            EXPECT_LT(UFont::getStringWidth(font, line.c_str()), width) << screenWidth << ": " << line;
            // A line must be an unchanged piece of the message. Searching on from the last end
            // also steps over the space or newline at a break.
            at = message.find(line, at);
            ASSERT_NE(at, std::string::npos) << line;
            const size_t end = at + line.size();
            // The break is inside a word when there is no blank on either side of it. The end of
            // the message is not a break.
            if (end < message.size() && message[end] != ' ' && message[end] != '\n' && message[end - 1] != ' ')
            {
                // With no blank before it, find_last_of gives npos, and adding 1 wraps to 0, the
                // start of the message. A missing blank after the word is harmless too, as substr
                // stops at the end.
                const size_t first = message.find_last_of(" \n", end - 1) + 1;
                const std::string word = message.substr(first, message.find_first_of(" \n", end) - first);
                // A word that fits on a line has to move down whole. Only one wider than the view
                // may be cut.
                EXPECT_GT(UFont::getStringWidth(font, word.c_str()), width) << screenWidth << ": broken in " << word;
            }
            at = end;
        }
        alert->release();
    }
}

// An alert comes up where the last one was left; one that would reach past
// the screen's edge there (a wider message) is moved onto the screen.
TEST_F(UAlertTest, AnAlertComesUpWhereTheLastWasLeftButWhollyOnTheScreen)
{
    const URect screen = UDesktop::getMainScreenRect();
    const std::string wide = "Plugin \"" + std::string(150, 'x') + "\" cannot be loaded: it is not a loadable library";
    struct Case
    {
        const char* what;
        const char* message;
        bool stays;  // at the place the last one was left
    };
    const Case cases[] = {{"as wide as the last", "Short.", true}, {"wider than the room left", wide.c_str(), false}};
    for (const Case& c : cases)
    {
        int32 result = 0;
        auto* last = new UAlert(&result, "Short.", nullptr, nullptr, nullptr, nullptr, 0);
        last->show();
        // Leaves 10 pixels at the right. On a screen 1280 wide, a 400 pixel alert goes to 870.
        // Another of 400 fits there, but one of 600 would reach 1470 and has to move left to 680
        // or less.
        const UPoint left(screen.right - last->getWidth() - 10, screen.top + 100);
        last->setPosition(left);
        last->close();  // where it was is kept
        last->release();

        auto* alert = new UAlert(&result, c.message, nullptr, nullptr, nullptr, nullptr, 0);
        alert->show();
        UPoint position;
        alert->getPosition(position);
        // One comparison serves both cases: the first must match the old place exactly, the second
        // must have left it.
        EXPECT_EQ(position.h == left.h && position.v == left.v, c.stays) << c.what;
        EXPECT_GE(position.h, screen.left) << c.what;
        EXPECT_LE(position.h + alert->getWidth(), screen.right) << c.what;
        // Only the horizontal position may be corrected, as the height still fits.
        EXPECT_EQ(position.v, left.v) << c.what;
        alert->close();
        alert->release();
    }
}

TEST_F(UAlertTest, SnapshotOfAnAlertWindow)
{
    int32 result = 0;
    bool flag = false;
    auto* alert = new UAlert(&result, "Do you want to save the changes to \"Song 1\"?\nThey are lost otherwise.",
                             "Save", "Don't Save", "Cancel", &flag, 0);
    // Shown without a modal loop, so the test has to draw the window itself before reading its
    // pixels.
    alert->show();
    drawAll(alert);
    EXPECT_TRUE(writeWindowSnapshot(alert, "alert-save-changes"));
    // The dialog background in a free corner, something darker in the text.
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(alert->getWindowRef(), pixels, width, height));
    // Four bytes a pixel with blue last. At width 500, the point 3,2 reads byte (2 * 500 + 3) * 4
    // + 3 = 4015.
    auto blueAt = [&](int32 h, int32 v) { return int32(pixels[(size_t(v) * width + h) * 4 + 3]); };
    const int32 back = blueAt(width - 3, 3);
    EXPECT_EQ(blueAt(3, height - 3), back);
    UView* container = alert->getNextSubView(alert->getFirstSubView());
    const URect text = container->getFrame();
    // Counts pixels more than 64 levels below the background's blue in a 200 by 30 strip at the
    // container's top left. Fainter differences do not count as text.
    int32 darker = 0;
    for (int32 v = text.top; v < text.top + 30; ++v)
        for (int32 h = text.left; h < text.left + 200; ++h)
            darker += blueAt(h, v) + 0x40 < back ? 1 : 0;
    EXPECT_GT(darker, 20);
    alert->close();  // leaves the dialog to its creator
    alert->release();
}

TEST_F(UAlertTest, AnAlertInTheBackgroundAsksForAttentionForOneSecond)
{
    controller->setActive(true);
    UAlert::scriptAnswer(1);
    UAlert::show("front");
    // An alert in the active application must not ask for attention, which also makes the count of
    // 1 below belong to the second alert.
    EXPECT_EQ(tp::countUserAttentionRequests(), 0u);

    controller->setActive(false);
    UAlert::scriptAnswer(1);
    UAlert::show("background");
    EXPECT_EQ(tp::countUserAttentionRequests(), 1u);
    // show has already returned: the request outlives the alert and is ended by the timer.
    EXPECT_TRUE(tp::isUserAttentionRequested());
    // The timer of one second ends the request.
    for (int i = 0; i < 40 && tp::isUserAttentionRequested(); ++i)
        glue->runEventLoopPass();
    EXPECT_FALSE(tp::isUserAttentionRequested());
    controller->setActive(true);
}

TEST_F(UAlertTest, ComponentsReachTheAlertsThroughIAlert)
{
    void* face = nullptr;
    ASSERT_EQ(UAlertImp::instance().queryInterface(IAlert::iid.bytes(), &face), 0);
    auto* alert = static_cast<IAlert*>(face);
    UAlert::scriptAnswer(2);
    EXPECT_EQ(alert->showAlert("from a component", "OK", "Cancel", nullptr), 2);
    bool flag = false;
    UAlert::scriptAnswer(1, 1);
    EXPECT_EQ(alert->showAlertWithFlag("with flag", "OK", nullptr, nullptr, &flag), 1);
    EXPECT_TRUE(flag);
    const FUID other(1, 2, 3, 4);
    // face still holds the pointer from the first query, so the null check below proves that a
    // failed query clears it.
    EXPECT_EQ(UAlertImp::instance().queryInterface(other.bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
}

TEST(UAlertWithoutWindows, TheDefaultAnswerOrAQueuedAnswerStands)
{
    // Uses no fixture, so no controller should exist. One left over from elsewhere would lead the
    // alert away from the path without windows.
    ASSERT_EQ(UController::getController(), nullptr);
    // The default answer is static, so it is saved here and put back at the end.
    const int32 saved = UAlert::getDefaultAnswer();
    UAlert::setDefaultAnswer(3);
    // The limit to the buttons holds here as well: 3 becomes 2.
    EXPECT_EQ(UAlert::show("no windows", "A", "B"), 2);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kNoWindow);
    UAlert::scriptAnswer(1, 1);
    bool flag = false;
    // With three buttons the default of 3 would be valid, so the answer 1 shows that the queue is
    // asked first. The scripted box state reaches the flag even without a window.
    EXPECT_EQ(UAlert::askSaveChanges("no windows", "A", "B", "C", &flag), 1);
    EXPECT_TRUE(flag);
    UAlert::setDefaultAnswer(saved);
}

// The modal dialog's own keys: Return presses the default button, the cancel
// keys close without a button.
class KeyDialog : public UModalDialog
{
public:
    KeyDialog() : UModalDialog(URect(100, 100, 400, 250), 0, "keys") { addStandardButtons(1, 2); }
    // Reacts to a value that became non-zero and ignores its return to 0. The cast is unchecked,
    // so this dialog may observe nothing but UValue objects.
    void update(CmObject* object, int32) override
    {
        auto* value = static_cast<UValue*>(object);
        if (value->getValue())
        {
            // The button's tag becomes the result, set before close ends the dialog.
            setModalResult(value->getTag());
            close();
        }
    }
    bool onModalPass() override
    {
        // The key goes in on the second pass: the first call sees 0, the second sees 1.
        if (passes++ == 1)
            key(next);
        // Stops the loop on the tenth pass, so a key that fails to close the dialog cannot hang
        // the test.
        return passes < 10;
    }
    // Has to be set before runModal, which leads to its use in onModalPass.
    UKeyCode next;
    int passes = 0;
};

TEST_F(UAlertTest, ModalDialogKeys)
{
    struct Case
    {
        UKeyCode key;
        int32 result;
    };
    // Return and Enter give the default button's 1. Escape, Command-period and Command-W give 0
    // and not 2, so they do not press the second button.
    const Case cases[] = {
        {UKeyCode(0, UModalDialog::kReturnKey, 0), 1},
        {UKeyCode(0, UModalDialog::kEnterKey, 0), 1},
        {UKeyCode(0, UModalDialog::kEscapeKey, 0), 0},
        {UKeyCode('.', 0, UKeyCode::kCommand), 0},
        {UKeyCode('w', 0, UKeyCode::kCommand), 0},
    };
    for (const Case& c : cases)
    {
        auto* dialog = new KeyDialog;
        dialog->next = c.key;
        // The return value does not tell a button from a cancel key. That difference is in
        // getModalResult, read while the test still holds the dialog.
        EXPECT_EQ(dialog->runModal(), 1) << "whichever way the dialog ended";
        EXPECT_EQ(dialog->getModalResult(), c.result) << int(c.key.virtualKey) << c.key.character;
        // Fewer than 10 passes means the key closed the dialog and not the pass limit.
        EXPECT_LT(dialog->passes, 10);
        EXPECT_EQ(desktop->getModalWindow(), nullptr);
        dialog->release();
    }
}

}  // namespace
