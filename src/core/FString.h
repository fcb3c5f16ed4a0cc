#pragma once
#include "core/FTypes.h"
#include "core/FTypesString.h"

class FArchive;
class FStream;

// The string type the framework stores and passes: an FTypes::String whose
// default encoding for conversions (the encoding number 0xFFFF) follows the
// user-interface language: Shift-JIS X0213 while it is Japanese, Mac Roman
// otherwise. The language is asked at each conversion. A conversion that
// fails leaves the text as it was. Two FStrings are equal (==) when their
// texts compare equal in the global case mode, so typed containers of
// strings find texts the way the rest of the framework compares them.
// One owner at a time, like FTypes::String.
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

    // Equal texts by compareString in mode 0 (the global case switch).
    bool operator==(const FTypes::String& other) const { return compareString(other, 0) == 0; }
    // Two FStrings take this one, which reads the same both ways round: C++20
    // also tries a == b as b == a, and the overload above alone would make
    // that a tie.
    bool operator==(const FString& other) const { return compareString(other, 0) == 0; }

    // The stream form: an int32 length in the stream's byte order (characters
    // plus the NUL, 0 for the empty string), then the characters and the NUL.
    // The reader refuses lengths above 50000 and skips their bytes, leaving the
    // string as it was; a negative length or a text that ends short gives
    // false and an empty string. A read failure leaves the string unchanged.
    // The archive forms use the archive's stream and record a failure in the
    // archive's error state; they succeed when that state is clean.
    bool readStream(FStream& stream);
    bool writeStream(FStream& stream) const;
    bool readArchive(FArchive& archive);   // readStream on the archive's stream
    bool writeArchive(FArchive& archive) const;
};

// An empty FString for the whole run, for code that must hand out a string
// reference when it has none. Constant-initialised, so usable from other
// units' static initialisers.
extern const FString emptyFString;
