/*
 * Opens a resource archive for reading: checks its header line, finds the directory from the
 * trailer at the end of the file, and builds a tree of entries from it. The work runs from open to
 * readDirectory to readRecords, and the tree becomes the root after the whole directory has passed
 * its checks. The compression engine named in the trailer must be set before the records are read,
 * since packed records are refused without one. Later, openForRead wraps packed entries in a
 * decompressing stream and leaves other cases to the base class. File type, detector and mount
 * handler are registered once at start-up.
 */
#include "archive/FResourceArchive.h"

#include <cstring>

#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "containers/CmLinkedList.h"
#include "core/FComponentRegistry.h"
#include "core/FInitializer.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"
#include "io/FVFileSystem.h"

CM_REGISTER_CLASS(FResourceEntry, FFileArchiveNode, 0);
CM_REGISTER_CLASS(FResourceArchive, FFileArchive, 0);

int16 FResourceArchive::versionSetting = 0;
float FResourceArchive::encoderParameter = 0.5f;

namespace {

UTranslatableString kTextNoCompression("Resource File Error: Compression not supported!");

constexpr int32 kMaxLineRead = 253;

// Records hold a name of at least one byte and its zero: the smallest
// record of each width bounds how many records a directory can hold.
constexpr int64 kSmallestRecord32 = 4 + 4 + 4 + 2;
// Flags, offset, stored size, then one name byte and the zero: 14 bytes in the narrow form, 22 in
// the wide one. A packed record adds its unpacked size, so it is larger and the bound still holds.
constexpr int64 kSmallestRecord64 = 4 + 8 + 8 + 2;

// A folder's records end with a record flagged as a folder and named "..". isValidName refuses
// that name, so no real entry can be mistaken for the marker.
bool isEndMarkerName(const FString& name)
{
    return name == FString("..");
}


// Built on first use, so registerFormat can be called from other static initialisers whatever
// their order. The second static sets the ownership once, and from then on the list owns the
// descriptions appended to it.
CmLinkedList& formatList()
{
    static CmLinkedList formats;
    static bool owned = (formats.setOwnership(CmContainer::kOwned), true);
    (void)owned;
    return formats;
}

FFileType* detectResourceFile(const unsigned char* bytes, int32 count)
{
    if (!bytes || count < FResourceArchive::kHeaderSize)
        return nullptr;
    return std::memcmp(bytes, FResourceArchive::kHeader, FResourceArchive::kHeaderSize) == 0
               ? &FResourceArchive::getFileType()
               : nullptr;
}

// The virtual file system's mount handler: an archive that does not open
// is not mounted.
FFileSystem* mountArchive(FPath* path)
{
    auto* archive = new FResourceArchive(path);
    if (archive->open())
        return archive;
    archive->release();
    return nullptr;
}

FPreInitializer resourceArchiveInitializer(FResourceArchive::preInitialize, "FResourceArchive", 0);

// Exactly count bytes, or false.
bool readExactly(FStream* stream, void* buffer, int64 count)
{
    return stream->readFully(buffer, count) == count;
}

}  // namespace

// ---- FResourceEntry ----------------------------------------------------------------------

FResourceEntry::FResourceEntry(int32 flags) : recordFlags(flags) {}

FResourceEntry::FResourceEntry(const FResourceEntry& other)
    : FFileArchiveNode(other), recordFlags(other.recordFlags), offset(other.offset), storedSize(other.storedSize),
      unpackedSize(other.unpackedSize), name(other.name)
{
}

CmObject* FResourceEntry::clone() const
{
    return new FResourceEntry(*this);
}

// ---- FResourceArchiveListener ------------------------------------------------------------

bool FResourceArchiveListener::accept(FPath*)
{
    return true;
}

void FResourceArchiveListener::beforeEntry(FResourceArchive*, FResourceEntry*) {}

void FResourceArchiveListener::entryFailed(FResourceArchive*, FResourceEntry*, bool*) {}

// ---- ArchiveFormatDesc -------------------------------------------------------------------

ArchiveFormatDesc::ArchiveFormatDesc(int32 magic, int16 version, uint8 flag)
    : magic(magic), version(version), flag(flag)
{
}

