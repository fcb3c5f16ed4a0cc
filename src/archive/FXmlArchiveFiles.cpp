// The file helpers of FXmlArchive: named documents in the settings folder
// (read from the Contents folder when the settings folder has none), saved
// behind a "_old" backup that comes back when anything fails.
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlArchive.h"
#include "core/FString.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FFileStream.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

UTranslatableString kTextReplaceQuestion("Do you want to replace ");
UTranslatableString kTextReplace("Replace");
UTranslatableString kTextCancel("Cancel");

constexpr int32 kReadMode = 1;
constexpr int32 kWriteMode = 2;

// Moves every entry of from into into: values of the same name are
// replaced, other entries of into stay. from is left without payloads.
void moveEntries(FAttributes& from, FAttributes& into)
{
    const int32 count = from.countEntries();
    for (int32 i = 0; i < count; ++i) {
        FStringIDAttribute* entry = from.entryAt(i);
        if (!entry)
            continue;
        const char* name = entry->getName().text();
        switch (entry->getKind()) {
        case FAttributeValue::kInt:
            into.setInt(name, entry->getInt());
            break;
        case FAttributeValue::kFloat:
            into.setFloat(name, entry->getFloat());
            break;
        case FAttributeValue::kString:
            into.setString(name, entry->getString(), true);
            break;
        case FAttributeValue::kObject: {
            const bool held = (entry->getFlags() & (FAttributeValue::kShared | FAttributeValue::kOwned)) != 0;
            if (CmObject* object = entry->detachObject())
                into.setObject(name, object, held);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

FStream* FXmlArchive::openForLoading(const char* fileName)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem)
        return nullptr;
    FStream* stream = nullptr;
    for (const int32 location : {FNPath::kPreferencesFolder, FNPath::kContentsFolder}) {
        // On the heap: the stream keeps a reference to its path.
        auto* path = new FNPath;
        if (makeSettingsPathFor(*path, fileName, location, false))
            stream = fileSystem->openForRead(path, kReadMode, nullptr);
        path->release();
        if (stream)
            break;
    }
    return stream;
}

namespace {

bool storeObject(void* source, FAttributes& into)
{
    auto* object = static_cast<CmObject*>(source);
    return object && object->storeAttributes(into);
}

bool storeSet(void* source, FAttributes& into)
{
    // Entries are shared, not copied: the set is only read while writing.
    return static_cast<FAttributes*>(source)->storeAttributes(into);
}

}  // namespace

bool FXmlArchive::makeSettingsPathFor(FNPath& path, const char* fileName, int32 location, bool create)
{
    // A plain name only: a separator or a dot name would reach outside the
    // settings folder.
    if (!fileName || !*fileName || std::strchr(fileName, '/') || !std::strcmp(fileName, ".") ||
        !std::strcmp(fileName, ".."))
        return false;
    path.setKind(FPath::kFile);
    if (!path.setLocation(location, nullptr, create))
        return false;
    const FFileType& type = getFileType();
    FString name(fileName);
    name.append(".");
    name.append(type.getDosType().text());
    path.setName(name.text());
    path.setFileType(type);
    return true;
}

bool FXmlArchive::loadObject(FStream* stream, const char* rootName, CmObject* object, const ClassFilter& filter)
{
    if (!stream || !object)
        return false;
    auto* set = new FAttributes;
    FXmlArchive archive(stream, false);
    archive.setClassFilter(filter);
    const bool ok = archive.read(rootName, *set) && object->restoreAttributes(*set);
    set->release();
    return ok;
}

bool FXmlArchive::loadObjectFromFile(const char* fileName, const char* rootName, CmObject* object,
                                     const ClassFilter& filter)
{
    if (!object)
        return false;
    FStream* stream = openForLoading(fileName);
    if (!stream)
        return false;
    const bool ok = loadObject(stream, rootName, object, filter);
    FNFileSystem::getInstance()->closeStream(stream);
    return ok;
}

bool FXmlArchive::loadAttributesFromFile(const char* fileName, const char* rootName, FAttributes& set,
                                         const ClassFilter& filter)
{
    FStream* stream = openForLoading(fileName);
    if (!stream)
        return false;
    // Read apart first: a document that breaks off must not leave half of
    // itself in the caller's set.
    auto* read = new FAttributes;
    FXmlArchive archive(stream, false);
    archive.setClassFilter(filter);
    const bool ok = archive.read(rootName, *read);
    FNFileSystem::getInstance()->closeStream(stream);
    if (ok)
        moveEntries(*read, set);
    read->release();
    return ok;
}

bool FXmlArchive::saveObjectToFile(const char* fileName, const char* rootName, CmObject* object, bool ask)
{
    if (!object)
        return false;
    return saveWith(fileName, rootName, ask, storeObject, object);
}

bool FXmlArchive::saveAttributesToFile(const char* fileName, const char* rootName, FAttributes& set, bool ask)
{
    return saveWith(fileName, rootName, ask, storeSet, &set);
}

bool FXmlArchive::saveWith(const char* fileName, const char* rootName, bool ask,
                           bool (*store)(void* source, FAttributes& into), void* source)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem || !rootName)
        return false;
    // On the heap: the stream keeps a reference to its path.
    auto* heldPath = new FNPath;
    const bool ok = saveWithPath(*heldPath, fileName, rootName, ask, store, source);
    heldPath->release();
    return ok;
}

