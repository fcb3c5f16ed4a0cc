// The file helpers of FXmlArchive: named documents in the settings folder
// (read from the Contents folder when the settings folder has none), each
// replaced whole when saved, with the previous document kept as "<name>_old"
// while that runs, unless the file holds the document already; a document
// that does not read whole gives way to it.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlArchive.h"
#include "core/FString.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FNFileReplacement.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

UTranslatableString kTextReplaceQuestion("Do you want to replace ");
UTranslatableString kTextReplace("Replace");
UTranslatableString kTextCancel("Cancel");

constexpr int32 kReadMode = 1;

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

FStream* FXmlArchive::openForLoading(const char* fileName, int32 location)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem)
        return nullptr;
    FStream* stream = nullptr;
    // On the heap: the stream keeps a reference to its path.
    auto* path = new FNPath;
    if (makeSettingsPathFor(*path, fileName, location, false))
        stream = fileSystem->openForRead(path, kReadMode, nullptr);
    path->release();
    return stream;
}

namespace {

bool readWhole(FStream* stream, const char* rootName, FAttributes& set, const FAttributeArchiveBase::ClassFilter& filter)
{
    FXmlArchive archive(stream, false);
    archive.setClassFilter(filter);
    return archive.read(rootName, set);
}

FString backupNameOf(const char* fileName)
{
    FString name(fileName);
    name.append("_old");
    return name;
}

// Whether two documents of this writer hold the same: byte for byte, but for
// the values of their "ID" attributes, which are the objects' identities
// (their addresses as they were written) and so differ from run to run for
// the same content. The IDs of one must stand one for one for those of the
// other, so that every reference still names the same object. A value never
// holds the text ` ID="`: its quotes are written as entities.
bool isSameDocument(const FMemoryStream& written, const FMemoryStream& held)
{
    const std::string_view a(reinterpret_cast<const char*>(written.getData()), static_cast<size_t>(written.getSize()));
    const std::string_view b(reinterpret_cast<const char*>(held.getData()), static_cast<size_t>(held.getSize()));
    constexpr std::string_view kId = " ID=\"";
    std::unordered_map<std::string_view, std::string_view> forward, backward;
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.compare(i, kId.size(), kId) == 0 && b.compare(j, kId.size(), kId) == 0) {
            i += kId.size();
            j += kId.size();
            const size_t endA = a.find('"', i);
            const size_t endB = b.find('"', j);
            if (endA == std::string_view::npos || endB == std::string_view::npos)
                return false;
            const std::string_view idA = a.substr(i, endA - i);
            const std::string_view idB = b.substr(j, endB - j);
            if (forward.try_emplace(idA, idB).first->second != idB || backward.try_emplace(idB, idA).first->second != idA)
                return false;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

}  // namespace

bool FXmlArchive::readDocument(const char* fileName, const char* rootName, FAttributes& set,
                               const ClassFilter& filter)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem)
        return false;
    FStream* stream = openForLoading(fileName, FNPath::kPreferencesFolder);
    const bool present = stream != nullptr;
    if (stream) {
        const bool read = readWhole(stream, rootName, set, filter);
        fileSystem->closeStream(stream);
        if (read)
            return true;
    }
    // A save cut short by a crash leaves the previous document as the backup;
    // a document that breaks off is never taken when a whole one exists.
    const FString backupName = backupNameOf(fileName);
    if (FStream* backup = openForLoading(backupName.text(), FNPath::kPreferencesFolder)) {
        set.removeAllEntries();
        const bool read = readWhole(backup, rootName, set, filter);
        fileSystem->closeStream(backup);
        if (read) {
            std::fprintf(stderr, "Settings document \"%s\" %s; its backup \"%s\" was read instead\n", fileName,
                         present ? "does not read whole" : "is missing", backupName.text());
            return true;
        }
        set.removeAllEntries();
    }
    if (present)
        return false;
    stream = openForLoading(fileName, FNPath::kContentsFolder);
    if (!stream)
        return false;
    const bool read = readWhole(stream, rootName, set, filter);
    fileSystem->closeStream(stream);
    return read;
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
    const bool ok = readWhole(stream, rootName, *set, filter) && object->restoreAttributes(*set);
    set->release();
    return ok;
}

bool FXmlArchive::loadObjectFromFile(const char* fileName, const char* rootName, CmObject* object,
                                     const ClassFilter& filter)
{
    if (!object)
        return false;
    auto* set = new FAttributes;
    const bool ok = readDocument(fileName, rootName, *set, filter) && object->restoreAttributes(*set);
    set->release();
    return ok;
}

bool FXmlArchive::loadAttributesFromFile(const char* fileName, const char* rootName, FAttributes& set,
                                         const ClassFilter& filter)
{
    // Read apart first: a document that breaks off must not leave half of
    // itself in the caller's set.
    auto* read = new FAttributes;
    const bool ok = readDocument(fileName, rootName, *read, filter);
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

    // The document is made in memory first, and one the file already holds
    // is not written again: a save that changes nothing (the same settings
    // at every quit) syncs nothing, and a sync on a busy disk waits for the
    // other programs' writes, at times for seconds.
    auto* document = new FMemoryStream;
    bool made = false;
    auto* set = new FAttributes;
    if (store(source, *set)) {
        FXmlArchive archive(document, true);
        made = archive.write(rootName, *set);
    }
    set->release();
    bool unchanged = false;
    if (made && exists)
        if (FStream* present = fileSystem->openForRead(&path, kReadMode, nullptr)) {
            auto* held = new FMemoryStream;
            unchanged = held->copyFrom(present) && isSameDocument(*document, *held);
            held->release();
            fileSystem->closeStream(present);
        }
    if (!made || unchanged) {
        document->release();
        return made;
    }

    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream) {
        document->release();
        return false;
    }
    // The previous document stays as the backup while it is replaced; a
    // backup that cannot be made costs nothing but itself, since the
    // replace never touches the document before it is whole.
    FNPath backup;
    const bool hasBackup = exists &&
                           makeSettingsPathFor(backup, backupNameOf(fileName).text(), FNPath::kPreferencesFolder, false) &&
                           replacement.keepBackup(backup);
    const bool written = document->copyTo(stream);
    document->release();
    if (!replacement.commit(written))
        return false;
    if (hasBackup)
        fileSystem->removeFile(&backup);
    return true;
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
