// Feeds arbitrary bytes to the presence datagram reader and to a (stopped)
// network messenger's datagram handling, as the broadcast port would. A
// datagram that reads must read the same again once rebuilt.
#include <cstdlib>
#include <cstring>

#include "core/FMessenger.h"
#include "io/NMessenger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader looks at one kilobyte at most.
    if (size > 4096)
        return 0;
    NPresence presence;
    if (NMessenger::parseDatagram(data, static_cast<int64>(size), presence) && presence.port != 0 &&
        presence.hostName.length() <= NMessenger::kMaxHostName) {
        const FString text =
            NMessenger::makeDatagram(presence.kind == NPresence::kHello, presence.programName.text(),
                                     presence.programVersion.text(), presence.port, presence.hostName.text(),
                                     presence.addresses);
        NPresence again;
        if (!NMessenger::parseDatagram(text.text(), text.length() + 1, again) || again.kind != presence.kind ||
            again.port != presence.port || std::strcmp(again.hostName.text(), presence.hostName.text()) != 0 ||
            std::strcmp(again.programName.text(), presence.programName.text()) != 0)
            std::abort();
    }

    // Stopped: peers are listed but nothing is sent.
    static NMessenger* messenger = new NMessenger;
    messenger->handleDatagram(data, static_cast<int64>(size), "10.0.0.1");
    if (FMessenger* local = FMessenger::instance())
        local->processMessages();
    return 0;
}
