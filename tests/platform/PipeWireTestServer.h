#pragma once
// A PipeWire graph of its own for a test, as JackTestServer is a jackd of its
// own: a folder of its own holds the runtime folder (mode 0700,
// XDG_RUNTIME_DIR and PIPEWIRE_RUNTIME_DIR of every process of the graph),
// the configuration (a drop-in that makes a null sink "tw-sink", an
// "Audio/Sink" of two channels, and one that keeps the sink's monitor ports
// out of this process's JACK clients) and the session manager's state.
// start() spawns `pipewire`, then `wireplumber` under `dbus-run-session` (it
// needs a session bus), and waits until the sink's two playback ports show;
// the destructor ends them. pw-metadata changes the graph's settings and
// pw-link links ports. A test that cannot have one skips with the reason:
//
//     PipeWireTestServer server;
//     if (std::string why = server.start(); !why.empty())
//         GTEST_SKIP() << why;
//     server.makeDefault();  // this process's JACK clients reach the graph
//     server.setQuantum(128);
//
// JACK clients of the graph run with PipeWire's libjack: the test program
// itself is started with it on LD_LIBRARY_PATH (its ctest entries are; the
// server says so and the test skips otherwise), and a program the test
// starts gets childEnvironment(). Every process of the graph ends with the
// test, also when the test crashes: they run in process groups of their own,
// and a guard process forked at the first start kills every group still
// there when the test process's end closes the pipe the guard reads.
#include <dlfcn.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WaitFor.h"

extern char** environ;

namespace tw::test {

class PipeWireTestServer
{
public:
    static constexpr const char* kJackLibraryFolder = "/usr/lib/x86_64-linux-gnu/pipewire-0.3/jack";
    static constexpr const char* kSink = "tw-sink";
    // PipeWire's graph runs on at a new quantum whatever its clients'
    // buffer-size calls do: a client whose call has not returned has its
    // own blocks skipped, silent.
    static constexpr bool kWaitsForEveryClientAtANewSize = false;