CmObject* ArchiveFormatDesc::clone() const
{
    return new ArchiveFormatDesc(*this);
}

// The flag decides whether magicOfVersion may return this magic; versionOfMagic ignores it. An old
// magic can thus stay readable without being chosen for its version.
void ArchiveFormatDesc::registerFormat(int32 magic, int16 version, uint8 flag)
{
    formatList().append(new ArchiveFormatDesc(magic, version, flag));
}

// The three built-in magics are tested first, so a registered format cannot give them another
// version. Zero means an unknown magic, and readDirectory refuses the file on it.
int16 ArchiveFormatDesc::versionOfMagic(int32 magic)
{
    if (magic == FResourceArchive::kMagicV3)
        return 3;
    if (magic == FResourceArchive::kMagicV1)
        return 1;
    if (magic == FResourceArchive::kMagicV2)
        return 2;
    CmLinkedListIterator it(&formatList());
    while (CmObject* object = it.next()) {
        auto* desc = static_cast<ArchiveFormatDesc*>(object);
        if (desc->magic == magic)
            return desc->version;
    }
    return 0;
}

// Here registered formats come before the built-in ones, the reverse of versionOfMagic. With
// nothing registered, version 7 gives the version 3 magic, and 0 or a negative version gives that
// of version 1.
int32 ArchiveFormatDesc::magicOfVersion(int16 version)
{
    CmLinkedListIterator it(&formatList());
    while (CmObject* object = it.next()) {
        auto* desc = static_cast<ArchiveFormatDesc*>(object);
        if (desc->flag && desc->version == version)
            return desc->magic;
    }
    if (version > 2)
        return FResourceArchive::kMagicV3;
    return version == 2 ? FResourceArchive::kMagicV2 : FResourceArchive::kMagicV1;
}

// ---- FResourceArchive --------------------------------------------------------------------

FResourceArchive::FResourceArchive() = default;

FResourceArchive::FResourceArchive(FPath* path, uint8 archiveFlags) : FFileArchive(path, archiveFlags) {}

FResourceArchive::FResourceArchive(FStream* stream, uint8 archiveFlags) : FFileArchive(stream, archiveFlags) {}

// Copies the base part alone. The engine reference stays with the other archive, so the two
// destructors do not release one reference twice.
FResourceArchive::FResourceArchive(const FResourceArchive& other) : FFileArchive(other) {}

FResourceArchive::~FResourceArchive()
{
    if (engine)
        engine->release();
}

CmObject* FResourceArchive::clone() const
{
    return new FResourceArchive(*this);
}

FFileType& FResourceArchive::getFileType()
{
    static FFileType type("Korvalund Resource File", "QXBF", "qxb", "qxb");
    return type;
}

// The flag is set before the registrations, so a second call returns at once and the type,
// detector and handler are not registered twice.
bool FResourceArchive::preInitialize()
{
    static bool done = false;
    if (done)
        return true;
    done = true;
    FFileType::registerType(&getFileType());
    FFileType::registerDetector(detectResourceFile);
    FVFileSystem::registerHandler(&getFileType(), mountArchive);
    return true;
}

// Takes over the caller's reference to the new engine without retaining it. Null just drops the
// current one.
void FResourceArchive::adoptEngine(FCompressionEngine* newEngine)
{
    if (engine)
        engine->release();
    engine = newEngine;
}

// The old engine goes first, so after a failure the archive has none and not the previous one. A
// null id asks the registry by category. An object that is not a compression engine is released
// here, as nobody else holds it.
bool FResourceArchive::setEngine(const FUID* engineClassId)
{
    adoptEngine(nullptr);
    FComponentRegistry* registry = FComponentRegistry::instance();
    if (!registry)
        return false;
    CmObject* made = engineClassId ? registry->createInstanceByID(this, *engineClassId)
                                   : registry->createInstance(this, FCompressionEngine::kCategory, 0);
    if (made && made->isKindOf("FCompressionEngine")) {
        engine = static_cast<FCompressionEngine*>(made);
        return true;
    }
    if (made)
        made->release();
    return false;
}

