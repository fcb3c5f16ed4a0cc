#pragma once
// The player's set-up template ("ToneWrightSetup" in the skin fixture
// setup-template.xml) and a controller with the values its elements bind
// to, answering "asioMode" as asked.
#include <fstream>
#include <iterator>
#include <string>

#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "skin/WizardTestSupport.h"

namespace setuptest {

inline std::string readSetupTemplate()
{
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/skin/setup-template.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SetupController : public wizardtest::TestController
{
public:
    explicit SetupController(bool asio)
    {
        if (asio)
            addCondition("asioMode");
        const char* drivers[] = {"Dummy", "JACK", "ALSA", nullptr};
        addValue("asioDevice", new UStringListValue(drivers));
        const char* ports[] = {"All MIDI Inputs", "Keyboard", nullptr};
        addValue("midiInput", new UStringListValue(ports));
        for (const char* name : {"asioControlPanel", "midiReset", "close", "hybridMode"})
            addValue(name, new UIntValue(0, 1));
        auto* tempo = new UIntValue(20, 240);
        tempo->setValue(120);
        addValue("tempo", tempo);
        for (const char* name : {"sigNumerator", "sigDenominator"})
        {
            auto* signature = new UIntValue(2, 16);
            signature->setValue(4);
            addValue(name, signature);
        }
    }
};

}  // namespace setuptest
