/*
 * Keeps a list of entries, each a key with two icon slots, and answers icon lookups from it. The
 * setters funnel into storeIcon, which fills a slot of an existing entry or appends a new one; the
 * getters go through find, which compares keys one by one. getIconForPath chooses the icon for a
 * path and, for an FNPath whose type has no usable icon stored, creates one and stores it.
 * References need care: lookups hand out borrowed pointers, while storeIcon takes over its key and
 * newIconForPath gives the caller a reference.
 */
#include "gui/graphics/UIconDict.h"

#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/USkinBitmap.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FUrl.h"

namespace {
// Set and cleared by the dictionary's constructor and destructor; it holds no reference.
UIconDict* globalDict = nullptr;

bool validIndex(int32 index)
{
    return index == 0 || index == 1;
}
}  // namespace

// ---- UIconEntry ----

CmObject* UIconEntry::clone() const
{
    return nullptr;
}

UIconEntry::UIconEntry(CmObject* key) : key(key) {}

UIconEntry::~UIconEntry()
{
    for (UBitmap*& icon : icons)
        if (icon)
            icon->release();
    if (key)
        key->release();
}

bool UIconEntry::isEqual(const CmObject* other) const
{
    if (!other || !key)
        return false;
    // Another entry is unwrapped to its key, so an entry can be compared with an entry or with a
    // bare key.
    if (other->isKindOf("UIconEntry"))
        other = static_cast<const UIconEntry*>(other)->key;
    return other && key->isEqual(other);
}

UBitmap* UIconEntry::getIcon(int32 index) const
{
    return validIndex(index) ? icons[index] : nullptr;
}

void UIconEntry::setIcon(int32 index, UBitmap* bitmap)
{
    // The caller has already given up its reference, so a refused bitmap is released here or it
    // would leak.
    if (!validIndex(index))
    {
        if (bitmap)
            bitmap->release();
        return;
    }
    // The same pointer again leaves the slot alone and releases nothing: the caller's extra
    // reference is still open, which is why storeIcon checks for this case itself.
    if (icons[index] == bitmap)
        return;
    if (icons[index])
        icons[index]->release();
    icons[index] = bitmap;
}

// ---- UIconDict ----

CmObject* UIconDict::clone() const
{
    return nullptr;
}

UIconDict::UIconDict()
    : folderIcon(new UIconBitmap(FFileType::makeMacType("fldr"))),
      openFolderIcon(new UIconBitmap(FFileType::makeMacType("ofld")))
{
    // A dictionary made while another is global stays an ordinary one. It does not move up when
    // the global one goes; only a later construction fills the empty place.
    if (!globalDict)
        globalDict = this;
}

UIconDict::~UIconDict()
{
    if (globalDict == this)
        globalDict = nullptr;
    // Ownership is switched on before the list is emptied, because the destructor releases no
    // entry itself.
    entries.setOwnership(CmContainer::kOwned);
    entries.removeAll();
    for (UIconBitmap* icon : {folderIcon, documentIcon, openFolderIcon})
        if (icon)
            icon->release();
}

UIconDict* UIconDict::getGlobal()
{
    return globalDict;
}

const char* UIconDict::getVolumeKindName(int32 volumeKind)
{
    // Kinds without a case share one name: kind 2 gives "Harddisk", just as an unknown kind 77
    // does.
    switch (volumeKind)
    {
    case 4: return "Floppy";
    case 8: return "CD-ROM";
    case 32: return "Network Drive";
    default: return "Harddisk";
    }
}

bool UIconDict::holdsImage(const UBitmap* bitmap)
{
    if (!bitmap)
        return false;
    // Icon and skin bitmaps are asked directly whether they have an image; for other bitmaps a
    // positive width is enough.
    if (bitmap->isKindOf("UIconBitmap"))
        return static_cast<const UIconBitmap*>(bitmap)->hasImage();
    if (bitmap->isKindOf("USkinBitmap"))
        return static_cast<const USkinBitmap*>(bitmap)->hasImage();
    return bitmap->getWidth() > 0;
}

UIconEntry* UIconDict::find(const CmObject* key) const
{
    if (!key)
        return nullptr;
    for (CmILink* link = entries.getFirst(); link; link = link->getNext())
    {
        // The cast holds because storeIcon, the one place that appends to the list, appends
        // nothing but UIconEntry objects.
        auto* entry = static_cast<UIconEntry*>(link);
        if (entry->getKey() && entry->getKey()->isEqual(key))
            return entry;
    }
    return nullptr;
}

UBitmap* UIconDict::getIcon(const CmObject* key, int32 index) const
{
    UIconEntry* entry = find(key);
    return entry ? entry->getIcon(index) : nullptr;
}

