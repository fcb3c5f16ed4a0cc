/*
 * Reads and writes files through two layers. VstFileStream offers typed, line and item access with
 * optional byte swapping and read-ahead, while VstNativeFileStream moves the bytes through either
 * a raw descriptor or a C FILE, chosen by the open flags. Opening goes through
 * getVstFileSystem().openNative, and the stream owns and deletes what it gets back. With
 * read-ahead on, the native position can be ahead of the logical one by the count in buffered, so
 * a write or a switch to unbuffered reading first moves the native stream back. The file system
 * object also answers path questions and copies files.
 */
#include "app/rewire/VstFileStream.h"

#include <cstring>
#include <new>

#include "platform/files/FileDescriptors.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/FileOperations.h"

namespace {

tw::platform::SeekFrom seekFrom(int32 whence)
{
    return whence == 1 ? tw::platform::SeekFrom::Current
                       : (whence == 2 ? tw::platform::SeekFrom::End : tw::platform::SeekFrom::Start);
}

void swapInPlace(void* bytes, int32 size)
{
    // Exchanges bytes from both ends inward: 1 2 3 4 becomes 4 3 2 1. With an odd size the middle
    // byte stays where it is.
    auto* b = static_cast<uint8*>(bytes);
    for (int32 i = 0; i < size / 2; ++i)
    {
        uint8 t = b[i];
        b[i] = b[size - 1 - i];
        b[size - 1 - i] = t;
    }
}

// Repeats transfer(bytes done so far) until size bytes are moved, the end or
// an error; the bytes moved.
template <typename Transfer>
int64 transferAll(int64 size, Transfer transfer)
{
    int64 total = 0;
    while (total < size)
    {
        const int64 moved = transfer(total);
        // One call may move less than asked, such as 60 and then 40 of 100 bytes. Zero or a
        // negative result ends the loop, but bytes already moved still count, so callers see a
        // failure only as a short total.
        if (moved <= 0)
            break;
        total += moved;
    }
    return total;
}

}  // namespace

// --- VstNativeFileStream ---

VstNativeFileStream::~VstNativeFileStream()
{
    close();
}

bool VstNativeFileStream::open(const char* path, int32 flags)
{
    // The earlier file goes before the path is even checked, so a failed open leaves the stream
    // closed, not on its old file.
    close();
    if (!path || !path[0])
        return false;
    bool reading = (flags & kVstOpenRead) != 0;
    bool writing = (flags & kVstOpenWrite) != 0;
    if (flags & kVstOpenDescriptor)
    {
        using tw::platform::DescriptorAccess;
        DescriptorAccess access = DescriptorAccess::Read;
        if (reading && writing)
        {
            // Read-write keeps an existing file's bytes; a missing one is made.
            tw::platform::ItemInfo info;
            access = tw::platform::getItemInfo(path, tw::platform::LinkHandling::Follow, info)
                         ? DescriptorAccess::ReadWrite
                         : DescriptorAccess::CreateReadWrite;
        }
        else if (writing)
            access = DescriptorAccess::CreateWrite;
        descriptor = tw::platform::openDescriptor(path, access);
        if (descriptor < 0)
            return false;
        tw::platform::adviseUncached(descriptor);
        return true;
    }
    // Both w+ and w empty an existing file, whereas the read-write descriptor above keeps its
    // bytes.
    const char* mode = reading && writing ? "w+" : (reading ? "r" : "w");
    file = std::fopen(path, mode);
    return file != nullptr;
}

void VstNativeFileStream::close()
{
    if (descriptor >= 0)
        tw::platform::closeDescriptor(descriptor);
    if (file)
        std::fclose(file);
    // With both handles reset, a second close does nothing, as when the destructor runs after an
    // explicit close.
    descriptor = -1;
    file = nullptr;
    lastWasRead = lastWasWrite = false;
}

