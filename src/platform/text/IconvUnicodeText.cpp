// UnicodeText backed by glibc iconv. Each thread keeps the iconv descriptors
// it opened, so conversions may run on several threads at once and a
// conversion pays no open (a table lookup and load) after a thread's first.
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <iconv.h>

#include "platform/text/UnicodeText.h"

namespace tw::platform {

namespace {

// The explicit-order name keeps iconv from reading or writing a byte-order mark.
constexpr const char* nativeUtf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

const char* iconvName(uint32 code)
{
    switch (code)
    {
        case encoding::macRoman: return "MACINTOSH";
        case encoding::utf16: return nativeUtf16Name;
        case encoding::ascii: return "ASCII";
        case encoding::shiftJisX0213: return "SHIFT_JISX0213";
        case encoding::utf8: return "UTF-8";
        default: return nullptr;
    }
}

const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);  // what iconv_open gives on failure

// One thread's open descriptors by their pair of encoding names, closed when
// the thread ends. A descriptor is put back in its initial state before each
// use, so a conversion that failed halfway leaves nothing behind.
class ConverterCache
{
public:
    ConverterCache() = default;
    ~ConverterCache()
    {
        for (int i = 0; i < count; ++i)
            iconv_close(entries[i].cd);
    }
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;

    // The descriptor for the pair, kNotOpen when iconv has no such
    // conversion (then asked again next time).
    iconv_t get(const char* to, const char* from)
    {
        for (int i = 0; i < count; ++i)
        {
            if (std::strcmp(entries[i].to, to) == 0 && std::strcmp(entries[i].from, from) == 0)
            {
                iconv(entries[i].cd, nullptr, nullptr, nullptr, nullptr);
                return entries[i].cd;
            }
        }
        const iconv_t cd = iconv_open(to, from);
        if (cd == kNotOpen)
            return kNotOpen;
        if (count == kCapacity)
        {
            // Past the names iconvName knows (which never fill it): make room.
            iconv_close(entries[0].cd);
            std::memmove(entries, entries + 1, sizeof(Entry) * (kCapacity - 1));
            --count;
        }
        entries[count++] = Entry{to, from, cd};
        return cd;
    }

private:
    // Every pair of the encodings iconvName knows, with UTF-16 on one side.
    static constexpr int kCapacity = 12;
    // The names are iconvName's constants, which live for the run.
    struct Entry
    {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    Entry entries[kCapacity] = {};
    int count = 0;
};

iconv_t converterFor(const char* to, const char* from)
{
    thread_local ConverterCache cache;
    return cache.get(to, from);
}

// Converts all of the input. Fails on any invalid or unrepresentable sequence,
// on a truncated sequence at the end, and on any conversion that iconv counts
// as irreversible: a strict conversion never substitutes.
bool convertAll(const char* to, const char* from, const char* input, size_t inputSize, std::vector<char>& output)
{
    output.clear();
    if (!to || !from)
        return false;
    const iconv_t cd = converterFor(to, from);
    if (cd == kNotOpen)
        return false;

    output.resize(inputSize * 4 + 16);
    char* in = const_cast<char*>(input);  // iconv's interface is not const-correct
    size_t inLeft = inputSize;
    size_t used = 0;
    bool flushing = false;
    for (;;)
    {
        char* out = output.data() + used;
        size_t outLeft = output.size() - used;
        // The final call without input lets stateful encoders (Shift-JIS X0213
        // holds back a character that may combine with the next) emit the rest.
        size_t result = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                 : iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result == static_cast<size_t>(-1))
        {
            if (errno != E2BIG)
                return false;
            output.resize(output.size() * 2);
            continue;
        }
        if (result != 0)
            return false;
        if (flushing)
            break;
        flushing = true;
    }
    output.resize(used);
    return true;
}

}  // namespace

UnicodeText::UnicodeText(char16_t* ownedUnits, int32 unitCount) : units(ownedUnits), length(unitCount) {}

UnicodeText::~UnicodeText()
{
    delete[] units;
}

UnicodeText* UnicodeText::createWithCharacters(const char16_t* source, int32 count)
{
    if (count < 0 || (count > 0 && !source))
        return nullptr;
    char16_t* copy = new (std::nothrow) char16_t[static_cast<size_t>(count) + 1];
    if (!copy)
        return nullptr;
    if (count > 0)
        std::memcpy(copy, source, static_cast<size_t>(count) * sizeof(char16_t));
    copy[count] = 0;
    UnicodeText* text = new (std::nothrow) UnicodeText(copy, count);
    if (!text)
        delete[] copy;
    return text;
}

UnicodeText* UnicodeText::createWithBytes(const void* bytes, int32 byteCount, uint32 code)
{
    if (byteCount < 0 || (byteCount > 0 && !bytes) || !iconvName(code))
        return nullptr;
    if (code == encoding::utf16)
    {
        if (byteCount % 2 != 0)
            return nullptr;
        // Copied unit by unit: the bytes need not be aligned for char16_t.
        std::vector<char16_t> unitsCopy(static_cast<size_t>(byteCount) / 2);
        if (byteCount > 0)
            std::memcpy(unitsCopy.data(), bytes, static_cast<size_t>(byteCount));
        return createWithCharacters(unitsCopy.data(), byteCount / 2);
    }
    std::vector<char> converted;
    if (!convertAll(nativeUtf16Name, iconvName(code), static_cast<const char*>(bytes), static_cast<size_t>(byteCount),
                    converted))
        return nullptr;
    std::vector<char16_t> unitsCopy(converted.size() / 2);
    if (!converted.empty())
        std::memcpy(unitsCopy.data(), converted.data(), converted.size());
    return createWithCharacters(unitsCopy.data(), static_cast<int32>(unitsCopy.size()));
}

UnicodeText* UnicodeText::createWithCString(const char* text, uint32 code)
{
    if (!text)
        return nullptr;
    size_t size = std::strlen(text);
    if (size > 0x7FFFFFFF)
        return nullptr;
    return createWithBytes(text, static_cast<int32>(size), code);
}

void UnicodeText::retain()
{
    refCount.fetch_add(1, std::memory_order_acq_rel);
}

void UnicodeText::release()
{
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

char16_t UnicodeText::getCharacterAt(int32 index) const
{
    return index >= 0 && index < length ? units[index] : char16_t(0);
}

bool UnicodeText::getCString(char* buffer, int32 capacity, uint32 code) const
{
    if (!buffer || capacity <= 0 || !iconvName(code))
        return false;
    const size_t unitBytes = static_cast<size_t>(length) * sizeof(char16_t);
    std::vector<char> converted;
    if (code == encoding::utf16)
        converted.assign(reinterpret_cast<const char*>(units), reinterpret_cast<const char*>(units) + unitBytes);
    else if (!convertAll(iconvName(code), nativeUtf16Name, reinterpret_cast<const char*>(units), unitBytes, converted))
        return false;
    // The terminator is a NUL character of the encoding: two bytes in UTF-16.
    const size_t terminator = code == encoding::utf16 ? 2 : 1;
    if (converted.size() + terminator > static_cast<size_t>(capacity))
        return false;
    if (!converted.empty())
        std::memcpy(buffer, converted.data(), converted.size());
    std::memset(buffer + converted.size(), 0, terminator);
    return true;
}

}  // namespace tw::platform
