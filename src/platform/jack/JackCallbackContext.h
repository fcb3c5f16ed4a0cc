#pragma once
// What one JACK client's callbacks reach: the backend object that made the
// client, and the client itself, whose handle stays here for as long as the
// callbacks may run. libjack may call a client's callbacks until the client
// is closed, and a client whose server went away is never closed (closing it
// can crash inside libjack): the backend retires the context of every client
// it lets go, and a retired context's callbacks return at once, touching
// nothing of the backend. The context of a client that is never closed is
// kept for good.
#include <jack/jack.h>

#include <atomic>

#include "core/FTypes.h"

namespace tw::platform {

class JackCallbackContext
{
public:
    JackCallbackContext(void* made, jack_client_t* own) : owner(made), client(own) {}

    // Runs body(owner, client) unless the context was retired. Real-time
    // safe: two atomic additions around the body.
    // The call is counted out by a guard: libjack ends a client's thread
    // with pthread_exit or pthread_cancel (a server gone, a client deleted),
    // which unwinds a callback that is waiting, and a call left counted
    // would hold retire() for good.
    template <class Owner, class Body>
    static void call(void* data, Body&& body)
    {
        auto& context = *static_cast<JackCallbackContext*>(data);
        context.calls.fetch_add(1, std::memory_order_seq_cst);
        const InFlight counted{context.calls};
        if (!context.retired.load(std::memory_order_seq_cst))
            body(*static_cast<Owner*>(context.owner), context.client);
    }

    // From now on no callback reaches the owner; returns once the ones in
    // flight have ended (a callback waits at most a moment: the JACK
    // device's buffer-size call, for half a second at most, ends at once
    // once the device closes). Not from a callback.
    void retire();
    // Lets the callbacks through again (a client kept after all).
    void reinstate() { retired.store(false, std::memory_order_seq_cst); }
    // For a client that is never closed: the context lives as long as the
    // process does.
    static void keepForGood(JackCallbackContext* context);

    void* const owner;
    jack_client_t* const client;

private:
    struct InFlight
    {
        std::atomic<int32>& calls;
        ~InFlight() { calls.fetch_sub(1, std::memory_order_seq_cst); }
    };
    std::atomic<bool> retired{false};
    std::atomic<int32> calls{0};  // callbacks in flight
};

}  // namespace tw::platform
