/*
 * Connects the framework's data package to the platform clipboard, where text travels as UTF-8
 * while the framework holds it in its default 8-bit encoding. Outgoing text passes through
 * putText, either as the converter's text export of an added object or as a string given to
 * putData. Incoming text is read by getData and converted by fromUtf8. Added objects also go to
 * the base class, but hasData and getData consult only the platform clipboard.
 */
#include "gui/views/UClipboard.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CmString.h"
#include "gui/graphics/UConverter.h"
#include "gui/graphics/UFileFilter.h"
#include "io/FMemoryStream.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"

namespace tp = tw::platform;

CM_REGISTER_CLASS(UClipboard, UDataPackage, 0);

namespace {

// The application's clipboard, made before main() and released at exit.
struct ClipboardHolder
{
    // Runs during static initialization, so the constructor must not depend on globals of other
    // source files being ready.
    UClipboard* clipboard = new UClipboard;
    ~ClipboardHolder() { clipboard->release(); }
} theClipboard;

struct TextReleaser
{
    void operator()(tp::UnicodeText* text) const { text->release(); }
};
using TextPtr = std::unique_ptr<tp::UnicodeText, TextReleaser>;

// The framework text (default 8-bit encoding) as UTF-8; false when it does
// not convert or is empty.
bool toUtf8(const char* text, int32 length, std::string& utf8)
{
    if (length <= 0)
        return false;
    const FString string(text, length);
    const TextPtr unicode(string.createCFString(FTypes::String::defaultEncoding));
    if (!unicode || unicode->getLength() == 0)
        return false;
    // A UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
    // units; the extra byte holds the terminator. One euro sign thus gets 1 * 3 + 1 = 4 bytes.
    std::vector<char> buffer(size_t(unicode->getLength()) * 3 + 1);
    if (!unicode->getCString(buffer.data(), int32(buffer.size()), tp::encoding::utf8))
        return false;
    utf8 = buffer.data();
    return !utf8.empty();
}

// UTF-8 as framework text; characters the default encoding lacks are
// dropped one by one rather than failing the whole text.
bool fromUtf8(const std::string& utf8, FString& text)
{
    const TextPtr unicode(tp::UnicodeText::createWithBytes(utf8.data(), int32(utf8.size()), tp::encoding::utf8));
    if (!unicode)
        return false;
    if (text.fromCFString(unicode.get(), FTypes::String::defaultEncoding))
        return true;
    text = "";
    const char16_t* units = unicode->getCharacters();
    const int32 length = unicode->getLength();
    for (int32 i = 0; i < length;)
    {
        // A surrogate pair must be converted as one piece, since neither half is a character
        // alone. For the units 0041 D83D DE00, the loop takes one unit at 0, then two at 1, and
        // ends at 3.
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00
                          && units[i + 1] <= 0xDFFF;
        const int32 count = pair ? 2 : 1;
        const TextPtr one(tp::UnicodeText::createWithCharacters(units + i, count));
        FString piece;
        if (one && piece.fromCFString(one.get(), FTypes::String::defaultEncoding))
            text.appendString(piece);
        i += count;
    }
    // Still true when every character was dropped, so getData can return an empty string object.
    return true;
}

// Converts before clearing, so text that is empty or does not convert leaves the clipboard's
// present contents in place.
bool putText(const char* text, int32 length, bool clearFirst)
{
    std::string utf8;
    if (!toUtf8(text, length, utf8) || !tp::clipboardAvailable())
        return false;
    if (clearFirst && !tp::clipboardClear())
        return false;
    return tp::clipboardPut(tp::kClipboardText, utf8.data(), utf8.size());
}

// Both text kinds share one flavor; 0 marks a kind with no platform counterpart.
uint32 flavorOfKind(int32 kind)
{
    if (kind == UClipboard::kText || kind == UClipboard::kUnicodeText)
        return tp::kClipboardText;
    if (kind == UClipboard::kPicture)
        return tp::kClipboardPicture;
    return 0;
}

}  // namespace

CmObject* UClipboard::clone() const
{
    return new UClipboard(*this);
}

UClipboard* UClipboard::getClipboard()
{
    return theClipboard.clipboard;
}

void UClipboard::clear()
{
    tp::clipboardClear();
    UDataPackage::clear();
}

// The result is the base class's alone: a failed export or clipboard write does not show in it.
bool UClipboard::add(CmObject* object)
{
    UConverter* converter = UConverter::instance();
    const FFileType& textType = UTextFilter::getTextFileType();
    if (object && converter->canExport(object, &textType))
    {
        auto* stream = new FMemoryStream;
        stream->setFileType(textType);
        if (converter->exportObject(object, stream) && stream->getSize() > 0)
            putText(reinterpret_cast<const char*>(stream->getData()), int32(stream->getSize()), true);
        stream->release();
    }
    return UDataPackage::add(object);
}

bool UClipboard::hasData(int32 kind)
{
    const uint32 flavor = flavorOfKind(kind);
    return flavor != 0 && tp::clipboardAvailable() && tp::clipboardSize(flavor) > 0;
}

// Serves the text kinds only, so a picture that hasData reports still yields null here. The caller
// receives a newly created object.
CmString* UClipboard::getData(int32 kind)
{
    if (flavorOfKind(kind) != tp::kClipboardText || !tp::clipboardAvailable())
        return nullptr;
    std::string utf8;
    if (!tp::clipboardGet(tp::kClipboardText, utf8) || utf8.empty())
        return nullptr;
    FString text;
    if (!fromUtf8(utf8, text))
        return nullptr;
    return new CmString(text);
}

bool UClipboard::putData(CmObject* object, int32 kind)
{
    if (flavorOfKind(kind) != tp::kClipboardText || !object || !object->isKindOf("CmString"))
        return false;
    const auto* string = static_cast<const CmString*>(object);
    // Adds the text without clearing first, unlike add.
    return putText(string->text(), string->length(), false);
}
