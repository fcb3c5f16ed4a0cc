#include "core/FString.h"

#include <cstdlib>

#include "archive/FArchive.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FStream.h"
#include "platform/text/UnicodeText.h"

constinit const FString emptyFString;

uint32 FString::getDefaultEncoding()
{
    return ULanguageInfo::getLanguage() == ULanguageInfo::japanese ? tw::platform::encoding::shiftJisX0213
                                                                    : tw::platform::encoding::macRoman;
}

bool FString::fromCFString(const tw::platform::UnicodeText* source, uint32 encoding)
{
    return String::fromCFString(source, encoding == defaultEncoding ? getDefaultEncoding() : encoding);
}

tw::platform::UnicodeText* FString::createCFString(uint32 encoding) const
{
    return String::createCFString(encoding == defaultEncoding ? getDefaultEncoding() : encoding);
}

// A stored text longer than this is refused: the form carries names, paths and
// short messages, and a larger length is taken for damage, not data.
static constexpr int32 kMaxStoredLength = 50000;

bool FString::readStream(FStream& stream)
{
    int32 length = 0;
    if (!stream.readInt32(length))
        return false;
    if (length > kMaxStoredLength) {
        // Skipped, so the stream stays positioned after the field.
        stream.seek(length, FStreamer::kSeekCurrent);
        return false;
    }
    assign(nullptr);
    if (length == 0)
        return true;
    if (length < 0)
        return false;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    if (!text)
        return false;
    if (stream.readFully(text, length) != length) {
        // A short text is no text: the string stays empty.
        std::free(text);
        return false;
    }
    // A damaged stream may lack the NUL; the string must end inside its memory.
    text[length - 1] = 0;
    adopt(text);
    return true;
}

// The empty string is stored as a length of 0 with no bytes, not as a lone NUL.
bool FString::writeStream(FStream& stream) const
{
    return stream.writeStringWithLength(isEmpty() ? nullptr : text());
}

bool FString::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!readStream(*stream))
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}

bool FString::writeArchive(FArchive& archive) const
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!writeStream(*stream))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}
