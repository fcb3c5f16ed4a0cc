// rewire-headless-player: the slave half of the player's start-up without a
// window, for the end-to-end tests and trials with rewire-test-mixer. It
// names the application, points the Contents folder at the player's bundle
// (holding "plugin.vst" and "<name>ReWire.rwdef"), lets the ReWire engine
// decide slave mode, loads the instrument and hands it to the engine, then
// pumps the engine's messages every 20 ms until the application is asked to
// quit (by the mixer's 'quit', or SIGTERM/SIGINT). Standard output reports
// each step, one line each.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/ContentsFolderScope.h"
#include "app/RewireSlaveMode.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/rewire/ToneWrightRewireEngine.h"
#include "frame/UController.h"
#include "platform/system/StopSignals.h"

namespace {

constexpr char kProgram[] = "rewire-headless-player";
constexpr int kExitNotSlave = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoInstrument = 3;
constexpr auto kIdlePeriod = std::chrono::milliseconds(ToneWrightRewireEngine::kTimerPeriod);

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void printUsage(FILE* to)
{
    std::fprintf(to,
                 "Usage: %s [--contents FOLDER] [--name NAME]\n"
                 "Runs the player as a ReWire slave without a window: the engine connects to the\n"
                 "device a running mixer opened and renders the instrument for it until the mixer\n"
                 "quits the panel or a signal (SIGTERM, SIGINT) ends the run.\n"
                 "\n"
                 "  --contents FOLDER  the player's Contents folder, holding plugin.vst and\n"
                 "                     NAMEReWire.rwdef (default: $TONEWRIGHT_CONTENTS_DIR, else\n"
                 "                     the build tree's Contents folder)\n"
                 "  --name NAME        the application's name (default ToneWright)\n"
                 "\n"
                 "Exit status: 0 done, 1 no slave mode (no mixer, device or description),\n"
                 "2 bad arguments, 3 the instrument could not be loaded.\n",
                 kProgram);
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more.\n", kProgram, message.c_str(), kProgram);
    return kExitUsage;
}

int run(const std::string& contentsFolder, const std::string& name)
{
    UController controller;
    UController::setApplicationName(name.c_str());
    tw::test::ContentsFolder contents(contentsFolder);

    // The host looks for the instrument as it is made.
    auto host = std::make_unique<VstHost>();
    ToneWrightRewireEngine* engine = ToneWrightRewireEngine::getInstance();
    if (!engine->open())
    {
        std::fprintf(stderr, "%s: no slave mode: %s\n", kProgram,
                     !engine->isDescriptionRead() ? "no device description in the Contents folder"
                     : !engine->isLibraryOpen()   ? "no ReWire library"
                                                  : "no mixer running, or its device is not open");
        engine->close();
        ToneWrightRewireEngine::deleteInstance();
        return kExitNotSlave;
    }
    say("slave");
    VstPlug* plug = host->loadPlugin(0);
    if (plug == nullptr)
    {
        std::fprintf(stderr, "%s: cannot load plugin.vst from %s\n", kProgram, contentsFolder.c_str());
        engine->close();
        ToneWrightRewireEngine::deleteInstance();
        return kExitNoInstrument;
    }
    engine->setPlugin(plug);

    bool ready = false;
    bool connected = engine->getConnection() != 0;
    while (!UController::isQuitRequested() && !tw::platform::stopRequested())
    {
        engine->idle();
        if (engine->isReady() != ready)
        {
            ready = engine->isReady();
            say(ready ? "ready" : "not ready");
        }
        if (connected && engine->getConnection() == 0)
        {
            // The mixer closed the device or went away: the player goes on
            // until it is quit.
            connected = false;
            say("disconnected");
        }
        std::this_thread::sleep_for(kIdlePeriod);
    }
    say(UController::isQuitRequested() ? "quit requested" : "signalled");
    engine->setPlugin(nullptr);
    engine->close();
    ToneWrightRewireEngine::deleteInstance();
    host.reset();
    gRewireSlaveMode.store(false);
    say("closed");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> contents;
    std::string name = "ToneWright";
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help")
        {
            printUsage(stdout);
            return 0;
        }
        if (argument != "--contents" && argument != "--name")
            return usageError("unknown argument '" + argument + "'");
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            return usageError("option " + argument + " needs a value");
        if (argument == "--contents")
            contents = argv[++i];
        else
            name = argv[++i];
    }
    if (!contents)
    {
        const char* fromEnvironment = std::getenv("TONEWRIGHT_CONTENTS_DIR");
        contents = fromEnvironment != nullptr && fromEnvironment[0] != '\0' ? fromEnvironment : TW_CONTENTS_DIR;
    }

    tw::platform::installStopSignals();
    return run(*contents, name);
}
