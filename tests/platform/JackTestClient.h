#pragma once
// A raw JACK client of a JackTestServer (or of any test server that opens
// clients, as PipeWireTestServer), for tests that play another program
// on the server: open it, register its ports on `client`, then start it with
// a process callback. The destructor closes it; abandon() forgets the client
// of a server that went away instead (closing that could crash inside
// libjack).
//
// jackd's libjack takes its server for running until one of the process's
// clients has heard it go (its shutdown call). A client opened before that,
// on a server started again, shares the old server's graph: it sees none of
// the new server's ports, or the server refuses it. Once a client has heard,
// the next open first clears away every client of the old server. So a test
// that starts a server again waits for awaitShutdown() of a client it had on
// the old one before it opens anything.
#include <jack/jack.h>

#include <atomic>

#include "WaitFor.h"
#include "platform/JackTestServer.h"

namespace tw::test {

class JackTestClient
{
public:
    JackTestClient() = default;
    ~JackTestClient() { close(); }
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    template <class Server>
    bool open(const Server& server, const char* name)
    {
        shutDown.store(false);
        client = server.openClient(name);
        if (client != nullptr)
            jack_on_shutdown(client, &JackTestClient::heardShutdown, this);
        return client != nullptr;
    }
    bool start(JackProcessCallback process, void* self)
    {
        jack_set_process_callback(client, process, self);
        return jack_activate(client) == 0;
    }
    // Leaves the server; its ports go with it.
    void close()
    {
        if (!client)
            return;
        jack_deactivate(client);
        jack_client_close(client);
        client = nullptr;
    }
    void abandon() { client = nullptr; }
    // Whether libjack told the client that its server went, waiting for it.
    bool awaitShutdown() const { return waitUntil([&] { return shutDown.load(); }); }

    jack_client_t* client = nullptr;

private:
    static void heardShutdown(void* self) { static_cast<JackTestClient*>(self)->shutDown.store(true); }
    std::atomic<bool> shutDown{false};
};

}  // namespace tw::test
