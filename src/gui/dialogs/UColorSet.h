#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class UColor;

// A named, ordered list of named colours (packed 0x00RRGGBB, so a colour
// read back is a direct RGB colour of 8-bit precision), a second list of
// default entries to reset to, and a fixed-size flag its users read. Every
// change reaches the dependents as changed(1); batches (removeAll,
// resetToDefaults, suspendChanges) announce once at their end. Inserting an
// entry lets the skin replace its colour through the skin colour named
// "ColorSet.<set>.<index>.<entry>". Stored as attributes or as a binary
// archive record; reading a damaged record reports failure. Main thread.
class UColorSet : public CmObject
{
    CM_REGISTERED_CLASS(UColorSet, CmObject)

public:
    // Flags.
    static constexpr uint16 kFixedSize = 0x01;
    static constexpr uint16 kEntryChanged = 0x02;
    static constexpr uint16 kEntriesChanged = 0x04;
    static constexpr uint16 kNameChanged = 0x08;
    static constexpr uint16 kSuspended = 0x10;

    explicit UColorSet(const char* name = nullptr);
    UColorSet(const UColorSet& other);
    UColorSet& operator=(const UColorSet&) = delete;
    ~UColorSet() override;

    const FString& getName() const { return colorSetName; }
    void setName(const char* text);
    int32 getCount() const { return int32(colors.size()); }

    // Outside the set White; one shared colour that the next call overwrites.
    const UColor& getColorAt(int32 index) const;
    // Nothing at all outside the set.
    void setColorAt(int32 index, const UColor& color);
    // Outside the set "Index out of range!".
    const FString& getNameAt(int32 index) const;
    // Announces even outside the set.
    void setNameAt(int32 index, const char* text);
    // The first entry of that colour (a palette colour never matches); -1.
    int32 indexOf(const UColor& color) const;
    // The LAST entry of that name; index -1 and false when none.
    bool findName(const char* name, int32& index) const;
    const UColor& getColorByName(const char* name) const;
    void setColorByName(const char* name, const UColor& color);

    // An index outside the set appends.
    void insert(const char* name, const UColor& color, int32 index);
    // Announces even when nothing was removed.
    void removeAt(int32 index);
    void removeAll();

    // Lightness and saturation (0..255) moved by amount, each entry set
    // (and announced) in turn.
    void darken(int32 amount);
    void lighten(int32 amount);
    void saturate(int32 amount);
    void desaturate(int32 amount);

    // The entries become the defaults; nothing announced.
    void storeAsDefaults();
    void resetToDefaults();
    int32 getDefaultCount() const { return int32(defaultColors.size()); }

    bool isFixedSize() const { return (flags & kFixedSize) != 0; }
    void setFixedSize(bool state);
    uint16 getFlags() const { return flags; }

    // true holds the announcements back; false lets one out for all that
    // changed meanwhile.
    void suspendChanges(bool state);
    void flushChanges();

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    // HLS with one channel moved by delta (1 lightness, 2 saturation),
    // clamped to 0..255.
    void adjustHLS(int32 channel, int32 delta);

    std::vector<uint32> colors;
    std::vector<uint32> defaultColors;
    std::vector<FString> names;
    std::vector<FString> defaultNames;
    FString colorSetName;
    uint16 flags = 0;
};
