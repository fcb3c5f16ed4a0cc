// Feeds arbitrary bytes to the translation-text reader, once into a
// translator (collecting languages) and once as a check with its error
// report into a buffer whose size the first byte chooses. Checks the
// reader's promises: the report stays inside its buffer and ends with a
// NUL, the stopping point lies within the input, and no read goes outside
// the given bytes (the input is copied into a buffer of exactly its size).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/DictionnaryParser.h"
#include "frame/UTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const auto reportSize = int32(data[0]) * 4;
    std::vector<char> text(data + 1, data + size);
    const auto length = int32(text.size());

    UTranslator translator;
    translator.loadTranslationBuffer(text.data(), length, true);
    for (int32 i = 0; i < translator.countLanguages(); ++i)
        if (!translator.getLanguageCodeAt(i) || !translator.getLanguageNameAt(i))
            __builtin_trap();

    // Guard bytes after the report's buffer must stay untouched.
    std::vector<char> report(size_t(reportSize) + 8, '#');
    const char* stop = DictionnaryParser::checkTranslationText(text.data(), length, report.data(), reportSize);
    if (stop && (stop < text.data() || stop > text.data() + length))
        __builtin_trap();
    for (size_t i = size_t(reportSize); i < report.size(); ++i)
        if (report[i] != '#')
            __builtin_trap();
    if (reportSize > 0 && ::strnlen(report.data(), size_t(reportSize)) == size_t(reportSize))
        __builtin_trap();
    return 0;
}
