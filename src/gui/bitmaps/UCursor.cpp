/*
 * Makes mouse cursors from resources, drawn pictures, theme numbers or Windows cursor files, and
 * shows them. Named and resource cursors pass through one shared cache that holds a reference to
 * each entry and hands the caller another. Whatever the source, a picture ends up as a fixed-size
 * record attached by setRecord, which also marks the cursor as a record cursor; show then chooses
 * between record and theme number. A terminator empties the cache at the end, and UCursorView sets
 * its cursor when the mouse enters.
 */
#include "gui/bitmaps/UCursor.h"

#include <cstring>
#include <vector>

#include "core/CmBuffer.h"
#include "core/FInitializer.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursorRecords.h"
#include "gui/views/UResource.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "platform/window/Cursors.h"

namespace tp = tw::platform;

namespace {

// The position in this list is the named id, so the order must match kNearestTheme, and entry 0
// must stay the arrow that useArrowRecord asks for. A list shorter than kNamedCount would leave
// null entries for getIdByName to compare.
constexpr const char* kCursorNames[UCursor::kNamedCount] = {
    "arrow",          "thin-cross", "beam",  "cross",  "pointhand", "movehand",  "size-horizontal",
    "size-vertical",  "split-horizontal", "split-vertical", "wait", "pencil", "erasor", "scissor",
    "brush",          "magnifier",  "paint", "mute",   "speaker",
};

// The theme cursor shown for a named cursor that has no record.
constexpr uint16 kNearestTheme[UCursor::kNamedCount] = {
    tp::kThemeArrowCursor,           tp::kThemeCrossCursor,          tp::kThemeIBeamCursor,
    tp::kThemePlusCursor,            tp::kThemePointingHandCursor,   tp::kThemeOpenHandCursor,
    tp::kThemeResizeLeftRightCursor, tp::kThemeResizeUpDownCursor,   tp::kThemeResizeLeftRightCursor,
    tp::kThemeResizeUpDownCursor,    tp::kThemeWatchCursor,          tp::kThemeArrowCursor,
    tp::kThemeArrowCursor,           tp::kThemeArrowCursor,          tp::kThemeArrowCursor,
    tp::kThemeArrowCursor,           tp::kThemeArrowCursor,          tp::kThemeArrowCursor,
    tp::kThemeArrowCursor,
};

// Indexed by the argument of createThemeCursor: index 2 gives theme number 18.
constexpr uint16 kThemeTable[UCursor::kThemeTableSize] = {0, 5, 18, 0, 4, 17, 21, 5, 5, 0, 7, 1};

// One cache entry. id and resourceFile together are the key, with resourceFile 0 for named
// cursors, and cursor carries one counted reference that belongs to the cache.
struct UCachedCursor
{
    int32 id;
    int32 resourceFile;
    UCursor* cursor;
};

// The cache's records; whatever the terminator did not release goes with
// the program's static objects.
struct CursorCacheRecords
{
    ~CursorCacheRecords()
    {
        // releaseCache empties the list, so after it has run there is nothing here to release a
        // second time.
        for (UCachedCursor& entry : records)
            if (entry.cursor)
                entry.cursor->release();
    }
    std::vector<UCachedCursor> records;
};

std::vector<UCachedCursor>& cursorCache()
{
    // Created on the first call, so the cache can be used whatever the order in which static
    // objects of the program are initialised.
    static CursorCacheRecords cache;
    return cache.records;
}

UCachedCursor* findCached(int32 id, int32 resourceFile)
{
    for (UCachedCursor& entry : cursorCache())
        if (entry.id == id && entry.resourceFile == resourceFile)
            return &entry;
    return nullptr;
}

// The 'CURS' resource of a resource file as a record, or null.
CmBuffer* loadCursorResource(int32 resourceId, int32 resourceFile)
{
    UResource resource(UResource::kCursor, int16(resourceId), resourceFile);
    CmBuffer* handle = resource.getHandle();
    // A record that is too short counts as missing, which lets makeNamedCursor go on to its next
    // source.
    if (handle && handle->getSize() < uint32(UCursor::kRecordSize))
    {
        resource.releaseHandle(handle);
        return nullptr;
    }
    return handle;
}

// Tries the resource, then the drawn picture, then the theme cursor, so it never returns null for
// a valid id. namedId must be in range, because the last step indexes kNearestTheme without a
// check; getCursor makes that check.
UCursor* makeNamedCursor(int32 namedId)
{
    if (CmBuffer* record = loadCursorResource(UCursor::kFirstNamedResource + namedId, 0))
    {
        auto* cursor = new UCursor(record, namedId);
        // The new cursor took its own reference in setRecord, so the one held here is given back.
        record->release();
        return cursor;
    }
    if (const UDrawnCursor* drawn = findDrawnCursor(namedId))
    {
        auto* record = new CmBuffer(uint32(UCursor::kRecordSize));
        makeCursorRecord(*drawn, static_cast<uint8*>(record->getData()));
        auto* cursor = new UCursor(record, namedId);
        record->release();
        return cursor;
    }
    return new UCursor(kNearestTheme[namedId], namedId);
}

// A cached cursor with the caller's reference, or a new one cached.
template <typename Make>
UCursor* cachedCursor(int32 id, int32 resourceFile, Make make)
{
    if (UCachedCursor* entry = findCached(id, resourceFile))
    {
        entry->cursor->addRef();
        return entry->cursor;
    }
    UCursor* cursor = make();
    // The reference from make goes to the caller; this second one belongs to the cache.
    cursor->addRef();
    cursorCache().push_back({id, resourceFile, cursor});
    return cursor;
}

bool releaseCursorCache()
{
    UCursor::releaseCache();
    return true;
}

const FTerminator cursorTerminator(releaseCursorCache, "UCursor");

// Little-endian numbers of a cursor file, read from a byte block.
uint16 littleUInt16(const uint8* bytes)
{
    // The low byte comes first: 0x34, 0x12 gives 0x1234.
    return uint16(bytes[0] | bytes[1] << 8);
}

uint32 littleUInt32(const uint8* bytes)
{
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 | uint32(bytes[3]) << 24;
}

// Exactly count bytes at position, else false.
bool readAt(FStream* stream, int64 position, void* buffer, int64 count)
{
    if (stream->seek(position, FStreamer::kSeekSet) != position)
        return false;
    return stream->readRaw(buffer, count) == count;
}

// The 68-byte record of the top-left 16 × 16 pixels of a monochrome 32 × 32
// image: data = XOR ^ ~AND, mask = ~AND, rows turned top down.
void convertCursorImage(const uint8* xorMask, const uint8* andMask, uint16 hotX, uint16 hotY, uint8* record)
{
    for (int row = 0; row < 16; ++row)
    {
        // A file row is 4 bytes for 32 pixels, of which the first two hold the left 16. Row 0 of
        // the record therefore comes from bytes 124 and 125.
        const int fileRow = 31 - row;  // the file stores the bottom row first
        const uint16 a = uint16(andMask[fileRow * 4] << 8 | andMask[fileRow * 4 + 1]);
        const uint16 x = uint16(xorMask[fileRow * 4] << 8 | xorMask[fileRow * 4 + 1]);
        const uint16 mask = uint16(~a);
        // With AND 0, XOR 0 gives data 1 and mask 1 (black) and XOR 1 gives data 0 and mask 1
        // (white). AND 1 with XOR 0 clears both bits, which is transparent.
        const uint16 data = uint16(x ^ mask);
        record[row * 2] = uint8(data >> 8);
        record[row * 2 + 1] = uint8(data);
        record[32 + row * 2] = uint8(mask >> 8);
        record[32 + row * 2 + 1] = uint8(mask);
    }
    // The record wants the vertical coordinate first, the reverse of the order in the file's
    // directory entry.
    record[64] = uint8(hotY >> 8);
    record[65] = uint8(hotY);
    record[66] = uint8(hotX >> 8);
    record[67] = uint8(hotX);
}

}  // namespace

