#pragma once
// Real VST 2 instruments from Debian for the player's end-to-end tests. Tests
// put one in their own Contents folder as "plugin.vst", the way the README
// tells the user to:
// - Nekobi (package dpf-plugins-vst): an editor of its own that draws
//   through its own X11 window, made inside the window the host hands it;
// - amsynth (package amsynth, its VST 2 build): an editor made through a
//   toolkit that places its window at the top of the window handed to it;
// - LSP's trigger-midi-stereo (package lsp-plugins-vst): an editor that
//   says its size only once it is open;
// - Kars (package dpf-plugins-vst): an editor the player cannot embed;
// - amsynth and ZynAddSubFX (package zynaddsubfx-vst): two outputs each, with
//   neither pin marked stereo.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace tw::test {

struct RealInstrument
{
    const char* path;     // the shared object
    const char* package;  // the Debian package that installs it
};

inline constexpr RealInstrument kNekobi{"/usr/lib/vst/Nekobi-vst.so", "dpf-plugins-vst"};
inline constexpr RealInstrument kAmsynth{"/usr/lib/vst/amsynth_vst.so", "amsynth"};
inline constexpr RealInstrument kLspTrigger{"/usr/lib/vst/lsp-plugins/trigger-midi-stereo.so", "lsp-plugins-vst"};
inline constexpr RealInstrument kKars{"/usr/lib/vst/Kars-vst.so", "dpf-plugins-vst"};
inline constexpr RealInstrument kZynAddSubFX{"/usr/lib/vst/ZynAddSubFX.so", "zynaddsubfx-vst"};

// A test that takes the instrument as its parameter names it by its file.
inline void PrintTo(const RealInstrument& instrument, std::ostream* out)
{
    *out << instrument.path;
}

// The instrument the tests play when any real one will do.
inline constexpr const char* kRealInstrument = kNekobi.path;

// Why the tests with the instrument skip here; "" when it is installed.
inline std::string realInstrumentMissing(const RealInstrument& instrument = kNekobi)
{
    if (std::filesystem::exists(instrument.path))
        return "";
    return std::string(instrument.path) + " is not installed (Debian's " + instrument.package +
           ", which scripts/install-deps.sh installs when it can)";
}

// The player's ASAN_OPTIONS entry for a run with a real instrument: its
// library is unloaded before the leak check runs, so what it keeps cannot be
// told from the player's own. The stand-in's runs check the player for leaks.
inline std::string withoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string inherited = options && *options ? std::string(options) + ":" : "";
    return "ASAN_OPTIONS=" + inherited + "detect_leaks=0";
}

}  // namespace tw::test
