// The player's entry point: the process limits it needs, then the
// application object for the bundle's instrument, run until it quits.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/StartupTrace.h"
#include "app/ToneWrightApplication.h"
#include "frame/UApplication.h"
#include "frame/UBundleInfo.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "platform/system/CommandLine.h"
#include "platform/system/StandardFolders.h"
#include "platform/system/StopSignals.h"

namespace {

constexpr rlim_t kOpenFiles = 10240;
// Set by tests only: how long the splash waits, in milliseconds.
constexpr const char* kSplashTimeVariable = "TONEWRIGHT_SPLASH_MS";

// Failures leave the limits as they were.
void raiseLimits()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max == RLIM_INFINITY || files.rlim_max >= kOpenFiles ? kOpenFiles : files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) == 0) {
        stack.rlim_cur = stack.rlim_max;
        ::setrlimit(RLIMIT_STACK, &stack);
    }
    const auto text = [](rlim_t value) {
        return value == RLIM_INFINITY ? std::string("unlimited") : std::to_string(value);
    };
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && ::getrlimit(RLIMIT_STACK, &stack) == 0)
        tw::app::trace("limits files " + text(files.rlim_cur) + "/" + text(files.rlim_max) + " stack " +
                       text(stack.rlim_cur) + "/" + text(stack.rlim_max));
}

// The bundle's name (CFBundleName of its Info.plist), else the product's.
std::string applicationTitle()
{
    std::string title = "TONeWright";
    char folder[2048];
    if (tw::platform::getStandardFolder(tw::platform::StandardFolder::BundleContents, folder, sizeof folder)) {
        std::string path = folder;
        path += '/';
        FNPath contents(path.c_str(), FPath::kFolder);
        UBundleInfo info;
        if (info.read(contents) && !info.getName().isEmpty())
            title = info.getName().text();
    }
    return title + " Standalone";
}

// The process's status: 1 when the start could not do its job (so that
// scripts and service managers can tell), 0 for a run that ended as asked
// and for a start that handed its documents to the player running already.
int applicationMain()
{
    if (const char* splash = std::getenv(kSplashTimeVariable); splash && *splash)
        UApplication::setSplashTime(std::atoi(splash));
    const std::string title = applicationTitle();
    tw::app::trace("title " + title);
    auto* application = new ToneWrightApplication(title.c_str());
    application->run();
    // A second start ends at once; who started it learns where its
    // documents went.
    if (UController::wasHandedOver())
        std::fprintf(stderr, "tonewright: %s runs already; it took this start's documents over\n", title.c_str());
    const bool failed =
        !UController::wasHandedOver() && (application->isInitFailed() || application->hasStartFailed());
    application->release();
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    tw::platform::setCommandLine(argc, argv);
    raiseLimits();
    // SIGINT and SIGTERM end the run through the whole shut-down.
    tw::platform::installStopSignals();
    return applicationMain();
}
