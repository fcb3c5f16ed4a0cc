/*
 * Carries out file work on local disks: opening, closing, copying, moving, renaming, trashing and
 * querying, together with the upkeep of the instance that serves the process. An operation
 * typically narrows the generic path to a native one, hands it to a mounted archive's file system
 * where that applies, and otherwise turns it into POSIX text for the platform calls. Streams leave
 * holding a reference to their path or handler's data and come back through closeStream, which
 * gives up the caller's reference. Removals, renames and moves that succeed are announced through
 * notifyPathChanged. Constructor, destructor and processInstance share three file-level variables
 * that decide which instance getInstance answers.
 */
#include "io/FNFileSystem.h"

#include <cerrno>
#include <cstdio>

#include "archive/FDefaultPool.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/values/CmTime.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FArchiveManager.h"
#include "io/FFileStream.h"
#include "io/FNFileIterator.h"
#include "io/FNMonitor.h"
#include "io/FNPath.h"
#include "io/FUrl.h"
#include "io/FUrlHandler.h"
#include "io/FUrlStream.h"
#include "io/FileSystemChange.h"
#include "platform/files/FileDescriptors.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Trash.h"

CM_REGISTER_CLASS(FNFileSystem, FFileSystem, 0);

namespace platform = tw::platform;

namespace {

UTranslatableString kTextCopyingResourceFork("Copying Resource Fork: ");

constexpr int32 kStdioBufferSize = 16384;
constexpr int32 kLongestFileName = 1024;
constexpr int32 kArchiveReadMode = 5;
// The save and load hooks must use the same key; a changed key would no longer find a folder saved
// under the old one.
constexpr const char* kDefaultFolderKey = "Global Default";

// A plain pointer with a constant initialiser, so it is already null before any dynamic
// initialiser runs. That lets another unit call getInstance() during its own static
// initialisation.
FNFileSystem* globalFileSystem = nullptr;
// Points at the static object inside processInstance(), not at a passing instance; null before
// that object is made and again once it is destroyed.
FNFileSystem* ownInstance = nullptr;
bool ownInstanceEnded = false;  // at exit: nothing may make it again

// ---- argument forms -------------------------------------------------------------------

FNPath* nativeOf(FPath* path)
{
    // The kind check is what makes the cast valid. Null and foreign path classes both come out as
    // null, which the operations treat as an invalid argument.
    return path && path->isKindOf("FNPath") ? static_cast<FNPath*>(path) : nullptr;
}

// The UTF-8 text of a native path; false when it has none or it is too long.
struct PosixText
{
    char text[FNPath::kPosixBufferSize];
    bool valid = false;

    // A null path just leaves valid false, so the result of nativeOf can be passed in unchecked,
    // as removeFile and moveToTrash do. The buffer is zeroed first and so is a terminated string
    // even when the conversion fails.
    explicit PosixText(FNPath* path) : text{} { valid = path && path->getPosixPath(text, sizeof text); }
    explicit operator bool() const { return valid; }
};

// A path inside a mounted archive: that archive's file system and the path
// inside it, released when the redirection goes.
class ArchiveRedirect
{
public:
    explicit ArchiveRedirect(FPath* path)
    {
        if (!path)
            return;
        FArchiveManager* manager = FArchiveManager::getInstance();
        system = manager->fileSystemFor(path);
        if (system)
            inner = manager->innerPath(path);
        // A file system without an inner path cannot be used. Clearing it here makes the bool test
        // stand for both, so that callers may use getInner() without a null check.
        if (!inner)
            system = nullptr;
    }
    ~ArchiveRedirect()
    {
        // Only the inner path is owned; the file system is borrowed from the archive manager and
        // must not be released here.
        if (inner)
            inner->release();
    }
    // A copy would release the same inner path a second time.
    ArchiveRedirect(const ArchiveRedirect&) = delete;
    ArchiveRedirect& operator=(const ArchiveRedirect&) = delete;

