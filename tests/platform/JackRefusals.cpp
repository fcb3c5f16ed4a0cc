/*
 * Intercepts jack_client_open and jack_connect, failing chosen calls and forwarding the rest to
 * the next definition in the library search order. The two refusal classes hold no state
 * themselves: they arm, read and disarm one file-wide Refusal per kind of call, which the
 * intercepted functions spend. Opens can also be refused for the whole run through the
 * environment.
 */
#include "platform/JackRefusals.h"

#include <dlfcn.h>
#include <jack/jack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tw::test {

namespace {

// One kind of call refused: the name it is refused for (empty while no
// refusal lives), how many more times, how many so far.
struct Refusal
{
    std::string name;
    int toRefuse = 0;
    int refusedSoFar = 0;
};

std::mutex lock;
Refusal opens;     // lock
Refusal connects;  // lock

bool refuse(Refusal& refusal, const char* name)
{
    std::lock_guard<std::mutex> held(lock);
    // The match is on the exact, whole name, and calls that don't match leave the count alone.
    if (name == nullptr || refusal.name.empty() || refusal.name != name || refusal.toRefuse == 0)
        return false;
    --refusal.toRefuse;
    ++refusal.refusedSoFar;
    return true;
}

void arm(Refusal& refusal, std::string name, int times)
{
    std::lock_guard<std::mutex> held(lock);
    // Replaces the whole record under the lock, so a second refusal of the same kind takes over
    // from the first and counting restarts at 0.
    refusal = {std::move(name), times, 0};
}

void disarm(Refusal& refusal)
{
    std::lock_guard<std::mutex> held(lock);
    refusal.name.clear();
    refusal.toRefuse = 0;
}

int countOf(const Refusal& refusal)
{
    std::lock_guard<std::mutex> held(lock);
    return refusal.refusedSoFar;
}

bool refuseOpen(const char* name)
{
    // A program a test starts with this file preloaded (tw_jack_refusals)
    // is refused every open of the client its environment names.
    static const char* const refusedForTheRun = std::getenv("TW_TEST_REFUSED_JACK_CLIENT");
    // Checked before the armed refusal, so these opens neither use up its times nor show in
    // refused(). The variable is read once, at the first open; later changes to it have no effect.
    if (refusedForTheRun && *refusedForTheRun && name && std::strcmp(name, refusedForTheRun) == 0)
        return true;
    return refuse(opens, name);
}

bool refuseConnect(const char* source)
{
    return refuse(connects, source);
}

}  // namespace

JackOpenRefusal::JackOpenRefusal(std::string clientName, int times)
{
    arm(opens, std::move(clientName), times);
}

JackOpenRefusal::~JackOpenRefusal()
{
    disarm(opens);
}

int JackOpenRefusal::refused() const
{
    return countOf(opens);
}

JackConnectRefusal::JackConnectRefusal(std::string sourcePort, int times)
{
    arm(connects, std::move(sourcePort), times);
}

JackConnectRefusal::~JackConnectRefusal()
{
    disarm(connects);
}

int JackConnectRefusal::refused() const
{
    return countOf(connects);
}

}  // namespace tw::test

extern "C" jack_client_t* jack_client_open(const char* name, jack_options_t options, jack_status_t* status, ...)
{
    const char* serverName = nullptr;
    // The caller passes a server name only with this flag; reading the variable argument without
    // it would be undefined behaviour.
    if ((options & JackServerName) != 0) {
        va_list rest;
        va_start(rest, status);
        serverName = va_arg(rest, const char*);
        va_end(rest);
    }
    if (tw::test::refuseOpen(name)) {
        // Callers may pass null for the status, and then learn of the refusal from the null client
        // alone.
        if (status != nullptr)
            *status = jack_status_t(JackFailure | JackServerError);
        return nullptr;
    }
    using Open = jack_client_t* (*)(const char*, jack_options_t, jack_status_t*, ...);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "jack_client_open"));
    return serverName != nullptr ? real(name, options, status, serverName) : real(name, options, status);
}

extern "C" int jack_connect(jack_client_t* client, const char* source, const char* destination)
{
    // Only the source decides: links from it to different destinations draw on the same count.
    if (tw::test::refuseConnect(source))
        return -1;
    using Connect = int (*)(jack_client_t*, const char*, const char*);
    static const Connect real = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "jack_connect"));
    return real(client, source, destination);
}
