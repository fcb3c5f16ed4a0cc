#include "core/CmBuffer.h"

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(CmBuffer, CmObject, 0);

CmBuffer& CmBuffer::operator=(const CmBuffer& other)
{
    CmObject::operator=(other);
    FTypes::Buffer::operator=(other);
    return *this;
}

CmBuffer::~CmBuffer() = default;

CmObject* CmBuffer::clone() const
{
    return new CmBuffer(*this);
}

bool CmBuffer::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("CmBuffer") &&
           static_cast<const FTypes::Buffer&>(*this) == static_cast<const CmBuffer&>(*other);
}

namespace {

// The stream seen as the source and sink readContent and writeContent expect.
class StreamBytes
{
public:
    explicit StreamBytes(FStream& stream) : stream(stream) {}

    bool readUInt32(uint32& value) { return stream.readUInt32(value); }
    bool writeUInt32(uint32 value) { return stream.writeUInt32(value); }
    uint32 readBytes(void* data, uint32 n)
    {
        const int64 got = stream.readFully(data, n);
        return got > 0 ? static_cast<uint32>(got) : 0;
    }
    bool writeBytes(const void* data, uint32 n) { return stream.writeRaw(data, n) == static_cast<int64>(n); }

private:
    FStream& stream;
};

}  // namespace

bool CmBuffer::readFromStream(FStream& stream)
{
    StreamBytes source(stream);
    return readContent(source);
}

bool CmBuffer::writeToStream(FStream& stream)
{
    StreamBytes sink(stream);
    return writeContent(sink);
}

bool CmBuffer::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !readFromStream(*stream)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    return archive.getError() == FArchive::kNoError;
}

bool CmBuffer::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!writeToStream(*stream))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}
