// Alerts raised on worker threads: handed to the main thread through the
// messenger, answered there, the result and the check box's state back on
// the worker; several workers at once; a main loop that stops answers 0.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "AlertTestSupport.h"
#include "gui/views/UAlert.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/values/UValue.h"
#include "gui/views/UThreadUI.h"
#include "WaitFor.h"

namespace {

using Clock = std::chrono::steady_clock;

class ThreadAlertFixture : public AlertFixture
{
protected:
    // The main loop's share: posted messages until done (or never).
    static bool serveUntil(const std::atomic<int>& done, int count)
    {
        const auto deadline = Clock::now() + tw::test::kNoProgress;
        while (done.load() < count && Clock::now() < deadline)
        {
            UController::processPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done.load() == count;
    }

};

TEST_F(ThreadAlertFixture, AWorkersAlertIsShownByTheMainThread)
{
    UAlert::scriptAnswer(2);
    const int before = UAlert::countAlerts();
    std::atomic<int> done{0};
    int32 answer = -1;
    std::thread worker([&] {
        answer = UAlert::show("From a worker", "OK", "Cancel");
        done = 1;
    });
    ASSERT_TRUE(serveUntil(done, 1));
    worker.join();
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(UAlert::countAlerts(), before + 1);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kNoteAlert);  // a real window, so on the main thread
    EXPECT_STREQ(UAlert::getLastMessage(), "From a worker");
}

TEST_F(ThreadAlertFixture, TheCheckBoxStateReachesTheWorker)
{
    UAlert::scriptAnswer(3, 1);
    std::atomic<int> done{0};
    int32 answer = -1;
    bool dontShow = false;
    std::thread worker([&] {
        answer = UAlert::askSaveChanges("Save?", "Save", "Don't Save", "Cancel", &dontShow);
        done = 1;
    });
    ASSERT_TRUE(serveUntil(done, 1));
    worker.join();
    EXPECT_EQ(answer, 3);
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(UAlert::getLastForm(), UAlert::kSkinAlert);
}

TEST_F(ThreadAlertFixture, SeveralWorkersEachGetTheirOwnResult)
{
    // No script: the default answer 3 is limited to each alert's buttons, so
    // every worker's answer tells which alert it got.
    UAlert::setDefaultAnswer(3);
    constexpr int kWorkers = 6;
    std::atomic<int> done{0};
    std::vector<int32> answers(kWorkers, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back([&, i] {
            const int buttons = i % 3 + 1;
            answers[size_t(i)] = UAlert::show("worker", "A", buttons > 1 ? "B" : nullptr, buttons > 2 ? "C" : nullptr);
            ++done;
        });
    ASSERT_TRUE(serveUntil(done, kWorkers));
    for (auto& worker : workers)
        worker.join();
    for (int i = 0; i < kWorkers; ++i)
        EXPECT_EQ(answers[size_t(i)], i % 3 + 1) << i;
}

TEST_F(ThreadAlertFixture, RunModalWithoutADialogReturnsAtOnce)
{
    std::atomic<int> done{0};
    std::thread worker([&] {
        UThreadUI::runModal(nullptr);
        done = 1;
    });
    worker.join();  // no main-thread help needed
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(UThreadUI::countPending(), 0);
}

// A dialog that presses its OK button on its second pass, noting the thread.
class SelfAnsweringDialog : public UModalDialog
{
public:
    SelfAnsweringDialog() : UModalDialog(URect(100, 100, 300, 200), 0, "worker dialog") { addStandardButtons(1, 2); }
    void update(CmObject* object, int32) override
    {
        if (static_cast<UValue*>(object)->getValue())
        {
            setModalResult(static_cast<UValue*>(object)->getTag());
            close();
        }
    }
    bool onModalPass() override
    {
        ranOn = std::this_thread::get_id();
        if (++passes == 2)
            pressControl(getDefaultButton());
        return passes < 10;
    }
    std::thread::id ranOn;
    int passes = 0;
};

TEST_F(ThreadAlertFixture, AWorkerRunsADialogOnTheMainThread)
{
    auto* dialog = new SelfAnsweringDialog;
    std::atomic<int> done{0};
    std::thread worker([&] {
        UThreadUI::runModal(dialog);
        done = 1;
    });
    ASSERT_TRUE(serveUntil(done, 1));
    worker.join();
    EXPECT_EQ(dialog->ranOn, std::this_thread::get_id());
    EXPECT_EQ(dialog->getModalResult(), 1);
    dialog->release();
}

TEST_F(ThreadAlertFixture, AStoppedMainLoopAnswersPendingRequestsWithZero)
{
    std::atomic<int> done{0};
    int32 answer = -1;
    std::thread worker([&] {
        answer = UAlert::show("never served", "OK");
        done = 1;
    });
    // Wait until the request is posted, then stop serving.
    const auto deadline = Clock::now() + tw::test::kNoProgress;
    while (UThreadUI::countPending() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    UThreadUI::abandonPending();
    worker.join();
    EXPECT_EQ(answer, 0);
    // Later requests answer 0 at once.
    std::thread late([&] { answer = UAlert::show("too late"); });
    late.join();
    EXPECT_EQ(answer, 0);
}

}  // namespace
