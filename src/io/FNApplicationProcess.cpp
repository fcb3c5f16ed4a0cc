#include "io/FNApplicationProcess.h"

#include <cerrno>
#include <cstring>

#include "platform/system/ProcessLaunch.h"

namespace platform = tw::platform;

FNApplicationProcess::FNApplicationProcess() : FNPath(FPath::kFile), processBlock(new uint8[kProcessBlockSize]())
{
}

FNApplicationProcess::FNApplicationProcess(const FNPath& application)
    : FNPath(application), processBlock(new uint8[kProcessBlockSize]())
{
}

FNApplicationProcess::~FNApplicationProcess()
{
    delete[] processBlock;
}

void FNApplicationProcess::resetProcess()
{
    std::memset(processBlock, 0, kProcessBlockSize);
}

int32 FNApplicationProcess::getProcessId() const
{
    int32 id = 0;
    std::memcpy(&id, processBlock, sizeof id);
    return id;
}

bool FNApplicationProcess::launch()
{
    char posix[kPosixBufferSize];
    // Only an absolute path: a name alone would be looked up on PATH, and a
    // text beginning with '-' would not name a program at all.
    if (!getPosixPath(posix, sizeof posix) || posix[0] != '/')
        return false;
    int32 id = 0;
    if (!platform::launchProcess({posix}, false, id))
        return false;
    resetProcess();
    std::memcpy(processBlock, &id, sizeof id);
    return true;
}

// TODO: raising another program's windows needs the window system; until
// then bringing the kept process to the front always fails and both forms
// launch the application.
bool FNApplicationProcess::activateOrLaunch()
{
    return launch();
}

int32 FNApplicationProcess::bringToFront()
{
    if (activateOrLaunch())
        return 0;
    return errno != 0 ? int32(errno) : int32(ENOENT);
}
