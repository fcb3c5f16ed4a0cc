// UnicodeText backed by glibc iconv. Every conversion opens its own iconv
// descriptor, so conversions may run on several threads at once.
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

class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (isOpen())
            iconv_close(cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool isOpen() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd; }

private:
    iconv_t cd;
};

// Converts all of the input. Fails on any invalid or unrepresentable sequence,
// on a truncated sequence at the end, and on any conversion that iconv counts
// as irreversible: a strict conversion never substitutes.
bool convertAll(const char* to, const char* from, const char* input, size_t inputSize, std::vector<char>& output)
{
    output.clear();
    if (!to || !from)
        return false;
    IconvHandle handle(to, from);
    if (!handle.isOpen())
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
        size_t result = flushing ? iconv(handle.get(), nullptr, nullptr, &out, &outLeft)
                                 : iconv(handle.get(), &in, &inLeft, &out, &outLeft);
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
