#include "io/FNFileIterator.h"

#include "platform/files/FileMetadata.h"
#include "platform/files/Folders.h"
#include "platform/text/UnicodeText.h"

// Registered under the root object (the class registry keeps its own tree),
// while its type tests still answer the file iterator's name.
CM_REGISTER_CLASS(FNFileIterator, CmObject, 0);

using namespace tw::platform;

namespace {

// The name in the framework's 8-bit text; the bytes stay as they are when
// they are not valid UTF-8 or have no 8-bit form.
FString nameFromSystem(const FString& utf8)
{
    FString name(utf8);
    UnicodeText* unicode = UnicodeText::createWithCString(utf8.text(), encoding::utf8);
    if (unicode) {
        FString converted;
        if (converted.fromCFString(unicode))
            name = converted;
        unicode->release();
    }
    return name;
}

bool isDotEntry(const FString& name)
{
    const char* text = name.text();
    return text[0] == '.' && (text[1] == 0 || (text[1] == '.' && text[2] == 0));
}

int16 kindOf(const ItemInfo& info)
{
    if (info.kind == ItemKind::Folder)
        return info.package ? FPath::kPackage : FPath::kFolder;
    return FPath::kFile;
}

// Only the low 32 bits survive, as the cached size has no room for more.
int32 lowBits(int64 size)
{
    return static_cast<int32>(static_cast<uint32>(static_cast<uint64>(size) & 0xFFFFFFFFu));
}

}  // namespace

FNFileIterator::FNFileIterator() = default;

FNFileIterator::FNFileIterator(FNPath* listedFolder, bool resolve)
{
    readFolder(listedFolder, resolve);
}

FNFileIterator::FNFileIterator(const FNFileIterator& other)
    : FFileIterator(other),
      IFileIterator(),
      currentPath(other.currentPath),
      targetPath(other.targetPath),
      resolveAliases(other.resolveAliases),
      index(other.index),
      count(other.count),
      entries(other.entries)
{
}

FNFileIterator::~FNFileIterator() = default;

CmObject* FNFileIterator::clone() const
{
    return new FNFileIterator(*this);
}

int32 FNFileIterator::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IFileIterator::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IFileIterator*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FNFileIterator::addRef()
{
    return CmObject::addRef();
}

int32 FNFileIterator::release()
{
    return CmObject::release();
}

void FNFileIterator::readFolder(FNPath* listedFolder, bool resolve)
{
    folder = listedFolder;
    resolveAliases = resolve;
    index = 1;
    entries.clear();
    count = -1;
    currentPath = FNPath();
    targetPath = FNPath();

    char posix[FNPath::kPosixBufferSize];
    if (!listedFolder || !listedFolder->getPosixPath(posix, sizeof posix))
        return;
    // Read in one go: the listing is fixed from here on, whatever happens on
    // disk, so reset replays exactly what was seen.
    FolderReader reader(posix);
    if (reader.isOpen()) {
        for (const char* name = reader.next(); name; name = reader.next())
            entries.emplace_back(name);
        count = static_cast<int32>(entries.size());
    }
    // Only the name changes from entry to entry.
    currentPath.setPosixPath(posix);
    currentPath.descend("undefined", FPath::kFile);
}

FPath* FNFileIterator::current()
{
    char posix[FNPath::kPosixBufferSize];
    for (; index <= count; ++index) {
        const FString& systemName = entries[static_cast<size_t>(index - 1)];
        if (isDotEntry(systemName))
            continue;
        currentPath.setName(nameFromSystem(systemName).text());
        currentPath.setFlags(0);
        if (!currentPath.getPosixPath(posix, sizeof posix))
            continue;

        // Links are this file model's aliases: look at the link itself first,
        // then at what it points to.
        ItemInfo item;
        if (!getItemInfo(posix, LinkHandling::AsAlias, item))
            continue;  // gone since the listing
        bool alias = false;
        bool broken = false;
        ItemInfo target = item;
        if (item.kind == ItemKind::Alias) {
            alias = true;
            if (!getItemInfo(posix, LinkHandling::Follow, target) || target.kind == ItemKind::BrokenAlias)
                broken = true;
            else if (target.kind != ItemKind::File && target.kind != ItemKind::Folder)
                continue;
        } else if (item.kind == ItemKind::BrokenAlias) {
            alias = true;
            broken = true;
        } else if (item.kind != ItemKind::File && item.kind != ItemKind::Folder) {
            continue;  // devices, pipes and sockets are not listed
        }

        currentPath.setKind(broken ? FPath::kAlias : kindOf(target));
        currentPath.setCachedSize(broken ? 0 : lowBits(target.size));
        currentPath.detectFileType(false);

        const FString& name = currentPath.getName();
        if (name.text()[0] == '.')
            currentPath.setFlags(static_cast<int16>(currentPath.getFlags() | FPath::kHidden));
        // A name ending in '.' has nothing to add (and asking for the type of
        // an item without one would start a content probe).
        const int32 dot = name.findLastChar('.');
        if (dot >= 0 && dot + 1 < name.length()) {
            FString extension = name.subString(dot + 1);
            extension.toLower();
            FFileType& type = currentPath.getFileType();
            type.setUnixType(extension.text());
            if (extension.length() <= 3)
                type.setDosType(extension.text());
        }

        if (!alias)
            return &currentPath;
        char resolved[FNPath::kPosixBufferSize];
        if (resolveAliases && !broken && resolveAlias(posix, resolved, sizeof resolved)) {
            targetPath = FNPath();
            targetPath.setPosixPath(resolved);
            targetPath.setKind(kindOf(target));
            targetPath.setCachedSize(lowBits(target.size));
            targetPath.setFileType(currentPath.getFileType());
            if (isInvisibleName(targetPath.getName().text()))
                targetPath.setFlags(FPath::kHidden);
            return &targetPath;
        }
        currentPath.setKind(FPath::kAlias);
        return &currentPath;
    }
    return nullptr;
}

FPath* FNFileIterator::next()
{
    FPath* entry = current();
    if (entry)
        ++index;
    return entry;
}

void FNFileIterator::reset()
{
    index = 1;
}

int32 FNFileIterator::open(FUnknown* listedFolder, bool resolve)
{
    void* behind = nullptr;
    if (!listedFolder || listedFolder->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return 2;
    auto* object = static_cast<CmObject*>(behind);
    if (!object->isKindOf("FNPath"))
        return 2;
    readFolder(static_cast<FNPath*>(object), resolve);
    return 0;
}

IPath* FNFileIterator::getNext()
{
    FPath* entry = next();
    return entry ? entry->getInterface() : nullptr;
}

int32 FNFileIterator::rewind()
{
    reset();
    return 0;
}

void FNFileIterator::openFolder(FNPath* listedFolder, bool resolve)
{
    readFolder(listedFolder, resolve);
}