// open calls this when its checks fail, so a refused file leaves no engine behind.
bool FResourceArchive::close()
{
    adoptEngine(nullptr);
    return FFileArchive::close();
}

// Nodes made here are of the entry class, folders included; the casts in readDirectory and
// readRecords rely on that.
FFileArchiveNode* FResourceArchive::createNode(bool folder)
{
    return new FResourceEntry(folder ? FResourceEntry::kFolder : FResourceEntry::kFile);
}

// Refusing both slashes, "." and ".." means a name from the file stands for one step in its folder
// and cannot lead out of it.
bool FResourceArchive::isValidName(const FString& name)
{
    // A NUL cannot be inside a C string; the rest is checked here.
    const int32 length = name.length();
    return length > 0 && length <= kMaxNameLength && name != FString(".") && name != FString("..") &&
           name.findChar('/') < 0 && name.findChar('\\') < 0;
}

// ---- reading -----------------------------------------------------------------------------

bool FResourceArchive::open()
{
    if (!FFileArchive::open())
        return false;
    FStream* stream = archiveStream;
    // Must come before the first integer is read: the trailer is little-endian whatever the
    // machine. The tree and engine of an earlier open are dropped next, so a failed reopening does
    // not leave old entries over a new stream.
    stream->byteOrder = FStreamer::kLittleEndian;
    releaseRoot();
    adoptEngine(nullptr);
    stream->seek(0, FStreamer::kSeekSet);

    // The header line, byte for byte: the first line of the file followed by
    // CR LF must be the header, and the header holds no other line break.
    char header[kMaxLineRead + 3] = {};
    if (!readExactly(stream, header, kHeaderSize) || std::memcmp(header, kHeader, kHeaderSize) != 0) {
        close();
        return false;
    }
    const int64 fileSize = stream->seek(0, FStreamer::kSeekEnd);
    if (!readDirectory(fileSize)) {
        close();
        return false;
    }
    return true;
}

// From the end backwards the file holds the trailer, the directory and the stored bytes, with the
// header line at the front. The trailer holds the engine id as 32 hex digits (version 2 and up),
// the directory size, the record count, its own size and, in the last four bytes, the magic.
bool FResourceArchive::readDirectory(int64 fileSize)
{
    FStream* stream = archiveStream;
    if (fileSize < kHeaderSize + kTrailerSizeV1)
        return false;
    int32 magic = 0;
    // The magic is read first because it gives the version, and the version decides how long the
    // trailer is and whether records are wide.
    if (stream->seek(fileSize - 4, FStreamer::kSeekSet) != fileSize - 4 || !stream->readInt32(magic))
        return false;
    const int16 version = ArchiveFormatDesc::versionOfMagic(magic);
    if (version <= 0)
        return false;
    const int32 expectedTrailer = version == 1 ? kTrailerSizeV1 : kTrailerSize;
    if (fileSize < kHeaderSize + expectedTrailer)
        return false;
    stream->seek(fileSize - expectedTrailer, FStreamer::kSeekSet);
    char engineText[FUID::kHexTextSize] = {};
    if (version >= 2 && !readExactly(stream, engineText, 32))
        return false;
    int32 directorySize = 0, recordCount = 0, trailerSize = 0;
    if (!stream->readInt32(directorySize) || !stream->readInt32(recordCount) || !stream->readInt32(trailerSize))
        return false;
    // Sizes and counts must fit the file: the directory lies between the
    // header and the trailer, and every record takes its smallest size.
    if (trailerSize != expectedTrailer || directorySize < 0 || recordCount < 0)
        return false;
    // Worked out in 64 bits. A file of 1000 bytes with a 48-byte trailer and a directory of 200
    // bytes has its directory at 752. A directory size too large for the file gives a start before
    // the header's end and is refused.
    const int64 directoryStart = fileSize - trailerSize - int64(directorySize);
    if (directoryStart < kHeaderSize)
        return false;
    const int64 smallest = version >= 3 ? kSmallestRecord64 : kSmallestRecord32;
    // Stops an inflated count before any record is read. A narrow directory of 100 bytes can hold
    // 7 records (98 bytes), so a count of 8 (112 bytes) is refused.
    if (int64(recordCount) * smallest > directorySize)
        return false;

    if (version >= 2) {
        FUID classId;
        // An id that does not parse or is not set is no error here: the archive opens without an
        // engine, and readRecords fails if it then meets a packed entry. A proper id whose engine
        // cannot be made is shown to the user and ends the opening.
        if (classId.parseHex(engineText) && classId.isSet() && !setEngine(&classId)) {
            UAlert::show(kTextNoCompression.getText());
            return false;
        }
    }

    // The directory is read whole, then parsed in memory.
    FMemoryStream directory;
    directory.byteOrder = FStreamer::kLittleEndian;
    directory.setSize(directorySize);
    if (directorySize > 0 && !directory.isOk())
        return false;
    if (directorySize > 0 && (stream->seek(directoryStart, FStreamer::kSeekSet) != directoryStart ||
                              !readExactly(stream, directory.getData(), directorySize)))
        return false;
    directory.seek(0, FStreamer::kSeekSet);

    // The tree grows under a root that the archive does not know yet, so a directory that fails
    // halfway never becomes visible through the archive.
    auto* newRoot = static_cast<FResourceEntry*>(createNode(true));
    bool ok = true;
    const int32 consumed = readRecords(&directory, newRoot, recordCount, 0, directoryStart, version >= 3, &ok);
    // Every record read, no byte left over, and no packed entry without an engine.
    if (!ok || consumed != recordCount || directory.tell() != directorySize) {
        newRoot->release();
        return false;
    }
    setRoot(newRoot);
    return true;
}

