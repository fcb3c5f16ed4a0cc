#pragma once
// The player's set-up template ("ToneWrightSetup" in the skin fixture
// setup-template.xml, as the player registers it) and the player's
// controller, answering "asioMode" as asked.
#include <fstream>
#include <iterator>
#include <string>

#include "app/RewireSlaveMode.h"
#include "app/ToneWrightSetup.h"

namespace setuptest {

inline std::string readSetupTemplate()
{
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/skin/setup-template.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets the run's mode before the player's controller reads it.
struct SlaveModeScope
{
    explicit SlaveModeScope(bool asio) { gRewireSlaveMode.store(!asio); }
};

// The player's own set-up controller: stand-alone ("asioMode") or a ReWire
// slave, as asked; a run without audio or MIDI (nothing started).
class SetupController : private SlaveModeScope, public ToneWrightSetup
{
public:
    explicit SetupController(bool asio) : SlaveModeScope(asio) { gRewireSlaveMode.store(false); }
};

}  // namespace setuptest