int64 VstNativeFileStream::getSize()
{
    if (descriptor >= 0)
    {
        // The size is found by seeking to the end, so the position is saved first and put back
        // afterwards. Nothing else may use the descriptor in between.
        int64 here = tw::platform::seekDescriptor(descriptor, 0, tw::platform::SeekFrom::Current);
        int64 size = tw::platform::seekDescriptor(descriptor, 0, tw::platform::SeekFrom::End);
        tw::platform::seekDescriptor(descriptor, here, tw::platform::SeekFrom::Start);
        return size;
    }
    if (file)
    {
        // Written bytes may still wait in the FILE's own buffer, and the descriptor's size would
        // leave them out.
        std::fflush(file);
        return tw::platform::descriptorSize(tw::platform::descriptorOfFile(file));
    }
    return -1;
}

int64 VstNativeFileStream::tell()
{
    if (descriptor >= 0)
        return tw::platform::seekDescriptor(descriptor, 0, tw::platform::SeekFrom::Current);
    return file ? tw::platform::tellFile(file) : -1;
}

bool VstNativeFileStream::rewind()
{
    return seek(0, 0);
}

bool VstNativeFileStream::seek(int64 offset, int32 whence)
{
    // A seek already meets C's condition for changing between reading and writing, so the next
    // switchTo needs no extra one.
    lastWasRead = lastWasWrite = false;
    if (descriptor >= 0)
        return tw::platform::seekDescriptor(descriptor, offset, seekFrom(whence)) >= 0;
    return file && tw::platform::seekFile(file, offset, seekFrom(whence));
}

bool VstNativeFileStream::flush()
{
    return file && std::fflush(file) == 0;
}

void VstNativeFileStream::switchTo(bool reading)
{
    // C requires a positioning call when a FILE opened for update changes from writing to reading
    // or back. Seeking by 0 from the current position provides it without moving.
    if (file && ((reading && lastWasWrite) || (!reading && lastWasRead)))
        tw::platform::seekFile(file, 0, tw::platform::SeekFrom::Current);
    lastWasRead = reading;
    lastWasWrite = !reading;
}

int64 VstNativeFileStream::write(const void* bytes, int64 size)
{
    if (size <= 0)
        return 0;
    if (descriptor >= 0)
    {
        return transferAll(size, [&](int64 done) {
            return tw::platform::writeDescriptor(descriptor, static_cast<const char*>(bytes) + done, size - done);
        });
    }
    if (!file)
        return 0;
    switchTo(false);
    return int64(std::fwrite(bytes, 1, size_t(size), file));
}

int64 VstNativeFileStream::read(void* bytes, int64 size)
{
    if (size <= 0)
        return 0;
    if (descriptor >= 0)
    {
        return transferAll(size, [&](int64 done) {
            return tw::platform::readDescriptor(descriptor, static_cast<char*>(bytes) + done, size - done);
        });
    }
    if (!file)
        return 0;
    switchTo(true);
    return int64(std::fread(bytes, 1, size_t(size), file));
}

// --- VstFileStream ---

VstFileStream::VstFileStream(const char* newPath)
{
    path.setPath(newPath);
}

VstFileStream::~VstFileStream()
{
    close();
    delete[] readBuffer;
}

void VstFileStream::setPath(const char* newPath)
{
    path.setPath(newPath);
}

bool VstFileStream::open(int32 mode)
{
    // A stream that is already open stays as it is and the new mode is ignored; call close first
    // to change the access.
    if (native)
        return true;
    native = getVstFileSystem().openNative(*this, mode & (kVstOpenRead | kVstOpenWrite | kVstOpenDescriptor));
    buffered = 0;
    return native != nullptr;
}

void VstFileStream::close()
{
    // The native destructor closes the file. The read buffer is kept, so read-ahead stays on for
    // the next open.
    delete native;
    native = nullptr;
    buffered = 0;
}

int64 VstFileStream::tell()
{
    // With the native stream at 1000 and 400 bytes read ahead but not yet served, the caller
    // stands at 600.
    return native ? native->tell() - buffered : -1;
}

