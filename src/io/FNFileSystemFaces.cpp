/*
 * Checks what a component passes in as bare interfaces and records, turns it into the framework's
 * own path, stream and file type objects, and runs the matching file operation. An interface
 * argument goes through objectBehind and then a test of its class name, so where a path or stream
 * is required, a null or foreign object gives kInvalidArgument before a file is touched. A request
 * that was well formed but failed, found nothing or was cancelled gives kResultFalse. Paths,
 * streams and lists go out through an out parameter, which is filled only on success.
 */
#include <cstring>

#include "containers/CmLinkedList.h"
#include "core/FHostClasses.h"
#include "core/IList.h"
#include "gui/values/CmTime.h"
#include "io/FNFileSystem.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FUrl.h"

// The IFileSystem and IFileSystem2 faces of the native file system: each
// method checks what a component handed in and calls the operation behind.

namespace {

constexpr int32 kResultOk = 0;
constexpr int32 kResultFalse = 1;
constexpr int32 kInvalidArgument = 2;

// Cuts the caller's mode down to its low four bits before it reaches the open calls: 0x13 goes on
// as 0x03.
constexpr int32 kOpenModeBits = 0x0F;

// The framework object behind an interface, borrowed.
CmObject* objectBehind(FUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    void* object = nullptr;
    if (unknown->queryInterface(FUID().bytes(), &object) != 0)
        return nullptr;
    return static_cast<CmObject*>(object);
}

// A component's type record as a file type; the record's texts need not end
// in a NUL.
FFileType* fileTypeOf(const PathFileTypeInfo& record)
{
    // The new type belongs to the caller; browseFiles puts it into an owning list, which frees it.
    auto* type = new FFileType;
    type->setMacType(static_cast<uint32>(record.macType));
    // One byte longer than the field and zeroed throughout, so a text that fills its field to the
    // last byte still ends in a NUL after the copy.
    char extension[sizeof record.extension + 1] = {};
    std::memcpy(extension, record.extension, sizeof record.extension);
    char description[sizeof record.name + 1] = {};
    std::memcpy(description, record.name, sizeof record.name);
    type->setDosType(extension);
    type->setUnixType(extension);
    type->setName(description);
    return type;
}

// browseFiles' flags and the most type records it takes.
constexpr int32 kBrowseOpenOne = 0x02;
// Tested before kBrowseOpenOne, so flags of 0x06 bring up the save dialog; with neither bit set,
// several files can be opened.
constexpr int32 kBrowseSave = 0x04;
constexpr int32 kMaxBrowseTypes = 256;

// The class name is tested before the downcast because a component may hand in an object of
// another class; that case and a null interface both come back as null.
FNPath* pathBehind(FUnknown* unknown)
{
    CmObject* object = objectBehind(unknown);
    return object && object->isKindOf("FNPath") ? static_cast<FNPath*>(object) : nullptr;
}

FStream* streamBehind(FUnknown* unknown)
{
    CmObject* object = objectBehind(unknown);
    return object && object->isKindOf("FStream") ? static_cast<FStream*>(object) : nullptr;
}

int32 resultOf(bool done)
{
    return done ? kResultOk : kResultFalse;
}

}  // namespace

// The out pointer is cleared before the path is looked at, so a bad path also leaves null in it.
// The opened stream goes to the caller, who ends it through close().
int32 FNFileSystem::openWrite(FUnknown* path, int32 mode, IBStream** stream)
{
    if (stream)
        *stream = nullptr;
    FNPath* native = pathBehind(path);
    if (!native || !stream)
        return kInvalidArgument;
    FStream* opened = openForWrite(native, mode & kOpenModeBits, nullptr);
    if (!opened)
        return kResultFalse;
    *stream = opened;
    return kResultOk;
}

int32 FNFileSystem::openRead(FUnknown* path, int32 mode, IBStream** stream)
{
    FNPath* native = pathBehind(path);
    if (!native || !stream)
        return kInvalidArgument;
    *stream = nullptr;
    FStream* opened = openForRead(native, mode & kOpenModeBits, nullptr);
    if (!opened)
        return kResultFalse;
    *stream = opened;
    return kResultOk;
}

