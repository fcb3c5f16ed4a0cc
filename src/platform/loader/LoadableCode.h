#pragma once
#include <string>

namespace tw::platform {

// Loadable code: bundles and plain shared objects.
//
// A bundle is a folder `Name.ext/Contents/x86_64-linux/Name.so`. Bundles live
// in one process-wide table keyed by their real path (one table per image that
// carries this code: a module with its own copy of the loader has its own,
// which goes with the module when it is unloaded): opening a bundle that is
// already open hands out the same Bundle with one more holder, and its code
// stays loaded until a holder releases it with LastHolder::UnloadCode while it
// is the last one. A plain shared object is loaded once and never unloaded.
// Every function may be called from any thread; the bundle table has its own
// lock. Failures answer null or false; nothing throws.

inline constexpr char bundleSuffix[] = ".bundle";
inline constexpr char sharedObjectSuffix[] = ".so";

class Bundle;

// What releaseBundle does with the code when the caller is the last holder.
enum class LastHolder
{
    UnloadCode,
    KeepCode,
};

// The bundle at folderPath with one more holder for the caller, or null when
// the path is not a folder. The code is not loaded yet.
Bundle* openBundle(const char* folderPath);
// Loads the bundle's executable unless it is loaded already; false when it is
// missing or the dynamic linker refuses it.
bool loadBundleCode(Bundle* bundle);
int holderCount(const Bundle* bundle);  // 0 for null
// Whether the bundle at folderPath is in the table with its code loaded.
bool isBundleLoaded(const char* folderPath);
// The path of the executable inside the bundle folder (whether it exists or
// not): `Name.ext/Contents/x86_64-linux/Name.so`.
std::string bundleExecutablePath(const char* folderPath);
// The address of an exported C function or variable; null when absent or the
// code is not loaded.
void* findBundleSymbol(Bundle* bundle, const char* name);
// Gives the caller's holder back; the last one removes the bundle from the
// table, unloading its code first with LastHolder::UnloadCode.
void releaseBundle(Bundle* bundle, LastHolder lastHolder);

// Loads a plain shared object (a path with a "/" is a file, one without is
// looked up in the system's library path); null when it cannot be loaded.
void* loadSharedObject(const char* path);
void* findSharedObjectSymbol(void* image, const char* name);

// Why the code at path (a bundle folder or a shared object) does not load:
// that nothing is there, that a bundle lacks its executable, or the dynamic
// linker's own reason (it tries once more to learn it). Empty when it loads.
std::string describeLoadFailure(const char* path);

// The file path of the loaded image (executable or shared object) that
// contains the address; the executable's path is absolute. False when the
// address lies in no image.
bool imagePathOf(const void* address, std::string& path);

}  // namespace tw::platform
