#include "core/FString.h"

#include "gui/views/ULanguageInfo.h"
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
