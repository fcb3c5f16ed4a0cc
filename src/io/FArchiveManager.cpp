#include "io/FArchiveManager.h"

#include <cstring>

#include "containers/CmLinkedList.h"
#include "core/FLock.h"
#include "io/FFileIteratorUrlWrapper.h"
#include "io/FFileSystem.h"
#include "io/FNPath.h"

namespace {

constexpr const char* kSeparator = "://";
constexpr int32 kSeparatorLength = 3;

FArchiveManager* instance = nullptr;

// The native file system asks for the manager from any thread; the first use
// must make one instance only. A function-local lock, so that a static
// initialiser of another unit may already ask.
FLock& instanceLock()
{
    static FLock lock;
    return lock;
}

// Position of the first "://", or -1 when there is none after position 0.
int32 separatorOf(const char* text)
{
    if (!text)
        return -1;
    const char* found = std::strstr(text, kSeparator);
    // Text that starts with the separator has an empty scheme and does not count as a URL.
    if (!found || found == text)
        return -1;
    return static_cast<int32>(found - text);
}

// Hashes the key alone, so changing a stored record never moves its bucket.
int32 hashAssociation(const CmTAssociation<FString, FileSystemEntry*>& association, int32 bucketCount)
{
    return static_cast<int32>(FArchiveManager::hashKey(association.key.text(), static_cast<uint32>(bucketCount)));
}

}  // namespace

// ---- FileSystemEntry ----------------------------------------------------------------

FileSystemEntry::FileSystemEntry(MountSource* mountSource) : source(mountSource) {}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
    : CmObject(other), scheme(other.scheme), name(other.name), fileSystem(other.fileSystem), source(other.source)
{
}

// Runs when the last reference goes, which can be later than unmount() if another holder still has
// the record.
FileSystemEntry::~FileSystemEntry()
{
    if (source)
        source->onUnmount();
}

CmObject* FileSystemEntry::clone() const
{
    return new FileSystemEntry(*this);
}

// ---- FArchiveManager: life ----------------------------------------------------------

FArchiveManager::FArchiveManager()
{
    entries.setHashFunction(hashAssociation);
}

// The copy holds the same records; each manager keeps its own reference, so
// the records (and their sources' onUnmount) outlive whichever goes first.
FArchiveManager::FArchiveManager(const FArchiveManager& other) : CmObject(other), entries(other.entries)
{
    for (int32 i = 0; i < entries.getCount(); ++i)
        entries.at(i).value->addRef();
}

FArchiveManager::~FArchiveManager()
{
    removeAllEntries();
}

CmObject* FArchiveManager::clone() const
{
    return new FArchiveManager(*this);
}

// The pointer comes back without an added reference; a caller that keeps it beyond
// releaseInstance() needs its own.
FArchiveManager* FArchiveManager::getInstance()
{
    FLock::Holder hold(instanceLock());
    if (!instance)
        instance = new FArchiveManager;
    return instance;
}

// The pointer is cleared under the lock but released outside it, so onUnmount() calls set off by
// the manager's destruction run without the lock held. A later getInstance() makes a new, empty
// manager.
void FArchiveManager::releaseInstance()
{
    FArchiveManager* last = nullptr;
    {
        FLock::Holder hold(instanceLock());
        last = instance;
        instance = nullptr;
    }
    if (last)
        last->release();
}

void FArchiveManager::removeAllEntries()
{
    while (entries.getCount() > 0) {
        FileSystemEntry* entry = entries.at(0).value;
        // Unlink before release: release() may run the source's onUnmount(), which must no longer
        // find this record in the table.
        entries.removeAt(0);
        if (entry)
            entry->release();
    }
}

// ---- mounting -----------------------------------------------------------------------

bool FArchiveManager::mount(MountSource* source)
{
    if (!source)
        return false;
    // The creation reference passes to the table on success; each failing path below releases it.
    auto* entry = new FileSystemEntry(source);
    if (!source->getMountInfo(&entry->fileSystem, &entry->scheme, &entry->name)) {
        entry->release();
        return false;
    }
    // Only the key is folded. The record keeps the name as the source spelled it, and
    // mountedRoot() shows that spelling.
    FString key(entry->name);
    key.toUpper();
    // A name that already has a record is refused, so the earlier mount stays until it is
    // unmounted.
    if (key.isEmpty() || isMounted(key)) {
        entry->release();
        return false;
    }
    if (entries.containsKey(key)) {
        FileSystemEntry*& stored = entries.lookup(key);
        FileSystemEntry* replaced = stored;
        stored = entry;
        if (replaced)
            replaced->release();
        return true;
    }
    if (!entries.add(CmTAssociation<FString, FileSystemEntry*>{key, entry})) {
        entry->release();
        return false;
    }
    return true;
}

bool FArchiveManager::unmount(MountSource* source)
{
    if (!source)
        return false;
    // By position rather than by key, so the record found is the one removed.
    for (int32 i = 0; i < entries.getCount(); ++i) {
        FileSystemEntry* entry = entries.at(i).value;
        // Matches on the source pointer, so the caller needs no name. The entry must not be
        // touched after the release, which may destroy it.
        if (entry && entry->source == source) {
            const bool removed = entries.removeAt(i);
            if (removed)
                entry->release();
            return removed;
        }
    }
    return false;
}

// ---- lookups ------------------------------------------------------------------------

