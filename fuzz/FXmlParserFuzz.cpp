// Feeds arbitrary bytes to the XML parser, with its options, buffering and a
// nested parse per element taken from the first byte, and the character data
// through the text decoder. Checks that the parser keeps its own promises:
// texts within the block size, depth within the limit, a known error code.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/FMemoryStream.h"
#include "io/FXmlEntities.h"
#include "io/FXmlParser.h"

namespace {

class FuzzParser : public FXmlParser
{
public:
    FuzzParser(FStream* stream, bool buffered, uint32 options, bool nest) : FXmlParser(stream, buffered), nest(nest)
    {
        setFlags(options);
    }

    bool startElement(const char* name, CmArray& attributes, bool, void*) override
    {
        if (std::strlen(name) >= kTokenSize || getDepth() > kMaxDepth)
            __builtin_trap();
        for (int32 i = 0; i < attributes.getCount(); ++i) {
            const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
            if (attribute->name.length() > kMaxAttributeName || attribute->value.length() > kMaxAttributeValue)
                __builtin_trap();
        }
        // Readers hand an element's content to a nested parse; so does this.
        if (nest && name[0] == 'n')
            parse(nullptr);
        return name[0] != 'r';
    }
    void characterData(const char* text, int32 length, void*) override
    {
        if (length < 0 || length > kTokenSize)
            __builtin_trap();
        if (length > 0)
            decoder.decode(text, length);
    }
    void comment(const char* text, void*, bool) override
    {
        if (std::strlen(text) > kTokenSize - 2)
            __builtin_trap();
    }

private:
    bool nest;
    FXmlTextDecoder decoder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    FMemoryStream stream(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    const uint32 options = mode & (FXmlParser::kDeliverComments | FXmlParser::kWhitespaceAsText | FXmlParser::kStopAfterRoot);
    FuzzParser parser(&stream, (mode & 0x02) == 0, options, (mode & 0x04) != 0);
    for (int pass = 0; pass < 3; ++pass) {
        const bool ok = parser.parse(nullptr);
        const int32 error = parser.getError();
        if (ok != (error == 0) || error < 0 || error > 3 || parser.getDepth() > FXmlParser::kMaxDepth)
            __builtin_trap();
        FString line;
        parser.getErrorLine(line);
        if (!ok)
            break;
    }
    if (parser.getStreamPosition() > static_cast<int64>(size - 1))
        __builtin_trap();
    // The in-place decoder on the raw bytes as one text.
    char* copy = new char[size];
    std::memcpy(copy, data + 1, size - 1);
    copy[size - 1] = 0;
    decodeEntities(copy);
    delete[] copy;
    return 0;
}