    explicit operator bool() const { return system != nullptr; }
    FFileSystem* getSystem() const { return system; }
    FPath* getInner() const { return inner; }

private:
    FFileSystem* system = nullptr;
    FPath* inner = nullptr;
};

bool liesInArchive(FPath* path)
{
    return path && FArchiveManager::getInstance()->containsPath(path);
}

bool isUpdateMode(int32 mode)
{
    return (mode & FFileSystem::kModeUpdateBits) != 0;
}

// A new file stream that holds a reference to its path and carries the
// path's file type.
// A stream to read takes its type once it is open (typeNow false): a type
// still to be detected then comes from the bytes it reads, not from opening
// the file a second time.
FFileStream* newStreamFor(FNPath* path, int32 mode, bool typeNow = true)
{
    auto* stream = new FFileStream(mode);
    // closeStream reads the path back from the stream, possibly long after the opener gave up its
    // own reference, so the stream needs one of its own.
    path->addRef();
    stream->setPath(path);
    if (typeNow)
        stream->setFileType(path->getFileType());
    return stream;
}

bool openStdio(FFileStream* stream, const char* posix, const char* how)
{
    // On failure errno is still that of fopen when this returns, and failOpen reports it; no other
    // library call may be put in between.
    std::FILE* file = std::fopen(posix, how);
    if (!file)
        return false;
    // Must come before the first read or write on the file. The null buffer leaves the allocation
    // to the C library, which frees it again at fclose.
    std::setvbuf(file, nullptr, _IOFBF, kStdioBufferSize);
    stream->setFile(file);
    return true;
}

FStream* failOpen(FFileStream* stream, int32* error)
{
    // errno is read before the release, because destroying the stream may run library calls that
    // overwrite it.
    if (error)
        *error = errno;
    stream->release();
    return nullptr;
}

// Double-byte languages: a trail byte may equal an ASCII character.
// Replaces every `from` outside double-byte characters by `to`.
bool replaceCharacter(FString& text, char from, char to)
{
    if (text.isEmpty())
        return false;
    const int32 language = ULanguageInfo::getLanguage();
    const bool doubleByte = isDoubleByteLanguage(language);
    FString result(text);
    char* bytes = const_cast<char*>(result.text());
    bool changed = false;
    for (int32 i = 0; bytes[i]; ++i) {
        // A lead byte and its trail byte are stepped over together: a lead byte at index 3 moves i
        // to 4 here and to 5 in the loop. The test for a following byte keeps a cut-off lead byte
        // at the end of the text from carrying i past the terminator.
        if (doubleByte && isDoubleByteLeadByte(language, static_cast<uint8>(bytes[i])) && bytes[i + 1]) {
            ++i;
        } else if (bytes[i] == from) {
            bytes[i] = to;
            changed = true;
        }
    }
    if (changed)
        text = result;
    return changed;
}

// ---- the global instance, its settings and its component offers ------------------------

FUnknown* offerFileSystem()
{
    // Hands out the same face that queryInterface answers. The one shared instance is offered,
    // whereas offerFileIterator makes a new object at each call.
    return static_cast<IFileSystem2*>(FNFileSystem::getInstance());
}

FUnknown* offerFileIterator()
{
    return static_cast<IFileIterator*>(new FNFileIterator);
}

// The constant exists for its initialiser: the comma expression registers the lambda during static
// initialisation and then yields true. Both file system ids lead to one offer because
// queryInterface accepts either.
const bool fileSystemOffered = (addStartupFunction([] {
                                    FHostClasses::addClass(IFileSystem::iid, offerFileSystem);
                                    FHostClasses::addClass(IFileSystem2::iid, offerFileSystem);
                                    FHostClasses::addClass(IFileIterator::iid, offerFileIterator);
                                }),
                                true);

void saveDefaultFolder()
{
    // getInstance() answers null once the process's own instance has ended, so a hook that runs
    // that late does nothing.
    if (FNFileSystem* system = FNFileSystem::getInstance())
        system->getDefaultFolder()->saveToDefaults(kDefaultFolderKey);
}

void loadDefaultFolder()
{
    if (FNFileSystem* system = FNFileSystem::getInstance())
        system->getDefaultFolder()->loadFromDefaults(kDefaultFolderKey);
}

const FInitializer defaultFolderHooks(
    [] {
        FDefaultPool::addSaveHook(saveDefaultFolder);
        FDefaultPool::addLoadHook(loadDefaultFolder);
        return true;
    },
    "FNFileSystem", nullptr);

// Constructed during static initialisation, whichever unit asks first.
const bool staticInstanceMade = (FNFileSystem::getInstance(), true);

}  // namespace

