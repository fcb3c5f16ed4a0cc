#include "platform/jack/JackServerProbe.h"

#include <jack/jack.h>

namespace tw::platform {

namespace {

jack_client_t* openProbe(const char* probeName)
{
    jack_status_t status{};
    return jack_client_open(probeName, JackNoStartServer, &status);
}

}  // namespace

bool jackServerKnowsClient(const char* probeName, const std::string& clientName)
{
    jack_client_t* probe = openProbe(probeName);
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
    jack_client_close(probe);
    return known;
}

bool jackServerAnswers(const char* probeName)
{
    jack_client_t* probe = openProbe(probeName);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

}  // namespace tw::platform
