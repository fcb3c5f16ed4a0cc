// Feeds arbitrary bytes to the network message frame reader, as a peer's
// connection would, and writes every message it accepts back into a frame,
// which must read again to the same receiver name.
#include <cstdlib>
#include <cstring>

#include "core/FMessage.h"
#include "io/FMemoryStream.h"
#include "io/NMessenger.h"

namespace {

FMemoryStream* streamOver(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream;
    stream->byteOrder = FStreamer::kBigEndian;
    if (size > 0)
        stream->writeRaw(data, static_cast<int64>(size));
    stream->rewind();
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader stops at its own cap; longer inputs only cost time.
    if (size > static_cast<size_t>(NMessenger::kMaxFrameBytes) + 16)
        return 0;
    FMemoryStream* input = streamOver(data, size);
    FString name;
    FMessage* message = NMessenger::readFrame(*input, name);
    input->release();
    if (!message)
        return 0;

    auto* output = new FMemoryStream;
    if (NMessenger::writeFrame(*output, name.text(), message)) {
        FMemoryStream* again = streamOver(output->getData(), static_cast<size_t>(output->getSize()));
        FString nameAgain;
        FMessage* reread = NMessenger::readFrame(*again, nameAgain);
        // What was read once is a well-formed frame when written back; only
        // the size cap may refuse it, as attributes grow by nothing.
        if (!reread || std::strcmp(name.text(), nameAgain.text()) != 0 ||
            std::strcmp(message->getID(), reread->getID()) != 0)
            std::abort();
        reread->release();
        again->release();
    }
    output->release();
    message->release();
    return 0;
}
