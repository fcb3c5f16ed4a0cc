#pragma once
// An X server of its own for a test: start() spawns `Xvfb -screen 0
// 1280x1024x24 -nolisten tcp -noreset -displayfd FD` and lets the
// server pick a free display number (written to the pipe once it accepts
// clients); the destructor (or stop()) ends it. While it runs, DISPLAY names
// it (restored afterwards). A test that cannot have one skips with the reason:
//
//     XvfbServer server;
//     if (std::string why = server.start(); !why.empty())
//         GTEST_SKIP() << why;
//
// Xvfb's own output goes to /dev/null.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "WaitFor.h"

extern char** environ;

namespace tw::test {

// Ends a child process of the test: asked (SIGTERM), waited for at most
// `polls` times 20 ms, then killed. The id becomes 0.
inline void endChildProcess(pid_t& pid, int polls)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < polls && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        ::usleep(20000);
    if (::waitpid(pid, &status, WNOHANG) == 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = 0;
}

class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer()
    {
        stop();
        if (savedDisplay)
            ::setenv("DISPLAY", savedDisplay->c_str(), 1);
        else if (displaySet)
            ::unsetenv("DISPLAY");
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Set before start(): a program that runs Xvfb (with its own arguments
    // first, Xvfb's after), and arguments added to Xvfb's own.
    std::vector<std::string> launcher;
    std::vector<std::string> extraArguments;

    // Empty when the server runs and accepts clients; otherwise why not.
    std::string start(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 && access("/usr/local/bin/Xvfb", X_OK) != 0)
            return "Xvfb is not installed";
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return "no pipe for Xvfb's display number";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The write end reaches the server as descriptor 3, without close-on-exec.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        // -noreset: the server would otherwise reset, refusing clients for a
        // moment, whenever its last client leaves (the probe below).
        std::vector<std::string> args = launcher;
        for (const char* arg :
             {"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset", "-displayfd", "3"})
            args.emplace_back(arg);
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (error != 0)
        {
            close(fds[0]);
            pid = 0;
            return "Xvfb cannot be started: " + std::string(std::strerror(error));
        }
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd fd{fds[0], POLLIN, 0};
            if (::poll(&fd, 1, 100) > 0)
            {
                char buffer[32];
                const ssize_t got = ::read(fds[0], buffer, sizeof(buffer));
                if (got <= 0)
                    break;
                number.append(buffer, size_t(got));
                if (number.find('\n') != std::string::npos)
                    break;
            }
            if (exited())
                break;
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (number.empty())
        {
            stop();
            return "Xvfb did not start";
        }
        name = ":" + number;
        if (!displaySet)
        {
            if (const char* old = std::getenv("DISPLAY"))
                savedDisplay = old;
            displaySet = true;
        }
        ::setenv("DISPLAY", name.c_str(), 1);
        // It accepts clients once it wrote the number; make sure.
        Display* probe = XOpenDisplay(name.c_str());
        if (probe == nullptr)
        {
            stop();
            return "Xvfb does not accept clients on " + name;
        }
        XCloseDisplay(probe);
        return {};
    }

    // Ends the server (a test of a lost connection calls it mid-run).
    void stop() { endChildProcess(pid, 100); }

    const std::string& displayName() const { return name; }
    // The server's process (0 when it does not run): benchmarks read its CPU time.
    pid_t processId() const { return pid; }

private:
    bool exited()
    {
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid ? (pid = 0, true) : false;
    }

    pid_t pid = 0;
    std::string name;
    std::optional<std::string> savedDisplay;
    bool displaySet = false;
};

}  // namespace tw::test
