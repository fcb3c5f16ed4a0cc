#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// The colour themes of the loaded skin: selectTheme makes the theme of that
// name current ("UColorTheme" for an empty name). One global manager
// (getInstance, null while there is none). Main thread.
// TODO: the skins layer keeps the themes themselves, their files and the
// switch of every scheme's colours to the selected theme.
class UColorThemeManager : public CmObject
{
    CM_CLASS(UColorThemeManager, CmObject)

public:
    UColorThemeManager();
    ~UColorThemeManager() override;
    UColorThemeManager(const UColorThemeManager&) = delete;
    UColorThemeManager& operator=(const UColorThemeManager&) = delete;

    static UColorThemeManager* getInstance();

    void selectTheme(const char* name);
    const FString& getSelectedTheme() const { return selected; }

private:
    FString selected;
};