CmObject* UCursor::clone() const
{
    return new UCursor(*this);
}

UCursor::UCursor() = default;

UCursor::UCursor(uint16 theme, int32 tableIndex) : themeCursor(theme), index(tableIndex) {}

UCursor::UCursor(CmBuffer* record, int32 tableIndex) : index(tableIndex)
{
    // When the test fails the cursor keeps a null handle and the default kResourceCursor, the
    // state for which show returns false.
    if (record && record->getData() && record->getSize() >= uint32(kRecordSize))
        setRecord(record, false);
}

// Reads a Windows cursor file: a 6-byte header (reserved 0, type 2, count),
// count 16-byte directory entries, and for the first 32 × 32 entry its
// monochrome image past a 40-byte header and a two-colour palette. Every
// count and offset is checked against the stream's size first; a short read
// or a bad header leaves the cursor without a record.
UCursor::UCursor(FStream* stream)
{
    if (!stream)
        return;
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    uint8 header[6];
    if (end < 6 || !readAt(stream, 0, header, 6))
        return;
    const uint16 count = littleUInt16(header + 4);
    if (littleUInt16(header) != 0 || littleUInt16(header + 2) != 2)
        return;
    if (count == 0)
    {
        useArrowRecord();
        return;
    }
    // Computed in 64 bits and compared before the directory is allocated. Two entries end at 6 +
    // 32 = 38, so a shorter stream is refused.
    const int64 directoryEnd = 6 + int64(count) * 16;
    if (directoryEnd > end)
        return;
    std::vector<uint8> directory(size_t(count) * 16);
    if (!readAt(stream, 6, directory.data(), int64(directory.size())))
        return;
    for (uint16 i = 0; i < count; ++i)
    {
        const uint8* entry = directory.data() + size_t(i) * 16;
        // The first two bytes of an entry are width and height; entries of other sizes are passed
        // over.
        if (entry[0] != 32 || entry[1] != 32)
            continue;
        // Skips the 40-byte header and two 4-byte palette colours. With one entry the image
        // usually starts at 22, so the masks start at 70 and the stream needs 326 bytes.
        const int64 imageStart = int64(littleUInt32(entry + 12)) + 48;
        uint8 masks[256];
        if (imageStart + 256 > end || !readAt(stream, imageStart, masks, 256))
            return;
        auto* record = new CmBuffer(uint32(kRecordSize));
        // The 256 bytes are the XOR mask followed by the AND mask, each 32 rows of 4 bytes.
        convertCursorImage(masks, masks + 128, littleUInt16(entry + 4), littleUInt16(entry + 6),
                           static_cast<uint8*>(record->getData()));
        setRecord(record, true);
        record->release();
        return;
    }
    useArrowRecord();
}

