// Feeds arbitrary bytes to the typed readers, the length-prefixed string
// reader and the size-field helper, in an order the input itself chooses.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/FMemoryStream.h"
#include "io/FSizedBlock.h"

// Runs up to 64 steps over one shared stream, each starting where the last left the position. The
// first byte steers the run: its low bit sets the byte order, the other seven bits where the cycle
// of eight kinds of read begins. The reads' results are ignored, so a failed read just leads to
// the next step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A view reads the input where it lies, so any read past it is caught.
    FMemoryStream stream(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    stream.byteOrder = data[0] & 1;
    // A first byte of 7 gives byte order 1 and program 3, so the steps take cases 3, 4, 5, 6,
    // default, 0 and so on.
    const uint8_t program = data[0] >> 1;

    // The step limit ends the run even if reads stop moving the position.
    for (int step = 0; step < 64 && stream.tell() < stream.getSize(); ++step) {
        switch ((program + step) % 8) {
        case 0: {
            char* text = stream.readStringWithLength();
            if (text)
                (void)std::strlen(text);
            delete[] text;
            break;
        }
        case 1: {
            int64 wide = 0;
            double d = 0;
            stream.readInt64(wide);
            stream.readDouble(d);
            break;
        }
        case 2: {
            int16 shortValue = 0;
            uint32 word = 0;
            bool flag = false;
            stream.readInt16(shortValue);
            stream.readUInt32(word);
            stream.readBool(flag);
            break;
        }
        case 3: {
            int32 values[5] = {};
            stream.readInt32Array(values, 5);
            break;
        }
        case 4: {
            FSizedBlock block(&stream);
            block.beginRead();
            int8 inner = 0;
            stream.readInt8(inner);
            block.endRead();
            break;
        }
        case 5: {
            float values[3] = {};
            stream.readFloatArray(values, 3);
            break;
        }
        case 6: {
            uint8 skip = 0;
            stream.readUInt8(skip);
            // Moves 0 to 255 bytes forward, which may aim past the end of a short input.
            stream.seek(skip, FStreamer::kSeekCurrent);
            break;
        }
        default: {
            uint64 big = 0;
            uint16 half = 0;
            stream.readUInt64(big);
            stream.readUInt16(half);
            break;
        }
        }
    }
    return 0;
}