// Takes the streams that openRead and openWrite hand out; an object that is not an FStream is
// refused and stays open.
int32 FNFileSystem::close(FUnknown* stream)
{
    FStream* opened = streamBehind(stream);
    if (!opened)
        return kInvalidArgument;
    closeStream(opened);
    return kResultOk;
}

// A folder goes with everything in it. What is not an existing folder is treated as a file.
int32 FNFileSystem::remove(FUnknown* path)
{
    FNPath* native = pathBehind(path);
    if (!native)
        return kInvalidArgument;
    return resultOf(folderExists(native) ? removeFolder(native, true) : removeFile(native));
}

// Asks for files only, existsFolder does the same for folders. The result pointer may be null,
// since the return value tells found from missing as well.
int32 FNFileSystem::exists(FUnknown* path, bool* result)
{
    FNPath* native = pathBehind(path);
    if (!native)
        return kInvalidArgument;
    const bool found = fileExists(native);
    if (result)
        *result = found;
    return resultOf(found);
}

int32 FNFileSystem::rename(FUnknown* path, const char* newName)
{
    FNPath* native = pathBehind(path);
    if (!native)
        return kInvalidArgument;
    return resultOf(renameFile(native, newName));
}

int32 FNFileSystem::move(FUnknown* source, FUnknown* destination, bool adoptDestination)
{
    FNPath* from = pathBehind(source);
    FNPath* to = pathBehind(destination);
    if (!from || !to)
        return kInvalidArgument;
    return resultOf(moveFile(from, to, adoptDestination));
}

// Works in place: the name is corrected in an FString and written back together with its NUL,
// hence length + 1. When no valid name can be made, the caller's buffer keeps its text.
int32 FNFileSystem::validateName(char* name)
{
    if (!name)
        return kInvalidArgument;
    FString text(name);
    if (!makeValidFileName(text, '_'))
        return kResultFalse;
    // Valid names are never longer, so the caller's buffer holds them.
    std::memcpy(name, text.text(), static_cast<size_t>(text.length()) + 1);
    return kResultOk;
}

int32 FNFileSystem::createPath(const char* text, IPath** path)
{
    if (!path)
        return kInvalidArgument;
    *path = nullptr;
    FString posix(text ? text : "");
    // Only a text with a scheme is a URL: read as one, a plain "/a/b" would
    // lose its leading slash to the host part and turn relative.
    if (posix.findText("://") > 0) {
        FUrl url(posix.text());
        FString file(url.getFile());
        // A URL without a file part, or with one that cannot be unescaped, leaves the whole text
        // in place as the path.
        if (!file.isEmpty() && FUrl::unescape(file))
            posix = file;
    }
    // A null or empty text still makes a path object. Its creation reference passes to the caller
    // along with the interface.
    auto* native = new FNPath(posix.text(), FPath::kFile);
    *path = native->getInterface();
    return kResultOk;
}

int32 FNFileSystem::browseFile(bool save, const char* title, const PathFileTypeInfo* type, IPath** path)
{
    if (!path || !type)
        return kInvalidArgument;
    *path = nullptr;
    // May live on the stack because the single-type dialogs put it into a list that does not own
    // its elements.
    FFileType fileType;
    fileType.setMacType(static_cast<uint32>(type->macType));
    char extension[sizeof type->extension + 1] = {};
    std::memcpy(extension, type->extension, sizeof type->extension);
    char description[sizeof type->name + 1] = {};
    std::memcpy(description, type->name, sizeof type->name);
    fileType.setDosType(extension);
    fileType.setName(description);
    FNPath* chosen = save ? browseSaveSingleType(title, &fileType, nullptr, nullptr, 0, nullptr)
                          : browseOpenSingleType(title, &fileType, nullptr, nullptr, 0);
    if (!chosen)
        return kResultFalse;
    *path = chosen->getInterface();
    return kResultOk;
}