int64 VstFileStream::getSize()
{
    // The file's size: read-ahead bytes change where the stream stands, not
    // how large the file is.
    return native ? native->getSize() : -1;
}

bool VstFileStream::rewind()
{
    buffered = 0;
    return native && native->rewind();
}

bool VstFileStream::seek(int64 offset, int32 whence)
{
    if (!native)
        return false;
    if (readBuffer && buffered > 0)
    {
        int64 nativePosition = native->tell();
        int64 logical = nativePosition - buffered;
        int64 target = whence == 0 ? offset : (whence == 1 ? logical + offset : native->getSize() + offset);
        // The buffer holds the bufferFill bytes just before the native position. With a fill of
        // 1000, the native stream at 5000 and 400 unread, the caller stands at 4600. A seek to
        // 4200 falls within 4000 to 5000, so buffered becomes 800 and the next read starts at
        // buffer offset 200, with no native seek.
        if (target >= nativePosition - bufferFill && target <= nativePosition)
        {
            buffered = nativePosition - target;
            return true;
        }
        // Outside the buffer: the native stream moves to the logical target.
        buffered = 0;
        return native->seek(target, 0);
    }
    buffered = 0;
    // With nothing read ahead, the native and logical positions agree, so a relative offset can be
    // passed on unchanged.
    return native->seek(offset, whence);
}

bool VstFileStream::flush()
{
    return native && native->flush();
}

bool VstFileStream::truncate(int64 size)
{
    return native && native->truncate(size);
}

bool VstFileStream::write(const void* bytes, int64 size)
{
    if (!native || size < 0)
        return false;
    if (buffered > 0)
    {
        // Writing starts where the reader stands, not where read-ahead ended.
        int64 logical = tell();
        // Cleared only after tell() has used it; the other way round, the native position would be
        // taken for the logical one.
        buffered = 0;
        native->seek(logical, 0);
    }
    return native->write(bytes, size) == size;
}

int64 VstFileStream::readSomeBytes(void* bytes, int64 size)
{
    if (!native || size <= 0)
        return 0;
    // Without a read buffer nothing is ever read ahead, and the native stream serves the request
    // directly.
    if (!readBuffer)
        return native->read(bytes, size);
    auto* out = static_cast<char*>(bytes);
    int64 done = 0;
    while (done < size)
    {
        if (buffered > 0)
        {
            int64 take = size - done < buffered ? size - done : buffered;
            // The unread bytes are the last ones of the fill: with 1000 filled and 400 unread,
            // copying starts at offset 600.
            std::memcpy(out + done, readBuffer + (bufferFill - buffered), size_t(take));
            buffered -= take;
            done += take;
            continue;
        }
        // The buffer is empty here, so a remainder larger than it can go straight into the
        // caller's memory without upsetting the order. That single native read ends the loop, even
        // if it comes up short.
        if (size - done > kBufferSize)
        {
            done += native->read(out + done, size - done);
            break;
        }
        int64 here = native->tell();
        int64 left = native->getSize() - here;
        // Asking for no more than the file has left means a normal last refill is not mistaken for
        // a short one below.
        int64 want = left < kBufferSize ? left : kBufferSize;
        if (want <= 0)
            break;
        int64 got = native->read(readBuffer, want);
        bufferFill = got > 0 ? got : 0;
        buffered = bufferFill;
        if (got < want || got <= 0)
        {
            // A short refill ends the read; what came is still served below.
            int64 take = size - done < buffered ? size - done : buffered;
            // This refill is untouched, so copying starts at the front of the buffer. If the read
            // failed, buffered is 0 and nothing is copied.
            std::memcpy(out + done, readBuffer, size_t(take));
            buffered -= take;
            done += take;
            break;
        }
    }
    return done;
}

bool VstFileStream::read(void* bytes, int64 size)
{
    // A partial read answers false, yet the bytes that came are in the caller's memory and the
    // position has moved past them.
    return size >= 0 && readSomeBytes(bytes, size) == size;
}

