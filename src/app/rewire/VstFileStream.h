#pragma once
#include <cstdio>

#include "app/rewire/VstPath.h"
#include "core/FTypes.h"

// The native stream under a VstFileStream: a POSIX descriptor or a C library
// stream. All sizes and positions are 64-bit. One stream belongs to one
// thread.
class IVstFileStream
{
public:
    virtual ~IVstFileStream() = default;
    virtual bool isValid() const = 0;
    virtual bool truncate(int64 size) = 0;
    virtual int64 getSize() = 0;
    virtual int64 tell() = 0;
    virtual bool rewind() = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual bool seek(int64 offset, int32 whence) = 0;
    virtual bool flush() = 0;
    // Bytes moved.
    virtual int64 write(const void* bytes, int64 size) = 0;
    virtual int64 read(void* bytes, int64 size) = 0;
    virtual int32 reserved1() { return 0; }
    virtual int32 reserved2() { return 0; }
};

// Open flags of the native stream.
inline constexpr int32 kVstOpenRead = 1;
inline constexpr int32 kVstOpenWrite = 2;
inline constexpr int32 kVstOpenDescriptor = 32;

// A native stream: with kVstOpenDescriptor a POSIX descriptor (read-write
// for read and write together, write-only for write, read-only otherwise;
// the file is created for writing, cached data advised away), else a C
// library stream ("r" for read alone, "w" without read, "w+" for both).
class VstNativeFileStream : public IVstFileStream
{
public:
    VstNativeFileStream() = default;
    ~VstNativeFileStream() override;
    VstNativeFileStream(const VstNativeFileStream&) = delete;
    VstNativeFileStream& operator=(const VstNativeFileStream&) = delete;

    bool open(const char* path, int32 flags);
    void close();
    bool isOpen() const { return descriptor >= 0 || file != nullptr; }

    bool isValid() const override { return true; }
    bool truncate(int64) override { return false; }
    int64 getSize() override;
    int64 tell() override;
    bool rewind() override;
    bool seek(int64 offset, int32 whence) override;
    bool flush() override;
    int64 write(const void* bytes, int64 size) override;
    int64 read(void* bytes, int64 size) override;

private:
    // A C library stream must be repositioned between reading and writing.
    void switchTo(bool reading);

    int32 descriptor = -1;
    std::FILE* file = nullptr;
    bool lastWasRead = false;
    bool lastWasWrite = false;
};

// A typed file stream on a VstPath, with optional byte swapping and an
// optional 64 KB read buffer. Open modes: 1 read, 2 write (created or
// emptied), 3 read-write. One stream belongs to one thread.
class VstFileStream : public VstPlugObject
{
public:
    static constexpr int32 kBufferSize = 65536;
    static constexpr int32 kCopyChunkSize = 16384;

    VstFileStream() = default;
    explicit VstFileStream(const char* path);
    ~VstFileStream() override;

    virtual void setPath(const char* path);
    virtual bool open(int32 mode);
    virtual void close();
    virtual int64 tell();
    virtual int64 getSize();
    virtual bool rewind();
    virtual bool seek(int64 offset, int32 whence);
    virtual bool flush();
    virtual bool truncate(int64 size);
    virtual void setSwap(bool swap) { swapBytes = swap; }
    virtual bool getSwap() const { return swapBytes; }
    virtual bool writeString(const char* text, bool withZero);
    // Items written.
    virtual int64 writeItems(const void* items, int64 itemSize, int64 count);
    virtual bool writeItemsChecked(const void* items, int64 itemSize, int64 count);
    virtual bool write64(int64 value);
    virtual bool write32(int32 value);
    virtual bool write32(uint32 value);
    virtual bool write32(float value);
    virtual bool write16(int16 value);
    virtual bool write16(uint16 value);
    virtual bool writeLine(const char* text);
    // Bytes up to a zero byte, "\n" or "\r" (not stored), at most size - 1;
    // always terminated; the length.
    virtual int32 readLine(char* buffer, int32 size);
    virtual int64 readItems(void* items, int64 itemSize, int64 count);
    virtual bool readItemsChecked(void* items, int64 itemSize, int64 count);
    virtual bool writeByte(uint8 value);
    virtual bool writeByte(char value);
    virtual bool readByte(uint8& value);
    virtual bool readByte(char& value);
    virtual bool read64(int64& value);
    virtual bool read32(int32& value);
    virtual bool read32(uint32& value);
    virtual bool read32(float& value);
    virtual bool read16(int16& value);
    virtual bool read16(uint16& value);
    virtual bool readLineCheck(char* buffer, int32 size);
    // True when all size bytes were moved.
    virtual bool read(void* bytes, int64 size);
    virtual bool write(const void* bytes, int64 size);
    virtual bool isOpen() const { return native != nullptr; }
    virtual void setBuffered(bool on);
    virtual int32 getCopyChunkSize() const { return kCopyChunkSize; }

    const VstPath& getPath() const { return path; }

private:
    bool writeSwapped(const void* bytes, int32 size);
    bool readSwapped(void* bytes, int32 size);
    // Bytes moved, through the read buffer when there is one.
    int64 readSomeBytes(void* bytes, int64 size);

    VstPath path;
    IVstFileStream* native = nullptr;
    bool swapBytes = false;
    char* readBuffer = nullptr;
    int64 bufferFill = 0;  // bytes the buffer holds
    int64 buffered = 0;    // bytes of them not yet served, at its end
};

// Told the running total while a file is copied; false cancels.
class IVstProgress
{
public:
    virtual ~IVstProgress() = default;
    virtual bool onProgress(int64 bytesCopied) = 0;
};

// The process-wide file system of the layer (getVstFileSystem).
class IVstFileSystem
{
public:
    virtual ~IVstFileSystem() = default;
    virtual bool exists(const VstPath& path) = 0;
    // True when the folder exists or was created.
    virtual bool createFolder(const VstPath& path) = 0;
    virtual void getPathText(const VstPath& path, char* buffer, int32 size) = 0;
    virtual bool copyFile(const VstPath& source, const VstPath& destination, IVstProgress* progress) = 0;
    // The item's modification time in nanoseconds, 0 when there is none.
    virtual int64 getCatalogValue(const VstPath& path) = 0;
    // A new native stream on the stream's path, null when it cannot be opened.
    virtual IVstFileStream* openNative(const VstFileStream& stream, int32 flags) = 0;
};

IVstFileSystem& getVstFileSystem();