// Reads one folder level and calls itself for each subfolder. The result counts the records used,
// those of deeper levels and end markers included. For the records folder A, file x, "..", file y,
// the top level counts A, the inner call returns 2 for x and the marker, and y makes 4, the record
// count the trailer must give. A failure at any level clears ok, which stops the levels above as
// well.
int32 FResourceArchive::readRecords(FStream* directory, FFileArchiveNode* folder, int32 remaining, int32 depth,
                                    int64 dataEnd, bool wide, bool* ok)
{
    int32 consumed = 0;
    while (consumed < remaining && *ok) {
        int32 recordFlags = 0;
        int64 offset = 0, size = 0, unpacked = 0;
        if (!directory->readInt32(recordFlags)) {
            *ok = false;
            break;
        }
        auto readWidth = [&](int64& value) {
            if (wide)
                return directory->readInt64(value);
            int32 narrow = 0;
            const bool read = directory->readInt32(narrow);
            value = narrow;  // sign-extended
            return read;
        };
        // This bit alone tells whether a third size follows, so it is tested before the flags as a
        // whole are checked. Skipping that size would put the name at the wrong position.
        const bool packed = (recordFlags & FResourceEntry::kPacked) != 0;
        if (!readWidth(offset) || !readWidth(size) || (packed && !readWidth(unpacked))) {
            *ok = false;
            break;
        }
        char name[kMaxNameLength + 1];
        int32 length = 0;
        // The length is tested before a byte is stored, so the last index written is
        // kMaxNameLength, the end of the buffer. A name that fills the buffer fails at its next
        // byte, even if that is the zero.
        for (;;) {
            int8 c = 0;
            if (!directory->readInt8(c) || length > kMaxNameLength) {
                *ok = false;
                break;
            }
            if (c == 0)
                break;
            name[length++] = static_cast<char>(c);
        }
        if (!*ok)
            break;
        // The buffer holds no closing zero, so the length has to be passed along.
        const FString entryName(name, length);
        ++consumed;

        // Compared as a whole value and not as a bit: a folder flag combined with others falls
        // through to the file checks and fails there.
        if (recordFlags == FResourceEntry::kFolder) {
            if (isEndMarkerName(entryName)) {
                if (depth == 0)
                    *ok = false;  // an end marker with no folder to end
                // The marker is already in the count, so the caller goes on with the record behind
                // it.
                return consumed;
            }
            // The depth limit bounds the recursion, which the file would otherwise control.
            if (!isValidName(entryName) || depth + 1 > kMaxDepth) {
                *ok = false;
                break;
            }
            // Added to its parent before its own records are read: when a deeper level fails,
            // readDirectory has just the root to release.
            auto* sub = static_cast<FResourceEntry*>(createNode(true));
            sub->setName(entryName.text());
            folder->addChild(sub);
            // A deeper level that still succeeds was closed by its end marker.
            consumed += readRecords(directory, sub, remaining - consumed, depth + 1, dataEnd, wide, ok);
            continue;
        }
        const bool plainFile = recordFlags == FResourceEntry::kFile;
        const bool packedFile = recordFlags == (FResourceEntry::kFile | FResourceEntry::kPacked);
        if ((!plainFile && !packedFile) || !isValidName(entryName)) {
            *ok = false;
            break;
        }
        // A plain record has no third size, so the stored size serves for both. In the range check
        // that follows, size is compared with dataEnd - offset and not added to offset, because a
        // sum of two 64-bit values from the file could overflow.
        if (!packed)
            unpacked = size;
        // Stored bytes lie between the header and the directory; packed
        // content is bounded by the engine's best ratio and a hard cap.
        if (offset < kHeaderSize || size < 0 || offset > dataEnd || size > dataEnd - offset || unpacked < 0) {
            *ok = false;
            break;
        }
        // A stored size of zero counts as one here, which keeps the bound above zero. The product
        // is formed after the range check, when size is known to fit the file.
        const int64 ratioBound = (size > 0 ? size : 1) * FCompressionStream::kMaxRatio;  // size < file size
        if (packed && (!engine || unpacked > FCompressionStream::kMaxUnpackedSize || unpacked > ratioBound)) {
            *ok = false;
            break;
        }
        auto* entry = static_cast<FResourceEntry*>(createNode(false));
        entry->setRecordFlags(recordFlags);
        entry->setOffset(offset);
        entry->setSize(size);
        entry->setUnpackedSize(unpacked);
        entry->setName(entryName.text());
        folder->addChild(entry);
    }
    // A folder that is properly closed returns at its marker and does not get here. With a count
    // of 1 and a single folder record, the inner call has 0 records left, skips the loop and fails
    // at this point.
    if (depth > 0 && *ok)
        *ok = false;  // records ran out before the folder's end marker
    return consumed;
}

