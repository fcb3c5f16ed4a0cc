#pragma once
#include "io/FStream.h"
#include "io/IMemoryStream.h"

// A stream over a block of memory: either its own block, which grows in whole
// 4096-byte steps as writes need it and is freed with the stream, or a view of
// caller memory of fixed size, which it never frees or grows. A write that
// needs more room than a view holds, or than memory allows, sets the error
// flag: that write and every later one write nothing and isOk() answers false.
// Seeking may place the position past the end (a write there grows the
// content, the gap reads as zeros) or before 0 (nothing transfers there).
// Used by one thread at a time.
class FMemoryStream : public FStream, public IMemoryStream
{
    CM_REGISTERED_CLASS(FMemoryStream, FStream)

public:
    static constexpr int64 kGrowStep = 4096;

    FMemoryStream() = default;
    // A view of size bytes of caller memory, positioned at 0.
    FMemoryStream(void* block, int32 size);
    // An owning copy of the other's content, positioned at its end.
    FMemoryStream(const FMemoryStream& other);
    FMemoryStream& operator=(const FMemoryStream& other);
    ~FMemoryStream() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // Moves the other's block, size and position here; the other is left empty.
    void take(FMemoryStream& other);
    uint8* getData() const { return data; }
    int64 getSize() const { return size; }
    // The content's size becomes n (0 or less frees the block). Growth beyond
    // a view, or beyond what can be allocated, sets the error flag and changes
    // nothing; a block is allocated with a 32-bit length, so 4 GiB or more fails.
    void setSize(int64 n);
    // Makes room for content of bytes without moving the block again, the
    // content unchanged: writers that know their length reserve it, rather
    // than grow the block step by step. False for a view too small or when
    // memory is short (nothing changes then, and no error is set).
    bool reserve(int64 bytes);
    // reserve for count more bytes at the position, when stream is a memory
    // stream; nothing for other streams.
    static void reserveFor(FStream* stream, int64 count);
    // Fits an owned block to the content; false for a view.
    bool trim();
    // Drops the content after the position, then trims.
    bool truncate();

    // The stored form: int32 size, then the bytes, in the target's byte order.
    bool writeToStream(FStreamer& target) const;
    // Replaces the content with the stored form read from source; a stored
    // size of 0 keeps the old content. Memory grows only with bytes that
    // really arrive: a stored size larger than the source holds gives false
    // and an empty stream, never an allocation of that size.
    bool readFromStream(FStream& source);

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    using FStream::copyTo;
    using FStream::seek;
    using FStream::tell;

    void rewind() override { position = 0; }
    bool isOk() override { return !error; }
    // The whole content in one write to the destination; position left at 0.
    bool copyTo(FStream* destination) override;

    int64 readRaw(void* buffer, int64 count) override;
    int64 writeRaw(const void* buffer, int64 count) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override { return position; }

private:
    void freeBlock();
    void reset();  // empty and owning; byte order kept

    uint8* data = nullptr;
    int64 capacity = 0;
    int64 size = 0;
    bool owned = true;
    bool error = false;
    int64 position = 0;
};
