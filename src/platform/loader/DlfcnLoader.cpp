#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "platform/loader/LoadableCode.h"

namespace tw::platform {

class Bundle
{
public:
    std::string folder;      // real path, the table's key
    std::string executable;  // folder/Contents/x86_64-linux/Name.so
    int holders = 1;
    void* code = nullptr;    // dlopen handle while the code is loaded
};

namespace {

// Bundles outlive any single holder, so the table is process-wide: one per
// image that carries this code (the application, and each module built with
// its own copy of the loader). It is built in the image's static storage and
// never destroyed: holders released by other objects' destructors during
// exit still find it, and a module's table goes with the module when it is
// unloaded. Empty, it owns no heap memory (each entry is freed with its last
// holder), so unloading a module that released its bundles leaks nothing.
struct BundleTable
{
    std::mutex lock;
    std::map<std::string, Bundle*> bundles;
};

BundleTable& bundleTable()
{
    alignas(BundleTable) static unsigned char storage[sizeof(BundleTable)];
    static BundleTable* const table = new (storage) BundleTable;
    return *table;
}

std::string executablePathOf(const std::string& folder)
{
    // "Name.ext" runs "Name.so": the folder's name up to its last dot.
    std::string name = folder.substr(folder.rfind('/') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return folder + "/Contents/x86_64-linux/" + name + sharedObjectSuffix;
}

}  // namespace

Bundle* openBundle(const char* folderPath)
{
    if (!folderPath || !*folderPath)
        return nullptr;
    struct stat status;
    if (stat(folderPath, &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    char* resolved = realpath(folderPath, nullptr);
    if (!resolved)
        return nullptr;
    const std::string folder(resolved);
    std::free(resolved);

    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.bundles.find(folder);
    if (found != table.bundles.end()) {
        ++found->second->holders;
        return found->second;
    }
    auto* bundle = new Bundle;
    bundle->folder = folder;
    bundle->executable = executablePathOf(folder);
    table.bundles.emplace(folder, bundle);
    return bundle;
}

bool loadBundleCode(Bundle* bundle)
{
    if (!bundle)
        return false;
    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    if (!bundle->code)
        bundle->code = dlopen(bundle->executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    return bundle->code != nullptr;
}

bool isBundleLoaded(const char* folderPath)
{
    if (!folderPath || !*folderPath)
        return false;
    char* resolved = realpath(folderPath, nullptr);
    if (!resolved)
        return false;
    const std::string folder(resolved);
    std::free(resolved);
    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.bundles.find(folder);
    return found != table.bundles.end() && found->second->code != nullptr;
}

std::string bundleExecutablePath(const char* folderPath)
{
    std::string folder(folderPath ? folderPath : "");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return executablePathOf(folder);
}

int holderCount(const Bundle* bundle)
{
    if (!bundle)
        return 0;
    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return bundle->holders;
}

void* findBundleSymbol(Bundle* bundle, const char* name)
{
    if (!bundle || !name)
        return nullptr;
    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return bundle->code ? dlsym(bundle->code, name) : nullptr;
}

void releaseBundle(Bundle* bundle, LastHolder lastHolder)
{
    if (!bundle)
        return;
    BundleTable& table = bundleTable();
    std::lock_guard<std::mutex> hold(table.lock);
    if (--bundle->holders > 0)
        return;
    if (bundle->code && lastHolder == LastHolder::UnloadCode)
        dlclose(bundle->code);
    table.bundles.erase(bundle->folder);
    delete bundle;
}

void* loadSharedObject(const char* path)
{
    if (!path || !*path)
        return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

std::string describeLoadFailure(const char* path)
{
    struct stat status{};
    if (!path || !*path || ::stat(path, &status) != 0)
        return "there is no such file or folder";
    std::string file = path;
    if (S_ISDIR(status.st_mode)) {
        file = bundleExecutablePath(path);
        if (::stat(file.c_str(), &status) != 0)
            return "the bundle has no executable " + file;
    }
    dlerror();
    if (void* image = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        dlclose(image);
        return {};
    }
    const char* reason = dlerror();
    return reason ? reason : "the dynamic linker refused it";
}

void* findSharedObjectSymbol(void* image, const char* name)
{
    if (!image || !name)
        return nullptr;
    return dlsym(image, name);
}

bool imagePathOf(const void* address, std::string& path)
{
    Dl_info info;
    link_map* image = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&image), RTLD_DL_LINKMAP) == 0 || !image)
        return false;
    if (image->l_name && image->l_name[0]) {
        path = image->l_name;
        return true;
    }
    // The executable has no name in its link map, and the one dladdr reports
    // for it is argv[0], which may be relative to a folder long left.
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return false;
    path.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

}  // namespace tw::platform
