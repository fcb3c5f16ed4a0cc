/*
 * Turns a resource's address into a file path and reads that file through FNFileSystem. A named
 * resource goes through getPath, which checks the name with isSafeName; one given by kind and id
 * goes through getClassicPath, which finds its folder in a process-wide table filled by
 * openResourceMap. getSize and openStream pick the route by whether name is set, while getHandle
 * takes only the second. The reading methods make a new path for the lookup and release it
 * themselves.
 */
#include "gui/views/UResource.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/CmBuffer.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

// The default resource file of the application, inside its resources.
constexpr char kDefaultResourceFile[] = "Resources.rsrc";

// The text before the last '/' of name (empty when there is none) and the
// text after it.
void splitName(const char* name, FString& folders, FString& last)
{
    const char* slash = std::strrchr(name, '/');
    if (!slash)
    {
        folders = "";
        last = name;
        return;
    }
    folders.assign(name, int32(slash - name));
    last = slash + 1;
}

// A file path inside base (a folder text ending in '/'), name being relative.
FNPath* pathInside(const FString& base, const char* name)
{
    // With base "/A/Contents/Resources/" and name "Skins/default.xml", the directory becomes
    // "/A/Contents/Resources/Skins/" and the file name "default.xml".
    FString folders;
    FString last;
    splitName(name, folders, last);
    FString directory(base);
    if (!folders.isEmpty())
    {
        directory.append(folders.text());
        directory.append("/");
    }
    auto* path = new FNPath(FNPath::kFile);
    path->setDirectory(directory.text());
    path->setName(last.text());
    return path;
}

// The application's resources folder as text ending in '/', or false.
bool applicationResources(FString& text)
{
    FNPath folder(FNPath::kFolder);
    if (!folder.setLocation(FNPath::kContentsFolder, "Resources", false))
        return false;
    text = folder.getDirectory();
    return true;
}

// The resource maps opened for bundles: the folder text (ending in '/') of
// each map's resource file, by reference number.
std::map<int32, FString>& resourceMaps()
{
    static std::map<int32, FString> maps;
    return maps;
}

}  // namespace

int32 UResource::openResourceMap(const FNPath& bundle)
{
    FString base;
    if (!const_cast<FNPath&>(bundle).getFullPath(base) || base.isEmpty())
        return -1;
    // A slash is added only where the path lacks one, so "/A" and "/A/" both become
    // "/A/Contents/Resources/Resources.rsrc/" and share one number. No check is made here that the
    // folder exists.
    if (base.text()[base.length() - 1] != '/')
        base.append("/");
    base.append("Contents/Resources/");
    base.append(kDefaultResourceFile);
    base.append("/");
    auto& maps = resourceMaps();
    for (const auto& [number, folder] : maps)
        if (folder.compare(base.text(), 1) == 0)
            return number;
    // std::map keeps its keys sorted, so rbegin is the highest open number: with 1 and 3 open the
    // next is 4. Numbers start at 1 because getClassicPath takes 0 as the application's default
    // file.
    const int32 number = maps.empty() ? 1 : maps.rbegin()->first + 1;
    maps.emplace(number, base);
    return number;
}

void UResource::closeResourceMap(int32 number)
{
    resourceMaps().erase(number);
}

UResource::UResource(int16 kind, int16 id, int32 resourceFile) : kind(kind), id(id), resourceFile(resourceFile) {}

UResource::UResource(int16 kind, const char* name, const FNPath* bundle) : kind(kind), id(-1), name(name), bundle(bundle)
{
}

UResource::~UResource() = default;

uint32 UResource::getResourceType(int16 kind)
{
    static const char* const types[] = {"PICT", "CURS", "DATA", "TEXT"};
    if (kind < 0 || kind > 3)
        return 0;
    return FFileType::makeMacType(types[kind]);
}

bool UResource::isSafeName(const char* text)
{
    if (!text || !*text || *text == '/')
        return false;
    const char* part = text;
    for (;;)
    {
        // Each pass checks one component, and the last has no slash after it. "a/b" passes; "a//b"
        // and "a/" fail on a zero-length part and "a/../b" on the two dots, while "..." counts as
        // an ordinary name.
        const char* end = std::strchr(part, '/');
        const size_t length = end ? size_t(end - part) : std::strlen(part);
        if (length == 0 || (length == 1 && part[0] == '.') || (length == 2 && part[0] == '.' && part[1] == '.'))
            return false;
        if (!end)
            return true;
        part = end + 1;
    }
}

FNPath* UResource::getPath()
{
    if (!name || !isSafeName(name))
        return nullptr;
    FString base;
    if (bundle)
    {
        if (!const_cast<FNPath*>(bundle)->getFullPath(base))
            return nullptr;
        base.append("/Contents/Resources/");
    }
    else if (!applicationResources(base))
        return nullptr;
    return pathInside(base, name);
}

FNPath* UResource::getClassicPath()
{
    if (name)
        return nullptr;
    const uint32 type = getResourceType(kind);
    if (type == 0)
        return nullptr;
    FString base;
    // A number that was closed or never opened gives null rather than falling back to the default
    // file.
    if (resourceFile != 0) {
        const auto found = resourceMaps().find(resourceFile);
        if (found == resourceMaps().end())
            return nullptr;
        base = found->second;
    } else {
        if (!applicationResources(base))
            return nullptr;
        base.append(kDefaultResourceFile);
        base.append("/");
    }
    // The longest text, such as "DATA/-32768", takes 11 characters and a terminator, so 16 bytes
    // hold it.
    char relative[16];
    const char typeText[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    std::snprintf(relative, sizeof relative, "%s/%d", typeText, int(id));
    return pathInside(base, relative);
}

CmBuffer* UResource::getHandle()
{
    FNPath* path = getClassicPath();
    if (!path)
        return nullptr;
    FNFileSystem* files = FNFileSystem::getInstance();
    const int64 bytes = files->getFileSize(path);
    CmBuffer* handle = nullptr;
    if (bytes > 0 && bytes <= INT32_MAX)
    {
        if (FStream* stream = files->openForRead(path, 0, nullptr))
        {
            handle = new CmBuffer(uint32(bytes));
            // A short read drops the buffer, so the caller gets the whole resource or null; the
            // stream is closed either way.
            if (stream->readFully(handle->getData(), bytes) != bytes)
            {
                handle->release();
                handle = nullptr;
            }
            files->closeStream(stream);
        }
    }
    path->release();
    return handle;
}

void UResource::releaseHandle(CmBuffer* handle)
{
    if (handle)
        handle->release();
}

int32 UResource::getSize()
{
    // Only a positive size counts as cached: after a 0 the next call asks again, so a file that
    // appears later is found.
    if (size > 0)
        return size;
    FNPath* path = name ? getPath() : getClassicPath();
    if (!path)
        return 0;
    const int64 bytes = FNFileSystem::getInstance()->getFileSize(path);
    path->release();
    size = bytes > 0 && bytes <= INT32_MAX ? int32(bytes) : 0;
    return size;
}

FStream* UResource::openStream()
{
    FNPath* path = name ? getPath() : getClassicPath();
    if (!path)
        return nullptr;
    FStream* stream = FNFileSystem::getInstance()->openForRead(path, 0, nullptr);
    path->release();
    return stream;
}