bool VstFileStream::writeString(const char* text, bool withZero)
{
    if (!text)
        return false;
    return write(text, int64(std::strlen(text)) + (withZero ? 1 : 0));
}

int64 VstFileStream::writeItems(const void* items, int64 itemSize, int64 count)
{
    if (itemSize <= 0 || count <= 0 || !native)
        return 0;
    if (buffered > 0)
    {
        int64 logical = tell();
        buffered = 0;
        native->seek(logical, 0);
    }
    // Only whole items count: 10 bytes written with an item size of 4 give 2, although the odd 2
    // bytes went out as well.
    return native->write(items, itemSize * count) / itemSize;
}

bool VstFileStream::writeItemsChecked(const void* items, int64 itemSize, int64 count)
{
    return writeItems(items, itemSize, count) == count;
}

bool VstFileStream::writeSwapped(const void* bytes, int32 size)
{
    // Swapping a copy leaves the caller's value in its own byte order. The size must not exceed 8;
    // the fixed-width writers below pass 2, 4 or 8.
    uint8 copy[8];
    std::memcpy(copy, bytes, size_t(size));
    if (swapBytes)
        swapInPlace(copy, size);
    return write(copy, size);
}

bool VstFileStream::readSwapped(void* bytes, int32 size)
{
    if (!read(bytes, size))
        return false;
    // Reached only after a complete read; on failure the value may hold some new bytes, unswapped.
    if (swapBytes)
        swapInPlace(bytes, size);
    return true;
}

bool VstFileStream::write64(int64 value) { return writeSwapped(&value, 8); }
bool VstFileStream::write32(int32 value) { return writeSwapped(&value, 4); }
bool VstFileStream::write32(uint32 value) { return writeSwapped(&value, 4); }
bool VstFileStream::write32(float value) { return writeSwapped(&value, 4); }
bool VstFileStream::write16(int16 value) { return writeSwapped(&value, 2); }
bool VstFileStream::write16(uint16 value) { return writeSwapped(&value, 2); }
bool VstFileStream::read64(int64& value) { return readSwapped(&value, 8); }
bool VstFileStream::read32(int32& value) { return readSwapped(&value, 4); }
bool VstFileStream::read32(uint32& value) { return readSwapped(&value, 4); }
bool VstFileStream::read32(float& value) { return readSwapped(&value, 4); }
bool VstFileStream::read16(int16& value) { return readSwapped(&value, 2); }
bool VstFileStream::read16(uint16& value) { return readSwapped(&value, 2); }
bool VstFileStream::writeByte(uint8 value) { return write(&value, 1); }
bool VstFileStream::writeByte(char value) { return write(&value, 1); }
bool VstFileStream::readByte(uint8& value) { return read(&value, 1); }
bool VstFileStream::readByte(char& value) { return read(&value, 1); }

bool VstFileStream::writeLine(const char* text)
{
    return writeString(text, false) && write("\n", 1);
}

int32 VstFileStream::readLine(char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return 0;
    int32 length = 0;
    char c = 0;
    // One place is reserved for the closing zero, and the length is tested before reading so that
    // no character gets lost. With size 4 and the text abcdef, this call stores abc and the next
    // one starts at d.
    while (length < size - 1 && read(&c, 1))
    {
        // The ending character is consumed but not stored.
        if (c == 0 || c == '\n' || c == '\r')
            break;
        buffer[length++] = c;
    }
    buffer[length] = 0;
    return length;
}

bool VstFileStream::readLineCheck(char* buffer, int32 size)
{
    // An empty line has length 0, just like the end of the file, so both answer false.
    return readLine(buffer, size) > 0;
}

int64 VstFileStream::readItems(void* items, int64 itemSize, int64 count)
{
    if (itemSize <= 0 || count <= 0)
        return 0;
    return readSomeBytes(items, itemSize * count) / itemSize;
}