UBitmap* UIconDict::getNamedIcon(const char* name, int32 index) const
{
    // The key lives on the stack for the search only. A null name searches for the empty string,
    // matching what setNamedIcon stores for null.
    CmString key(name ? name : "");
    return getIcon(&key, index);
}

UBitmap* UIconDict::getVolumeIcon(int32 volumeKind, int32 index) const
{
    return getNamedIcon(getVolumeKindName(volumeKind), index);
}

// Consumes the key in both paths: a new entry takes it over, an existing entry makes it surplus
// and it is released. The bitmap's reference is consumed too, after one has been added for callers
// that keep theirs (adopt false).
void UIconDict::storeIcon(CmObject* key, UBitmap* bitmap, bool adopt, int32 index)
{
    if (bitmap && !adopt)
        bitmap->addRef();
    if (UIconEntry* entry = find(key))
    {
        if (entry->getIcon(index) == bitmap)
        {
            if (bitmap)
                bitmap->release();  // the entry holds it already
        }
        else
            entry->setIcon(index, bitmap);
        key->release();
        return;
    }
    auto* entry = new UIconEntry(key);
    entry->setIcon(index, bitmap);
    entries.append(entry);
}

void UIconDict::setIcon(const FFileType& fileType, UBitmap* bitmap, bool adopt, int32 index)
{
    storeIcon(new FFileType(fileType), bitmap, adopt, index);
}

void UIconDict::setNamedIcon(const char* name, UBitmap* bitmap, bool adopt, int32 index)
{
    storeIcon(new CmString(name ? name : ""), bitmap, adopt, index);
}

void UIconDict::setSkinIcon(const FFileType& fileType, const char* skinBitmapName, int32 index)
{
    // The new bitmap's reference of creation goes to the entry, hence adopt is true.
    setIcon(fileType, new USkinBitmap(skinBitmapName), true, index);
}

UBitmap* UIconDict::getIconForPath(FPath* path, bool open, int32 index)
{
    if (!path)
        return nullptr;
    if (path->isKindOf("FUrl"))
    {
        auto* url = static_cast<FUrl*>(path);
        // The protocol's own icon wins over the file type's.
        if (UBitmap* icon = getNamedIcon(url->getProtocol().text(), index))
            return icon;
        FFileType& type = url->getFileType();
        // A type equal to a default-constructed one says nothing about the file, so the search is
        // skipped.
        if (type == FFileType())
            return documentIcon;
        UIconEntry* entry = find(&type);
        UBitmap* icon = entry ? entry->getIcon(index) : nullptr;
        return holdsImage(icon) ? icon : documentIcon;
    }
    if (path->isFolder())
        return open ? openFolderIcon : folderIcon;

    FFileType& type = path->getFileType();
    // A stored icon without an image does not end the search; for an FNPath it is replaced below
    // by a newly created one.
    if (UIconEntry* entry = find(&type))
        if (UBitmap* icon = entry->getIcon(index); holdsImage(icon))
            return icon;
    if (!path->isKindOf("FNPath"))
        return nullptr;

    auto* icon = new UIconBitmap(type);
    // An icon without an image is not stored, so the next request for this type tries again.
    if (!icon->hasImage())
    {
        icon->release();
        return nullptr;
    }
    setIcon(type, icon, true, index);
    return icon;
}

UBitmap* UIconDict::newIconForPath(FPath* path, int32 index)
{
    if (!globalDict || !path)
        return nullptr;
    // The path is looked up as closed, so a folder gives the plain folder icon.
    UBitmap* icon = globalDict->getIconForPath(path, false, index);
    if (holdsImage(icon))
    {
        icon->addRef();
        return icon;
    }
    // This fallback is made from the path itself rather than its type and is not stored; its
    // reference of creation goes to the caller.
    if (path->isKindOf("FNPath"))
        return new UIconBitmap(*static_cast<FNPath*>(path));
    return nullptr;
}

void UIconDict::loadVolumeIcons()
{
    FNFileSystem* files = FNFileSystem::getInstance();
    CmLinkedList volumes;
    volumes.setOwnership(CmContainer::kOwned);
    files->enumerateVolumes(&volumes, FNFileSystem::kAllVolumes);
    CmIterator* iterator = volumes.newIterator();
    while (CmObject* object = iterator ? iterator->next() : nullptr)
    {
        if (!object->isKindOf("FNPath"))
            continue;
        auto* path = static_cast<FNPath*>(object);
        const int32 kind = files->getVolumeKind(path);
        if (kind != 2 && kind != 4 && kind != 8 && kind != 32)
            continue;
        auto* icon = new UIconBitmap(*path);
        // Stored with adopt false, so the dictionary adds its own reference and the release below
        // drops the one of creation. Two volumes of one kind share a name: the later icon replaces
        // the earlier.
        setNamedIcon(getVolumeKindName(kind), icon, false, 0);
        icon->release();
    }
    delete iterator;
}
