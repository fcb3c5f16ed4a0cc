// The controller's main loop on the headless window system: what one pass
// does in which order, the exception guard, quitting with its questions,
// nested modal loops and the window that disables the application.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ControllerTestSupport.h"
#include "core/CmString.h"
#include "core/FException.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "gui/WindowTestSupport.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UProgressDialog.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "io/FileTestFolder.h"

using namespace controllertest;

namespace {

// Logs each change it hears of, with the subject's name.
class ChangeLog : public CmObject
{
public:
    explicit ChangeLog(Trace& trace) : trace(trace) {}
    CmObject* clone() const override { return nullptr; }
    // The cast is unchecked, so this log may be attached to CmString subjects and nothing else;
    // their text becomes the name in the trace.
    void update(CmObject* subject, int32) override
    {
        trace.push_back("changed " + std::string(static_cast<CmString*>(subject)->text()));
    }
    Trace& trace;
};

// Logs its messages; "Probe" defers a change of the second subject.
class MessageLog : public CmObject
{
public:
    MessageLog(Trace& trace, CmObject* later) : trace(trace), later(later) {}
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        trace.push_back(std::string("message ") + message->getID());
        later->deferChanged(1);
        return 1;
    }
    Trace& trace;
    CmObject* later;
};

using UControllerLoop = ControllerFixture;

// A single processPending call has to produce the whole trace: the event, the change it deferred,
// the message it posted, the change that message deferred, then the menu update. Swapping two
// steps of the loop, or leaving one for the next pass, gives a different list.
TEST_F(UControllerLoop, OnePassRunsItsStepsInOrder)
{
    CmString first("first");
    CmString second("second");
    ChangeLog changes(trace);
    first.addDependent(&changes);
    second.addDependent(&changes);
    MessageLog receiver(trace, &second);
    TraceMenuBar bar(trace);
    controller->setMenuBar(&bar);
    trace.clear();
    actions->post([&] {
        trace.push_back("event");
        first.deferChanged(1);
        FMessenger::instance()->post(&receiver, new FMessage("Probe"), false);
        controller->invalidateMenuBar(nullptr);
        controller->invalidateMenuBar(&bar);  // already queued: one rebuild
    });
    EXPECT_TRUE(UController::processPending());
    EXPECT_EQ(trace, (Trace{"event", "changed first", "message Probe", "changed second", "menu update"}));
    EXPECT_EQ(0u, bar.getFlags() & UMenuBar::kUpdatePending);

    controller->requestQuit();
    EXPECT_FALSE(UController::processPending());  // the pass says a quit waits
    // The bar and the log are locals. The fixture's controller and the two subjects must let go of
    // them before the block ends, because the log is destroyed ahead of the subjects it is
    // attached to.
    controller->setMenuBar(nullptr);
    first.removeDependent(&changes);
    second.removeDependent(&changes);
}

// The three quits stop at three stages. Quit 1 ends at the application's no, so no window is
// asked; quit 2 gets the application's yes but the desktop's owner refuses; quit 3 gets both and
// ends the loop. That makes two close requests for three quits.
TEST_F(UControllerLoop, QuittingAsksTheApplicationThenEveryWindow)
{
    TraceApplication application(trace);
    application.canQuitAnswers = {false, true, true};
    RecordingController desktopOwner;
    desktopOwner.answers = {{"MsgCloseRequest", -1}};
    UDesktop::getDesktop()->setController(&desktopOwner);
    actions->post([&] {
        trace.push_back("quit 1");
        controller->requestQuit();
    });
    actions->post([&] {
        trace.push_back("quit 2");
        controller->requestQuit();
    });
    actions->post([&] {
        trace.push_back("quit 3");
        desktopOwner.answers.clear();  // the windows agree now
        controller->requestQuit();
    });
    controller->runEventLoop(&application);
    EXPECT_EQ(trace, (Trace{"startup", "quit 1", "canQuit no", "quit 2", "canQuit yes", "quit 3", "canQuit yes"}));
    EXPECT_EQ(desktopOwner.count("MsgCloseRequest"), 2);
    EXPECT_TRUE(UController::isQuitRequested());
    UDesktop::getDesktop()->setController(nullptr);
}

