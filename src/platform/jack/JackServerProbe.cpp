#include "platform/jack/JackServerProbe.h"

#include <jack/jack.h>

#include "platform/jack/JackClientLedger.h"

namespace tw::platform {

namespace {

// A probe while a loss is heard is refused, as a server that is not there:
// opening a client then could delete the clients of the process that are
// still in use (JackClientLedger).
jack_client_t* openProbe(const char* probeName, int32& slot)
{
    return JackClientLedger::open(probeName, slot);
}

void closeProbe(jack_client_t* probe, int32 slot)
{
    jack_client_close(probe);
    JackClientLedger::leave(slot, JackClientLedger::Fate::Closed);
}

}  // namespace

bool jackServerKnowsClient(const char* probeName, const std::string& clientName)
{
    int32 slot = -1;
    jack_client_t* probe = openProbe(probeName, slot);
    if (probe == nullptr)
        return false;
    char* uuid = jack_get_uuid_for_client_name(probe, clientName.c_str());
    bool known = uuid != nullptr;
    if (uuid != nullptr)
        jack_free(uuid);
    if (!known) {
        const std::string ours = "^" + clientName + ":";
        const char** ports = jack_get_ports(probe, ours.c_str(), nullptr, 0);
        known = ports != nullptr && ports[0] != nullptr;
        if (ports != nullptr)
            jack_free(ports);
    }
    closeProbe(probe, slot);
    return known;
}

bool jackServerAnswers(const char* probeName)
{
    int32 slot = -1;
    jack_client_t* probe = openProbe(probeName, slot);
    if (probe == nullptr)
        return false;
    closeProbe(probe, slot);
    return true;
}

}  // namespace tw::platform