bool VstFileStream::readItemsChecked(void* items, int64 itemSize, int64 count)
{
    return readItems(items, itemSize, count) == count;
}

void VstFileStream::setBuffered(bool on)
{
    if (on)
    {
        if (!readBuffer)
        {
            // If this fails the pointer stays null and reads simply go on unbuffered.
            readBuffer = new (std::nothrow) char[kBufferSize]();
            if (!readBuffer)
                noteAllocationFailure();
        }
        else
            std::memset(readBuffer, 0, kBufferSize);
    }
    else
    {
        // Moves the native stream back over the unread bytes before the buffer is dropped;
        // otherwise the next read would skip them. It needs buffered as it stands, so the reset
        // comes last.
        if (native && buffered > 0)
            native->seek(tell(), 0);
        delete[] readBuffer;
        readBuffer = nullptr;
    }
    buffered = 0;
    bufferFill = 0;
}

// --- the file system ---

namespace {

// Keeps no state of its own, so one instance can serve every stream.
class VstFileSystem : public IVstFileSystem
{
public:
    bool exists(const VstPath& path) override
    {
        tw::platform::ItemInfo info;
        return !path.isEmpty() && tw::platform::getItemInfo(path.getString(), tw::platform::LinkHandling::Follow, info);
    }

    bool createFolder(const VstPath& path) override
    {
        if (path.isEmpty())
            return false;
        tw::platform::ItemInfo info;
        // A folder that is already there counts as success, while another kind of item under that
        // name gives false.
        if (tw::platform::getItemInfo(path.getString(), tw::platform::LinkHandling::Follow, info))
            return info.kind == tw::platform::ItemKind::Folder;
        return tw::platform::makeFolder(path.getString());
    }

    void getPathText(const VstPath& path, char* buffer, int32 size) override { path.copyString(buffer, size); }

    bool copyFile(const VstPath& source, const VstPath& destination, IVstProgress* progress) override
    {
        VstFileStream in(source.getString());
        VstFileStream out(destination.getString());
        // The source is opened first, so a missing source leaves an existing destination
        // untouched; opening the destination empties it.
        if (!in.open(kVstOpenRead) || !out.open(kVstOpenWrite))
            return false;
        char block[VstFileStream::kCopyChunkSize];
        int64 total = 0;
        for (;;)
        {
            // An item size of 1 makes the result a byte count, so a short last chunk is written at
            // its exact length.
            int64 got = in.readItems(block, 1, sizeof(block));
            if (got <= 0)
                return true;  // the end of the source
            if (!out.write(block, got))
                return false;
            total += got;
            // The callback gets the running total, not the chunk size. Answering false stops the
            // copy and leaves what was written so far in the destination.
            if (progress && !progress->onProgress(total))
                return false;
            if (got < int64(sizeof(block)))
                return true;
        }
    }

    int64 getCatalogValue(const VstPath& path) override
    {
        tw::platform::ItemInfo info;
        if (path.isEmpty() || !tw::platform::getItemInfo(path.getString(), tw::platform::LinkHandling::Follow, info))
            return 0;
        // Modification time in nanoseconds: 2 seconds and 5 nanoseconds give 2000000005. An empty
        // path or missing item gives 0.
        return info.modified.seconds * 1000000000LL + info.modified.nanoseconds;
    }

    IVstFileStream* openNative(const VstFileStream& stream, int32 flags) override
    {
        // Ownership passes to the caller, and VstFileStream::close deletes the object.
        auto* native = new (std::nothrow) VstNativeFileStream;
        if (!native)
            return nullptr;
        if (!native->open(stream.getPath().getString(), flags))
        {
            delete native;
            return nullptr;
        }
        return native;
    }
};

}  // namespace

IVstFileSystem& getVstFileSystem()
{
    // Built on the first call, which C++ makes safe across threads, and then shared for the rest
    // of the run.
    static VstFileSystem fileSystem;
    return fileSystem;
}
