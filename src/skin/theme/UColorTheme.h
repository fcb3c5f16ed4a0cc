#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class FPresetList;
class UColor;

// One entry of a colour theme: a name ("scheme.listback" for a scheme
// colour, else the group of themed bitmaps it tints) and three shares red,
// green and blue, nominally 0 to 1 and kept as given. Main thread.
class UColorThemeItem : public CmObject
{
    CM_CLASS(UColorThemeItem, CmObject)

public:
    explicit UColorThemeItem(const char* name = nullptr, float red = 0, float green = 0, float blue = 0);
    UColorThemeItem(const UColorThemeItem& other);
    ~UColorThemeItem() override;

    const char* getName() const { return name.text(); }
    void setName(const char* newName) { name = newName ? newName : ""; }
    float getRed() const { return red; }
    float getGreen() const { return green; }
    float getBlue() const { return blue; }
    void set(float newRed, float newGreen, float newBlue);

    // Each share limited to 0..1 (a share that is no number counts as 0),
    // stored as trunc(share × 255) in the high byte of the 16-bit channel;
    // palette index -1.
    void toColor(UColor& color) const;
    // A share as a colour byte, as toColor and the themed bitmaps take it.
    static int shareToByte(float share);

    // "red", "green", "blue"; a share missing on restore keeps its value.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    FString name;
    float red = 0;
    float green = 0;
    float blue = 0;
};

// The first element of a list of themes or items whose name equals the
// text (framework comparison, default case mode); null when none.
template <typename Named>
Named* findThemeEntry(const CmLinkedList& list, const char* name)
{
    FString wanted;
    wanted = name ? name : "";
    for (int32 i = 0; i < list.getCount(); ++i)
    {
        auto* entry = static_cast<Named*>(list.at(i));
        if (wanted.compare(entry->getName(), 0) == 0)
            return entry;
    }
    return nullptr;
}

// A named set of theme items, owned, in creation order. Its state (the
// items and their shares) is kept in the settings per theme and can be
// stored as a preset of the theme's own preset list. Main thread.
class UColorTheme : public CmObject
{
    CM_CLASS(UColorTheme, CmObject)

public:
    // The settings group of a theme is this prefix and its name; the state
    // is the group's object under kStateKey.
    static constexpr const char* kSettingsPrefix = "UColorTheme\\";
    static constexpr const char* kStateKey = "State";
    // A theme's preset list is named after it with this suffix.
    static constexpr const char* kPresetListSuffix = "ColorTheme";

    explicit UColorTheme(const char* name = nullptr);
    UColorTheme(const UColorTheme& other);
    ~UColorTheme() override;

    const char* getName() const { return name.text(); }
    // The first item of that name (default case mode); with create, a new
    // item (0, 0, 0) is appended when there is none.
    UColorThemeItem* findItem(const char* itemName, bool create);
    const CmLinkedList& getItems() const { return items; }
    int32 countItems() const { return items.getCount(); }
    UColorThemeItem* getItem(int32 index) const;
    // Takes the item out of the theme and destroys it.
    bool removeItem(UColorThemeItem* item);

    // The state record: "Items", one sub-set per item with "id" and the
    // shares. Restoring finds or creates each named item and reads its
    // shares; items the record does not name stay, nothing is removed.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The state kept in the settings: loadState restores it when there is
    // one, storeState writes a new record.
    void loadState();
    void storeState();
    // The theme's preset list (kept in a file of its own), made when
    // missing; the pool's.
    FPresetList* getPresetList();

    // "UColorTheme\" followed by the name.
    FString getSettingsGroup() const;

private:
    FString name;
    CmLinkedList items;  // of UColorThemeItem, owned
};
