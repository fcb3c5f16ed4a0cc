/*
 * Tests progress reporting from the event pump up to the plug-in interface. Work reports go into
 * integer values; dialogs and bars show those values, and cancelling travels back through a bool
 * that the caller owns. The pump is throttled by the clock and its pass counters are shared by the
 * whole process, so tests that count passes reset them first. Time is virtual and moves through
 * advance(), which makes throttling and time estimates repeatable. Changes between dependent
 * values arrive in a deferred pass, which a test without an event loop has to run by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "DialogTestSupport.h"
#include "skin/SkinTemplateScope.h"
#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/IProgress.h"
#include "gui/dialogs/UPlugProgress.h"
#include "gui/dialogs/UProgressBar.h"
#include "gui/dialogs/UProgressDialog.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/dialogs/UProgressIntValue.h"
#include "gui/dialogs/UTotalProgressCalculator.h"
#include "gui/values/UIntValue.h"
#include "platform/window/ProgressBarControl.h"
#include "skin/UIWizard.h"
#include "platform/window/WindowSystem.h"

namespace {

using UProgressTest = DialogFixture;

// Moves the virtual clock on without waiting.
void advance(double seconds)
{
    tp::HeadlessWindowing::advanceClock(seconds);
}

TEST_F(UProgressTest, ProcessEventsIsThrottledInVirtualTime)
{
    UProgressHook::resetPasses();
    // Moves well past both intervals, so that a pass made by an earlier test cannot hold back the
    // first call.
    advance(1.0);
    UProgressHook::processEvents();  // the first call: a full pass
    EXPECT_EQ(UProgressHook::countFullPasses(), 1);
    EXPECT_EQ(UProgressHook::countLightPasses(), 0);
    UProgressHook::processEvents();  // no light pass yet: one now
    EXPECT_EQ(UProgressHook::countLightPasses(), 1);
    UProgressHook::processEvents();  // within 30 ms of both: nothing
    EXPECT_EQ(UProgressHook::countFullPasses(), 1);
    EXPECT_EQ(UProgressHook::countLightPasses(), 1);
    // The two kinds of pass have separate limits. Here 50 ms have gone by since both passes:
    // enough for a light one at 30 ms, not for a full one at 250 ms.
    advance(0.05);  // past 30 ms: a light pass
    UProgressHook::processEvents();
    EXPECT_EQ(UProgressHook::countLightPasses(), 2);
    advance(0.02);  // within 30 ms of it: nothing
    UProgressHook::processEvents();
    EXPECT_EQ(UProgressHook::countLightPasses(), 2);
    EXPECT_EQ(UProgressHook::countFullPasses(), 1);
    // The last full pass is now 0.05 + 0.02 + 0.3 = 0.37 s old. The full pass takes the place of a
    // light one and does not come on top of it.
    advance(0.3);  // past 250 ms: a full pass again
    UProgressHook::processEvents();
    EXPECT_EQ(UProgressHook::countFullPasses(), 2);
    EXPECT_FALSE(UController::isIdleBlocked());  // the idle setting came back
}

TEST_F(UProgressTest, AMouseButtonHeldMakesEveryPassFull)
{
    UProgressHook::resetPasses();
    advance(1.0);
    // Without the button the second of two immediate calls would be a light pass, as in the test
    // above. With it held, both are full and the time limit does not apply.
    controller->setMouseButtons(1, 1);
    UProgressHook::processEvents();
    UProgressHook::processEvents();
    EXPECT_EQ(UProgressHook::countFullPasses(), 2);
    // The controller state has to go back, or the held button would still count for whatever pumps
    // events next.
    controller->setMouseButtons(0, 0);
}

TEST_F(UProgressTest, ProcessEventsOffTheMainThreadDoesNothing)
{
    UProgressHook::resetPasses();
    // The clock is moved on so that throttling cannot be the reason for the missing passes; the
    // thread check alone must stop them.
    advance(1.0);
    std::thread worker([] { UProgressHook::processEvents(); });
    // Joining before the counters are read keeps the two threads from touching them at the same
    // time.
    worker.join();
    EXPECT_EQ(UProgressHook::countFullPasses(), 0);
    EXPECT_EQ(UProgressHook::countLightPasses(), 0);
}

TEST_F(UProgressTest, HookValuesAbortAndCancel)
{
    UProgressHook hook;
    // Without a value the hook still returns the amount it was given, so a caller need not check
    // whether anything is listening.
    EXPECT_EQ(hook.advance(5), 5);  // no value: dropped
    EXPECT_EQ(hook.getValue(), 0);
    UIntValue value(0, 100);
    value.setValue(10);
    hook.setProgressValue(&value);
    hook.advance(5);
    EXPECT_EQ(value.getValue(), 15);
    hook.setAborted(true);
    EXPECT_TRUE(hook.isAborted());
    EXPECT_FALSE(hook.isCanceled());  // no flag: the two are independent
    bool stop = false;
    // The hook keeps the address of the flag, so the flag has to outlive its use by the hook.
    // cancel() writes to it, and isCanceled() reads true from then on.
    hook.setCancelFlag(&stop);
    hook.cancel();
    EXPECT_TRUE(stop);
    EXPECT_TRUE(hook.isCanceled());
    // end() without a matching begin takes the depth from 0 to -1. isRunning() must still say no
    // for a negative depth.
    hook.end();
    EXPECT_EQ(hook.getDepth(), -1);  // not guarded
    EXPECT_FALSE(hook.isRunning());
}

TEST_F(UProgressTest, TotalProgressCalculator)
{
    // The calculator watches sub and writes total. The test keeps its own references to both and
    // gives them back after the calculator has gone.
    auto* sub = new UIntValue(0, 100);
    auto* total = new UIntValue(0, 1);
    auto* calculator = new UTotalProgressCalculator(sub, total);
    calculator->setStepCount(4);
    // Each step is worth 10000 units of the total, so 4 steps give a maximum of 40000.
    EXPECT_EQ(total->getMax(), 40000);
    calculator->setStep(2);
    sub->setValue(50);  // step 2 of 4, half done: 2.5 / 4
    // Two finished steps make 20000 and half of the third adds 5000, which gives 25000. Without
    // this pass the calculator would not have heard of the new sub value.
    FDependencies::instance()->deliverDeferredChanges(nullptr);  // values tell their dependents in the next pass
    EXPECT_EQ(total->getValue(), 25000);
    // Steps run from 0 to the count less one, so 9 is cut to 3. nextStep() also stays at 3 and
    // does not run past the end.
    calculator->setStep(9);
    EXPECT_EQ(calculator->getStep(), 3);
    EXPECT_EQ(calculator->nextStep(), 3);

    auto* steps = new UIntValue(0, 5);
    steps->setValue(2);
    // From here the step value supplies both numbers: its range 0 to 5 gives the count, and its
    // current value 2 gives the step.
    calculator->setStepValue(steps);
    EXPECT_EQ(calculator->getStepCount(), 5);
    EXPECT_EQ(calculator->getStep(), 2);
    // An empty range would make a count of 0, and with it a total without any range, so the count
    // has a floor of one.
    steps->setMax(0);  // equal minimum and maximum: one step
    FDependencies::instance()->deliverDeferredChanges(nullptr);  // values tell their dependents in the next pass
    EXPECT_EQ(calculator->getStepCount(), 1);
    calculator->release();
    steps->release();
    sub->release();
    total->release();
}

TEST_F(UProgressTest, RemainingTimeTextsAndHysteresis)
{
    auto* dialog = new UProgressDialog("Copy", nullptr, UProgressDialog::kTimeRemaining);
    dialog->setProgressMax(1000);
    // The text is read through the dialog's named value, so the test does not depend on how the
    // dialog is laid out.
    UValue* time = dialog->findValue("time");
    auto shown = [&] {
        FString text;
        time->getText(text);
        return std::string(text.text());
    };
    // The estimate starts at the first report above zero; nothing in the
    // first half second.
    dialog->setProgress(0);
    // At 0.4 s the work is still inside the first half second, so a tenth done gives no text yet.
    advance(0.4);
    dialog->setProgress(100);
    EXPECT_EQ(shown(), "");
    // 60 s for half: 60 s remain (just under a minute shows seconds).
    advance(59.6);
    dialog->setProgress(500);
    EXPECT_EQ(dialog->getShownSeconds(), 60u);
    EXPECT_EQ(shown(), "Estimated Time Remaining: 1minutes 00sec");
    // Going up by 4 s is held back, by more than 5 s shown; down at once.
    advance(2.0);  // 62 s for half: 62
    // The same progress is reported again on purpose: only the time has changed, and the estimate
    // has to be worked out afresh from it.
    dialog->setProgress(500);
    EXPECT_EQ(dialog->getShownSeconds(), 60u);
    advance(4.0);  // 66 s
    dialog->setProgress(500);
    // The new estimate is compared with the 60 that is shown, not with the 62 that was held back.
    // 66 is 6 above 60 and gets through; measured from 62 it would be 4 and would stay hidden.
    EXPECT_EQ(dialog->getShownSeconds(), 66u);
    advance(0.0);
    dialog->setProgress(600);  // 66 / 0.6 - 66 = 44
    EXPECT_EQ(dialog->getShownSeconds(), 44u);
    EXPECT_EQ(shown(), "Estimated Time Remaining: 44sec");
    dialog->release();
}

// Each case on a fresh clock, so that the tick count is exact.
TEST_F(UProgressTest, EarlyEstimatesAreRounded)
{
    FString text;
    auto* early = new UProgressDialog("Copy", nullptr, UProgressDialog::kTimeRemaining);
    early->setProgressMax(1000);
    early->setProgress(0);
    // 18 / 0.005 - 18 = 3582 seconds. So little progress makes the estimate jumpy, which is why it
    // is shown in steps of ten.
    advance(18.0);
    early->setProgress(5);  // 0.5 %: 3582 s, to a multiple of 10
    const uint32 seconds = early->getShownSeconds();
    EXPECT_EQ(seconds % 10, 0u);
    // The tolerance allows for small differences in the measured time. The expected text is then
    // built from the number actually shown, so that the two checks cannot disagree.
    EXPECT_NEAR(double(seconds), 3580.0, 20.0);
    early->findValue("time")->getText(text);
    char expected[80];
    std::snprintf(expected, sizeof expected, "Estimated Time Remaining: %uminutes %02usec", seconds / 60, seconds % 60);
    EXPECT_EQ(std::string(text.text()), expected);
    early->release();

    // The clock starts again at a fixed time, so that the 18 seconds of the first case have no
    // effect on the tick count of the second.
    tp::HeadlessWindowing::useVirtualClock(1000.0);
    auto* fives = new UProgressDialog("Copy", nullptr, UProgressDialog::kTimeRemaining);
    fives->setProgressMax(1000);
    fives->setProgress(0);
    // 3.7 / 0.02 - 3.7 = 181.3, and the nearest multiple of 5 is 180.
    advance(3.7);
    fives->setProgress(20);  // 2 %: 181.3 s, to a multiple of 5
    EXPECT_EQ(fives->getShownSeconds(), 180u);
    fives->release();
}

TEST_F(UProgressTest, LongEstimatesShowHoursAndMinutes)
{
    FString text;
    auto* hours = new UProgressDialog("Copy", nullptr, UProgressDialog::kTimeRemaining);
    hours->setProgressMax(1000);
    hours->setProgress(0);
    // Half done after 3700 s leaves another 3700 s, which is 1 hour, 1 minute and 40 seconds. From
    // an hour upwards the seconds are left out.
    advance(3700.0);
    hours->setProgress(500);
    hours->findValue("time")->getText(text);
    EXPECT_EQ(std::string(text.text()), "Estimated Time Remaining: 1hour 01minutes");
    hours->release();
}

TEST_F(UProgressTest, CancelKeysOnlyWithAFlag)
{
    // Without a flag there is nobody to tell about a cancel, so the dialog offers no Abort button.
    // Escape is still reported as handled, which keeps it from going on to another view.
    auto* without = new UProgressDialog("t", nullptr, 0);
    EXPECT_TRUE(without->onKeyDown(UKeyCode(0, UModalDialog::kEscapeKey, 0)));  // taken, does nothing
    EXPECT_FALSE(without->isCancelRequested());
    EXPECT_FALSE(without->checkCondition("canCancel"));
    EXPECT_EQ(UModalDialog::findControl(without, UProgressDialog::kAbortTag), nullptr);
    without->release();

    struct Case
    {
        UKeyCode key;
        bool cancels;
    };
    // Escape and Command with a period cancel. Shift with the same combination and a plain letter
    // do not, yet the dialog takes these keys as well.
    const Case cases[] = {
        {UKeyCode(0, UModalDialog::kEscapeKey, 0), true},
        {UKeyCode('.', 0, UKeyCode::kCommand), true},
        {UKeyCode('.', 0, UKeyCode::kCommand | UKeyCode::kShift), false},
        {UKeyCode('x', 0, 0), false},
    };
    for (const Case& c : cases) {
        // Starts at true to show that the constructor clears it. A flag left over from an earlier
        // run would otherwise cancel the new work at once.
        bool stop = true;
        auto* dialog = new UProgressDialog("t", &stop, 0);
        EXPECT_FALSE(stop);  // the dialog starts it at false
        EXPECT_TRUE(dialog->checkCondition("canCancel"));
        EXPECT_TRUE(dialog->onKeyDown(c.key));
        EXPECT_EQ(stop, c.cancels);
        EXPECT_EQ(dialog->isCancelRequested(), c.cancels);
        dialog->release();
    }
    // The Abort button.
    bool stop = false;
    auto* dialog = new UProgressDialog("t", &stop, 0);
    UControl* abort = UModalDialog::findControl(dialog, UProgressDialog::kAbortTag);
    ASSERT_NE(abort, nullptr);
    UModalDialog::pressControl(abort);
    EXPECT_TRUE(stop);
    // Abort sets the flag and leaves the dialog in place. The work still has to notice the flag,
    // and the owner then ends the dialog.
    EXPECT_FALSE(dialog->canClose());
    dialog->release();
}

TEST_F(UProgressTest, DialogsWithAndWithoutTheSkinTemplate)
{
    // A null title falls back to Progress.
    auto* built = new UProgressDialog(nullptr, nullptr, UProgressDialog::kIndeterminate);
    FString title;
    built->getTitle(title);
    EXPECT_STREQ(title.text(), "Progress");
    ASSERT_NE(built->getBar(), nullptr);
    // The bar gets the dialog's own flags with the border added.
    EXPECT_EQ(built->getBar()->getFlags(), UProgressDialog::kIndeterminate | UNativeProgressBar::kBorder);
    EXPECT_EQ(built->getStyle(), 0x40040u);
    built->release();

    UIWizard::instance();
    // The template function receives the dialog as the controller. It takes the dialog's progress
    // value for the bar, and onViewCreated makes the finished bar known to the dialog. The root's
    // size then decides the size of the dialog: 300 by 90.
    UIWizard::registerTemplate("ProgressDialog", [](IController* controller) -> UView* {
        auto* root = new UView(URect(0, 0, 300, 90), "");
        auto* bar = new UProgressBar(URect(10, 10, 290, 30), controller->findValue("progress"), 0);
        bar->setName("progress");
        root->addSubView(bar);
        controller->onViewCreated(bar, nullptr);
        return root;
    });
    auto* skinned = new UProgressDialog("t", nullptr, 0);
    EXPECT_EQ(skinned->getWidth(), 300);
    EXPECT_EQ(skinned->getHeight(), 90);
    EXPECT_EQ(UModalDialog::findControl(skinned, UProgressDialog::kAbortTag), nullptr);
    skinned->release();
    // The registration is global. Removing it lets later tests get the built-in layout again.
    UIWizard::registerTemplate("ProgressDialog", nullptr);
}

TEST_F(UProgressTest, TheSkinTemplateGivesTheWindowStyle)
{
    {
        // Shows that the bit 0x1000 is clear without a template, so that finding it set further
        // down must come from the template's style attribute.
        auto* plain = new UProgressDialog("work", nullptr, 0);
        EXPECT_EQ(plain->getStyle() & 0x1000u, 0u);
        plain->release();
    }
    // The scope object lives until the end of the test, and the dialog is released by hand before
    // that. The dialog is therefore gone before the scope ends.
    SkinTemplateScope skin(R"(<skin><templates><template name="ProgressDialog" style="remembersize title" size="0,0,300,60">
                              <text name="info" size="10,10,280,20"/></template></templates></skin>)");
    auto* dialog = new UProgressDialog("work", nullptr, 0);
    EXPECT_EQ(dialog->getStyle() & (0x1000u | 0x40u), 0x1000u | 0x40u);
    // The template's views do not keep their dialog alive: it goes here.
    dialog->release();
}

TEST_F(UProgressTest, ProgressBarNativeState)
{
    auto* dialog = new UProgressDialog("t", nullptr, 0);
    // Shown first, so that the bar has its native control when it is asked for.
    dialog->show();
    UProgressBar* bar = dialog->getBar();
    ASSERT_NE(bar, nullptr);
    tp::NativeView* control = bar->getNativeControl();
    ASSERT_NE(control, nullptr);
    // 25 pixels tall: the large bar, centred.
    EXPECT_EQ(tp::getProgressBarSize(control), tp::ProgressBarSize::Large);
    // The bar is inset by half the spare height less one pixel, and the inset counts at the top
    // and at the bottom. The test uses the same formula as the layout and so holds for any
    // thickness of the large bar.
    EXPECT_EQ(tp::getViewFrame(control).height, 25.0f - 2 * ((25 - tp::kLargeProgressBarThickness) / 2 - 1));
    dialog->setProgress(50);  // of 100
    // The native bar has its own scale of 0 to 10000, so 50 of 100 becomes 5000.
    EXPECT_EQ(tp::getProgressBarValue(control), 5000);
    // Disabling takes the native maximum down to 0 and stops the bar; enabling must bring the
    // scale of 10000 back.
    bar->setEnabled(false);
    EXPECT_EQ(tp::getProgressBarMaximum(control), 0);
    EXPECT_FALSE(tp::isProgressBarActive(control));
    bar->setEnabled(true);
    EXPECT_EQ(tp::getProgressBarMaximum(control), 10000);
    bar->addFlags(UNativeProgressBar::kAnimated);
    EXPECT_TRUE(tp::isProgressBarIndeterminate(control));
    const int32 phase = tp::getProgressBarPhase(control);
    tp::EventRef event = nullptr;
    // The wait for an event is what gives the animation time to run, so the phase must be read
    // before and after it. An event that does arrive comes with a reference, which is given back
    // here.
    tp::receiveNextEvent({}, 0.2, tp::EventPull::Remove, &event);  // the barber pole turns while waiting
    if (event)
        event->release();
    EXPECT_NE(tp::getProgressBarPhase(control), phase);
    dialog->close();  // gives back the window's reference: the dialog goes
}

TEST_F(UProgressTest, ASmallBarGetsTheNormalSize)
{
    auto* window = makeWindow();
    // The bar is 22 - 10 = 12 pixels tall, which is too low for the large size.
    auto* bar = new UProgressBar(URect(10, 10, 200, 22), 0);
    window->addSubView(bar);
    ASSERT_NE(bar->getNativeControl(), nullptr);
    EXPECT_EQ(tp::getProgressBarSize(bar->getNativeControl()), tp::ProgressBarSize::Normal);
    const tp::FloatRect frame = tp::getViewFrame(bar->getNativeControl());
    EXPECT_EQ(frame.y, 9.0f);  // (12 - 12) / 2 - 1 = -1: one pixel taller each way
    EXPECT_EQ(frame.height, 14.0f);
}

// The native bar follows the view: moved, resized past the large
// thickness, and inside a parent that moved (seen when drawn).
TEST_F(UProgressTest, TheNativeBarKeepsInStepWithTheView)
{
    auto* window = makeWindow();
    // The extra view between window and bar makes it possible to move the parent later without
    // touching the bar's own frame.
    auto* group = new UView(URect(0, 0, 300, 100), "group");
    window->addSubView(group);
    auto* bar = new UProgressBar(URect(10, 10, 200, 22), 0);
    group->addSubView(bar);
    tp::NativeView* control = bar->getNativeControl();
    ASSERT_NE(control, nullptr);
    bar->setFrame(URect(30, 40, 250, 52));
    // The group still sits at 0, 0, so the coordinates of view and window agree. The top is 40 - 1
    // = 39, the width 250 - 30 = 220 and the height 12 + 2 = 14.
    EXPECT_EQ(tp::getViewFrame(control), (tp::FloatRect{30.0f, 39.0f, 220.0f, 14.0f}));
    bar->setFrame(URect(30, 40, 250, 65));  // 25 tall: the large bar, centred
    EXPECT_EQ(tp::getProgressBarSize(control), tp::ProgressBarSize::Large);
    const float inset = float((25 - tp::kLargeProgressBarThickness) / 2 - 1);
    EXPECT_EQ(tp::getViewFrame(control), (tp::FloatRect{30.0f, 40.0f + inset, 220.0f, 25.0f - 2 * inset}));
    group->setFrame(URect(5, 7, 305, 107));
    // Moving the group leaves the bar's own frame as it was, so the native control catches up when
    // the bar is drawn. The group's offset of 5 and 7 turns 30, 40 into 35, 47.
    bar->draw(URect(0, 0, 220, 25));
    EXPECT_EQ(tp::getViewFrame(control), (tp::FloatRect{35.0f, 47.0f + inset, 220.0f, 25.0f - 2 * inset}));
}

TEST_F(UProgressTest, IProgressCodes)
{
    auto* progress = new UPlugProgress;
    // The interface belongs to the same object as progress. Calls go through face as a plug-in
    // would make them, while progress is used to look at the dialog behind it.
    IProgress* face = progress->asIProgress();
    EXPECT_EQ(face->show(), IProgress::kResultNoDialog);
    EXPECT_EQ(face->setSubText("x"), IProgress::kResultNoDialog);  // 5 before 1
    // Kinds 0 and 4 are refused without leaving a dialog behind, or the valid start below would
    // answer that it is busy.
    EXPECT_EQ(face->start(0, "t", nullptr), IProgress::kResultUnknown);
    EXPECT_EQ(face->start(4, "t", nullptr), IProgress::kResultUnknown);
    bool stop = true;
    EXPECT_EQ(face->start(2, "Steps", &stop), IProgress::kResultOk);
    EXPECT_FALSE(stop);
    // One object holds one dialog at a time. The refused second start must leave the running one
    // as it is, which the multi-step check confirms.
    EXPECT_EQ(face->start(1, "again", nullptr), IProgress::kResultBusy);
    EXPECT_TRUE(progress->isMultiStep());
    UValue* sub = progress->getDialog()->findValue("progress");
    sub->setMax(100);
    // advanceSub adds to the value and does not set it: twice 3 gives 6.
    face->advanceSub(3);
    face->advanceSub(3);
    EXPECT_EQ(sub->getValue(), 6);
    EXPECT_EQ(face->setSubText("file"), IProgress::kResultOk);
    EXPECT_EQ(face->show(), IProgress::kResultOk);
    EXPECT_EQ(face->finish(), IProgress::kResultOk);
    EXPECT_EQ(face->show(), IProgress::kResultNoDialog);
    // After finish() the same object can start again. This time it is kind 1 with a single bar and
    // without a title or a flag.
    EXPECT_EQ(face->start(1, nullptr, nullptr), IProgress::kResultOk);
    EXPECT_FALSE(progress->isMultiStep());
    // A dialog is open here, but it has a single step and thus no line for a sub text. That is a
    // different answer from the one given without a dialog.
    EXPECT_EQ(face->setSubText("x"), IProgress::kResultUnknown);
    face->setMax(10);
    face->setValue(4);
    EXPECT_EQ(progress->getDialog()->findValue("progress")->getValue(), 4);
    void* queried = nullptr;
    // A successful query returns 0 and adds a reference, which face->release() gives back below.
    EXPECT_EQ(progress->queryInterface(IProgress::iid.bytes(), &queried), 0);
    EXPECT_EQ(queried, face);
    face->release();
    progress->release();  // finishes the dialog still held
}

TEST_F(UProgressTest, ProgressIntValueLetsTheInterfaceBreathe)
{
    UProgressHook::resetPasses();
    advance(1.0);
    UProgressIntValue value;
    value.setMax(100);
    // Setting the value pumps events by itself. The counters were reset and the clock moved on, so
    // the first change makes a full pass.
    value.setValue(1);
    EXPECT_EQ(UProgressHook::countFullPasses(), 1);
    EXPECT_EQ(value.getValue(), 1);
}

}  // namespace
