/*
 * Puts a jack_client_open of its own in front of the library's and decides for each call whether
 * to fail it or pass it on. Constructing a JackOpenRefusal arms the file's shared state, the
 * replacement open spends it through refuse(), and the destructor disarms it. That state exists
 * once per process, so a second object overwrites the first one's name and counts.
 */
#include "platform/JackOpenRefusal.h"

#include <dlfcn.h>
#include <jack/jack.h>

#include <cstdarg>
#include <mutex>

namespace tw::test {

namespace {

std::mutex lock;
std::string refusedName;  // lock; empty while no refusal lives
int toRefuse = 0;         // lock
int refusedSoFar = 0;     // lock

bool refuse(const char* name)
{
    std::lock_guard<std::mutex> held(lock);
    // With times 1, the first matching open takes toRefuse from 1 to 0 and is refused; the next
    // one passes.
    if (name == nullptr || refusedName.empty() || refusedName != name || toRefuse == 0)
        return false;
    --toRefuse;
    ++refusedSoFar;
    return true;
}

}  // namespace

JackOpenRefusal::JackOpenRefusal(std::string clientName, int times)
{
    std::lock_guard<std::mutex> held(lock);
    refusedName = std::move(clientName);
    toRefuse = times;
    refusedSoFar = 0;
}

JackOpenRefusal::~JackOpenRefusal()
{
    std::lock_guard<std::mutex> held(lock);
    refusedName.clear();
    toRefuse = 0;
}

int JackOpenRefusal::refused() const
{
    std::lock_guard<std::mutex> held(lock);
    return refusedSoFar;
}

}  // namespace tw::test

extern "C" jack_client_t* jack_client_open(const char* name, jack_options_t options, jack_status_t* status, ...)
{
    const char* serverName = nullptr;
    if ((options & JackServerName) != 0) {
        va_list rest;
        va_start(rest, status);
        serverName = va_arg(rest, const char*);
        va_end(rest);
    }
    if (tw::test::refuse(name)) {
        if (status != nullptr)
            *status = jack_status_t(JackFailure | JackServerError);
        return nullptr;
    }
    using Open = jack_client_t* (*)(const char*, jack_options_t, jack_status_t*, ...);
    // RTLD_NEXT searches past this object; a plain lookup could find this very function and
    // recurse.
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "jack_client_open"));
    return serverName != nullptr ? real(name, options, status, serverName) : real(name, options, status);
}
