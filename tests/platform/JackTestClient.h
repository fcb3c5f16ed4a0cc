#pragma once
// A raw JACK client of a JackTestServer (or of any test server that opens
// clients, as PipeWireTestServer), for tests that play another program
// on the server: open it, register its ports on `client`, then start it with
// a process callback. The destructor closes it; abandon() forgets the client
// of a server that went away instead (closing that could crash inside
// libjack).
#include <jack/jack.h>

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
        client = server.openClient(name);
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

    jack_client_t* client = nullptr;
};

}  // namespace tw::test
