#pragma once
#include "containers/CmILinkedList.h"
#include "core/CmObject.h"

class UBitmap;
class UIconBitmap;
class FFileType;
class FPath;

// One cached icon: a key (an FFileType, or a CmString such as a volume
// kind's name; one owned reference) and two icon variants (index 0 and 1),
// each one owned reference or null. Compared by its key. Main thread only.
class UIconEntry : public CmILink
{
    CM_CLASS(UIconEntry, CmILink)

public:
    // Takes over the key's reference.
    explicit UIconEntry(CmObject* key);
    ~UIconEntry() override;
    UIconEntry(const UIconEntry&) = delete;
    UIconEntry& operator=(const UIconEntry&) = delete;

    bool isEqual(const CmObject* other) const override;
    CmObject* getKey() const { return key; }
    UBitmap* getIcon(int32 index) const;
    // Takes over the bitmap's reference; the old icon is released when it differs.
    void setIcon(int32 index, UBitmap* bitmap);

private:
    CmObject* key;
    UBitmap* icons[2] = {nullptr, nullptr};
};

// A cache of icons for files, folders and volumes. Icons of file types are
// asked of the platform on first use and kept per file type; volume icons
// are kept under the volume kind's name ("Harddisk", "Floppy", "CD-ROM",
// "Network Drive"); skins put their own bitmaps in for a file type. Entries
// hold two variants, index 0 and 1. The first dictionary constructed is the
// global one (getGlobal) until it is destroyed. Icons handed out are not
// retained unless said otherwise. Main thread only.
class UIconDict : public CmObject
{
    CM_CLASS(UIconDict, CmObject)

public:
    UIconDict();
    ~UIconDict() override;
    UIconDict(const UIconDict&) = delete;
    UIconDict& operator=(const UIconDict&) = delete;

    static UIconDict* getGlobal();

    UIconEntry* find(const CmObject* key) const;
    UBitmap* getIcon(const CmObject* key, int32 index) const;
    UBitmap* getNamedIcon(const char* name, int32 index) const;
    UBitmap* getVolumeIcon(int32 volumeKind, int32 index) const;
    void setIcon(const FFileType& fileType, UBitmap* bitmap, bool adopt, int32 index);
    void setNamedIcon(const char* name, UBitmap* bitmap, bool adopt, int32 index);
    void setSkinIcon(const FFileType& fileType, const char* skinBitmapName, int32 index);
    UBitmap* getIconForPath(FPath* path, bool open, int32 index);
    // The global dictionary's icon with a reference for the caller, or null.
    static UBitmap* newIconForPath(FPath* path, int32 index);
    void loadVolumeIcons();

    UIconBitmap* getFolderIcon() const { return folderIcon; }
    UIconBitmap* getOpenFolderIcon() const { return openFolderIcon; }
    UIconBitmap* getDocumentIcon() const { return documentIcon; }
    int32 countEntries() const { return entries.getCount(); }

    // The entry name of a volume kind; "Harddisk" for unknown kinds.
    static const char* getVolumeKindName(int32 volumeKind);
    // Whether a bitmap carries pixels of its own (icons and skin bitmaps
    // may exist without).
    static bool holdsImage(const UBitmap* bitmap);

private:
    void storeIcon(CmObject* key, UBitmap* bitmap, bool adopt, int32 index);

    UIconBitmap* folderIcon = nullptr;
    UIconBitmap* documentIcon = nullptr;
    UIconBitmap* openFolderIcon = nullptr;
    CmILinkedList entries;
};
