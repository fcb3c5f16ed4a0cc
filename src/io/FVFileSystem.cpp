/*
 * Presents a mounted folder or archive as a file system of its own, rooted at "/". Operations that
 * take a path turn the caller's virtual path into a target path with toTargetPath and call the
 * target file system with it; paths that come back from the target go through fromTargetPath.
 * baseFolder decides the mapping: it is set for a mounted native folder, and without it paths are
 * passed on as clones. Translation refuses ".." and links that lead out of the folder, and writing
 * operations test canWrite first. An archive type must be registered before a file of that type is
 * mounted.
 */
#include "io/FVFileSystem.h"

#include <cstring>
#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileStream.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/FileMetadata.h"

CM_REGISTER_CLASS(FVfsHandler, CmObject, 0);
CM_REGISTER_CLASS(FVFileSystem, FFileSystem, 0);
CM_REGISTER_CLASS(FVFileIterator, FFileIterator, 0);

namespace {

// The registered archive types, in registration order; released at exit.
struct HandlerList
{
    HandlerList() { list.setOwnership(CmContainer::kOwned); }
    CmLinkedList list;
};

CmLinkedList& handlers()
{
    static HandlerList handlerList;
    return handlerList.list;
}

void releaseIf(CmObject* object)
{
    if (object)
        object->release();
}

// The components of a path's full text, empty ones and "." left out; false
// when one of them is "..", which would lead out of the mount.
bool splitComponents(FPath* path, std::vector<FString>& components)
{
    FString full;
    path->getFullPath(full);
    const char* text = full.text();
    const char* start = text;
    for (const char* p = text;; ++p) {
        // The final zero counts as a separator, so the last name is stored too: "/a//./b/" gives
        // "a" and "b". A name such as "..x" is kept, since only the exact ".." is refused.
        if (*p == '/' || *p == 0) {
            const int32 length = int32(p - start);
            if (length == 2 && start[0] == '.' && start[1] == '.')
                return false;
            if (length > 0 && !(length == 1 && start[0] == '.'))
                components.emplace_back(start, length);
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return true;
}

// The link-free text of the item, or of its nearest ancestor that exists.
bool resolvedText(const FNPath& path, std::string& text)
{
    FNPath step(path);
    // An item about to be created has no resolved form yet, so the walk climbs until some folder
    // resolves: for "/m/new/x" with only "/m" present, the text is that of "/m". The count bounds
    // the climb.
    for (int32 guard = 0; guard < 4096; ++guard) {
        char posix[FNPath::kPosixBufferSize];
        char resolved[FNPath::kPosixBufferSize];
        if (!step.getPosixPath(posix, sizeof posix))
            return false;
        if (tw::platform::resolveAlias(posix, resolved, sizeof resolved)) {
            text = resolved;
            return true;
        }
        if (step.isRoot() || !step.ascend())
            return false;
    }
    return false;
}

// Links inside a mounted folder are followed by the native file system: a
// path whose link-free form lies outside the mounted folder is refused.
bool staysInside(const FNPath& base, const FNPath& translated)
{
    std::string baseText;
    if (!resolvedText(base, baseText))
        return true;  // the folder is gone: nothing can be reached through it
    std::string itemText;
    if (!resolvedText(translated, itemText))
        return false;
    // For the root the separator test below would fail: in "/etc" the character after the prefix
    // "/" is "e".
    if (baseText == "/")
        return true;
    // The prefix must end at a whole name: with the base "/a/b", "/a/b/c" passes and "/a/bc" does
    // not.
    return itemText.compare(0, baseText.size(), baseText) == 0 &&
           (itemText.size() == baseText.size() || itemText[baseText.size()] == '/');
}

// Holds a translated path for one forwarded call.
class Translated
{
public:
    // A null path, one holding ".." and one leading outside all give null, so callers need a
    // single test. The object must outlive the forwarded call, as its destructor releases the
    // path.
    Translated(FVFileSystem& system, FPath* path) : target(path ? system.toTargetPath(path) : nullptr) {}
    ~Translated() { releaseIf(target); }
    Translated(const Translated&) = delete;
    Translated& operator=(const Translated&) = delete;

    FPath* get() const { return target; }
    explicit operator bool() const { return target != nullptr; }

private:
    FPath* target;
};

}  // namespace

// ---- FVfsHandler ---------------------------------------------------------------------

CmObject* FVfsHandler::clone() const
{
    return new FVfsHandler(*this);
}

// ---- construction ---------------------------------------------------------------------

FVFileSystem::FVFileSystem() = default;

// Takes over the caller's reference: nothing is added here, yet the destructor releases target.
// With no baseFolder, this file system receives clones of the callers' paths.
FVFileSystem::FVFileSystem(FFileSystem* fileSystem, bool readOnly)
    : target(fileSystem), access(readOnly ? kReadable : kReadable | kWritable)
{
}

FVFileSystem::FVFileSystem(FPath* path, bool readOnly) : access(readOnly ? kReadable : kReadable | kWritable)
{
    if (!path)
        return;
    mountPath = static_cast<FPath*>(path->clone());
    if (!path->isKindOf("FNPath"))
        return;
    auto* native = static_cast<FNPath*>(mountPath);
    FNFileSystem* files = FNFileSystem::getInstance();
    // A path marked as a file may still name a folder on disk, so the disk is asked as well and
    // the kind is corrected on the copy.
    if (native->isFolder() || files->folderExists(native)) {
        // The destructor releases target, so the shared instance needs a reference for this mount.
        files->addRef();
        target = files;
        baseFolder = new FNPath(*native);
        baseFolder->setKind(FPath::kFolder);
        return;
    }
    const FFileType& type = native->getFileType();
    for (CmLinkedListIterator it(&handlers()); CmObject* object = it.next();) {
        auto* handler = static_cast<FVfsHandler*>(object);
        // The first registered type that matches wins, and the search ends even if its factory
        // returns null; the object then stays unmounted.
        if (handler->getType() && handler->getCreate() && *handler->getType() == type) {
            target = handler->getCreate()(mountPath);
            break;
        }
    }
}

// Copies share the three objects, each counted again for the second destructor. toTargetPath
// descends in a copy of baseFolder, not in the shared one; the access bits are separate for each
// copy.
FVFileSystem::FVFileSystem(const FVFileSystem& other)
    : FFileSystem(other),
      mountPath(other.mountPath),
      target(other.target),
      baseFolder(other.baseFolder),
      access(other.access)
{
    if (mountPath)
        mountPath->addRef();
    if (target)
        target->addRef();
    if (baseFolder)
        baseFolder->addRef();
}

FVFileSystem::~FVFileSystem()
{
    releaseIf(mountPath);
    releaseIf(target);
    releaseIf(baseFolder);
}

CmObject* FVFileSystem::clone() const
{
    return new FVFileSystem(*this);
}

void FVFileSystem::registerHandler(FFileType* type, FVfsHandler::CreateFunction create)
{
    handlers().append(new FVfsHandler(type, create));
}

// ---- its own operations -----------------------------------------------------------------

bool FVFileSystem::isMounted()
{
    return target != nullptr;
}

void FVFileSystem::setWritable(bool writable)
{
    access = writable ? uint8(access | kWritable) : uint8(access & ~kWritable);
}

// The caller owns the result. Example for the base "/data/m": "/x/y.txt" descends into the folder
// x, then to the file y.txt, giving "/data/m/x/y.txt".
FPath* FVFileSystem::toTargetPath(FPath* path)
{
    if (!path)
        return nullptr;
    std::vector<FString> components;
    if (!splitComponents(path, components))
        return nullptr;
    if (!baseFolder)
        return static_cast<FPath*>(path->clone());
    auto* result = new FNPath(*baseFolder);
    if (components.empty())
        return result;  // the virtual root is the mounted folder
    for (size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        result->descend(components[i].text(), last && !path->isFolder() ? FPath::kFile : FPath::kFolder);
    }
    if (!staysInside(*baseFolder, *result)) {
        result->release();
        return nullptr;
    }
    return result;
}

FPath* FVFileSystem::fromTargetPath(FPath* path)
{
    if (!path)
        return nullptr;
    if (!baseFolder)
        return static_cast<FPath*>(path->clone());
    FString base;
    baseFolder->getFullPath(base);
    // Trailing slashes go from both texts, so "/a/b/" and "/a/b" compare equal; the length test
    // keeps a lone "/".
    while (base.length() > 1 && base.text()[base.length() - 1] == '/')
        base.remove(base.length() - 1);
    FString full;
    path->getFullPath(full);
    while (full.length() > 1 && full.text()[full.length() - 1] == '/')
        full.remove(full.length() - 1);
    if (full.compareString(base) == 0)
        return new FNPath(FPath("/", FPath::kFolder));
    // Only a directory that begins with the whole base folder lies inside
    // the mount; anything else (a link's target elsewhere, "/a/bc" for the
    // base "/a/b") has no virtual form.
    const FString& directory = path->getDirectory();
    // With the base "/a/b" and an item x in "/a/b/c/", length is 4, character 4 is the slash and
    // inner becomes "/c/", so the result is "/c/x". The base "/" counts as 0, which leaves the
    // directory whole.
    const int32 length = base.length() == 1 ? 0 : base.length();
    if (directory.length() <= length || directory.compareN(base.text(), length) != 0 ||
        directory.text()[length] != '/')
        return nullptr;
    const FString inner(directory.text() + length);
    FPath translated(path->getName().text(), inner.text(), path->isFolder() ? FPath::kFolder : FPath::kFile);
    return new FNPath(translated);
}

// ---- forwarding -------------------------------------------------------------------------

FStream* FVFileSystem::openForWrite(FPath* path, int32 mode, int32* error)
{
    if (!canWrite())
        return nullptr;
    const Translated translated(*this, path);
    if (!translated)
        return nullptr;
    FStream* stream = target->openForWrite(translated.get(), mode, error);
    // The path is released when translated goes out of scope, while a file stream still points to
    // it. The extra reference keeps it alive until closeStream gives it back, so these streams
    // must be closed through this class.
    if (stream && stream->isKindOf("FFileStream") && static_cast<FFileStream*>(stream)->getPath())
        static_cast<FFileStream*>(stream)->getPath()->addRef();
    return stream;
}

FStream* FVFileSystem::openForRead(FPath* path, int32 mode, int32* error)
{
    if (!target)
        return nullptr;
    const Translated translated(*this, path);
    if (!translated)
        return nullptr;
    FStream* stream = target->openForRead(translated.get(), mode, error);
    if (stream && stream->isKindOf("FFileStream") && static_cast<FFileStream*>(stream)->getPath())
        static_cast<FFileStream*>(stream)->getPath()->addRef();
    return stream;
}

bool FVFileSystem::closeStream(FStream* stream)
{
    if (!target || !stream)
        return false;
    // Fetched before closing, because the stream may be gone afterwards. Only streams opened here
    // carry the extra reference released below.
    FNPath* held = stream->isKindOf("FFileStream") ? static_cast<FFileStream*>(stream)->getPath() : nullptr;
    const bool closed = target->closeStream(stream);
    releaseIf(held);
    return closed;
}

bool FVFileSystem::removeFile(FPath* path)
{
    if (!canWrite())
        return false;
    const Translated translated(*this, path);
    return translated && target->removeFile(translated.get());
}

bool FVFileSystem::fileExists(FPath* path)
{
    if (!target)
        return false;
    const Translated translated(*this, path);
    return translated && target->fileExists(translated.get());
}

bool FVFileSystem::renameFile(FPath* path, const char* newName)
{
    // A new name holding '/' or being ".." would move the item, perhaps out
    // of the mount: only plain names rename.
    if (!canWrite() || !newName || !newName[0] || std::strchr(newName, '/') || std::strcmp(newName, "..") == 0 ||
        std::strcmp(newName, ".") == 0)
        return false;
    const Translated translated(*this, path);
    if (!translated || !target->renameFile(translated.get(), newName))
        return false;
    // The target renamed only its translated path; the caller's virtual path is brought in line
    // here.
    path->setName(newName);
    return true;
}

bool FVFileSystem::moveFile(FPath* source, FPath* destination, bool adoptDestination)
{
    if (!canWrite())
        return false;
    const Translated from(*this, source);
    const Translated to(*this, destination);
    // The target is told not to adopt the destination, since these are temporary translations;
    // adopting is done below on the caller's virtual paths.
    if (!from || !to || !target->moveFile(from.get(), to.get(), false))
        return false;
    if (adoptDestination)
        *source = *destination;
    return true;
}

FPath* FVFileSystem::copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32* error)
{
    // A copy writes into the target: a read-only mount must refuse it.
    if (!canWrite())
        return nullptr;
    const Translated from(*this, source);
    const Translated to(*this, destination);
    if (!from || !to)
        return nullptr;
    FPath* copied = target->copyFile(from.get(), to.get(), progress, error);
    if (!copied)
        return nullptr;
    // If the target returned the path it was given, the Translated object releases it; releasing
    // here too would do it twice.
    if (copied != to.get())
        copied->release();  // a new path the native copy made inside a folder
    return destination;
}

FNPath* FVFileSystem::browseForFolder(const char* title, FPath* folder)
{
    if (!canWrite())
        return nullptr;
    FPath* initial = folder ? toTargetPath(folder) : nullptr;
    FNPath* chosen = target->browseForFolder(title, initial);
    releaseIf(initial);
    if (!chosen)
        return nullptr;
    // A choice outside the mounted folder has no virtual form, so the caller gets null, as when
    // nothing was chosen.
    FPath* back = fromTargetPath(chosen);
    chosen->release();
    if (back && !back->isKindOf("FNPath")) {
        auto* native = new FNPath(*back);
        back->release();
        return native;
    }
    return static_cast<FNPath*>(back);
}

FNPath* FVFileSystem::browseForExistingFolder(const char*, FPath*)
{
    return nullptr;
}

bool FVFileSystem::createFolder(FPath* path)
{
    if (!canWrite())
        return false;
    const Translated translated(*this, path);
    return translated && target->createFolder(translated.get());
}

bool FVFileSystem::setCurrentFolder(FPath* path)
{
    if (!target)
        return false;
    const Translated translated(*this, path);
    return translated && target->setCurrentFolder(translated.get());
}

bool FVFileSystem::getVolumeName(FPath* path, FString& name)
{
    if (!target) {
        name = "";
        return false;
    }
    const Translated translated(*this, path);
    if (!translated) {
        name = "";
        return false;
    }
    return target->getVolumeName(translated.get(), name);
}

bool FVFileSystem::removeFolder(FPath* folder, bool recursive)
{
    if (!canWrite())
        return false;
    const Translated translated(*this, folder);
    return translated && target->removeFolder(translated.get(), recursive);
}

bool FVFileSystem::getFileDates(FPath* path, CmTime* modified, CmTime* created)
{
    if (!target)
        return false;
    const Translated translated(*this, path);
    return translated && target->getFileDates(translated.get(), modified, created);
}

int64 FVFileSystem::getFileSize(FPath* path)
{
    if (!target)
        return 0;
    const Translated translated(*this, path);
    // 0 stands for failure as well as for an empty file; fileExists tells them apart.
    return translated ? target->getFileSize(translated.get()) : 0;
}

int64 FVFileSystem::getStreamSize(FStream* stream)
{
    return target ? target->getStreamSize(stream) : 0;
}

bool FVFileSystem::makeValidFileName(FString& name, char replacement)
{
    return target && target->makeValidFileName(name, replacement);
}

FFileIterator* FVFileSystem::newIterator(FPath* folder, bool resolveAliases)
{
    if (!target || !folder || !fileExists(folder))
        return nullptr;
    // Held by hand rather than by Translated, because the iterator takes over both this path and
    // the lister and releases them at its end. Without a lister it is released here.
    FPath* translated = toTargetPath(folder);
    if (!translated)
        return nullptr;
    FFileIterator* lister = target->newIterator(translated, resolveAliases);
    if (!lister) {
        translated->release();
        return nullptr;
    }
    // The iterator keeps a plain pointer to this file system, so it must not be used after the
    // file system is destroyed.
    return new FVFileIterator(this, lister, translated);
}

bool FVFileSystem::copyFilesBetween(FFileSystem* source, FPath* folder, FFileSystem* destination,
                                    UProgressHook* progress)
{
    if (!source || !folder || !destination)
        return false;
    // Every way out after this point passes the matching end, including a failed copy, which is
    // why the loop breaks instead of returning.
    if (progress)
        progress->begin();
    bool copied = true;
    if (FFileIterator* entries = source->newIterator(folder, true)) {
        while (FPath* entry = entries->next()) {
            // The files of the folder: a folder entry has no data to copy.
            if (entry->isFolder())
                continue;
            // The entry serves as both source and destination path, so a file keeps its virtual
            // path in the other file system. The first failure stops the loop; files copied before
            // it stay.
            if (!copyFileBetween(source, entry, destination, entry, progress, true, nullptr)) {
                copied = false;
                break;
            }
        }
        entries->release();
    } else {
        copied = false;
    }
    if (progress)
        progress->end();
    return copied;
}

// ---- FVFileIterator -----------------------------------------------------------------------

FVFileIterator::FVFileIterator(FVFileSystem* owner, FFileIterator* targetLister, FPath* translatedFolder)
    : fileSystem(owner), targetIterator(targetLister), targetFolder(translatedFolder)
{
}

// Each shared pointer gets a reference for the second destructor. The target iterator is one
// object, so next on either copy moves both.
FVFileIterator::FVFileIterator(const FVFileIterator& other)
    : FFileIterator(other),
      fileSystem(other.fileSystem),
      targetIterator(other.targetIterator),
      currentEntry(other.currentEntry),
      targetFolder(other.targetFolder)
{
    if (targetIterator)
        targetIterator->addRef();
    if (currentEntry)
        currentEntry->addRef();
    if (targetFolder)
        targetFolder->addRef();
}

FVFileIterator::~FVFileIterator()
{
    releaseIf(targetIterator);
    releaseIf(currentEntry);
    releaseIf(targetFolder);
}

CmObject* FVFileIterator::clone() const
{
    return new FVFileIterator(*this);
}

// Lent, and valid only until next is called again; null before the first call and after the end.
FPath* FVFileIterator::current()
{
    return currentEntry;
}

FPath* FVFileIterator::next()
{
    if (!targetIterator || !fileSystem)
        return nullptr;
    for (;;) {
        releaseIf(currentEntry);
        currentEntry = nullptr;
        FPath* entry = targetIterator->next();
        if (!entry)
            return nullptr;
        currentEntry = fileSystem->fromTargetPath(entry);
        // An entry without a virtual form, such as one outside the mounted folder, is skipped and
        // the walk goes on, so a null from this loop means the end.
        if (currentEntry)
            return currentEntry;
    }
}

void FVFileIterator::reset()
{
    if (targetIterator)
        targetIterator->reset();
}
