/*
 * Turns a list of library names into one loaded bundle whose entries can be looked up by name. The
 * search folders come from the environment or from the caller, and each name is tried through all
 * of them before the next name. The bundle found is loaded, its version entry is called, and only
 * then does it go into the state the caller passes in. That state counts references, so loads and
 * unloads must pair up, and entry addresses hold only until the last unload.
 */
#include "app/rewire/ReWireLoader.h"

#include "platform/loader/LoadableCode.h"
#include "platform/rewire/ReWireFolders.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;
using tw::platform::Bundle;
using tw::platform::LastHolder;

namespace {

// The names tried, the first found wins.
constexpr const char* kLibraryNames[] = {"ReWire Debugging.bundle", "ReWire Testing.bundle",
                                         rw::kLibraryBundleName};
constexpr char kVersionEntry[] = "RWLibraryVersionImp";

// A path that exists but cannot be resolved counts as a miss, so the search goes on to the next
// folder.
bool resolvedCandidate(const std::string& path, std::string& found)
{
    return rw::pathExists(path) && rw::resolvedPath(path, found);
}

}  // namespace

ReWireSearchFolders reWireSearchFolders()
{
    ReWireSearchFolders folders;
    if (!rw::runningApplicationFolder(folders.applicationFolder))
        folders.applicationFolder.clear();
    folders.dataFolders = rw::dataFolders();
    return folders;
}

bool findReWireLibraryFile(const ReWireSearchFolders& folders, const char* name, std::string& path)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // An empty folder is skipped, since "" + "/" + name would search the file system root.
    if (!folders.applicationFolder.empty() &&
        resolvedCandidate(folders.applicationFolder + "/" + name, path))
        return true;
    for (const std::string& dataFolder : folders.dataFolders)
    {
        // The deepest existing folder of the chain <data>/ReWire holds the name.
        if (!rw::isExistingFolder(dataFolder))
            continue;
        const std::string libraryFolder = dataFolder + "/" + rw::kLibraryFolderName;
        // One folder per chain is tried: where the ReWire folder exists but lacks the name, the
        // data folder itself is not searched.
        const std::string& deepest = rw::isExistingFolder(libraryFolder) ? libraryFolder : dataFolder;
        if (resolvedCandidate(deepest + "/" + name, path))
            return true;
    }
    return false;
}

int32_t loadReWireLibrary(ReWireLibraryState& state)
{
    return loadReWireLibrary(state, reWireSearchFolders());
}

int32_t loadReWireLibrary(ReWireLibraryState& state, const ReWireSearchFolders& folders)
{
    if (state.bundle != nullptr)
    {
        // The folders play no part here; the bundle already loaded is kept, and this call needs
        // its own unload.
        ++state.referenceCount;
        return rw::kRwResultOK;
    }
    Bundle* bundle = nullptr;
    for (const char* name : kLibraryNames)
    {
        std::string path;
        if (!findReWireLibraryFile(folders, name, path))
            continue;
        bundle = tw::platform::openBundle(path.c_str());
        if (bundle != nullptr && !tw::platform::loadBundleCode(bundle))
        {
            tw::platform::releaseBundle(bundle, LastHolder::UnloadCode);
            bundle = nullptr;
        }
        break;  // the first one found is the one loaded
    }
    if (bundle == nullptr)
        return rw::kRwResultNotFound;

    // A library without a version, or of another major version, is not used
    // and not kept loaded.
    auto version = reinterpret_cast<RWLibraryVersionProc>(tw::platform::findBundleSymbol(bundle, kVersionEntry));
    // The major version is the top byte: 0x01020304 >> 24 gives 1.
    if (version == nullptr || (version() >> 24) != rw::kLibraryMajorVersion)
    {
        tw::platform::releaseBundle(bundle, LastHolder::UnloadCode);
        return rw::kRwResultNotFound;
    }
    // Written only after every check has passed, so a failed load leaves the state closed.
    state.bundle = bundle;
    state.referenceCount = 1;
    return rw::kRwResultOK;
}

void* resolveReWireEntry(ReWireLibraryState& state, const char* name)
{
    if (state.bundle == nullptr || name == nullptr)
        return nullptr;
    return tw::platform::findBundleSymbol(state.bundle, name);
}

int32_t unloadReWireLibrary(ReWireLibraryState& state)
{
    // With two references the first unload only counts down to 1 and the second releases the
    // bundle; at 0 the count stays 0 instead of going negative.
    if (state.referenceCount > 0 && --state.referenceCount == 0 && state.bundle != nullptr)
    {
        tw::platform::releaseBundle(state.bundle, LastHolder::UnloadCode);
        state.bundle = nullptr;
    }
    return rw::kRwResultOK;
}

}  // namespace ReWireFramework