FStream* FResourceArchive::openForRead(FPath* path, int32 mode, int32* error)
{
    // The base class handles update modes, folders and an archive without a tree; just packed
    // entries opened for reading need the steps below.
    if (!path || path->isFolder() || !root || (mode & kModeUpdate))
        return FFileArchive::openForRead(path, mode, error);
    FFileArchiveNode* node = findNode(path);
    // Removed and local nodes also go to the base class, as does an entry that is stored unpacked.
    if (!node || node->isFolder() || node->hasNodeFlag(FFileArchiveNode::kRemoved) ||
        node->hasNodeFlag(FFileArchiveNode::kLocal) || !static_cast<FResourceEntry*>(node)->isPacked())
        return FFileArchive::openForRead(path, mode, error);
    // A packed entry without stored bytes, or an archive whose engine has been dropped by close,
    // yields no stream.
    if (node->getOffset() < 0 || node->getSize() <= 0 || !engine)
        return nullptr;
    FStream* entryStream = openEntryStream(node);
    if (!entryStream)
        return nullptr;
    auto* unpacked = new FCompressionStream(entryStream, engine);
    entryStream->release();  // the compression stream holds its own reference
    // The unpacked size from the directory is handed over before the first read. If the stream
    // refuses it, releasing the wrapper also gives up its reference to the entry stream.
    if (!unpacked->beginRead(node->getUnpackedSize())) {
        unpacked->release();
        return nullptr;
    }
    return unpacked;
}

// For a compression stream on top of a stream proxy the size is the unpacked one, which is what a
// reader will get from it. Other streams, compression streams over something else among them, are
// measured by the base class.
int64 FResourceArchive::getStreamSize(FStream* stream)
{
    if (stream && stream->isKindOf("FCompressionStream")) {
        auto* packed = static_cast<FCompressionStream*>(stream);
        if (packed->getStream() && packed->getStream()->isKindOf("FStreamProxy"))
            return packed->getUnpackedSize();
    }
    return FFileArchive::getStreamSize(stream);
}