TEST_F(UControllerLoop, DocumentsThatCameEarlyOpenOnceAfterStartup)
{
    TraceApplication application(trace);
    FileTestFolder folder;
    const std::string song = folder.write("song.fxb", "x");
    const std::string missing = folder.file("missing.fxb");
    // The second path was never written to disk. The call still answers 0 for the pair, and the
    // count below shows that one of the two was kept.
    EXPECT_EQ(0, controller->onOpenDocumentsEvent({FString(song.c_str()), FString(missing.c_str())}));
    EXPECT_EQ(1, UController::countPendingDocuments());  // only an existing file joins
    actions->post([&] { controller->requestQuit(); });
    controller->runEventLoop(&application);
    EXPECT_EQ(trace, (Trace{"startup", "open song.fxb", "canQuit yes"}));
    EXPECT_EQ(0, UController::countPendingDocuments());
}

// The menus turn modal on each entry but are enabled again once, when the outermost loop ends.
// Ending the inner dialog must not enable them, or the outer dialog would run with live menus.
TEST_F(UControllerLoop, NestedModalLoopsRestoreTheOuterState)
{
    TraceMenuBar bar(trace);
    controller->setMenuBar(&bar);
    auto* outer = new UModalDialog(URect(100, 100, 300, 200), 0, "outer");
    auto* inner = new UModalDialog(URect(120, 120, 280, 180), 0, "inner");
    bool innerSawModal = false;
    bool outerStillModal = false;
    actions->post([&] {
        trace.push_back("outer runs");
        // The end of the inner dialog is queued before its loop starts, because runModal does not
        // return until something ends it.
        actions->post([&] {
            controller->endModal(inner);
            trace.push_back("inner ended");
        });
        controller->runModal(inner);
        outerStillModal = controller->isModalLoopRunning();
        trace.push_back("back in outer");
        actions->post([&] { controller->endModal(outer); });
    });
    // This waits behind the first action, which is still inside runModal(inner) when its turn
    // comes, so it samples the state in the nested loop.
    actions->post([&] { innerSawModal = controller->isModal(); });
    controller->runModal(outer);
    EXPECT_TRUE(outerStillModal);  // the inner loop put the outer state back
    EXPECT_TRUE(innerSawModal);
    EXPECT_FALSE(controller->isModalLoopRunning());
    EXPECT_EQ(trace, (Trace{"menus modal", "outer runs", "menus modal", "inner ended", "back in outer",
                            "menus enabled"}));
    inner->release();
    outer->release();
    controller->setMenuBar(nullptr);
}

// The codes seen here are 0 when the state changed, 4 when there is nothing to enable or a window
// already blocks, and 2 when the argument gives no window.
TEST_F(UControllerLoop, DisablingAnswersItsCodes)
{
    EXPECT_EQ(4, controller->enableApplication());  // nothing to enable
    EXPECT_EQ(0, controller->disableApplication("Copying"));
    EXPECT_TRUE(controller->isModal());
    auto* blocking = controller->getBlockingWindow();
    ASSERT_NE(nullptr, blocking);
    ASSERT_TRUE(blocking->isKindOf("UProgressDialog"));
    FString text;
    static_cast<UProgressDialog*>(blocking)->getText(text);
    EXPECT_STREQ("Copying", text.text());
    EXPECT_EQ(4, controller->disableApplication(nullptr));  // the first stays
    EXPECT_EQ(4, controller->runModalDialog(nullptr));
    EXPECT_EQ(blocking, controller->getBlockingWindow());
    EXPECT_EQ(0, controller->enableApplication());
    EXPECT_FALSE(controller->isModal());
    EXPECT_EQ(4, controller->enableApplication());

    // With nothing blocking, null now gets 2; above it got 4, so the blocked state counts before
    // the argument does.
    EXPECT_EQ(2, controller->runModalDialog(nullptr));
    CmString notWindow("text");
    EXPECT_EQ(2, controller->runModalDialog(static_cast<FUnknown*>(&notWindow)));
    auto* window = new DocWindow(URect(50, 50, 200, 150), 0x10);
    window->addRef();  // closing gives one back
    EXPECT_EQ(0, controller->runModalDialog(window->asIWindow()));
    EXPECT_EQ(window, controller->getBlockingWindow());
    EXPECT_TRUE(controller->isModal());
    EXPECT_EQ(4, controller->disableApplication("again"));
    EXPECT_EQ(0, controller->enableApplication());
    EXPECT_EQ(nullptr, controller->getBlockingWindow());
    window->release();
}