// The copy shares the record's buffer by reference and does not count as its owner. Without a
// record the copied theme number stays in force.
UCursor::UCursor(const UCursor& other)
    : CmObject(other), resourceId(other.resourceId), themeCursor(other.themeCursor), index(other.index)
{
    if (other.handle)
        setRecord(other.handle, false);
}

UCursor::~UCursor()
{
    if (handle)
        handle->release();
}

void UCursor::setRecord(CmBuffer* record, bool owned)
{
    // Taken before the old record is released, so that setting the record already held cannot
    // destroy it.
    record->addRef();
    if (handle)
        handle->release();
    handle = record;
    ownedHandle = owned;
    // Sends show to the record; a theme number set earlier no longer counts.
    themeCursor = kResourceCursor;
}

void UCursor::useArrowRecord()
{
    // Comes from the cache, so an arrow replaced through setCursor is the one used here. The
    // reference is returned at the end.
    UCursor* arrow = getCursor(0);
    if (!arrow)
        return;
    if (arrow->handle)
        setRecord(arrow->handle, false);
    else
        themeCursor = arrow->themeCursor;
    arrow->release();
}

UCursor* UCursor::getCursor(int32 namedId)
{
    if (namedId < 0 || namedId >= kNamedCount)
        return nullptr;
    return cachedCursor(namedId, 0, [namedId] { return makeNamedCursor(namedId); });
}

