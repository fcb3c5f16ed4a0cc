#pragma once
#include <string>

#include "core/FString.h"

class FNPath;

// What a bundle says about itself in "Contents/Info.plist": its name
// (CFBundleName), version (CFBundleVersion) and icon (CFBundleIconFile), read from the strings of the
// property list's top dictionary. The file comes from the bundle, which the
// user may have changed: a document that is not such a property list, or
// one nested deeper than the XML reader allows, gives no values.
// Any thread (one object per thread).
class UBundleInfo
{
public:
    // Reads contentsFolder's "Info.plist"; false when it is missing or not
    // a property list (the values stay empty).
    bool read(FNPath& contentsFolder);
    // The same from bytes in memory.
    bool parse(const char* data, int32 length);

    const FString& getName() const { return name; }
    const FString& getVersion() const { return version; }
    // The icon's file name in "Contents/Resources" (CFBundleIconFile), as
    // the list gives it: check it before it becomes part of a path.
    const FString& getIconFile() const { return iconFile; }

    // The bundle's icon: the POSIX path of "Contents/Resources/<icon file>"
    // of the bundle folder, as its Info.plist names it; empty when it names
    // none, or a name that would leave that folder.
    static std::string iconFileOf(const FNPath& bundleFolder);

    // Files larger than this are not property lists of a bundle.
    static constexpr int32 kMaxFileSize = 1 << 20;

private:
    FString name;
    FString version;
    FString iconFile;
};