    // The name prefix JackTestServer takes means nothing here (every graph
    // has a folder of its own); the graph runs at the rate and quantum given.
    explicit PipeWireTestServer(const std::string& = {}, unsigned rate = 48000, unsigned quantum = 1024)
        : sampleRate(rate), startQuantum(quantum)
    {
        char pattern[] = "/tmp/tw-pipewire-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            folder = made;
    }
    ~PipeWireTestServer()
    {
        stop();
        endGuard();
        restoreEnvironment();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    PipeWireTestServer(const PipeWireTestServer&) = delete;
    PipeWireTestServer& operator=(const PipeWireTestServer&) = delete;

    // The JACK server name the graph's clients see, as the player names its
    // driver after it ("JACK default").
    std::string name() const { return "default"; }
    unsigned rate() const { return sampleRate; }
    const std::filesystem::path& root() const { return folder; }

    // Empty when the graph runs with its sink; otherwise why it cannot here.
    std::string start(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        if (std::string why = startDaemon(timeout); !why.empty())
            return why;
        if (std::string why = startSessionManager(timeout); !why.empty())
            return why;
        return setQuantum(startQuantum) ? std::string() : "pw-metadata did not set the quantum";
    }

    // The two halves of start(), for a test of a graph that comes back a
    // piece at a time: the daemon (a graph with the sink, whose ports come
    // with the session manager) and the session manager.
    std::string startDaemon(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        if (std::string why = missing(); !why.empty())
            return why;
        if (std::string why = prepareFolder(); !why.empty())
            return why;
        if (!spawn(daemon, {"pipewire"}, "pipewire.log"))
            return "pipewire cannot be started";
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (exited(daemon))
                return "pipewire exited at start (see " + (folder / "pipewire.log").string() + ")";
            if (jack_client_t* probe = openClient("tw-probe")) {
                jack_client_close(probe);
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        return "pipewire did not accept clients in time";
    }
    std::string startSessionManager(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        if (!spawn(sessionManager, {"dbus-run-session", "--", "wireplumber"}, "wireplumber.log"))
            return "wireplumber cannot be started";
        jack_client_t* probe = openClient("tw-probe");
        if (!probe)
            return "pipewire went away";
        const bool ready = tw::test::waitUntil([&] { return exited(sessionManager) || sinkPorts(probe) >= 2; },
                                               timeout);
        jack_client_close(probe);
        if (exited(sessionManager))
            return "wireplumber exited at start (see " + (folder / "wireplumber.log").string() + ")";
        return ready ? std::string() : "the sink's ports did not show in time";
    }

    // Ends the graph's processes (the session manager first).
    void stop()
    {
        end(sessionManager);
        end(daemon);
    }

    // Changes the graph: its quantum and its rate (0 gives the graph its own
    // back). True when pw-metadata took it.
    bool setQuantum(unsigned frames) { return setting("clock.force-quantum", frames); }
    bool setRate(unsigned rate) { return setting("clock.force-rate", rate); }
    // Links two ports of the graph by their names there ("tw-sink:monitor_FL",
    // "tw-keys:left"), also ports this process's JACK clients do not see (the
    // sink's monitor ports). True when pw-link made the link.
    bool link(const std::string& output, const std::string& input) { return run({"pw-link", output, input}); }

    // Points this process's JACK clients at the graph until the helper ends:
    // its runtime folder, its configuration, and no JACK server name.
    void makeDefault()
    {
        save("XDG_RUNTIME_DIR");
        save("PIPEWIRE_RUNTIME_DIR");
        save("XDG_CONFIG_HOME");
        save("JACK_DEFAULT_SERVER");
        ::setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
        ::setenv("PIPEWIRE_RUNTIME_DIR", runtime().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("JACK_DEFAULT_SERVER");
    }

    // What a program the test starts needs to be a JACK client of the graph.
    std::vector<std::string> childEnvironment() const
    {
        const char* old = std::getenv("LD_LIBRARY_PATH");
        return {"PIPEWIRE_RUNTIME_DIR=" + runtime().string(),
                "LD_LIBRARY_PATH=" + std::string(kJackLibraryFolder) + (old && *old ? ":" + std::string(old) : "")};
    }

    // A client of the graph (named by its socket), or null.
    jack_client_t* openClient(const char* clientName) const
    {
        jack_status_t status{};
        const std::string socket = (runtime() / "pipewire-0").string();
        return jack_client_open(clientName, jack_options_t(JackNoStartServer | JackServerName), &status,
                                socket.c_str());
    }

    // How many ports the graph lists, as the client sees them, by that
    // pattern (and type and flags).
    static int portCount(jack_client_t* client, const char* pattern, const char* type = nullptr,
                         unsigned long flags = 0)
    {
        const char** ports = jack_get_ports(client, pattern, type, flags);
        int count = 0;
        for (; ports && ports[count]; ++count) {
        }
        if (ports)
            jack_free(ports);
        return count;
    }

    // Whether this process's libjack is PipeWire's.
    static bool jackIsPipeWire()
    {
        Dl_info info{};
        return ::dladdr(reinterpret_cast<void*>(&jack_client_open), &info) != 0 && info.dli_fname &&
               std::strstr(info.dli_fname, "pipewire") != nullptr;
    }

private:
    struct Child
    {
        pid_t pid = 0;  // also its process group
    };

    std::filesystem::path runtime() const { return folder / "runtime"; }

    std::string missing() const
    {
        if (folder.empty())
            return "no folder for the PipeWire graph";
        for (const char* program : {"/usr/bin/pipewire", "/usr/bin/wireplumber", "/usr/bin/dbus-run-session",
                                    "/usr/bin/pw-metadata", "/usr/bin/pw-link"})
            if (::access(program, X_OK) != 0)
                return std::string(program) +
                       " is not installed (Debian's pipewire, pipewire-bin, wireplumber and dbus, which "
                       "scripts/install-deps.sh installs when it can)";
        if (::access((std::string(kJackLibraryFolder) + "/libjack.so.0").c_str(), R_OK) != 0)
            return "PipeWire's libjack is not installed (Debian's pipewire-jack)";
        if (!jackIsPipeWire())
            return "this test program runs with jackd's libjack: start it with LD_LIBRARY_PATH=" +
                   std::string(kJackLibraryFolder) + " (its ctest entries do)";
        return {};
    }

    std::string prepareFolder()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::create_directories(runtime(), error);
        fs::create_directories(folder / "config" / "pipewire" / "pipewire.conf.d", error);
        fs::create_directories(folder / "config" / "pipewire" / "jack.conf.d", error);
        fs::create_directories(folder / "state", error);
        if (error || ::chmod(runtime().c_str(), 0700) != 0)
            return "no runtime folder for the PipeWire graph";
        std::ofstream(folder / "config" / "pipewire" / "pipewire.conf.d" / "tw-sink.conf")
            << "context.properties = { default.clock.rate = " << sampleRate << " }\n"
            << "context.objects = [\n"
               "    { factory = adapter\n"
               "        args = {\n"
               "            factory.name = support.null-audio-sink\n"
               "            node.name = \""
            << kSink << "\"\n            node.description = \"" << kSink
            << "\"\n"
               "            media.class = \"Audio/Sink\"\n"
               "            audio.position = [ FL FR ]\n"
               "        }\n"
               "    }\n"
               "]\n";
        // This process's clients record the player's outputs: the sink's
        // monitor ports are no outputs to them.
        std::ofstream(folder / "config" / "pipewire" / "jack.conf.d" / "tw-no-monitor.conf")
            << "jack.properties = { jack.show-monitor = false }\n";
        return {};
    }

    bool spawn(Child& child, const std::vector<std::string>& command, const char* log)
    {
        end(child);
        startGuard();
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            bool replaced = false;
            for (const char* name : {"XDG_RUNTIME_DIR=", "PIPEWIRE_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME=",
                                     "HOME=", "DBUS_SESSION_BUS_ADDRESS=", "LD_LIBRARY_PATH=", "PIPEWIRE_DEBUG="})
                replaced = replaced || text.rfind(name, 0) == 0;
            if (!replaced)
                environment.push_back(text);
        }
        environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
        environment.push_back("PIPEWIRE_RUNTIME_DIR=" + runtime().string());
        environment.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        environment.push_back("XDG_STATE_HOME=" + (folder / "state").string());
        environment.push_back("HOME=" + folder.string());
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
        std::vector<std::string> args = command;
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        const std::string logPath = (folder / log).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A group of its own: the session bus and the session manager that
        // dbus-run-session starts are in it too, and end with it.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int error = posix_spawnp(&child.pid, argv[0], &actions, &attributes, argv.data(),
                                       environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) {
            child.pid = 0;
            return false;
        }
        tellGuard(child.pid);
        return true;
    }

