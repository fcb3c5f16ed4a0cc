#pragma once
#include "core/FTypes.h"
#include "core/FTypesString.h"

// The string type the framework stores and passes: an FTypes::String whose
// default encoding for conversions (the encoding number 0xFFFF) follows the
// user-interface language: Shift-JIS X0213 while it is Japanese, Mac Roman
// otherwise. The language is asked at each conversion. A conversion that
// fails leaves the text as it was. One owner at a time, like FTypes::String.
class FString : public FTypes::String
{
public:
    constexpr FString() {}
    FString(const char* text, int32 length = -1) : String(text, length) {}
    FString(const FTypes::String& other, int32 length = -1) : String(other, length) {}
    FString(const FString& other) = default;
    FString(FString&& other) noexcept = default;
    FString& operator=(const FString& other) = default;
    FString& operator=(FString&& other) noexcept = default;
    using FTypes::String::operator=;

    bool fromCFString(const tw::platform::UnicodeText* source, uint32 encoding = defaultEncoding) override;
    tw::platform::UnicodeText* createCFString(uint32 encoding = defaultEncoding) const override;

    // The encoding that 0xFFFF stands for now.
    static uint32 getDefaultEncoding();

    // TODO: the stream form (readStream, writeStream, readArchive,
    // writeArchive) comes with the stream layer.
};

// An empty FString for the whole run, for code that must hand out a string
// reference when it has none. Constant-initialised, so usable from other
// units' static initialisers.
extern const FString emptyFString;