// ---- construction ----------------------------------------------------------------------

FNFileSystem::FNFileSystem() : defaultFolder(new FNPath(FPath::kFile))
{
    globalFileSystem = this;
}

// The destructor releases defaultFolder, so a copy needs a folder path of its own; sharing the
// pointer would release it twice. globalFileSystem is left alone, so a clone does not take over
// the global role.
FNFileSystem::FNFileSystem(const FNFileSystem& other)
    : FFileSystem(other),
      IFileSystem2(other),
      defaultFolder(new FNPath(*other.defaultFolder)),
      volumeListeners(other.volumeListeners),
      creatorCode(other.creatorCode)
{
}

FNFileSystem::~FNFileSystem()
{
    // Comes first because the watch thread reads volumeListeners, which is destroyed right after
    // this body.
    endVolumeWatch();
    FArchiveManager::releaseInstance();
    defaultFolder->release();
    // A passing instance (a test's, a clone made global) hands the role back
    // to the process's own rather than leaving everyone a dangling pointer.
    if (ownInstance == this) {
        ownInstance = nullptr;
        ownInstanceEnded = true;
    }
    // Depends on ownInstance having been cleared above: when the process's own instance goes, the
    // global pointer becomes null instead of pointing at the object being destroyed.
    if (globalFileSystem == this)
        globalFileSystem = ownInstance;
}

FNFileSystem* FNFileSystem::processInstance()
{
    // After the static object below has been destroyed, returning it would give out a dead object,
    // so callers at exit get null.
    if (ownInstanceEnded)
        return nullptr;
    // Built on the first call. Its constructor also sets globalFileSystem, which is why
    // getInstance() can return that pointer right after calling this.
    static FNFileSystem instance;
    if (!ownInstance)
        ownInstance = &instance;
    return ownInstance;
}

CmObject* FNFileSystem::clone() const
{
    return new FNFileSystem(*this);
}

FNFileSystem* FNFileSystem::getInstance()
{
    if (!globalFileSystem)
        processInstance();
    return globalFileSystem;
}