UCursor* UCursor::getCursor(int32 resourceId, int32 resourceFile)
{
    return cachedCursor(resourceId, resourceFile, [resourceId, resourceFile] {
        CmBuffer* record = loadCursorResource(resourceId, resourceFile);
        // A cursor is made and cached even when the resource is missing, so later requests do not
        // look for it again; such a cursor has no record and shows nothing.
        auto* cursor = new UCursor(record, -1);
        cursor->resourceId = resourceId;
        if (record)
            record->release();
        return cursor;
    });
}

// Removes the old entry before adding the new one, so a key stays unique. A null cursor only
// removes the entry, and the next getCursor builds the default again.
void UCursor::setCursor(int32 namedId, UCursor* cursor)
{
    auto& cache = cursorCache();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->id == namedId && it->resourceFile == 0)
        {
            UCursor* old = it->cursor;
            cache.erase(it);
            if (old)
                old->release();
            break;
        }
    if (!cursor)
        return;
    cursor->addRef();
    cache.push_back({namedId, 0, cursor});
}

int32 UCursor::getIdByName(const char* name)
{
    if (!name)
        return -1;
    for (int32 id = 0; id < kNamedCount; ++id)
        if (std::strcmp(kCursorNames[id], name) == 0)
            return id;
    return -1;
}

const char* UCursor::getName(int32 namedId)
{
    return namedId >= 0 && namedId < kNamedCount ? kCursorNames[namedId] : nullptr;
}

UCursor* UCursor::getCursorByName(const char* name)
{
    // An unknown or null name becomes -1, which getCursor answers with null.
    return getCursor(getIdByName(name));
}

UCursor* UCursor::createThemeCursor(int32 themeIndex)
{
    const bool known = themeIndex >= 0 && themeIndex < kThemeTableSize;
    // Made anew on each call and not cached, so the caller owns the result.
    return new UCursor(known ? kThemeTable[themeIndex] : kArrow);
}

UCursor* UCursor::createFromStream(FStream* stream)
{
    return new UCursor(stream);
}

UCursor* UCursor::createFromFile(FNPath* file)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!file || !files)
        return nullptr;
    FStream* stream = files->openForRead(file, 5, nullptr);
    if (!stream)
        return nullptr;
    UCursor* cursor = createFromStream(stream);
    // The constructor reads all it needs at once, so the stream can be closed while the cursor
    // lives on.
    files->closeStream(stream);
    return cursor;
}

void UCursor::releaseCache()
{
    for (UCachedCursor& entry : cursorCache())
    {
        if (entry.cursor)
            entry.cursor->release();
        entry.cursor = nullptr;
    }
    cursorCache().clear();
}

int32 UCursor::countCached()
{
    return int32(cursorCache().size());
}

bool UCursor::show() const
{
    if (!isResourceCursor())
    {
        tp::setThemeCursor(themeCursor);
        return true;
    }
    if (!handle || !handle->getData())
        return false;
    return tp::setResourceCursor(static_cast<const uint8*>(handle->getData()), int32(handle->getSize()));
}

void UCursor::showArrow()
{
    tp::setThemeCursor(tp::kThemeArrowCursor);
}

bool UCursor::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other || !other->isKindOf("UCursor"))
        return false;
    const auto* cursor = static_cast<const UCursor*>(other);
    // Records are compared by buffer, not by content: a copy equals its original because it shares
    // the buffer, while two buffers with the same bytes differ.
    return cursor->themeCursor == themeCursor && cursor->handle == handle;
}

// ---- the cursor view --------------------------------------------------------

CmObject* UCursorView::clone() const
{
    return new UCursorView(getFrame(), cursor, getName().text());
}

UCursorView::UCursorView(const URect& frame, UCursor* viewCursor, const char* name)
    : UView(frame, name), cursor(viewCursor)
{
    if (cursor)
        cursor->addRef();
}

UCursorView::~UCursorView()
{
    if (cursor)
        cursor->release();
}

bool UCursorView::onMouseEnter()
{
    if (!cursor)
        return false;
    // An extra reference is taken for the call, apart from the one the view keeps until its
    // destructor.
    cursor->addRef();
    return setCursor(cursor);
}
