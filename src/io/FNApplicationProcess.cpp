#include "io/FNApplicationProcess.h"

#include <cerrno>
#include <cstring>

#include "platform/system/ProcessLaunch.h"
#include "platform/window/ProgramWindows.h"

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

bool FNApplicationProcess::activateOrLaunch()
{
    // The program launched before, when it still shows a window, comes to
    // the front instead of starting a second time.
    const int32 id = getProcessId();
    if (id > 0 && platform::activateProgramWindows(id))
        return true;
    return launch();
}

int32 FNApplicationProcess::bringToFront()
{
    if (activateOrLaunch())
        return 0;
    return errno != 0 ? int32(errno) : int32(ENOENT);
}
