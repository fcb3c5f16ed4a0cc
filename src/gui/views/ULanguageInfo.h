#pragma once
#include <atomic>

#include "core/FTypes.h"

// The application's user-interface language, as a language index (0 English,
// 3 Japanese, ...). getLanguage() answers the language the application chose
// with setLanguage(), or the detected one while none was chosen. String
// conversions ask it at each conversion, so a change takes effect at once.
// Set it on the main thread; it may be read from any thread.
class ULanguageInfo
{
public:
    static constexpr int32 japanese = 3;

    static int32 getLanguage();
    static int32 detectLanguage();
    static void setLanguage(int32 index);

private:
    static std::atomic<int32> overrideLanguage;
    static std::atomic<bool> overrideValid;
};
