#include "platform/jack/JackClientLedger.h"

#include <atomic>
#include <mutex>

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

jack_client_t* JackClientLedger::open(const char* name, int32& slot)
{
    slot = -1;
    if (lossHeard())
        return nullptr;
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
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