FileSystemEntry* FArchiveManager::findEntry(const FString& name) const
{
    // Tries the name as given, then in upper case, then in lower case. Since mount() stores
    // upper-case keys, "docs" is found as "DOCS" on the second try.
    if (name.isEmpty())
        return nullptr;
    if (FileSystemEntry* entry = entries.lookup(name))
        return entry;
    FString folded(name);
    if (FileSystemEntry* entry = entries.lookup(folded.toUpper()))
        return entry;
    // Starts again from name because toUpper() changed folded in place.
    folded = name;
    return entries.lookup(folded.toLower());
}

bool FArchiveManager::isMounted(const FString& name) const
{
    return findEntry(name) != nullptr;
}

bool FArchiveManager::isMountedText(const FString& text) const
{
    FString host;
    return getHost(text.text(), host) && isMounted(host);
}

// When the directory is empty the name is parsed instead, so a mount root held wholly in the name
// still yields its host.
bool FArchiveManager::hostOf(FPath* path, FString& host)
{
    if (!path)
        return false;
    const FString& directory = path->getDirectory();
    return getHost(directory.isEmpty() ? path->getName().text() : directory.text(), host);
}

bool FArchiveManager::containsPath(FPath* path) const
{
    FString host;
    return hostOf(path, host) && isMounted(host);
}

// Null means that the path has no host or that nothing is mounted under it. No reference is added
// for the caller.
FFileSystem* FArchiveManager::fileSystemFor(FPath* path) const
{
    FString host;
    FileSystemEntry* entry = hostOf(path, host) ? findEntry(host) : nullptr;
    return entry ? entry->fileSystem : nullptr;
}

FPath* FArchiveManager::innerPath(FPath* path) const
{
    if (!path)
        return nullptr;
    const FString& directory = path->getDirectory();
    FString root;
    if (!getRoot(directory.isEmpty() ? path->getName().text() : directory.text(), root))
        return nullptr;
    FString full;
    if (!path->getFullPath(full) || full.compareNString(root, root.length(), 2) != 0)
        return nullptr;
    FString inner = full.subString(root.length());
    // A path that is exactly the root leaves nothing after the cut and stands for the top folder.
    if (inner.isEmpty())
        inner = "/";
    return new FPath(inner.text(), path->getKind());
}

FFileIterator* FArchiveManager::newIteratorFor(FPath* folder) const
{
    FString host;
    FileSystemEntry* entry = hostOf(folder, host) ? findEntry(host) : nullptr;
    if (!entry)
        return nullptr;
    FPath* inner = innerPath(folder);
    if (!inner)
        return nullptr;
    auto* wrapper = new FFileIteratorUrlWrapper(inner, entry);
    // Ends the creation reference from innerPath(); a wrapper that goes on using inner needs a
    // reference of its own.
    inner->release();
    return wrapper;
}

FNPath* FArchiveManager::mountedRoot(const FString& name) const
{
    FileSystemEntry* entry = findEntry(name);
    if (!entry)
        return nullptr;
    FString text(entry->scheme);
    text.append(kSeparator);
    text.appendString(entry->name);
    auto* root = new FNPath(FPath::kFolder);
    root->setFullPath(text.text(), FPath::kFolder);
    return root;
}

void FArchiveManager::addMountedVolumes(CmLinkedList* list) const
{
    if (!list)
        return;
    for (int32 i = 0; i < entries.getCount(); ++i) {
        // Each root is a new object that is not released here; its creation reference is left to
        // the list's owner.
        if (FNPath* root = mountedRoot(entries.at(i).value->name))
            list->append(root);
    }
}

// ---- text rules ---------------------------------------------------------------------

bool FArchiveManager::getScheme(const char* text, FString& scheme)
{
    const int32 separator = separatorOf(text);
    if (separator < 0)
        return false;
    scheme = FString(text, separator);
    return true;
}

bool FArchiveManager::getHost(const char* text, FString& host)
{
    const int32 separator = separatorOf(text);
    if (separator < 0)
        return false;
    const char* start = text + separator + kSeparatorLength;
    if (*start == 0)
        return false;
    const char* slash = std::strchr(start, '/');
    host = FString(start, slash ? static_cast<int32>(slash - start) : -1);
    host.toUpper();
    return true;
}

bool FArchiveManager::getRoot(const char* text, FString& root)
{
    FString scheme;
    FString host;
    if (!getScheme(text, scheme) || !getHost(text, host))
        return false;
    root = scheme;
    root.append(kSeparator);
    root.appendString(host);
    return true;
}

bool FArchiveManager::isArchiveRootText(const char* text)
{
    const int32 separator = separatorOf(text);
    if (separator < 0)
        return false;
    const char* rest = text + separator + kSeparatorLength;
    if (*rest == 0)
        return false;
    const char* slash = std::strchr(rest, '/');
    return !slash || slash[1] == 0;
}

// Reducing at every step keeps h below bucketCount, so the result is a valid bucket index. "AB"
// with 10 buckets: 65 % 10 = 5, then (5 * 64 + 66) % 10 = 6. The early return avoids a division by
// zero, and reading unsigned bytes keeps values from 128 up positive.
uint32 FArchiveManager::hashKey(const char* key, uint32 bucketCount)
{
    if (!key || bucketCount == 0)
        return 0;
    uint32 h = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(key); *c; ++c)
        h = (h * 64u + *c) % bucketCount;
    return h;
}
