#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class UColor;

// One entry of a colour theme: a name ("scheme.listback" for a scheme
// colour) and three shares red, green and blue, nominally 0 to 1. Main
// thread.
class UColorThemeItem : public CmObject
{
    CM_CLASS(UColorThemeItem, CmObject)

public:
    explicit UColorThemeItem(const char* name = nullptr, float red = 0, float green = 0, float blue = 0);
    UColorThemeItem(const UColorThemeItem& other);
    ~UColorThemeItem() override;

    const char* getName() const { return name.text(); }
    void set(float newRed, float newGreen, float newBlue);
    // Each share limited to 0..1, stored as trunc(share × 255) × 256;
    // palette index -1.
    void getColor(UColor& color) const;

private:
    FString name;
    float red = 0;
    float green = 0;
    float blue = 0;
};

// A named set of theme items, owned, in creation order. Main thread.
// TODO: skin themes add the theme state in the settings, presets and the
// theme manager.
class UColorTheme : public CmObject
{
    CM_CLASS(UColorTheme, CmObject)

public:
    explicit UColorTheme(const char* name = nullptr);
    UColorTheme(const UColorTheme& other);
    ~UColorTheme() override;

    const char* getName() const { return name.text(); }
    // The first item of that name; with create, a new item (0, 0, 0) is
    // appended when there is none.
    UColorThemeItem* findItem(const char* itemName, bool create);
    const CmLinkedList& getItems() const { return items; }

private:
    FString name;
    CmLinkedList items;  // of UColorThemeItem, owned
};
