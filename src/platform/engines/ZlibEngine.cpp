/*
 * Packs and unpacks byte streams with zlib behind reference-counted interfaces. The engine creates
 * coders and maps a quality parameter to a zlib level. An encoder is pushed: write feeds the
 * caller's bytes to deflate, and full chunks go to the target stream. A decoder is pulled: read
 * fetches chunks from the source as inflate needs them and fills the caller's buffer. Both need
 * init first, and the encoder needs finish to put out the end of its data. Failures stay recorded
 * in a broken flag that makes later writes or reads fail.
 */
#include "platform/engines/ZlibEngine.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace tw::platform {

namespace {

// Size of the encoder's output buffer and the decoder's input buffer; it fits an int32, so the
// casts for stream calls lose nothing.
constexpr size_t kChunk = 64 * 1024;

// Shared by engines, encoders and decoders: constructors raise it and destructors lower it.
std::atomic<int32> liveCount{0};

bool sameId(const uint8* bytes, const uint32 (&words)[4])
{
    if (!bytes)
        return false;
    uint8 expected[16];
    ZlibEngine::wordsToBytes(words, expected);
    return std::memcmp(bytes, expected, 16) == 0;
}

constexpr uint32 kUnknownWords[4] = {0x00000000, 0x00000000, 0xC0000000, 0x00000046};

// queryInterface of an object that answers FUnknown and one interface.
template <typename Face>
int32 answer(Face* self, const uint8* iid, const uint32 (&words)[4], void** obj)
{
    if (!obj)
        return -1;
    if (sameId(iid, kUnknownWords) || sameId(iid, words)) {
        *obj = self;
        // The caller gets a reference of its own to release; a failed query hands out null
        // instead.
        self->addRef();
        return 0;
    }
    *obj = nullptr;
    return -1;
}

// The coders are asked for by creation, never by identifier: they answer FUnknown only.
constexpr uint32 kNoWords[4] = {0, 0, 0, 0};

int32 countDown(std::atomic<int32>& references)
{
    return --references;
}

}  // namespace

void ZlibEngine::wordsToBytes(const uint32 (&words)[4], uint8* bytes)
{
    // High byte first, whatever the machine's byte order: 0xC0000000 becomes C0 00 00 00.
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<uint8>(words[i] >> (24 - 8 * b));
}

int32 ZlibEngine::liveObjects()
{
    return liveCount.load();
}

int ZlibEngine::levelFor(float parameter)
{
    // NaN fails both comparisons of the clamp below and would reach lround, so it is caught first.
    if (std::isnan(parameter))
        return Z_DEFAULT_COMPRESSION;
    const float clamped = parameter < 0.0f ? 0.0f : parameter > 1.0f ? 1.0f : parameter;
    // 0 gives level 0 (stored, not packed), 1 gives 9, and 0.5 gives 4.5, which lround takes away
    // from zero to 5.
    return static_cast<int>(std::lround(clamped * 9.0f));
}

// ---- engine ----------------------------------------------------------------------------

ZlibEngine::ZlibEngine()
{
    ++liveCount;
}

ZlibEngine::~ZlibEngine()
{
    --liveCount;
}

int32 ZlibEngine::queryInterface(const uint8* iid, void** obj)
{
    return answer(static_cast<ICompressionEngine*>(this), iid, kIidWords, obj);
}

int32 ZlibEngine::addRef()
{
    return ++references;
}

int32 ZlibEngine::release()
{
    // The count is kept in a local because the members are gone after the delete.
    const int32 left = countDown(references);
    if (left == 0)
        delete this;
    return left;
}

int32 ZlibEngine::createEncoder(ICompressionEncoder** encoder)
{
    if (!encoder)
        return 1;
    *encoder = new ZlibEncoder;
    return 0;
}

int32 ZlibEngine::createDecoder(ICompressionDecoder** decoder)
{
    if (!decoder)
        return 1;
    *decoder = new ZlibDecoder;
    return 0;
}

int32 ZlibEngine::getClassID(uint8* classId)
{
    if (!classId)
        return 1;
    wordsToBytes(kClassIdWords, classId);
    return 0;
}

int32 ZlibEngine::setKey(const uint8*, int32)
{
    return 1;  // nothing to encrypt with
}

int32 ZlibEngine::getKey(uint8*, int32, int32* length)
{
    // The length is cleared even though the call reports failure.
    if (length)
        *length = 0;
    return 1;
}

// ---- encoder ----------------------------------------------------------------------------

ZlibEncoder::ZlibEncoder()
{
    ++liveCount;
}

ZlibEncoder::~ZlibEncoder()
{
    // Only frees zlib's state. Nothing is written here, so an encoder released without finish
    // leaves its packed data incomplete.
    if (started)
        deflateEnd(&zs);
    --liveCount;
}

int32 ZlibEncoder::queryInterface(const uint8* iid, void** obj)
{
    return answer(static_cast<ICompressionEncoder*>(this), iid, kNoWords, obj);
}

int32 ZlibEncoder::addRef()
{
    return ++references;
}

int32 ZlibEncoder::release()
{
    const int32 left = countDown(references);
    if (left == 0)
        delete this;
    return left;
}

int32 ZlibEncoder::init(IBStream* stream, float parameter)
{
    // A running encoder refuses a second init, which would otherwise overwrite zlib's state and
    // leak it.
    if (!stream || started)
        return 1;
    zs = z_stream{};
    if (deflateInit(&zs, ZlibEngine::levelFor(parameter)) != Z_OK)
        return 1;
    started = true;
    target = stream;
    output.resize(kChunk);
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    return 0;
}

