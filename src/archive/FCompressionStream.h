#pragma once
#include "io/FStream.h"

class CmBuffer;
class FCompressionDecoder;
class FCompressionEncoder;
class FCompressionEngine;
class FMemoryStream;
class UProgressHook;

// A filter stream through a compression engine: after beginWrite, bytes
// written are packed onto the underlying stream (the last of them when the
// stream is released, so release it to finish a write); after beginRead,
// reads unpack the underlying stream. One direction per stream. The engine
// is the one given, one made from a class identifier, or the first plain
// compressing engine installed (findEngine). Reading is bounded: never more
// than kMaxUnpackedSize bytes, never more than kMaxRatio times the packed
// bytes consumed, never more than a known unpacked size; passing a bound,
// corrupt data and data cut short make the read fail (-1, isOk false)
// rather than end early. Holds references on stream and engine.
// One thread at a time.
class FCompressionStream : public FStream
{
    CM_CLASS(FCompressionStream, FStream)

public:
    static constexpr int64 kMaxUnpackedSize = int64(1) << 30;
    static constexpr int64 kMaxRatio = 1032;
    static constexpr int32 kCopyBufferSize = 65536;
    static constexpr int32 kRatioSampleSize = 8192;

    // engine null: findEngine.
    explicit FCompressionStream(FStream* stream, FCompressionEngine* engine = nullptr);
    // The engine made by the component registry from its class identifier
    // (kept only when it is an FCompressionEngine).
    FCompressionStream(FStream* stream, const FUID& engineClassId);
    // Same stream and engine, no coders.
    FCompressionStream(const FCompressionStream& other);
    FCompressionStream& operator=(const FCompressionStream&) = delete;
    ~FCompressionStream() override;

    bool beginWrite(float parameter);
    // unpackedSize: the content's size when known, else -1.
    bool beginRead(int64 unpackedSize = -1);

    using FStream::seek;
    using FStream::tell;

    int64 readRaw(void* buffer, int64 count) override;
    int64 writeRaw(const void* data, int64 count) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override { return position; }
    void rewind() override;
    bool isOk() override { return !failed; }

    FStream* getStream() const { return stream; }
    FCompressionEngine* getEngine() const { return engine; }
    int64 getUnpackedSize() const { return unpackedSize; }

    static bool isEngine(FCompressionEngine* engine, const FUID& classId);
    // The first engine of the category whose flags are exactly kCompresses,
    // one reference for the caller; null when none is installed.
    static FCompressionEngine* findEngine();

    // The whole source through the engine (null: findEngine) onto the target.
    static bool compress(FStream* source, FStream* target, FCompressionEngine* engine, float parameter,
                         UProgressHook* hook);
    // The packed source unpacked onto the target; bufferSize < 1: 65536.
    static bool decompress(FStream* source, FStream* target, FCompressionEngine* engine, UProgressHook* hook,
                           int32 bufferSize);
    // Packed bytes / sample bytes for the first 8192 bytes of the source;
    // 1.0 when nothing could be measured.
    static float estimateRatio(FStream* source, FCompressionEngine* engine, float parameter);

private:
    void adoptEngine(FCompressionEngine* newEngine);
    int64 sourcePosition();
    bool fail();

    FStream* stream = nullptr;
    FCompressionEngine* engine = nullptr;
    FCompressionEncoder* encoder = nullptr;
    FCompressionDecoder* decoder = nullptr;
    int64 unpackedSize = -1;
    int64 position = 0;
    int64 sourceStart = -1;  // the source's position when decoding began; -1 unknown
    bool failed = false;
};

// Unpacks a compression stream of known size into memory at once, so that
// readers that seek freely get a memory stream; any other stream is handed
// back as it is. Memory grows with the bytes that really arrive. The holder
// keeps the stream it was given alive no longer than it does itself.
class UnpackedReader
{
public:
    explicit UnpackedReader(FStream* stream);
    UnpackedReader(const UnpackedReader&) = delete;
    UnpackedReader& operator=(const UnpackedReader&) = delete;
    ~UnpackedReader();

    FStream* getStream() const;

private:
    FStream* source = nullptr;
    CmBuffer* buffer = nullptr;
    FMemoryStream* memory = nullptr;
};
