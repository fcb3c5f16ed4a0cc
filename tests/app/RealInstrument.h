#pragma once
// A real VST 2 instrument from Debian for the player's end-to-end tests:
// Nekobi (package dpf-plugins-vst), an instrument with an editor of its own
// that draws through its own X11 window. Tests put it in their own Contents
// folder as "plugin.vst", the way the README tells the user to.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tw::test {

inline constexpr const char* kRealInstrument = "/usr/lib/vst/Nekobi-vst.so";

// Why the tests with the real instrument skip here; "" when it is installed.
inline std::string realInstrumentMissing()
{
    if (std::filesystem::exists(kRealInstrument))
        return "";
    return std::string(kRealInstrument) +
           " is not installed (Debian's dpf-plugins-vst, which scripts/install-deps.sh installs when it can)";
}

// The player's ASAN_OPTIONS entry for a run with the real instrument: its
// library is unloaded before the leak check runs, so what it keeps cannot be
// told from the player's own. The stand-in's runs check the player for leaks.
inline std::string withoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string inherited = options && *options ? std::string(options) + ":" : "";
    return "ASAN_OPTIONS=" + inherited + "detect_leaks=0";
}

}  // namespace tw::test
