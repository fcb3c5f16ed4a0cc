#pragma once
#include "gui/values/UIntValue.h"

class CmTime;

// An integer value that shows itself as a quantity of audio and file
// handling (kinds below): a sample rate, a channel count, a bit depth, a bit
// rate, a size in bytes, a moment (CmTime seconds, read unsigned) or a
// duration. Its text input is the integer calculator, except for moments,
// which parse the locale's time text.
//
// The static operations are the framework's shared formatting functions and
// need no instance: numbers with a given number of decimals, byte sizes,
// channel counts, durations in words and digits, a clock, and the name of a
// copy ("Copy", "Copy 2", ...). Unit words are translated; the buffer forms
// take the buffer's size and always terminate it.
// Main thread (the translated words are looked up on first use).
class UFormatedValue : public UIntValue
{
public:
    enum Kind : int32
    {
        kPlainNumber = -1,
        kSampleRate = 0,
        kChannels = 1,
        kBitDepth = 2,
        kBitRate = 3,
        kByteSize = 4,
        kDateTime = 5,
        kDuration = 6
    };

    // Over min to max, value min. A moment ranges over all 32-bit values.
    explicit UFormatedValue(int32 kind = kPlainNumber, int32 min = 0, int32 max = 1);
    UFormatedValue(const UFormatedValue& other) = default;

    const char* getClassName() const override { return "UFormatedValue"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void getText(FString& text) const override;
    // Moments: a time text of the locale edits to its seconds, an
    // unparsable one changes nothing; other kinds: the integer calculator.
    void setText(const char* text) override;

    int32 getFormatKind() const { return formatKind; }
    // setValue with the time's seconds (the 32 bits as they are).
    void setTime(const CmTime& time);
    // Moments only: the value's 32 bits as unsigned seconds.
    bool getTime(CmTime& time) const;

    // The value's own formatValue stays reachable beside the static ones.
    using UValue::formatValue;

    // ---- shared formatting ----
    // decimals >= 0: fixed decimals (at most 20), no negative zero;
    // decimals < 0: two decimals with trailing zeros dropped.
    static void formatNumber(double x, int32 decimals, char* buffer, int32 size);
    static void formatNumber(double x, int32 decimals, FString& text);
    // Bytes up to 1024, then KB, MB, GB with two decimals.
    static void formatSize(double bytes, FString& text);
    // "Mono", "Stereo", or "<n> Channels".
    static void formatChannels(int32 count, FString& text);
    // "1 hour, 2 minutes, 5 seconds"; dropSeconds leaves the seconds out
    // when there are hours.
    static void formatDurationWords(int64 seconds, bool dropSeconds, FString& text);
    // "1:02:05", "2:05" or "7" (two digits each with leadingZero); unitStyle
    // 2 appends the word of the largest part, other non-zero styles h, m, s.
    static void formatDuration(int64 seconds, bool leadingZero, int32 unitStyle, char* buffer, int32 size);
    // Always hours, minutes and seconds.
    static void formatClock(int64 seconds, bool leadingZero, char* buffer, int32 size);
    // "N" becomes "N Copy", "N Copy" "N Copy 2", "N Copy 7" "N Copy 8".
    static void makeCopyName(FString& name);
    // The text of a kind for a value (the empty text for an unknown kind).
    static void formatValue(int32 kind, int64 value, char* buffer, int32 size);
    static void formatValue(int32 kind, int64 value, FString& text);
    // The short date, a blank and the time without seconds of a moment.
    static void formatDateTime(uint32 seconds, FString& text);

private:
    int32 formatKind;
};