int32 FNFileSystem::queryInterface(const uint8* iid, void** obj)
{
    // A null argument or an unknown id goes on to the base class. No reference is added for the
    // answer, as addRef counts nothing here.
    if (obj && iid && (IFileSystem::iid.equals(iid) || IFileSystem2::iid.equals(iid))) {
        *obj = static_cast<IFileSystem2*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FNFileSystem::addRef()
{
    // The process's instance is a static object, so a count that reached zero must not delete it.
    // It follows that a clone or test instance ends by delete or by leaving its scope, not through
    // release().
    return 1;
}

int32 FNFileSystem::release()
{
    return 1;
}

// ---- streams ---------------------------------------------------------------------------

FStream* FNFileSystem::openForWrite(FPath* path, int32 mode, int32* error)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return nullptr;
    // Neither way of opening below makes missing folders, so this has to come first.
    if (!createFolder(native)) {
        if (error)
            *error = errno;
        return nullptr;
    }
    const PosixText posix(native);
    if (!posix) {
        // A failed conversion is not a system call and sets no errno, so the value is given
        // explicitly.
        if (error)
            *error = ENAMETOOLONG;
        return nullptr;
    }
    FFileStream* stream = newStreamFor(native, mode);
    // Update bits select read and write access in both branches. The stdio modes empty an existing
    // file as soon as it opens, so old content does not survive a write that fails later;
    // FNFileReplacement serves callers that need that.
    if (mode & kModeDescriptor) {
        const int32 descriptor = platform::openDescriptor(posix.text, isUpdateMode(mode)
                                                                          ? platform::DescriptorAccess::CreateReadWrite
                                                                          : platform::DescriptorAccess::CreateWrite);
        if (descriptor < 0)
            return failOpen(stream, error);
        stream->setDescriptor(descriptor);
    } else if (!openStdio(stream, posix.text, isUpdateMode(mode) ? "wb+" : "wb")) {
        return failOpen(stream, error);
    }
    // Codes are written only after setCreatorCode has set something other than kNoCreator. A file
    // type without a code, 0, is then stored as kNoCreator.
    if (creatorCode != kNoCreator) {
        uint32 type = native->getFileType().getMacType();
        if (type == 0)
            type = kNoCreator;
        // The codes are a courtesy to other tools: a file system that cannot
        // keep them does not make the file unusable.
        platform::setTypeAndCreator(posix.text, type, creatorCode);
    }
    return stream;
}

// The error value is filled in only for a path without usable text or a failed open. The other
// null results, such as a folder or a refused URL, leave it untouched, so a caller that reads it
// should set it beforehand.
FStream* FNFileSystem::openForRead(FPath* path, int32 mode, int32* error)
{
    FNPath* native = nativeOf(path);
    if (!native) {
        if (path && (mode & kModeUrl) && path->isKindOf("FUrl"))
            return openUrlForRead(static_cast<FUrl*>(path));
        return nullptr;
    }
    // For an archive member the caller's mode matters only in that a descriptor request is
    // refused; the archive's system gets the fixed kArchiveReadMode.
    if (const ArchiveRedirect archive{native}) {
        if (mode & kModeDescriptor)
            return nullptr;
        return archive.getSystem()->openForRead(archive.getInner(), kArchiveReadMode, nullptr);
    }
    const PosixText posix(native);
    if (!posix) {
        if (error)
            *error = ENAMETOOLONG;
        return nullptr;
    }
    // On Linux a folder can be opened for reading and fails only at the first read, so it is
    // turned away here. Links are followed, which also catches a link to a folder. A missing item
    // passes this test and gets its errno from the open below.
    platform::ItemInfo info;
    if (platform::getItemInfo(posix.text, platform::LinkHandling::Follow, info) &&
        info.kind == platform::ItemKind::Folder)
        return nullptr;
    FFileStream* stream = newStreamFor(native, mode, false);
    if (mode & kModeDescriptor) {
        const int32 descriptor = platform::openDescriptor(
            posix.text, isUpdateMode(mode) ? platform::DescriptorAccess::ReadWrite : platform::DescriptorAccess::Read);
        if (descriptor < 0)
            return failOpen(stream, error);
        // Descriptor reads serve large files read once; keep them out of the cache.
        platform::adviseUncached(descriptor);
        stream->setDescriptor(descriptor);
    } else if (!openStdio(stream, posix.text, isUpdateMode(mode) ? "rb+" : "rb")) {
        return failOpen(stream, error);
    }
    stream->setFileType(native->getFileTypeFrom(stream));
    return stream;
}

FStream* FNFileSystem::openUrlForRead(FUrl* url)
{
    if (!url || !url->findHandler())
        return nullptr;
    FUrlHandler* handler = url->getHandler();
    if (!handler || !handler->open())
        return nullptr;
    FStream* stream = handler->getStream();
    // The handler lends its stream; the caller of an open gets a reference
    // of its own to give back through closeStream.
    if (stream)
        stream->addRef();
    return stream;
}

bool FNFileSystem::closeStream(FStream* stream)
{
    if (!stream)
        return true;
    bool closed = true;
    if (stream->isKindOf("FFileStream")) {
        auto* file = static_cast<FFileStream*>(stream);
        // A close that fails lost buffered bytes: the caller must hear it.
        if (file->isOpen())
            closed = file->close();
        if (isUpdateMode(file->getMode()))
            notifyPathChanged(kPathCreated, file->getPath());
    } else if (stream->isKindOf("FUrlStream")) {
        // The handler that opened the stream closes it and drops its own
        // reference; the caller's reference goes below.
        FUrl* url = static_cast<FUrlStream*>(stream)->getUrl();
        FUrlHandler* handler = url ? url->getHandler() : nullptr;
        // The handler is closed only while it still lends this very stream. Its close gives up the
        // handler's reference, and the one added in openUrlForRead keeps the stream alive until
        // the release below.
        if (handler && handler->getStream() == stream)
            closed = handler->close();
    }
    // Comes last, because the path and the handler above are reached through the stream. It also
    // runs when the close failed, so the caller must not touch the stream again after a false
    // result.
    stream->release();
    return closed;
}

int64 FNFileSystem::getStreamSize(FStream* stream)
{
    if (!stream || !stream->isKindOf("FFileStream"))
        return 0;
    auto* file = static_cast<FFileStream*>(stream);
    int32 descriptor = file->getDescriptor();
    // A negative descriptor marks a stdio stream, whose underlying descriptor is used instead. The
    // size after writes through stdio therefore reflects what has been flushed.
    if (descriptor < 0)
        descriptor = platform::descriptorOfFile(file->getFile());
    const int64 size = platform::descriptorSize(descriptor);
    return size > 0 ? size : 0;
}

// ---- files -----------------------------------------------------------------------------

bool FNFileSystem::fileExists(FPath* path)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    if (const ArchiveRedirect archive{native})
        return archive.getInner()->isFile() && archive.getSystem()->fileExists(archive.getInner());
    const PosixText posix(native);
    if (!posix)
        return false;
    // Existence is tested by opening for reading, so a file the process may not read answers
    // false.
    std::FILE* file = std::fopen(posix.text, "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool FNFileSystem::folderExists(FPath* path)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    if (const ArchiveRedirect archive{native})
        return archive.getInner()->isFolder() && archive.getSystem()->fileExists(archive.getInner());
    const PosixText posix(native);
    platform::ItemInfo info;
    if (!posix || !platform::getItemInfo(posix.text, platform::LinkHandling::Follow, info) ||
        info.kind != platform::ItemKind::Folder)
        return false;
    // Alters the caller's path object, so later isFolder() calls on it see a folder. Code that
    // passes a path here must expect that change.
    native->setKind(FPath::kFolder);
    return true;
}

bool FNFileSystem::removeFile(FPath* path)
{
    FNPath* native = nativeOf(path);
    const PosixText posix(native);
    if (!posix || !platform::removeFile(posix.text))
        return false;
    notifyPathChanged(kPathRemoved, native);
    return true;
}

bool FNFileSystem::renameFile(FPath* path, const char* newName)
{
    FNPath* native = nativeOf(path);
    if (!native || !newName)
        return false;
    auto* oldPath = new FNPath(*native);
    const FString oldName(native->getName());
    // Both texts are needed, and setName changes the path in place, so the order counts. Renaming
    // /a/old.txt to new.txt takes /a/old.txt here, and only after setName does the second text
    // become /a/new.txt.
    const PosixText from(native);
    native->setName(newName);
    const PosixText to(native);
    const bool renamed =
        from && to && platform::renameItem(from.text, to.text) == platform::RenameResult::Done;
    if (renamed)
        notifyPathChanged(kPathRenamed, native, oldPath);
    else
        native->setName(oldName.text());
    // notifyPathChanged put its own copy into the message, so this one can go.
    oldPath->release();
    return renamed;
}

bool FNFileSystem::moveFile(FPath* source, FPath* destination, bool adoptDestination)
{
    FNPath* from = nativeOf(source);
    FNPath* to = nativeOf(destination);
    // An existing destination is refused up front, since a POSIX rename would replace it without a
    // word.
    if (!from || !to || fileExists(to) || !fileExists(from))
        return false;
    const PosixText fromText(from);
    const PosixText toText(to);
    if (!fromText || !toText)
        return false;
    switch (platform::renameItem(fromText.text, toText.text)) {
    case platform::RenameResult::Done:
        notifyPathChanged(kPathRemoved, from);
        notifyPathChanged(kPathCreated, to);
        break;
    case platform::RenameResult::CrossDevice: {
        // Another disk: copy, and give up the source only once the copy is whole.
        FPath* copied = copyFile(from, to, nullptr, nullptr);
        if (!copied)
            return false;
        // copyFile answers either the destination itself, which is borrowed, or a new path that
        // must be released here.
        if (copied != to)
            copied->release();
        // Announces the removal itself, which is why this case has no notifyPathChanged of its own
        // for the source.
        removeFile(from);
        break;
    }
    case platform::RenameResult::Failed:
        return false;
    }
    // Done after the messages, which still need the old location in the source path.
    if (adoptDestination)
        from->setPosixPath(toText.text);
    return true;
}

FPath* FNFileSystem::copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32*)
{
    FNPath* from = nativeOf(source);
    FNPath* to = nativeOf(destination);
    if (!from || !to || from->isFolder() || folderExists(from))
        return nullptr;

    FNPath* target = to;
    bool madeTarget = false;
    // A folder as destination means a file of the same name inside it: copying /a/kick.wav to /b
    // gives the target /b/kick.wav. A path marked as a folder that is not on the disk is refused
    // in the next branch.
    if (folderExists(to)) {
        target = new FNPath(from->getName().text(), *to, FPath::kFile);
        madeTarget = true;
    } else if (to->isFolder()) {
        return nullptr;
    }

    uint32 type = 0;
    uint32 creator = 0;
    const PosixText fromText(from);
    // Clears both codes on failure, so that a half-filled pair is not carried over to the copy.
    if (!fromText || !platform::getTypeAndCreator(fromText.text, type, creator))
        type = creator = 0;

    // The two sides are redirected independently, so disk and archive can be combined either way.
    // Both objects must outlive the copy below, because they own the inner paths it uses.
    const ArchiveRedirect sourceArchive(from);
    const ArchiveRedirect targetArchive(target);
    FFileSystem* sourceSystem = sourceArchive ? sourceArchive.getSystem() : this;
    FPath* sourcePath = sourceArchive ? sourceArchive.getInner() : from;
    FFileSystem* targetSystem = targetArchive ? targetArchive.getSystem() : this;
    FPath* targetPath = targetArchive ? targetArchive.getInner() : target;

    if (!copyFileBetween(sourceSystem, sourcePath, targetSystem, targetPath, progress, false, nullptr)) {
        // Only a path made here may be released; otherwise target is the caller's own object.
        if (madeTarget)
            target->release();
        return nullptr;
    }
    if (!targetArchive) {
        const PosixText targetText(target);
        if (targetText) {
            copyResourceFork(from, target, progress);
            platform::setTypeAndCreator(targetText.text, type, creator);
        }
    }
    return target;
}

