#pragma once
#include <algorithm>

#include "core/CmObject.h"
#include "core/FTypesBuffer.h"

class FStream;

// The reference-counted object form of a byte buffer, for containers, pools
// and archives. Created with count 1 by its constructors, by name, or by
// clone(); release() frees it. Two CmBuffers are equal when their sizes and
// all their bytes (used or not) are. Stored as the size and the fill size
// (unsigned 32-bit) followed by all size bytes; a read that comes short fails
// and leaves the buffer empty. Reference counting is safe from any thread,
// the bytes belong to one thread at a time.
class CmBuffer : public CmObject, public FTypes::Buffer
{
    CM_REGISTERED_CLASS(CmBuffer, CmObject)

public:
    CmBuffer() = default;
    explicit CmBuffer(uint32 size) : FTypes::Buffer(size) {}
    CmBuffer(uint32 size, uint8 value) : FTypes::Buffer(size, value) {}
    CmBuffer(const void* bytes, uint32 size) : FTypes::Buffer(bytes, size) {}
    CmBuffer(const CmBuffer& other) : CmObject(other), FTypes::Buffer(other) {}
    CmBuffer& operator=(const CmBuffer& other);
    ~CmBuffer() override;

    bool isEqual(const CmObject* other) const override;

    // The stored form below, in the stream's byte order. The archive forms use
    // the archive's stream and record a failure in its error state.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool readFromStream(FStream& stream);
    bool writeToStream(FStream& stream);

    // The stored form, over any source with `bool readUInt32(uint32&)` and
    // `uint32 readBytes(void*, uint32)` (bytes read), or any sink with
    // `bool writeUInt32(uint32)` and `bool writeBytes(const void*, uint32)`.
    template <typename Source>
    bool readContent(Source& source);
    template <typename Sink>
    bool writeContent(Sink& sink) const;
};

template <typename Source>
bool CmBuffer::readContent(Source& source)
{
    uint32 storedSize = 0;
    uint32 storedFill = 0;
    bool ok = source.readUInt32(storedSize) && source.readUInt32(storedFill);
    // The size comes from outside: memory grows with the bytes that really
    // arrive, in doubling steps, so a forged size cannot claim gigabytes.
    constexpr uint32 kFirstStep = 64 * 1024;
    uint32 received = 0;
    while (ok && received < storedSize) {
        const uint32 step = std::min(storedSize - received, std::max(received, kFirstStep));
        ok = setSize(received + step) && source.readBytes(getData() + received, step) == step;
        received += step;
    }
    // A short or broken stream must not pass for a buffer: whatever part was
    // read is dropped and the caller hears of the failure.
    if (!ok || !setSize(storedSize)) {
        setSize(0);
        return false;
    }
    setFillSize(std::min(storedFill, getSize()));
    return true;
}

template <typename Sink>
bool CmBuffer::writeContent(Sink& sink) const
{
    return sink.writeUInt32(getSize()) && sink.writeUInt32(getFillSize()) &&
           (getSize() == 0 || sink.writeBytes(getData(), getSize()));
}