bool ZlibEncoder::flushOutput()
{
    // With 64536 of 65536 bytes still free, 1000 are pending. A short write counts as failure, as
    // the missing bytes would leave a hole in the packed data.
    const size_t pending = output.size() - zs.avail_out;
    if (pending > 0) {
        int32 written = 0;
        if (target->write(output.data(), static_cast<int32>(pending), &written) != 0 ||
            written != static_cast<int32>(pending))
            return false;
    }
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    return true;
}

// Runs deflate until it stops with output room left, which under Z_NO_FLUSH means the input is
// used up. A full buffer proves nothing, so it is emptied and deflate is asked again; a
// Z_BUF_ERROR from that extra call is harmless unless finishing.
bool ZlibEncoder::pump(int flush)
{
    for (;;) {
        const int result = deflate(&zs, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        if (zs.avail_out == 0) {
            if (!flushOutput())
                return false;
            continue;
        }
        // Output room is left: deflate took all input (or finished). Ending
        // with room left and no progress possible would loop for ever.
        if (flush == Z_FINISH && result != Z_STREAM_END) {
            if (result == Z_BUF_ERROR)
                return false;
            continue;
        }
        return true;
    }
}

int32 ZlibEncoder::write(const void* data, int32 count)
{
    // An empty write may pass null data.
    if (!started || broken || count < 0 || (count > 0 && !data))
        return 1;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zs.avail_in = static_cast<uInt>(count);
    if (!pump(Z_NO_FLUSH))
        broken = true;
    // The input belongs to the caller and is borrowed for this call only, so no pointer to it is
    // kept.
    zs.next_in = nullptr;
    zs.avail_in = 0;
    return broken ? 1 : 0;
}

int32 ZlibEncoder::finish()
{
    if (!started)
        return broken ? 1 : 0;
    // The pump writes full chunks only, so the rest needs the last flush: of 102400 packed bytes
    // left to emit, 65536 go out in the pump and 36864 here. After an earlier failure both are
    // skipped, but zlib's state is still freed.
    const bool ok = !broken && pump(Z_FINISH) && flushOutput();
    deflateEnd(&zs);
    started = false;
    broken = !ok;
    return ok ? 0 : 1;
}

// ---- decoder ----------------------------------------------------------------------------

ZlibDecoder::ZlibDecoder()
{
    ++liveCount;
}

ZlibDecoder::~ZlibDecoder()
{
    if (started)
        inflateEnd(&zs);
    --liveCount;
}

int32 ZlibDecoder::queryInterface(const uint8* iid, void** obj)
{
    return answer(static_cast<ICompressionDecoder*>(this), iid, kNoWords, obj);
}

int32 ZlibDecoder::addRef()
{
    return ++references;
}

int32 ZlibDecoder::release()
{
    const int32 left = countDown(references);
    if (left == 0)
        delete this;
    return left;
}

int32 ZlibDecoder::init(IBStream* stream)
{
    if (!stream)
        return 1;
    // Unlike the encoder, a decoder may be started again midway; the old state is freed and unread
    // input dropped.
    if (started)
        inflateEnd(&zs);
    zs = z_stream{};
    started = ended = broken = false;
    if (inflateInit(&zs) != Z_OK)
        return 1;
    started = true;
    source = stream;
    input.resize(kChunk);
    return 0;
}

int32 ZlibDecoder::read(void* buffer, int32 count, int32* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!started || broken || count < 0 || (count > 0 && !buffer))
        return 1;
    // Once the stream has ended, further reads succeed with zero bytes, which is how a caller sees
    // the end.
    if (ended || count == 0)
        return 0;

    zs.next_out = static_cast<Bytef*>(buffer);
    zs.avail_out = static_cast<uInt>(count);
    while (zs.avail_out > 0) {
        // Input left over from an earlier read is used up before the source is asked again, since
        // one chunk may unpack to more than the caller's buffer holds.
        if (zs.avail_in == 0) {
            int32 got = 0;
            if (source->read(input.data(), static_cast<int32>(input.size()), &got) != 0 || got < 0 ||
                got > static_cast<int32>(input.size())) {
                broken = true;
                break;
            }
            if (got == 0) {
                broken = true;  // the packed data ends before its stream does
                break;
            }
            zs.next_in = input.data();
            zs.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&zs, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended = true;
            // Give back what was read beyond the packed data, where the source allows.
            if (zs.avail_in > 0)
                source->seek(-static_cast<int64>(zs.avail_in), 1, nullptr);
            zs.avail_in = 0;
            break;
        }
        // Z_BUF_ERROR only means no progress was possible for now; the loop goes on and fetches
        // input if none is left.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            broken = true;  // corrupt data or a wrong checksum
            break;
        }
        // The added one keeps the limit above zero while no input has been consumed.
        if (zs.total_out > ZlibEngine::kMaxRatio * (zs.total_in + 1)) {
            broken = true;  // unpacks beyond what deflate can pack: a bomb
            break;
        }
    }
    const int32 delivered = count - static_cast<int32>(zs.avail_out);
    zs.next_out = nullptr;
    zs.avail_out = 0;
    // On failure the reported count stays 0, even if part of the buffer has been filled.
    if (broken)
        return 1;
    if (bytesRead)
        *bytesRead = delivered;
    return 0;
}

int32 ZlibDecoder::finish()
{
    // Succeeds even after a failed read, so errors must be taken from read itself; reading again
    // needs a new init.
    if (started)
        inflateEnd(&zs);
    started = false;
    return 0;
}

}  // namespace tw::platform
