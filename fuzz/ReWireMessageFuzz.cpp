// Feeds arbitrary bytes to the ReWire control-message decoder, as a peer's
// message channel would, and checks that every accepted message keeps the
// limits the receivers rely on and writes back to a record that reads the
// same.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/rewire/ReWireMessages.h"

using namespace ReWireFramework;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMessageBufferSize + 16)
        return 0;
    // A copy of exactly size bytes, so a read past the message is caught.
    auto* bytes = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (size > 0)
        std::memcpy(bytes, data, size);
    ControlMessage message;
    if (decodeMessage(bytes, uint32_t(size), message))
    {
        if (message.kind == MessageKind::AudioInfo &&
            (message.maxFrames < kMinFramesPerCycle || message.maxFrames > kMaxFramesPerCycle ||
             !std::isfinite(message.sampleRate) || message.sampleRate < kMinSampleRate ||
             message.sampleRate > kMaxSampleRate))
            std::abort();
        unsigned char written[kAudioInfoMessageSize];
        const uint32_t length = encodeMessage(message, written, sizeof written);
        ControlMessage again;
        if (length == 0 || !decodeMessage(written, length, again) || again.kind != message.kind ||
            again.maxFrames != message.maxFrames || again.pipelined != message.pipelined ||
            std::memcmp(&again.sampleRate, &message.sampleRate, sizeof(float)) != 0)
            std::abort();
    }
    std::free(bytes);
    return 0;
}
