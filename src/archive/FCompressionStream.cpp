#include "archive/FCompressionStream.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "archive/FCompressionEngine.h"
#include "core/CmBuffer.h"
#include "core/FComponentRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FMemoryStream.h"
#include "io/FStreamCounter.h"

namespace {

constexpr int64 kLargestCall = std::numeric_limits<int32>::max();

// A reference held for the length of a scope.
struct Held
{
    explicit Held(CmObject* object) : object(object) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (object)
            object->release();
    }
    CmObject* object;
};

void reportProgress(UProgressHook* hook, int64 total)
{
    hook->setValue(static_cast<int32>(total / std::max(hook->getStep(), 1)));
}

}  // namespace

FCompressionStream::FCompressionStream(FStream* stream, FCompressionEngine* givenEngine) : stream(stream)
{
    if (stream)
        stream->addRef();
    if (givenEngine) {
        givenEngine->incRef();
        engine = givenEngine;
    } else {
        engine = findEngine();
    }
}

FCompressionStream::FCompressionStream(FStream* stream, const FUID& engineClassId) : stream(stream)
{
    if (stream)
        stream->addRef();
    FComponentRegistry* registry = FComponentRegistry::instance();
    if (!registry)
        return;
    FCompressionEngine::installWrapper();
    registry->countClasses(FCompressionEngine::kCategory);  // the modules are described on the first count
    CmObject* made = registry->createInstanceByID(this, engineClassId);
    if (made && made->isKindOf("FCompressionEngine"))
        engine = static_cast<FCompressionEngine*>(made);
    else if (made)
        made->release();
}

FCompressionStream::FCompressionStream(const FCompressionStream& other)
    : IBStream(), FStream(other), stream(other.stream), engine(other.engine), unpackedSize(other.unpackedSize)
{
    if (stream)
        stream->addRef();
    if (engine)
        engine->incRef();
}

FCompressionStream::~FCompressionStream()
{
    // The coders run the engine's code: they finish before the engine goes.
    if (encoder) {
        encoder->finish();
        delete encoder;
    }
    if (decoder) {
        decoder->finish();
        delete decoder;
    }
    if (engine)
        engine->decRef();
    if (stream)
        stream->release();
}

CmObject* FCompressionStream::clone() const
{
    return new FCompressionStream(*this);
}

bool FCompressionStream::beginWrite(float parameter)
{
    if (!engine || !stream || encoder || decoder)
        return false;
    encoder = engine->createEncoder();
    if (!encoder)
        return false;
    if (encoder->init(stream, parameter))
        return true;
    // An encoder that could not start takes no bytes and has nothing to finish.
    delete encoder;
    encoder = nullptr;
    return false;
}

bool FCompressionStream::beginRead(int64 size)
{
    unpackedSize = size;
    if (!engine || !stream || encoder || decoder)
        return false;
    // A size from outside that no content may reach is refused before any
    // memory is set aside for it.
    if (size > kMaxUnpackedSize)
        return false;
    decoder = engine->createDecoder();
    if (!decoder)
        return false;
    sourceStart = sourcePosition();
    if (decoder->init(stream))
        return true;
    delete decoder;
    decoder = nullptr;
    return false;
}

bool FCompressionStream::isEngine(FCompressionEngine* candidate, const FUID& classId)
{
    if (!candidate)
        return false;
    FUID own;
    candidate->getClassID(own);
    return own == classId;
}

FCompressionEngine* FCompressionStream::findEngine()
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    if (!registry)
        return nullptr;
    FCompressionEngine::installWrapper();
    const int32 count = registry->countClasses(FCompressionEngine::kCategory);
    for (int32 index = 0; index < count; ++index) {
        CmObject* made = registry->createInstance(nullptr, FCompressionEngine::kCategory, index);
        if (!made)
            continue;
        if (made->isKindOf("FCompressionEngine") &&
            static_cast<FCompressionEngine*>(made)->getFlags() == FCompressionEngine::kCompresses)
            return static_cast<FCompressionEngine*>(made);
        made->release();
    }
    return nullptr;
}

