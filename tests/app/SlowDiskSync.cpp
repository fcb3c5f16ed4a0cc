// A stand-in for a busy disk, preloaded (LD_PRELOAD) into the player by a
// test: each sync of a file's data (fsync, fdatasync) waits a tenth of a
// second before it is made, as a sync does on a disk that other programs
// keep writing to (on a journalling file system it waits for their data
// too: from a tenth of a second to seconds, measured beside a build). The
// player's other calls are its own.
#include <dlfcn.h>
#include <time.h>

namespace {

void waitLikeABusyDisk()
{
    timespec rest{0, 100'000'000};
    while (::nanosleep(&rest, &rest) != 0) {
    }
}

using SyncCall = int (*)(int);

SyncCall next(const char* name)
{
    return reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int descriptor)
{
    static const SyncCall real = next("fsync");
    waitLikeABusyDisk();
    return real(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    static const SyncCall real = next("fdatasync");
    waitLikeABusyDisk();
    return real(descriptor);
}