bool FNFileSystem::copyResourceFork(FNPath*, FNPath*, UProgressHook*)
{
    // Files here have no resource fork: there is never anything to copy.
    // The progress text stays registered for the translation tables.
    (void)kTextCopyingResourceFork;
    return true;
}

bool FNFileSystem::changeFileType(FPath* path, FFileType* type)
{
    FNPath* native = nativeOf(path);
    if (!native || !type)
        return false;
    // This copy keeps the name the file still has on disk. The caller's path takes the new type
    // and extension first, and the rename then starts from the copy.
    auto* oldPath = new FNPath(*native);
    native->setFileType(*type);
    native->appendExtension(true);
    renameFile(oldPath, native->getName().text());
    oldPath->release();
    return true;
}

bool FNFileSystem::resolveAlias(FPath* path)
{
    FNPath* native = nativeOf(path);
    const PosixText posix(native);
    platform::ItemInfo info;
    // The link itself has to be examined: if it were followed, the answer would be the kind of its
    // target and not Alias. Ordinary files leave here with their path unchanged.
    if (!posix || !platform::getItemInfo(posix.text, platform::LinkHandling::AsAlias, info) ||
        info.kind != platform::ItemKind::Alias)
        return false;
    char target[FNPath::kPosixBufferSize];
    if (!platform::resolveAlias(posix.text, target, sizeof target))
        return false;
    native->setPosixPath(target);
    return true;
}