int32 FNFileSystem::existsFolder(FUnknown* path)
{
    FNPath* native = pathBehind(path);
    if (!native)
        return kInvalidArgument;
    return resultOf(folderExists(native));
}

int32 FNFileSystem::makeFolder(FUnknown* path)
{
    FNPath* native = pathBehind(path);
    if (!native)
        return kInvalidArgument;
    return resultOf(createFolder(native));
}

int32 FNFileSystem::getFlags(FUnknown* path, int32* flags)
{
    if (!pathBehind(path))
        return kInvalidArgument;
    if (flags)
        *flags = 0;
    return kResultOk;
}

int32 FNFileSystem::browseFolder(bool allowCreate, const char* title, FUnknown* initialFolder, IPath** path)
{
    if (!path)
        return kInvalidArgument;
    *path = nullptr;
    // Null or a foreign object is allowed here: the dialog then starts in the default folder. A
    // native path is also an output, since chooseFolder overwrites it with the folder chosen.
    FNPath* folder = pathBehind(initialFolder);
    FNPath* chosen = allowCreate ? browseForFolder(title, folder) : browseForExistingFolder(title, folder);
    if (!chosen)
        return kResultFalse;
    *path = chosen->getInterface();
    return kResultOk;
}

int32 FNFileSystem::getFileTime(FUnknown* path, int32 which, FUnknown* time)
{
    FNPath* native = pathBehind(path);
    CmObject* object = objectBehind(time);
    if (!native || !object || !object->isKindOf("CmTime") || (which != 0 && which != 1))
        return kInvalidArgument;
    auto* moment = static_cast<CmTime*>(object);
    // The two dates share one call: 0 fills its third argument and 1 its second, and the null
    // tells it which one is not wanted.
    return resultOf(which == 0 ? getFileDates(native, nullptr, moment) : getFileDates(native, moment, nullptr));
}

int32 FNFileSystem::browseFiles(const char* title, const PathFileTypeInfo* types, int32 count, int16 defaultTypeIndex,
                                FUnknown* initialFolder, int32 flags, IList** result)
{
    // The count is checked before the first record is read, as the loop below trusts it to be the
    // length of the caller's array.
    if (!result || !types || count <= 0 || count > kMaxBrowseTypes)
        return kInvalidArgument;
    *result = nullptr;
    CmLinkedList fileTypes;
    fileTypes.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < count; ++i)
        fileTypes.append(fileTypeOf(types[i]));
    FNPath* folder = pathBehind(initialFolder);
    CmLinkedList chosen;
    // A shared list holds a reference of its own to each path, so the one returned by the dialog
    // is released right after the append.
    chosen.setOwnership(CmContainer::kShared);
    if (flags & kBrowseSave) {
        if (FNPath* path = browseSave(title, &fileTypes, defaultTypeIndex, folder, nullptr, 0, nullptr)) {
            chosen.append(path);
            path->release();
        }
    } else if (flags & kBrowseOpenOne) {
        if (FNPath* path = browseOpen(title, &fileTypes, defaultTypeIndex, folder, nullptr, 0, nullptr)) {
            chosen.append(path);
            path->release();
        }
    } else {
        browseOpenMultiple(title, &chosen, &fileTypes, defaultTypeIndex, folder, nullptr, 0, nullptr);
    }
    // The list alone decides whether there was a choice, which covers a cancel in all three
    // dialogs.
    if (chosen.getCount() == 0)
        return kResultFalse;
    // The list comes from whatever provider is registered for IList: it is
    // used only through the face it answers for that identifier.
    FUnknown* made = FHostClasses::findClass(IList::iid.bytes());
    IList* list = nullptr;
    void* face = nullptr;
    if (made && made->queryInterface(IList::iid.bytes(), &face) == 0 && face)
        list = static_cast<IList*>(face);
    // The provider's object is let go before the list is used, so the face must hold a reference
    // of its own.
    if (made)
        made->release();
    if (!list)
        return kResultFalse;
    for (int32 i = 0; i < chosen.getCount(); ++i)
        list->add(static_cast<FNPath*>(chosen.at(i))->getInterface());
    *result = list;
    return kResultOk;
}
