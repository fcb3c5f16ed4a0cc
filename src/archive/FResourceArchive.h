#pragma once
#include "archive/FFileArchive.h"
#include "core/FUID.h"

class FCompressionEngine;
class FMemoryStream;
class FResourceArchive;

// One directory record of a resource archive: record flags (kFolder,
// kFile, kPacked), the absolute offset of the stored bytes, the stored and
// unpacked sizes and the name. Folders have offset and sizes 0.
class FResourceEntry : public FFileArchiveNode
{
    CM_REGISTERED_CLASS(FResourceEntry, FFileArchiveNode)

public:
    static constexpr int32 kFolder = 1;
    static constexpr int32 kFile = 2;
    static constexpr int32 kPacked = 4;

    explicit FResourceEntry(int32 recordFlags = kFile);
    FResourceEntry(const FResourceEntry& other);
    FResourceEntry& operator=(const FResourceEntry&) = delete;

    bool isFolder() const override { return (recordFlags & kFolder) != 0; }
    void getDisplayName(FString& out) const override { out = name; }
    void getName(FString& out) const override { out = name; }
    void setName(const char* text) override { name = text ? text : ""; }
    int64 getOffset() const override { return offset; }
    int64 getSize() const override { return storedSize; }
    int64 getUnpackedSize() const override { return unpackedSize; }

    int32 getRecordFlags() const { return recordFlags; }
    void setRecordFlags(int32 value) { recordFlags = value; }
    bool isPacked() const { return (recordFlags & kPacked) != 0; }
    void setOffset(int64 value) { offset = value; }
    void setSize(int64 value) { storedSize = value; }
    void setUnpackedSize(int64 value) { unpackedSize = value; }
    const FString& getNameText() const { return name; }

private:
    int32 recordFlags = kFile;
    int64 offset = 0;
    int64 storedSize = 0;
    int64 unpackedSize = 0;
    FString name;
};

// Told about the building and rebuilding of a resource archive. The
// defaults accept everything and stop on a failed entry.
class FResourceArchiveListener
{
public:
    virtual ~FResourceArchiveListener() = default;
    // False leaves the file or folder out of buildFromFolder.
    virtual bool accept(FPath* path);
    virtual void beforeEntry(FResourceArchive* archive, FResourceEntry* entry);
    // A rebuild could not open the entry; clear *abort to go on without it.
    virtual void entryFailed(FResourceArchive* archive, FResourceEntry* entry, bool* abort);
};

// A registered archive format: a trailer magic, its version and whether
// writers use it. The format list is global and owns its records; the three
// built-in magics need no record.
class ArchiveFormatDesc : public CmObject
{
    CM_CLASS(ArchiveFormatDesc, CmObject)

public:
    ArchiveFormatDesc(int32 magic = 0, int16 version = 0, uint8 flag = 0);
    ArchiveFormatDesc(const ArchiveFormatDesc& other) = default;
    ArchiveFormatDesc& operator=(const ArchiveFormatDesc&) = delete;

    static void registerFormat(int32 magic, int16 version, uint8 flag);
    // 0: not an archive magic.
    static int16 versionOfMagic(int32 magic);
    static int32 magicOfVersion(int16 version);

    int32 getMagic() const { return magic; }
    int16 getVersion() const { return version; }
    uint8 getFlag() const { return flag; }

private:
    int32 magic;
    int16 version;
    uint8 flag;
};