bool FXmlArchive::saveWithPath(FNPath& path, const char* fileName, const char* rootName, bool ask,
                               bool (*store)(void* source, FAttributes& into), void* source)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!makeSettingsPathFor(path, fileName, FNPath::kPreferencesFolder, true))
        return false;

    const bool exists = fileSystem->fileExists(&path);
    if (exists && ask) {
        FString message(kTextReplaceQuestion.getText());
        message.append(fileName);
        message.append("?");
        if (UAlert::askSaveChanges(message.text(), kTextReplace.getText(), kTextCancel.getText()) != 1)
            return false;
    }

    FString backupName(fileName);
    backupName.append("_old");
    FNPath backup;
    bool hasBackup = false;
    if (exists) {
        if (!makeSettingsPathFor(backup, backupName.text(), FNPath::kPreferencesFolder, false))
            return false;
        if (fileSystem->fileExists(&backup))
            fileSystem->removeFile(&backup);
        FNPath moving(path);
        hasBackup = fileSystem->renameFile(&moving, backup.getName().text());
        // Without a backup the file would be overwritten in place, and a
        // failure later on would lose it: leave it alone instead.
        if (!hasBackup)
            return false;
    }

    bool ok = false;
    if (FStream* stream = fileSystem->openForWrite(&path, kWriteMode, nullptr)) {
        auto* set = new FAttributes;
        if (store(source, *set)) {
            FXmlArchive archive(stream, true);
            ok = archive.write(rootName, *set);
        }
        set->release();
        // Bytes still buffered may fail to reach the disk: that is a failed
        // write too.
        stream->flush();
        if (stream->isA("FFileStream")) {
            auto* file = static_cast<FFileStream*>(stream);
            ok = !file->hasError() && file->close() && ok;
        } else {
            ok = stream->isOk() && ok;
        }
        fileSystem->closeStream(stream);
    }

    if (ok) {
        if (hasBackup)
            fileSystem->removeFile(&backup);
        return true;
    }
    fileSystem->removeFile(&path);
    if (hasBackup) {
        FNPath restoring(backup);
        fileSystem->renameFile(&restoring, path.getName().text());
    }
    return false;
}

bool FXmlArchive::removeSettingsFile(const char* fileName)
{
    FNPath path;
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    return fileSystem && makeSettingsPathFor(path, fileName, FNPath::kPreferencesFolder, false) &&
           fileSystem->removeFile(&path);
}

bool FXmlArchive::settingsFileExists(const char* fileName)
{
    FNPath path;
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    return fileSystem && makeSettingsPathFor(path, fileName, FNPath::kPreferencesFolder, false) &&
           fileSystem->fileExists(&path);
}