// ---- raw operations ---------------------------------------------------------------------------

int64 FCompressionStream::sourcePosition()
{
    return stream ? stream->tell() : -1;
}

bool FCompressionStream::fail()
{
    failed = true;
    return false;
}

int64 FCompressionStream::readRaw(void* buffer, int64 count)
{
    if (!decoder)
        return 0;
    if (failed)
        return -1;
    if (count <= 0 || !buffer)
        return 0;

    const int64 limit = unpackedSize >= 0 ? unpackedSize : kMaxUnpackedSize;
    const int64 allowed = limit - position;
    int32 got = 0;
    if (allowed <= 0) {
        // At the bound the content must end: one more byte means the packed
        // data unpacks to more than it may.
        uint8 probe = 0;
        got = decoder->read(&probe, 1);
        if (got != 0)
            return fail(), -1;
        return 0;
    }
    got = decoder->read(buffer, static_cast<int32>(std::min({count, allowed, kLargestCall})));
    if (got < 0)
        return fail(), -1;
    if (got == 0) {
        // Cut short: a known size not reached is damage, not a shorter file.
        if (unpackedSize >= 0 && position < unpackedSize)
            return fail(), -1;
        return 0;
    }
    position += got;
    // Nothing packs better than kMaxRatio : 1, so more output than that per
    // packed byte consumed is a bomb (the source's read-ahead only helps).
    if (sourceStart >= 0 && !decoder->canSeek()) {
        const int64 consumed = sourcePosition() - sourceStart;
        if (consumed >= 0 && position > kMaxRatio * (consumed + 1))
            return fail(), -1;
    }
    return got;
}

int64 FCompressionStream::writeRaw(const void* data, int64 count)
{
    if (!encoder || count < 0 || (count > 0 && !data))
        return 0;
    const auto* bytes = static_cast<const uint8*>(data);
    for (int64 done = 0; done < count;) {
        const int32 part = static_cast<int32>(std::min(count - done, kLargestCall));
        if (!encoder->write(bytes + done, part))
            return 0;
        done += part;
    }
    position += count;
    return count;
}

int64 FCompressionStream::seek(int64 offset, int32 mode)
{
    if (decoder && decoder->canSeek()) {
        position = decoder->seek(offset, mode);
        return position;
    }
    int64 target = -1;
    if (mode == kSeekCurrent && offset > 0)
        target = position + offset;
    else if (mode == kSeekSet) {
        if (position > offset) {
            // No way back but a fresh start; the caller seeks forward again.
            rewind();
            return 0;
        }
        target = offset;
    }
    if (target < 0)
        return position;
    // Skipping costs decoding every byte skipped; done in blocks.
    uint8 scratch[4096];
    while (position < target) {
        const int64 got = readRaw(scratch, std::min<int64>(target - position, sizeof scratch));
        if (got <= 0)
            break;
    }
    return position;
}

void FCompressionStream::rewind()
{
    if (position == 0)
        return;
    if (decoder) {
        if (decoder->canSeek())
            position = decoder->seek(0, kSeekSet);
        if (position != 0) {
            decoder->finish();
            stream->rewind();
            failed = false;
            sourceStart = sourcePosition();
            if (!decoder->init(stream))
                fail();
        }
    }
    position = 0;
}

// ---- whole streams ------------------------------------------------------------------------------

