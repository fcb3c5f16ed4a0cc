#include "platform/jack/JackClientLedger.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/jack/JackClientName.h"

namespace tw::platform {

namespace {

enum : uint8 { kFree = 0, kHeld = 1, kSuspected = 2 };

constexpr int32 kSlots = 32;
constexpr int32 kWakers = 8;

std::atomic<uint8> slots[kSlots];
// A client left with its server gone: the others of the process are as
// good as gone too, until each is let go.
std::atomic<bool> lostLatched{false};

struct Waker
{
    std::atomic<void (*)(void*)> wake{nullptr};
    std::atomic<void*> data{nullptr};
};
Waker wakers[kWakers];
std::mutex wakersLock;  // adding and removing; calling needs no lock

// A server that did not answer a moment ago is not asked again at once: a
// start looks for it from the MIDI backend (opening, then listing) and the
// audio backend within a few milliseconds, and each refused open costs
// libjack's set-up and a sleep in it (some 4 ms). The answer holds for that
// server's name for a moment far shorter than any backend's look for a
// server that comes later (the audio backend's once a second, the MIDI
// watcher's twice a second), so such a server is found as before.
constexpr auto kAbsentAnswerHolds = std::chrono::milliseconds(200);
std::mutex absentLock;
std::string absentServer;  // the name that did not answer, absentLock
std::chrono::steady_clock::time_point absentSince;

std::string defaultServerName()
{
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "default";
}

bool knownAbsent(const std::string& server)
{
    std::lock_guard<std::mutex> held(absentLock);
    return !absentServer.empty() && absentServer == server &&
           std::chrono::steady_clock::now() - absentSince < kAbsentAnswerHolds;
}

void rememberAnswer(const std::string& server, bool answered)
{
    std::lock_guard<std::mutex> held(absentLock);
    if (answered) {
        absentServer.clear();
        return;
    }
    absentServer = server;
    absentSince = std::chrono::steady_clock::now();
}

void wakeOwners()
{
    for (Waker& waker : wakers) {
        void* data = waker.data.load();
        if (void (*wake)(void*) = waker.wake.load())
            wake(data);
    }
}

bool anySuspected()
{
    for (const std::atomic<uint8>& slot : slots)
        if (slot.load() == kSuspected)
            return true;
    return false;
}

bool anyHeld()
{
    for (const std::atomic<uint8>& slot : slots)
        if (slot.load() != kFree)
            return true;
    return false;
}

}  // namespace

int32 JackClientLedger::enter()
{
    for (int32 i = 0; i < kSlots; ++i) {
        uint8 free = kFree;
        if (slots[i].compare_exchange_strong(free, kHeld))
            return i;
    }
    return -1;
}

void JackClientLedger::suspect(int32 slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    uint8 held = kHeld;
    if (slots[slot].compare_exchange_strong(held, kSuspected))
        wakeOwners();
}

void JackClientLedger::acquit(int32 slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    uint8 suspected = kSuspected;
    slots[slot].compare_exchange_strong(suspected, kHeld);
    // A client the server drives shows the server there: a loss told before
    // was another server's, or none.
    if (!anySuspected())
        lostLatched.store(false);
}

void JackClientLedger::leave(int32 slot, Fate fate)
{
    if (slot < 0 || slot >= kSlots)
        return;
    if (fate == Fate::Lost)
        lostLatched.store(true);
    slots[slot].store(kFree);
    if (fate == Fate::Lost)
        wakeOwners();
}

bool JackClientLedger::lossHeard()
{
    if (anySuspected())
        return true;
    if (!lostLatched.load())
        return false;
    if (anyHeld())
        return true;
    // Every client of the lost server is let go: the next open is safe.
    lostLatched.store(false);
    return false;
}

jack_client_t* JackClientLedger::open(const char* name, int32& slot, std::string* refusal)
{
    slot = -1;
    if (refusal)
        refusal->clear();
    if (lossHeard())
        return nullptr;
    const std::string server = defaultServerName();
    if (knownAbsent(server))
        return nullptr;
    jack_status_t status{};
    const std::string asked = jackClientName(name);
    jack_client_t* client = jack_client_open(asked.c_str(), JackNoStartServer, &status);
    // Only a server that is not there is remembered; a refusal of another
    // kind (a name taken, a full server) is asked again.
    if (client != nullptr || (status & JackServerFailed) != 0)
        rememberAnswer(server, client != nullptr);
    if (client == nullptr && (status & JackServerFailed) == 0 && refusal) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%x", unsigned(status));
        *refusal = "the JACK server \"" + server + "\" refused the client \"" + asked + "\" (status " + code + ")";
    }
    if (client != nullptr)
        slot = enter();
    return client;
}

void JackClientLedger::addWaker(void (*wake)(void*), void* data)
{
    std::lock_guard<std::mutex> held(wakersLock);
    for (Waker& waker : wakers)
        if (waker.wake.load() == nullptr) {
            waker.data.store(data);
            waker.wake.store(wake);
            return;
        }
}

void JackClientLedger::removeWaker(void (*wake)(void*), void* data)
{
    std::lock_guard<std::mutex> held(wakersLock);
    for (Waker& waker : wakers)
        if (waker.wake.load() == wake && waker.data.load() == data) {
            waker.wake.store(nullptr);
            waker.data.store(nullptr);
        }
}

}  // namespace tw::platform
