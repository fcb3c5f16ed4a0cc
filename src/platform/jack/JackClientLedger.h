#pragma once
// The process's book of its JACK clients, for jackd's libjack: once the
// server has gone, the next jack_client_open of the process closes and
// deletes every client of it that is still open, whose owner may not have
// heard of the loss yet (each client's shutdown callback comes on a thread of
// its own, one after the other). So every client the backends open is
// entered here, its shutdown callback is told here, and while a loss is
// heard no client is opened (open answers null, as without a server) until
// each client entered has been let go: closed, or left untouched for good.
// Owners that have not heard of the loss from their own client learn of it
// from lossHeard and their wakers. A shutdown callback of a client that
// cycles on (PipeWire's libjack calls one when a request failed) is
// acquitted. Any thread; suspect is safe from a shutdown callback.
#include <jack/jack.h>

#include <string>

#include "core/FTypes.h"

namespace tw::platform {

class JackClientLedger
{
public:
    enum class Fate
    {
        Closed,  // closed by its owner, its server there
        Lost,    // left for good with its server gone
    };

    // Enters a client just opened; its slot, or -1 when the book is full
    // (the client is then not waited for).
    static int32 enter();
    // Its shutdown callback came, or its owner heard of a loss.
    static void suspect(int32 slot);
    // It cycles on: its server is there (and a loss heard before is over
    // unless another client is still suspected).
    static void acquit(int32 slot);
    // Its owner lets it go and never touches it again.
    static void leave(int32 slot, Fate fate);

    // Whether some client's server was heard to go, until every client
    // entered has been let go.
    static bool lossHeard();

    // jack_client_open under the name jackClientName makes of `name` (never
    // starting a server), refused while a loss is heard and a client entered
    // is still held, and for 200 ms after the server of that name
    // (JACK_DEFAULT_SERVER) did not answer; the client opened is entered
    // (slot), short-lived ones too, and left by whoever opened it. A server
    // that answered and refused the open is told in `refusal` (the server's
    // name, the client's and the status, one line), which is cleared else.
    static jack_client_t* open(const char* name, int32& slot, std::string* refusal = nullptr);

    // Called (from whatever thread tells it) when a loss is first heard:
    // an owner looks at its client again.
    static void addWaker(void (*wake)(void*), void* data);
    static void removeWaker(void (*wake)(void*), void* data);
};

}  // namespace tw::platform
