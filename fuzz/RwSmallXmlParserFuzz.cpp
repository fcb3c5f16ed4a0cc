// Feeds arbitrary bytes to the small XML parser of the ReWire side, nesting
// into every element with content. Checks the parser's own promises: names,
// values and text pieces within the token buffer, at most 64 attributes, the
// nesting within its limit, and no read outside the given bytes (the input
// is copied into a buffer of exactly its size, without a zero byte).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/rewire/FxmlParser.h"

namespace {

class FuzzParser : public FxmlParser
{
public:
    FuzzParser(const char* text, int32 length) : FxmlParser(text, length) {}

    bool onText(const char* text) override
    {
        if (std::strlen(text) >= size_t(kTokenBufferSize))
            __builtin_trap();
        return true;
    }
    bool onStartElement(const char* name, bool empty, int32 count, const char* const* names,
                        const char* const* values) override
    {
        if (count < 0 || count > kMaxAttributes || std::strlen(name) >= size_t(kTokenBufferSize))
            __builtin_trap();
        for (int32 i = 0; i < count; ++i)
            if (std::strlen(names[i]) + std::strlen(values[i]) >= size_t(kTokenBufferSize))
                __builtin_trap();
        if (++depth > kMaxDepth + 1)
            __builtin_trap();
        bool done = empty || parse(name);
        --depth;
        return done;
    }

private:
    int32 depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    std::vector<char> text(data, data + size);
    FuzzParser parser(text.data(), int32(size));
    if (!parser.parse() && parser.getError() && parser.getError()[0] == 0)
        __builtin_trap();
    return 0;
}
