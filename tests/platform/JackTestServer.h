#pragma once
// A JACK server on its dummy driver under a server name of its own, for tests
// that need a real server: start() spawns `jackd -r -n <name> -d dummy` (no
// real-time scheduling, no audio hardware) and waits until it accepts clients;
// the destructor stops it. startRealTimeWhereAllowed() asks for real-time
// scheduling (`-R`) when this process may use it, for measurements. A test
// that cannot have one skips with the reason:
//
//     JackTestServer server("tw-midi-test");
//     if (std::string why = server.start(); !why.empty())
//         GTEST_SKIP() << why;
//     server.makeDefault();  // JACK_DEFAULT_SERVER names it until the end
//
// The name is the prefix and the first free slot number ("tw-midi-test-0"),
// held by a lock file for the server's life, so parallel test processes do
// not meet. The names stay the same from run to run on purpose: JACK's
// machine-wide table has room for only eight servers, a server that dies by a
// signal (or with its test, killed on a timeout) keeps its entry, and jackd
// takes back a dead entry only for a server of the same name. Names made
// unique per process would fill the table for good. jackd's own output goes
// to /dev/null.
#include <fcntl.h>
#include <sys/file.h>
#include <pthread.h>
#include <sched.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "WaitFor.h"

extern char** environ;

namespace tw::test {

class JackTestServer
{
public:
    // jackd stops its cycles at a new buffer size until every client has
    // answered the buffer-size call: a client that answers late holds every
    // client's cycles, not only those downstream of it.
    static constexpr bool kWaitsForEveryClientAtANewSize = true;

    explicit JackTestServer(const std::string& prefix, unsigned rate = 48000, unsigned period = 256)
        : serverName(claimName(prefix, nameLock)), sampleRate(rate), periodFrames(period)
    {
    }
    ~JackTestServer()
    {
        stop();
        restoreDefault();
        if (nameLock >= 0)
            close(nameLock);
    }
    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    // Set before start(): arguments added to the dummy driver's own (e.g.
    // "-P", "4" for four playback ports).
    std::vector<std::string> driverArguments;

    const std::string& name() const { return serverName; }
    unsigned rate() const { return sampleRate; }
    unsigned period() const { return periodFrames; }

    // Empty when the server runs and accepts clients; otherwise why it
    // cannot run here.
    std::string start(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        return launch(false, timeout);
    }

    // The same with real-time scheduling when the machine allows this
    // process a real-time thread; isRealTime() tells which it got.
    std::string startRealTimeWhereAllowed(std::chrono::milliseconds timeout = tw::test::kNoProgress)
    {
        return launch(realTimeAllowed(), timeout);
    }
    bool isRealTime() const { return realTime; }

    // Whether a thread of this process may take a real-time policy.
    static bool realTimeAllowed()
    {
        bool allowed = false;
        std::thread probe([&allowed] {
            sched_param param{};
            param.sched_priority = 10;
            allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        });
        probe.join();
        return allowed;
    }

private:
    std::string launch(bool wantRealTime, std::chrono::milliseconds timeout)
    {
        realTime = wantRealTime;
        if (access("/usr/bin/jackd", X_OK) != 0 && access("/usr/local/bin/jackd", X_OK) != 0)
            return "jackd is not installed";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // A client timeout of 10 s: a sanitized test client starved on a
        // loaded machine is slow, not gone, and must not be thrown out.
        std::vector<std::string> args = {"jackd", wantRealTime ? "-R" : "-r", "-n", serverName, "-t", "10000", "-d", "dummy",
                                         "-r", std::to_string(sampleRate), "-p", std::to_string(periodFrames)};
        args.insert(args.end(), driverArguments.begin(), driverArguments.end());
        // The server ends with the test that started it, even one killed on
        // a timeout: JACK allows only a few servers at a time, and one left
        // over would refuse a later test its own.
        if (access("/usr/bin/setpriv", X_OK) == 0)
            args.insert(args.begin(), {"setpriv", "--pdeathsig", "KILL"});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            pid = 0;
            return "jackd cannot be started: " + std::string(std::strerror(error));
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (exited())
                return "jackd exited at start (no shared memory or /dev/shm here?)";
            jack_status_t status{};
            jack_client_t* probe = jack_client_open("tw-probe", jack_options_t(JackNoStartServer | JackServerName),
                                                    &status, serverName.c_str());
            if (probe != nullptr) {
                jack_client_close(probe);
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        return "jackd did not accept clients in time";
    }

public:
    // True when the server is not (or no longer) running.
    bool exited()
    {
        int status = 0;
        if (pid != 0 && waitpid(pid, &status, WNOHANG) == pid)
            pid = 0;
        return pid == 0;
    }

    void stop()
    {
        if (pid == 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

    // Points JACK_DEFAULT_SERVER at this server until the helper ends, so
    // clients that open without a server name reach it.
    void makeDefault()
    {
        if (!defaultSaved)
        {
            const char* old = std::getenv("JACK_DEFAULT_SERVER");
            savedDefault = old != nullptr ? old : "";
            hadDefault = old != nullptr;
            defaultSaved = true;
        }
        setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    }

    // A client of this server, or null.
    jack_client_t* openClient(const char* clientName) const
    {
        jack_status_t status{};
        return jack_client_open(clientName, jack_options_t(JackNoStartServer | JackServerName), &status,
                                serverName.c_str());
    }

    // Waits until the server, as the watcher (a client of it) sees it, lists
    // no port whose name matches the pattern: the clients the program let go
    // have left. A test lets the program's clients leave before it stops the
    // server, as they leave when the program ends: libjack may hang closing a
    // client whose server was killed a moment before and has not told the
    // client yet. The watcher is a client the test opened before it let the
    // program's clients go, so that no client joins while they close.
    static bool waitUntilNoPorts(jack_client_t* watcher, const char* pattern)
    {
        return tw::test::waitUntil([&] {
            const char** ports = jack_get_ports(watcher, pattern, nullptr, 0);
            const bool none = ports == nullptr || ports[0] == nullptr;
            if (ports)
                jack_free(ports);
            return none;
        });
    }

private:
    // The prefix with the first slot number no other process holds; lock
    // keeps the slot's lock file open (and locked) until the destructor. With
    // no lock to be had the name falls back to one unique to this process.
    static std::string claimName(const std::string& prefix, int& lock)
    {
        lock = -1;
        for (int slot = 0; slot < 16; ++slot) {
            const std::string name = prefix + "-" + std::to_string(slot);
            const std::string path = "/tmp/" + name + "-" + std::to_string(getuid()) + ".jack-test-lock";
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                break;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                lock = fd;
                return name;
            }
            close(fd);
        }
        return prefix + "-p" + std::to_string(getpid());
    }

    void restoreDefault()
    {
        if (!defaultSaved)
            return;
        if (hadDefault)
            setenv("JACK_DEFAULT_SERVER", savedDefault.c_str(), 1);
        else
            unsetenv("JACK_DEFAULT_SERVER");
        defaultSaved = false;
    }

    int nameLock = -1;
    const std::string serverName;
    const unsigned sampleRate;
    const unsigned periodFrames;
    pid_t pid = 0;
    bool realTime = false;
    // A plain string and flags: an optional string here made GCC's release
    // build warn of an uninitialised read that cannot happen.
    std::string savedDefault;
    bool defaultSaved = false;
    bool hadDefault = false;
};

}  // namespace tw::test
