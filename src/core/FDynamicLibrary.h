#pragma once
#include "core/FTypes.h"
#include "core/FTypesString.h"

namespace tw::platform {
class Bundle;
}

// Loads one piece of executable code from a path and hands out its exported
// functions by their C names: a bundle folder (`Name.bundle`, holding
// `Contents/x86_64-linux/Name.so`) or a plain shared object. Create it with
// new, read `loaded`, look up functions, delete it to unload. With
// appendSuffix the path gets ".bundle" for the bundle attempt and ".so" for
// the shared-object attempts; a relative shared-object path is tried in the
// executable's folder first. Deleting unloads a bundle only when no other
// holder in the process still has it; a shared object stays loaded for the
// process's life. Any thread, one owner per object.
class FDynamicLibrary
{
public:
    // Paths that do not fit the working buffer, with a suffix and the
    // terminator, are not loaded: a cut path would name another file.
    static constexpr int32 kWorkingPathSize = 2048;

    FDynamicLibrary(const char* path, bool appendSuffix);
    ~FDynamicLibrary();
    FDynamicLibrary(const FDynamicLibrary&) = delete;
    FDynamicLibrary& operator=(const FDynamicLibrary&) = delete;

    // Null when not loaded or the name is not exported.
    void* getFunctionPointer(const char* name) const;

    // The file path of the executable image holding this code (the
    // application's executable); false, with path untouched, when unknown.
    static bool getImagePath(FTypes::String& path);

    bool loaded;  // the one field callers read directly

private:
    tw::platform::Bundle* bundle() const;

    void* handle;  // a tw::platform::Bundle when isBundle, else the shared object
    bool isBundle;
};
