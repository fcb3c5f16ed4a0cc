#pragma once
// A window manager (openbox) of the test's own on an X server of the test's
// own: start() spawns it on the display and returns once it announces itself
// (_NET_SUPPORTING_WM_CHECK on the root) and frames a window shown; the
// destructor (or stop()) ends it. A test that cannot have one skips with the reason:
//
//     WindowManagerProcess manager;
//     if (std::string why = manager.start(server.displayName(), folder); !why.empty())
//         GTEST_SKIP() << why;
//
// Its configuration, cache and session files go to the folder given, and its
// output to /dev/null.
#include <X11/Xatom.h>

#include <filesystem>
#include <thread>

#include "XvfbServer.h"

namespace tw::test {

class WindowManagerProcess
{
public:
    WindowManagerProcess() = default;
    ~WindowManagerProcess() { stop(); }
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    // Empty when the manager runs and manages the display; otherwise why not.
    std::string start(const std::string& display, const std::filesystem::path& home,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const char* program = "/usr/bin/openbox";
        if (::access(program, X_OK) != 0)
            return "openbox is not installed (scripts/install-deps.sh installs it)";
        std::filesystem::create_directories(home);
        std::vector<std::string> environment = {
            "DISPLAY=" + display,
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "LC_ALL=C",
        };
        if (const char* path = std::getenv("PATH"))
            environment.push_back(std::string("PATH=") + path);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string name = "openbox", noSession = "--sm-disable";
        char* argv[] = {name.data(), noSession.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int error = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
        {
            pid = 0;
            return "openbox cannot be started: " + std::string(std::strerror(error));
        }
        Display* probe = XOpenDisplay(display.c_str());
        if (probe == nullptr)
        {
            stop();
            return "no connection to " + display + " to watch openbox start";
        }
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        bool managing = false;
        while (!(managing = announced(probe)) && std::chrono::steady_clock::now() < giveUp && !exited())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        managing = managing && frames(probe, giveUp);
        XCloseDisplay(probe);
        if (!managing)
        {
            stop();
            return "openbox did not start managing " + display;
        }
        return {};
    }

    void stop() { endChildProcess(pid, 250); }

private:
    // A manager that follows the desktop conventions names its check window
    // on the root, and the check window names itself.
    static bool announced(Display* display)
    {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        auto windowIn = [&](Window window) -> Window {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            Window found = 0;
            if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                   &data) == Success &&
                data != nullptr && format == 32 && items == 1)
                found = Window(*reinterpret_cast<const long*>(data));
            if (data != nullptr)
                XFree(data);
            return found;
        };
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const Window named = windowIn(DefaultRootWindow(display));
        const bool ok = named != 0 && windowIn(named) == named;
        XSync(display, False);
        XSetErrorHandler(previous);
        return ok;
    }

    // Whether the manager frames a window shown. It announces itself before
    // it takes windows, and a window shown in between may stay unshown: the
    // probe is shown again while it is neither shown nor framed.
    bool frames(Display* display, std::chrono::steady_clock::time_point giveUp)
    {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        bool framed = false;
        while (!(framed = framedIn(display, window)) && std::chrono::steady_clock::now() < giveUp && !exited())
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsUnmapped)
                XMapWindow(display, window);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XDestroyWindow(display, window);
        XSync(display, False);
        return framed;
    }
    static bool framedIn(Display* display, Window window)
    {
        Window rootWindow = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootWindow, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return parent != rootWindow;
    }

    bool exited()
    {
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid ? (pid = 0, true) : false;
    }

    pid_t pid = 0;
};

}  // namespace tw::test
