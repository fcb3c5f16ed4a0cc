#pragma once

class UColorTheme;
class UColorThemeItem;

// An object that follows colour theme changes: registered with the theme
// manager (UColorThemeManager::addDependent), it hears of every applied
// theme, with the item that changed or null for the whole theme. Main
// thread.
class IColorThemeDependent
{
public:
    virtual ~IColorThemeDependent() = default;

    virtual void themeChanged(UColorTheme* theme, UColorThemeItem* item) = 0;
};