bool FNFileSystem::moveToTrash(FPath* path)
{
    FNPath* native = nativeOf(path);
    const PosixText posix(native);
    if (!posix || !platform::moveToTrash(posix.text))
        return false;
    notifyPathChanged(kPathRemoved, native);
    return true;
}

bool FNFileSystem::getFileDates(FPath* path, CmTime* modified, CmTime* created)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    if (const ArchiveRedirect archive{native})
        return archive.getSystem()->getFileDates(archive.getInner(), modified, created);
    const PosixText posix(native);
    platform::ItemInfo info;
    if (!posix || !platform::getItemInfo(posix.text, platform::LinkHandling::Follow, info))
        return false;
    // Either pointer may be null when the caller wants only one date. The system's times are
    // handed over in whole seconds.
    if (modified)
        modified->fromUTCDateTime(info.modified.seconds);
    if (created)
        created->fromUTCDateTime(info.created.seconds);
    return true;
}

int64 FNFileSystem::getFileSize(FPath* path)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return 0;
    if (const ArchiveRedirect archive{native})
        return archive.getSystem()->getFileSize(archive.getInner());
    const PosixText posix(native);
    platform::ItemInfo info;
    // A missing file and an empty one both give 0; fileExists tells them apart.
    if (!posix || !platform::getItemInfo(posix.text, platform::LinkHandling::Follow, info))
        return 0;
    return info.size;
}

