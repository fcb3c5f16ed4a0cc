// A small program on the application frame, started by the frame's process
// tests: its command line names documents, and it writes what happens to it
// into a trace file, one line an event, so that a test can read the order
// of start-up, documents and shut-down. Environment:
//   TW_TEST_APP_TRACE     the trace file (lines are appended)
//   TW_TEST_APP_READY     a file made once the main loop runs
//   TW_TEST_APP_QUIT_MS   quit this long after start-up (none: run until stopped)
//   TW_TEST_APP_SLOW_END_MS  the terminator waits this long (a signal may
//                         come in the middle of the shut-down)
// It runs headless (TONEWRIGHT_PLATFORM=headless) and ends with 0 in every
// case, also when a running instance took its documents.
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "archive/FDefaultPool.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "gui/views/UTimer.h"
#include "io/FPath.h"
#include "platform/system/CommandLine.h"
#include "platform/system/StopSignals.h"

namespace {

void trace(const std::string& line)
{
    const char* file = std::getenv("TW_TEST_APP_TRACE");
    if (!file)
        return;
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

bool tracePreInitializer()
{
    trace("pre-initializer");
    return true;
}

bool traceInitializer()
{
    trace("initializer");
    return true;
}

bool tracePostInitializer()
{
    trace("post-initializer");
    return true;
}

bool traceTerminator()
{
    trace("terminator");
    if (const char* slow = std::getenv("TW_TEST_APP_SLOW_END_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(slow)));
    return true;
}

FPreInitializer preInitializer(tracePreInitializer, "TestAppPre", 0);
FInitializer initializer(traceInitializer, "TestApp", nullptr);
FPostInitializer postInitializer(tracePostInitializer, nullptr);
FTerminator terminator(traceTerminator, "TestApp");

class TestApplication : public UApplication
{
public:
    TestApplication() : UApplication(1, "TestApp", false) {}
    ~TestApplication() override { trace("application released"); }

    void startup() override
    {
        trace("startup");
        UApplication::startup();
        if (const char* quitAfter = std::getenv("TW_TEST_APP_QUIT_MS"))
            if (UController* controller = UController::getController())
                quitTimer = controller->createTimer(this, 1, uint32(std::atoi(quitAfter)));
        if (const char* ready = std::getenv("TW_TEST_APP_READY"))
            if (std::FILE* out = std::fopen(ready, "w"))
                std::fclose(out);
        trace("running");
    }
    bool openDocument(FPath* path, FPath*) override
    {
        FString text;
        if (path)
            path->getFullPath(text);
        trace("open " + std::string(text.text()));
        return true;
    }
    bool canQuit() override
    {
        trace("canQuit");
        return true;
    }
    int32 notify(FMessage* message) override
    {
        if (message && message->is("Timer")) {
            if (quitTimer) {
                quitTimer->release();
                quitTimer = nullptr;
            }
            trace("quit requested");
            if (UController* controller = UController::getController())
                controller->requestQuit();
            return 1;
        }
        if (message && message->is("AppStartedTwice"))
            trace("started twice");
        return UApplication::notify(message);
    }

private:
    UTimer* quitTimer = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    tw::platform::installStopSignals();
    tw::platform::setCommandLine(argc, argv);
    auto* application = new TestApplication;
    // The settings this run changes are written at the end; their folder is
    // the application's, which its controller found.
    if (FDefaultPool* pool = FDefaultPool::instance()) {
        pool->load();
        pool->finishLoading();
        int64 runs = 0;
        pool->getInt64("TestApp", "Runs", &runs);
        pool->setInt64("TestApp", "Runs", runs + 1);
    }
    application->run();
    trace(application->isInitFailed() ? "did not run" : "loop ended");
    application->release();
    trace("ended");
    return 0;
}
