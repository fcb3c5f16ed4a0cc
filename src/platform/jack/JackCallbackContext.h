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
#include <pthread.h>

#include <atomic>

#include "core/FTypes.h"

namespace tw::platform {

class JackCallbackContext
{
public:
    JackCallbackContext(void* made, jack_client_t* own) : owner(made), client(own) {}

    // Runs body(owner, client) unless the context was retired. Real-time
    // safe: two atomic additions and two changes of the thread's
    // cancellation state (no system call) around the body.
    //
    // jackd's libjack ends the process and notification threads of a client
    // that leaves the graph or closes by asynchronous cancellation, wherever
    // they are. Caught inside the body, the unwinding would stop at the first
    // frame that cannot throw (any destructor) and end the whole process, or
    // leave what the body was changing half changed. So the body runs with
    // cancellation held off; one asked for meanwhile acts as the call
    // returns, with nothing of ours left to unwind.
    template <class Owner, class Body>
    static void call(void* data, Body&& body)
    {
        int cancellable = PTHREAD_CANCEL_ENABLE;
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancellable);
        callCounted<Owner>(data, body);
        pthread_setcancelstate(cancellable, nullptr);
    }

    // From now on no callback reaches the owner; returns once the ones in
    // flight have ended (no callback waits). Not from a callback.
    void retire();
    // Lets the callbacks through again (a client kept after all).
    void reinstate() { retired.store(false, std::memory_order_seq_cst); }
    // For a client that is never closed: the context lives as long as the
    // process does.
    static void keepForGood(JackCallbackContext* context);

    void* const owner;
    jack_client_t* const client;

private:
    // The call is counted out by a guard: libjack ends the thread of a
    // client whose server went with pthread_exit, which unwinds a callback
    // in flight, and a call left counted would hold retire() for good.
    template <class Owner, class Body>
    static void callCounted(void* data, Body& body)
    {
        auto& context = *static_cast<JackCallbackContext*>(data);
        context.calls.fetch_add(1, std::memory_order_seq_cst);
        const InFlight counted{context.calls};
        if (!context.retired.load(std::memory_order_seq_cst))
            body(*static_cast<Owner*>(context.owner), context.client);
    }

    struct InFlight
    {
        std::atomic<int32>& calls;
        ~InFlight() { calls.fetch_sub(1, std::memory_order_seq_cst); }
    };
    std::atomic<bool> retired{false};
    std::atomic<int32> calls{0};  // callbacks in flight
};

}  // namespace tw::platform
