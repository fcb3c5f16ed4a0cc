#pragma once
#include <atomic>
#include <vector>

#include <zlib.h>

#include "archive/ICompressionEngine.h"

namespace tw::platform {

// The zlib compression engine, a component of the category "Compression
// Engine" (flags: compresses; no key). Packed data is a zlib stream (RFC
// 1950: deflate with an Adler-32 checksum), so damage and truncation are
// found. The encoder's parameter 0..1 maps to zlib's levels 0..9 (0.5 is
// level 5); a parameter that is not a number takes zlib's default. The
// decoder refuses to unpack more than kMaxRatio bytes per packed byte.
// Built into the module "ZlibEngine" (ZlibEngineModule.cpp) and, for the
// fuzz target and the benchmark, into programs directly. It links nothing
// of the framework. Each object belongs to one thread at a time.
class ZlibEngine final : public ICompressionEngine
{
public:
    static constexpr uint32 kClassIdWords[4] = {0x2F0B9A41, 0x7C5E4D12, 0xA3B86E07, 0x5D19C4E2};
    static constexpr const char* kCategory = "Compression Engine";
    static constexpr const char* kName = "Zlib";
    static constexpr uint64 kMaxRatio = 1032;

    ZlibEngine();
    ZlibEngine(const ZlibEngine&) = delete;
    ZlibEngine& operator=(const ZlibEngine&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    int32 createEncoder(ICompressionEncoder** encoder) override;
    int32 createDecoder(ICompressionDecoder** decoder) override;
    uint32 getFlags() override { return kCompresses; }
    int32 getClassID(uint8* classId) override;
    int32 setKey(const uint8* bytes, int32 length) override;
    int32 getKey(uint8* buffer, int32 size, int32* length) override;

    // The level a parameter maps to.
    static int levelFor(float parameter);
    // The 16 bytes of an identifier given as four words.
    static void wordsToBytes(const uint32 (&words)[4], uint8* bytes);
    // The objects of this code alive now (engines and coders).
    static int32 liveObjects();

private:
    ~ZlibEngine();
    std::atomic<int32> references{1};
};

class ZlibEncoder final : public ICompressionEncoder
{
public:
    ZlibEncoder();
    ZlibEncoder(const ZlibEncoder&) = delete;
    ZlibEncoder& operator=(const ZlibEncoder&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    int32 init(IBStream* target, float parameter) override;
    int32 write(const void* data, int32 count) override;
    int32 finish() override;

private:
    ~ZlibEncoder();
    // Runs deflate with the flush mode until it needs more input (or ends).
    bool pump(int flush);
    bool flushOutput();

    z_stream zs{};
    IBStream* target = nullptr;
    std::vector<Bytef> output;
    bool started = false;
    bool broken = false;
    std::atomic<int32> references{1};
};

class ZlibDecoder final : public ICompressionDecoder
{
public:
    ZlibDecoder();
    ZlibDecoder(const ZlibDecoder&) = delete;
    ZlibDecoder& operator=(const ZlibDecoder&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    int32 init(IBStream* source) override;
    int32 read(void* buffer, int32 count, int32* bytesRead) override;
    int32 finish() override;
    bool canSeek() override { return false; }
    int32 seek(int64, int32, int64*) override { return 1; }

private:
    ~ZlibDecoder();

    z_stream zs{};
    IBStream* source = nullptr;
    std::vector<Bytef> input;
    bool started = false;
    bool ended = false;
    bool broken = false;
    std::atomic<int32> references{1};
};

}  // namespace tw::platform
