// The file helpers of FNewArchive: named binary archive files ("<name>.bin")
// in the application's settings folder, read from the older settings folder
// (the bundle's Contents folder) when the settings folder has none.
#include <cstring>

#include "archive/FNewArchive.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FFileStream.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

constexpr int32 kPlainMode = 0;  // buffered, no update access

// The path of the archive file name in a standard location. Only a plain
// name is accepted: a separator or a dot name would reach outside the
// settings folder.
bool makeArchivePath(FNPath& path, const char* name, int32 location, bool create)
{
    if (!name || !*name || std::strchr(name, '/') || !std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    path.setKind(FPath::kFile);
    if (!path.setLocation(location, nullptr, create))
        return false;
    const FFileType& type = FNewArchive::getFileType();
    FString fileName(name);
    fileName.append(".");
    fileName.append(type.getDosType().text());
    path.setName(fileName.text());
    path.setFileType(type);
    return true;
}

}  // namespace

const FFileType& FNewArchive::getFileType()
{
    static const FFileType type("Korvalund BIN File", "DATA", "bin", "bin");
    return type;
}

bool FNewArchive::saveObjectToFile(const char* name, CmObject* object)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!object || !fileSystem)
        return false;
    FNPath path;
    if (!makeArchivePath(path, name, FNPath::kPreferencesFolder, true))
        return false;
    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream)
        return false;
    bool saved = false;
    {
        FNewArchive archive(stream, true);
        // A stream that failed underneath leaves a damaged file even when
        // the object is content: that is a failed save too.
        saved = object->writeArchive(archive) && archive.getError() == kNoError;
    }
    return replacement.commit(saved);
}

bool FNewArchive::loadObjectFromFile(const char* name, CmObject* object)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!object || !fileSystem)
        return false;
    FStream* stream = nullptr;
    for (const int32 location : {FNPath::kPreferencesFolder, FNPath::kContentsFolder})
    {
        // On the heap: the stream may keep a reference to its path.
        auto* path = new FNPath;
        if (makeArchivePath(*path, name, location, false))
            stream = fileSystem->openForRead(path, kPlainMode, nullptr);
        path->release();
        if (stream)
            break;
    }
    if (!stream)
        return false;
    bool loaded = false;
    {
        FNewArchive archive(stream, false);
        // A file cut short must not count as loaded because the object did
        // not look at the archive's error.
        loaded = object->readArchive(archive) && archive.getError() == kNoError;
    }
    fileSystem->closeStream(stream);
    return loaded;
}

bool FNewArchive::fileExists(const char* name)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath path;
    return fileSystem && makeArchivePath(path, name, FNPath::kPreferencesFolder, false) && fileSystem->fileExists(&path);
}

bool FNewArchive::removeFile(const char* name)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath path;
    return fileSystem && makeArchivePath(path, name, FNPath::kPreferencesFolder, false) && fileSystem->removeFile(&path);
}
