#include "gui/graphics/UTextDrawing.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "gui/graphics/ATSUITextLayout.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/TextEngine.h"
#include "platform/text/UnicodeText.h"

namespace {

// The shared conversion buffer; only ever grows.
std::vector<char16_t>* conversionBuffer = nullptr;

bool growBuffer(size_t units)
{
    try
    {
        if (!conversionBuffer)
            conversionBuffer = new std::vector<char16_t>;
        if (conversionBuffer->size() < units)
            conversionBuffer->resize(units);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The encoding of the application's texts now: a language chosen after the
// first text was drawn takes effect at once.
uint32 applicationTextEncoding()
{
    return ULanguageInfo::getLanguage() == ULanguageInfo::japanese ? tw::platform::encoding::shiftJisX0213
                                                                  : tw::platform::encoding::macRoman;
}

// Mac Roman gives one UTF-16 unit for every byte: its texts (nearly all the
// user interface draws) convert through a table of the 256 units, made once
// by the same converter the other encodings use. 0xFFFF marks a byte that
// does not convert.
const char16_t* macRomanUnits()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> units(256, char16_t(0xFFFF));
        for (int byte = 0; byte < 256; ++byte)
        {
            const char single = char(byte);
            tw::platform::UnicodeText* converted =
                tw::platform::UnicodeText::createWithBytes(&single, 1, tw::platform::encoding::macRoman);
            if (converted && converted->getLength() == 1)
                units[size_t(byte)] = converted->getCharacters()[0];
            if (converted)
                converted->release();
        }
        return units;
    }();
    return table.data();
}

int32 clampToInt32(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= double(INT32_MAX))
        return INT32_MAX;
    return int32(value);
}

int32 clampToInt32(int64 value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32(value);
}

}  // namespace

bool UTextDrawing::convertText(const UFont& font, const char* text, const char16_t*& units, int32& count)
{
    if (!text)
        return false;
    const size_t length = std::strlen(text);
    if (length > size_t(INT32_MAX / 2) || !growBuffer(length + 1))
        return false;
    char16_t* buffer = conversionBuffer->data();
    if (font.getFlags() & UFont::kSymbolFont)
    {
        for (size_t i = 0; i < length; ++i)
            buffer[i] = char16_t(0xF000 + uint8(text[i]));
        units = buffer;
        count = int32(length);
        return true;
    }
    const uint32 encoding = applicationTextEncoding();
    if (encoding == tw::platform::encoding::macRoman)
    {
        const char16_t* table = macRomanUnits();
        for (size_t i = 0; i < length; ++i)
        {
            buffer[i] = table[uint8(text[i])];
            if (buffer[i] == 0xFFFF)
                return false;
        }
        units = buffer;
        count = int32(length);
        return true;
    }
    tw::platform::UnicodeText* converted =
        tw::platform::UnicodeText::createWithBytes(text, int32(length), encoding);
    if (!converted)
        return false;
    // Every encoding here gives at most one UTF-16 unit per byte.
    const int32 n = converted->getLength();
    bool done = growBuffer(size_t(n) + 1);
    if (done)
    {
        buffer = conversionBuffer->data();
        std::memcpy(buffer, converted->getCharacters(), size_t(n) * sizeof(char16_t));
        units = buffer;
        count = n;
    }
    converted->release();
    return done;
}

void UTextDrawing::disposeConverter()
{
    delete conversionBuffer;
    conversionBuffer = nullptr;
}

int32 UTextDrawing::getStringWidth(tw::platform::DrawContext* context, UFont& font, const char* text, bool antialias)
{
    if (!text)
        return 0;
    tw::platform::TextLayout* layout = nullptr;
    if (!font.createTextLayout(layout))
        return 0;
    const char16_t* units = nullptr;
    int32 count = 0;
    if (!convertText(font, text, units, count))
        return 0;
    if (context)
    {
        context->setShouldAntialias(true);
        context->scale(1, -1);
    }
    const tw::platform::TextBounds bounds = layout->measure(units, size_t(count));
    if (context)
    {
        context->setShouldAntialias(antialias);
        context->scale(1, -1);
    }
    // Rounded as a whole pixel, kept positive however wide the text is.
    return clampToInt32(std::floor(bounds.after + 0.5));
}

int32 UTextDrawing::getStringWidth(tw::platform::TextLayout& layout, const UFont& font, const char* text)
{
    const char16_t* units = nullptr;
    int32 count = 0;
    if (!text || !convertText(font, text, units, count))
        return 0;
    return clampToInt32(std::floor(layout.measure(units, size_t(count)).after + 0.5));
}

void UTextDrawing::drawStringAt(tw::platform::DrawContext* context, UFont& font, const char* text, int32 h, int32 v,
                                bool antialias)
{
    if (!text || !context)
        return;
    tw::platform::TextLayout* layout = nullptr;
    if (!font.createTextLayout(layout))
        return;
    const char16_t* units = nullptr;
    int32 count = 0;
    if (!convertText(font, text, units, count))
        return;
    context->setShouldAntialias(true);
    context->scale(1, -1);
    context->drawText(*layout, units, size_t(count), double(h), -double(v));
    context->scale(1, -1);
    context->setShouldAntialias(antialias);
}

void UTextDrawing::getFontMetrics(UFont& font, UFontInfo& result)
{
    const UFontMetrics* metrics = font.getMetrics();
    const double size = double(font.getSize());
    result.ascent = clampToInt32(std::trunc(std::fabs(double(metrics->ascent)) * size));
    result.descent = clampToInt32(std::trunc(std::fabs(double(metrics->descent)) * size));
    result.height = clampToInt32(int64(result.ascent) + result.descent);
    result.leading = clampToInt32(std::trunc(std::fabs(double(metrics->leading)) * size));
}

FTypes::Rect UTextDrawing::getOpaqueRect(int32 h, int32 v, int32 width, const UFontInfo& metrics)
{
    return FTypes::Rect(h, clampToInt32(int64(v) + metrics.descent - metrics.height - 1),
                        clampToInt32(int64(h) + width), clampToInt32(int64(v) + metrics.descent + 1));
}

FTypes::Point UTextDrawing::getStringPosition(const FTypes::Rect& rect, int32 align, int32 margin, int32 width,
                                              const UFontInfo& metrics)
{
    int64 h;
    switch (align & 0x0F)
    {
    case 1: h = int64(rect.left) + margin; break;
    case 2: h = int64(rect.right) - width - margin; break;
    default: h = int64(rect.left) + (int64(rect.right) - rect.left - width) / 2; break;
    }
    int64 v;
    switch (align & 0xF0)
    {
    case 0x10: v = int64(rect.top) + metrics.ascent - metrics.descent + 1; break;
    case 0x20: v = rect.bottom; break;
    default:
        v = int64(rect.top) + (int64(rect.bottom) - rect.top - (int64(metrics.ascent) + metrics.descent)) / 2 +
            metrics.ascent;
        break;
    }
    return FTypes::Point(clampToInt32(h), clampToInt32(v));
}