    bool exited(Child& child)
    {
        int status = 0;
        if (child.pid > 0 && ::waitpid(child.pid, &status, WNOHANG) == child.pid) {
            ::kill(-child.pid, SIGKILL);  // what it left in its group
            tellGuard(-child.pid);
            child.pid = 0;
        }
        return child.pid == 0;
    }

    // Asks the group to end, waits for its leader at most two seconds, then
    // kills what is left of the group.
    void end(Child& child)
    {
        if (child.pid <= 0)
            return;
        ::kill(-child.pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(child.pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(-child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
        tellGuard(-child.pid);
        child.pid = 0;
    }

    bool setting(const char* key, unsigned value)
    {
        return run({"pw-metadata", "-n", "settings", "0", key, std::to_string(value)});
    }
    // Runs one of PipeWire's tools on the graph to its end; true when it
    // ended with status 0. Its output goes to tools.log.
    bool run(const std::vector<std::string>& command)
    {
        Child tool;
        if (!spawn(tool, command, "tools.log"))
            return false;
        int status = 0;
        ::waitpid(tool.pid, &status, 0);
        ::kill(-tool.pid, SIGKILL);
        tellGuard(-tool.pid);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static int sinkPorts(jack_client_t* probe)
    {
        const std::string pattern = std::string("^") + kSink + ":playback_";
        return portCount(probe, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    }

    // The guard: a child of the first start that reads process groups from
    // a pipe (a positive number: a group to end; negative: one that ended)
    // and, when the pipe closes (the test process ended, however), kills
    // the groups still listed. The write end is this process's alone.
    void startGuard()
    {
        if (guard > 0)
            return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        guard = ::fork();
        if (guard == 0) {
            // Alone in a group of its own, so that a signal to the test's
            // group leaves it to do its work, and holding no descriptor of
            // the test's but its end of the pipe.
            ::setpgid(0, 0);
            for (int fd = 3; fd < 4096; ++fd)
                if (fd != fds[0])
                    ::close(fd);
            pid_t groups[64] = {};
            int count = 0;
            pid_t group = 0;
            while (::read(fds[0], &group, sizeof group) == ssize_t(sizeof group)) {
                if (group > 0 && count < 64) {
                    groups[count++] = group;
                } else {
                    for (int i = 0; i < count; ++i)
                        if (groups[i] == -group)
                            groups[i] = groups[--count];
                }
            }
            for (int i = 0; i < count; ++i)
                ::kill(-groups[i], SIGKILL);
            ::_exit(0);
        }
        ::close(fds[0]);
        if (guard < 0) {
            guard = 0;
            ::close(fds[1]);
            return;
        }
        guardPipe = fds[1];
    }
    void tellGuard(pid_t group)
    {
        if (guardPipe >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(guardPipe, &group, sizeof group);
        }
    }
    void endGuard()
    {
        if (guardPipe >= 0)
            ::close(guardPipe);
        guardPipe = -1;
        if (guard > 0)
            ::waitpid(guard, nullptr, 0);
        guard = 0;
    }

    void save(const char* variable)
    {
        for (const auto& [name, value] : saved)
            if (name == variable)
                return;
        const char* old = std::getenv(variable);
        saved.emplace_back(variable, old ? std::optional<std::string>(old) : std::nullopt);
    }
    void restoreEnvironment()
    {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        saved.clear();
    }

    const unsigned sampleRate;
    const unsigned startQuantum;
    std::filesystem::path folder;
    Child daemon;
    Child sessionManager;
    pid_t guard = 0;
    int guardPipe = -1;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace tw::test
