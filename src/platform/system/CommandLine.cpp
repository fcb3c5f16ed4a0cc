/*
 * Keeps one process-wide copy of the command line, shared by all the functions here without a
 * lock. The strings are copied, so argv need not outlive the call.
 */
#include "platform/system/CommandLine.h"

namespace tw::platform {

namespace {

struct CommandLineState
{
    // Stays apart from the list, since a program started without arguments still has a command
    // line.
    bool given = false;
    std::vector<std::string> arguments;
};

CommandLineState& commandLine()
{
    static CommandLineState state;
    return state;
}

}  // namespace

void setCommandLine(int argc, const char* const* argv)
{
    CommandLineState& state = commandLine();
    state.given = true;
    state.arguments.clear();
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i])
            state.arguments.emplace_back(argv[i]);
}

bool hasCommandLine()
{
    return commandLine().given;
}

const std::vector<std::string>& commandLineArguments()
{
    return commandLine().arguments;
}

void clearCommandLine()
{
    commandLine() = CommandLineState{};
}

}  // namespace tw::platform
