#include "platform/system/ProcessLaunch.h"

#include "platform/system/StopSignals.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace tw::platform {

namespace {

struct LaunchState
{
    std::mutex mutex;
    bool dryRun = false;
    std::vector<std::vector<std::string>> record;
    std::set<int32> running;
};

// Never destroyed: a reaper thread may still finish after static destruction.
LaunchState& launchState()
{
    static LaunchState* state = new LaunchState;
    return *state;
}

}  // namespace

bool launchProcess(const std::vector<std::string>& arguments, bool searchPath, int32& processId)
{
    processId = 0;
    if (arguments.empty() || arguments[0].empty())
        return false;
    LaunchState& state = launchState();
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        state.record.push_back(arguments);
        if (state.dryRun)
            return true;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The program starts without the signals this one holds back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    signalMaskForChildren(mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    std::lock_guard<std::mutex> hold(state.mutex);
    const int failed = searchPath ? posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ)
                                  : posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        return false;
    }
    processId = int32(child);
    state.running.insert(processId);
    // Reaped on a thread of its own so that the caller does not wait for the
    // program and no zombie is left behind.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        LaunchState& ended = launchState();
        std::lock_guard<std::mutex> reaped(ended.mutex);
        ended.running.erase(int32(child));
    }).detach();
    return true;
}

bool isProcessRunning(int32 processId)
{
    LaunchState& state = launchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    return processId > 0 && state.running.count(processId) != 0;
}

void setLaunchDryRun(bool dryRun)
{
    LaunchState& state = launchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.dryRun = dryRun;
}

std::vector<std::vector<std::string>> getLaunchRecord()
{
    LaunchState& state = launchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    return state.record;
}

void clearLaunchRecord()
{
    LaunchState& state = launchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.record.clear();
}

}  // namespace tw::platform