TEST_F(UControllerLoop, CancellingTheProgressDialogEnablesTheApplication)
{
    ASSERT_EQ(0, controller->disableApplication(nullptr));
    auto* dialog = static_cast<UProgressDialog*>(controller->getBlockingWindow());
    FString text;
    dialog->getText(text);
    EXPECT_STREQ("Application Disabled", text.text());
    UValue value;
    // The value stands in for the button: with the dialog as its controller and the cancel tag,
    // editing it reaches the dialog as a click would.
    value.setController(dialog, UProgressDialog::kCancelTag);
    value.edit(1);  // the Cancel button
    // Cancelling just raises a flag; the application is enabled in the idle step, which is why the
    // last call finds nothing to enable and answers 4.
    EXPECT_TRUE(UController::isDisablingCancelled());
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();  // the idle step sees the flag
    EXPECT_FALSE(controller->isModal());
    EXPECT_EQ(4, controller->enableApplication());
}

TEST_F(UControllerLoop, ReleasesWaitForTheNextIdleStep)
{
    auto* later = new CmString("later");
    // The second reference keeps the object alive so that its count can still be read afterwards.
    // The count stays 2 after releaseLater, so the controller takes over the caller's reference
    // instead of adding one.
    later->addRef();
    controller->releaseLater(later);
    EXPECT_EQ(2, later->getRefCount());
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();
    EXPECT_EQ(1, later->getRefCount());
    later->release();
}

TEST_F(UControllerLoop, NotificationsShowTheirText)
{
    const int32 alerts = UAlert::countAlerts();
    // Posting queues a message to the controller; the alert appears when the messenger delivers
    // it, not before.
    UController::postNotification(controller, "Saved the bank");
    FMessenger::instance()->processMessages();
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
    EXPECT_STREQ("Saved the bank", UAlert::getLastMessage());
    FMessage bare("Notification");
    EXPECT_EQ(1, controller->notify(&bare));  // no text: nothing shown
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
    FMessage other("Other");
    EXPECT_EQ(0, controller->notify(&other));
}

// One process per suite: the count of generic alerts is the run's.
using UControllerGuard = ControllerFixture;

// The guard treats two kinds differently: an FException shows its own text without limit, while
// other exceptions share one fixed text and stop being shown after five. In both cases the pass
// returns true, so a failure is not taken for a quit.
TEST_F(UControllerGuard, ExceptionsAreShownAndTheLoopGoesOn)
{
    const int32 alerts = UAlert::countAlerts();
    for (int i = 0; i < 2; ++i) {
        // Suspended on purpose before the throw: the guard has to lift this, or an action that
        // fails halfway would leave mouse tracking off.
        controller->suspendMouseTracking(true);
        actions->post([] { throw FException(7, "The bank is damaged"); });
        EXPECT_TRUE(UController::processPending());
        EXPECT_STREQ("The bank is damaged", UAlert::getLastMessage());
        EXPECT_FALSE(controller->isMouseTrackingSuspended());
    }
    EXPECT_EQ(alerts + 2, UAlert::countAlerts());  // an FException is always shown

    for (int i = 0; i < 7; ++i) {
        actions->post([] { throw std::runtime_error("not ours"); });
        EXPECT_TRUE(UController::processPending());
    }
    EXPECT_EQ(alerts + 2 + 5, UAlert::countAlerts());  // five generic alerts, then silence
    // This is compared with a plain 5, not with a starting value, so no earlier test in the same
    // process may use up generic alerts.
    EXPECT_EQ(5, UController::countUnknownExceptionAlerts());
    EXPECT_STREQ("Unknown exception. You should save your work and relaunch the program.",
                 UAlert::getLastMessage());
    actions->post([] { throw FException(1, "Still shown"); });
    UController::processPending();
    EXPECT_STREQ("Still shown", UAlert::getLastMessage());
}

}  // namespace