// ---- names -----------------------------------------------------------------------------

bool FNFileSystem::makeValidFileName(FString& name, char replacement)
{
    bool changed = false;
    if (name.length() > kLongestFileName) {
        name.remove(kLongestFileName);
        changed = true;
    }
    const char with = replacement ? replacement : '_';
    // The replacement is called before changed is tested; the other way round, the first hit would
    // skip the remaining characters. With a replacement of 0, a/b*? becomes a_b*?, then a_b_? and
    // finally a_b__.
    for (const char forbidden : {'/', '*', '?'})
        changed = replaceCharacter(name, forbidden, with) || changed;
    return changed;
}

bool replaceFileNameWildcards(FString& name, char replacement)
{
    // Each result goes into its own constant so that both passes run; joined directly by a logical
    // or, a star found would leave the question marks in place. With a replacement of 0, a*b?
    // becomes axbS.
    const bool stars = replaceCharacter(name, '*', replacement ? replacement : 'x');
    const bool questions = replaceCharacter(name, '?', replacement ? replacement : 'S');
    return stars || questions;
}

bool FNFileSystem::isAbsolutePath(FPath* path)
{
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    const FString& directory = native->getDirectory();
    // Catches directories such as ../x before the archive lookup can call them absolute. A lone ..
    // is too short for this test and, outside an archive, fails the leading slash test at the end.
    if (directory.length() > 2 && directory.compareN("..", 2, 1) == 0)
        return false;
    if (liesInArchive(native))
        return true;
    return !directory.isEmpty() && directory.text()[0] == '/';
}

bool FNFileSystem::isRootPath(const char* text)
{
    if (!text)
        return false;
    // For text inside a mounted archive the archive manager alone decides; the slash comparison is
    // for plain disk paths. Empty text fails on its first character, so the second is not read.
    if (FArchiveManager::getInstance()->isMountedText(FString(text)))
        return FArchiveManager::isArchiveRootText(text);
    return text[0] == '/' && text[1] == 0;
}

void FNFileSystem::setCreatorCode(uint32 creator)
{
    // Affects files opened for writing from now on; those already written keep their codes.
    // Setting kNoCreator turns the writing of codes off again.
    creatorCode = creator;
}

uint32 FNFileSystem::getCreatorCode()
{
    return creatorCode;
}

// ---- change messages -------------------------------------------------------------------

void FNFileSystem::notifyPathChanged(int32 kind, FPath* path, FPath* oldPath)
{
    FNMonitor* monitor = FNMonitor::getMonitor();
    FMessenger* messenger = FMessenger::instance();
    // Without a monitor or a messenger the change goes unannounced, and the operation that made it
    // still counts as done.
    if (!monitor || !messenger)
        return;
    // The caller may change or release its paths as soon as this returns, as renameFile does with
    // the old one, so the message carries copies. Null and non-native paths travel as null.
    const auto copyOf = [](FPath* original) -> FPath* {
        return original && original->isA("FNPath") ? new FNPath(*static_cast<FNPath*>(original)) : nullptr;
    };
    // The change is reported under the root folder wherever it happened; the place itself is in
    // the copied paths.
    auto* root = new FNPath("/", FPath::kFolder);
    auto* change = new FileSystemChange(kind, root, copyOf(path), copyOf(oldPath));
    root->release();
    auto* message = new FMessage("PathChanged");
    message->setObjectAttr("change", change, 1);
    messenger->post(monitor, message, false);
}