bool FCompressionStream::compress(FStream* source, FStream* target, FCompressionEngine* engine, float parameter,
                                  UProgressHook* hook)
{
    if (!source || !target)
        return false;
    auto* packer = new FCompressionStream(target, engine);
    Held holdPacker(packer);
    if (!packer->beginWrite(parameter))
        return false;

    std::vector<uint8> buffer(kCopyBufferSize);
    int64 total = 0;
    bool ok = true;
    for (;;) {
        const int64 got = source->readRaw(buffer.data(), kCopyBufferSize);
        if (got < 0) {
            ok = false;  // a failing source is not a shorter one
            break;
        }
        if (got == 0)
            break;
        if (packer->writeRaw(buffer.data(), got) != got) {
            ok = false;
            break;
        }
        if (hook) {
            total += got;
            reportProgress(hook, total);
            if (hook->isCanceled()) {
                ok = false;
                break;
            }
        }
    }
    // The last output reaches the target here: a failure there fails the copy.
    const bool finished = packer->encoder->finish();
    delete packer->encoder;
    packer->encoder = nullptr;
    return ok && finished;
}

bool FCompressionStream::decompress(FStream* source, FStream* target, FCompressionEngine* engine, UProgressHook* hook,
                                    int32 bufferSize)
{
    if (!source || !target)
        return false;
    auto* unpacker = new FCompressionStream(source, engine);
    Held holdUnpacker(unpacker);
    if (!unpacker->beginRead(-1))
        return false;
    const int32 size = bufferSize < 1 ? kCopyBufferSize : bufferSize;
    std::vector<uint8> buffer(static_cast<size_t>(size));
    int64 total = 0;
    for (;;) {
        const int64 got = unpacker->readRaw(buffer.data(), size);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (target->writeRaw(buffer.data(), got) != got)
            return false;
        if (hook) {
            total += got;
            reportProgress(hook, total);
            if (hook->isCanceled())
                return false;
        }
    }
}

float FCompressionStream::estimateRatio(FStream* source, FCompressionEngine* engine, float parameter)
{
    if (!source)
        return 1.0f;
    auto* counter = new FStreamCounter;
    Held holdCounter(counter);
    int64 total = 0;
    {
        auto* packer = new FCompressionStream(counter, engine);
        Held holdPacker(packer);
        if (!packer->beginWrite(parameter))
            return 1.0f;
        uint8 buffer[kRatioSampleSize];
        while (total < kRatioSampleSize) {
            const int64 got = source->readRaw(buffer, kRatioSampleSize);
            if (got < 1)
                break;
            if (packer->writeRaw(buffer, got) != got)
                return 1.0f;
            total += got;
        }
        if (total == 0)
            return 1.0f;
    }
    return static_cast<float>(static_cast<double>(counter->getSize()) / static_cast<double>(total));
}

// ---- UnpackedReader -------------------------------------------------------------------------------

UnpackedReader::UnpackedReader(FStream* stream) : source(stream)
{
    if (!stream || !stream->isKindOf("FCompressionStream"))
        return;
    const int64 size = static_cast<FCompressionStream*>(stream)->getUnpackedSize();
    if (size <= 0 || size > FCompressionStream::kMaxUnpackedSize)
        return;
    // The size comes from outside: memory grows with the bytes that really
    // arrive, so a forged size costs no more than the content holds.
    buffer = new CmBuffer;
    int64 received = 0;
    constexpr int64 kFirstStep = 64 * 1024;
    while (received < size) {
        const int64 step = std::min(size - received, std::max(received, kFirstStep));
        if (!buffer->setSize(static_cast<uint32>(received + step)))
            break;
        const int64 got = stream->readFully(buffer->getData() + received, step);
        if (got < 0) {
            // Damaged content: the caller gets the failed stream, not a short copy.
            buffer->release();
            buffer = nullptr;
            return;
        }
        received += got;
        if (got < step)
            break;
    }
    buffer->setFillSize(static_cast<uint32>(received));
    memory = new FMemoryStream(buffer->getData(), static_cast<int32>(received));
}

UnpackedReader::~UnpackedReader()
{
    if (memory)
        memory->release();
    if (buffer)
        buffer->release();
}

FStream* UnpackedReader::getStream() const
{
    return memory ? static_cast<FStream*>(memory) : source;
}