// The resource archive file ("qxb"): a header line, the stored bytes of
// every file, a directory of records (depth first, folders closed by ".."
// markers) and a trailer with sizes, record count, the engine's class and a
// magic that gives the version. Entries are stored plainly or through a
// compression engine (which may encrypt). Opened, it is a read-only file
// system (FFileArchive); createFile/buildFromFolder write new files and
// rebuild rewrites one in place through a temporary file and an atomic
// rename. Reading never trusts the file: names, offsets, sizes, counts and
// nesting are checked against it, and a damaged archive does not open.
// One thread uses an archive.
class FResourceArchive : public FFileArchive
{
    CM_REGISTERED_CLASS(FResourceArchive, FFileArchive)

public:
    static constexpr const char* kHeader = "Korvalund Resource File\r\n";
    static constexpr int32 kHeaderSize = 25;
    static constexpr int32 kMagicV1 = 0x46425851;  // "QXBF" as little-endian bytes
    static constexpr int32 kMagicV2 = 0x32425851;  // "QXB2"
    static constexpr int32 kMagicV3 = 0x33425851;  // "QXB3"
    static constexpr int32 kTrailerSizeV1 = 16;
    static constexpr int32 kTrailerSize = 48;
    static constexpr int32 kMaxNameLength = 255;
    // Folders deeper than this are refused when reading.
    static constexpr int32 kMaxDepth = 64;
    // Offsets or sizes from here on need 64-bit records (version 3).
    static constexpr int64 kVersion3Limit = int64(0x7FFFFFFF);
    // Build flags.
    static constexpr int32 kIncludeSubFolders = 1;
    static constexpr int32 kUseEngine = 2;
    static constexpr int32 kSkipEmptyFolders = 4;

    FResourceArchive();
    explicit FResourceArchive(FPath* archivePath, uint8 flags = 0);
    explicit FResourceArchive(FStream* stream, uint8 flags = 0);
    FResourceArchive(const FResourceArchive& other);
    FResourceArchive& operator=(const FResourceArchive&) = delete;
    ~FResourceArchive() override;

    virtual bool createFile(int32 flags, const FUID* engineClassId);
    virtual void setListener(FResourceArchiveListener* newListener) { listener = newListener; }
    // null: the first engine of the category.
    virtual bool setEngine(const FUID* engineClassId);
    // False when the directory could not be written whole.
    virtual bool writeDirectory();

    // Adopts the caller's reference (tests hand in engines of their own).
    void adoptEngine(FCompressionEngine* newEngine);
    FCompressionEngine* getEngine() const { return engine; }
    FResourceArchiveListener* getListener() const { return listener; }

    // Writes one entry's data at the archive stream's position and fills the
    // entry's record fields.
    bool writeEntryData(FStream* source, FResourceEntry* entry, UProgressHook* progress);

    // ---- FFileArchive ----
    bool buildFromFolder(FPath* folder, int32 flags, UProgressHook* progress, const FUID* engineClassId) override;
    bool open() override;
    bool rebuild(int32 flags, FNPath* target, UProgressHook* progress) override;
    bool close() override;
    FFileArchiveNode* createNode(bool folder) override;
    FStream* openForRead(FPath* path, int32 mode, int32* error) override;
    int64 getStreamSize(FStream* stream) override;

    // Class-wide settings.
    static int16 getVersionSetting() { return versionSetting; }
    static void setVersionSetting(int16 value) { versionSetting = value; }
    static float getEncoderParameter() { return encoderParameter; }

    // 1 to 255 bytes, not "." or "..", no '/' or '\\'.
    static bool isValidName(const FString& name);

    // The file type "Korvalund Resource File" ("qxb").
    static FFileType& getFileType();
    // Registers the file type, its detector and the mount handler (once).
    static bool preInitialize();

private:
    bool readDirectory(int64 fileSize);
    // Records into folder until remaining are consumed or, below the root,
    // the folder's end marker; answers the records consumed.
    int32 readRecords(FStream* directory, FFileArchiveNode* folder, int32 remaining, int32 depth, int64 dataEnd,
                      bool wide, bool* ok);
    bool writeRecords(FMemoryStream& out, FFileArchiveNode* folder, int16 version, int32& count);
    bool addFolder(FNPath& folder, FResourceEntry* into, int32 flags, UProgressHook* progress, bool& cancelled,
                   int32 depth);
    static bool needsWideRecords(FFileArchiveNode* folder);
    bool copyEntries(FResourceArchive* target, FFileArchiveNode* folder, UProgressHook* progress);
    int16 chooseVersion() const;

    FCompressionEngine* engine = nullptr;       // one reference
    FResourceArchiveListener* listener = nullptr;  // not referenced

    static int16 versionSetting;
    static float encoderParameter;
};
