#pragma once
#include "gui/views/UView.h"
#include "skin/theme/IColorThemeDependent.h"

class UMatrixView;
class UPresetView;
class UThemeMatrixDef;

// The contents of the theme panel: the table of the theme's items
// (UThemeMatrixDef) and below it a preset bar over the theme's preset list,
// whose presets the theme manager stores and applies. It follows theme
// changes while it exists: the table's rows follow the item count and are
// redrawn, except for the item the colour selector is editing, whose row
// the table redraws itself. Main thread.
class UColorThemeView : public UView, public IColorThemeDependent
{
    CM_CLASS(UColorThemeView, UView)

public:
    static constexpr int32 kPresetBarHeight = 60;
    static constexpr int32 kRowHeight = 16;
    static constexpr int32 kSwatchWidth = 20;

    UColorThemeView(const URect& frame, UColorTheme* theme);
    UColorThemeView(const UColorThemeView&) = delete;
    UColorThemeView& operator=(const UColorThemeView&) = delete;
    ~UColorThemeView() override;

    UMatrixView* getTable() const { return table; }
    UThemeMatrixDef* getDefinition() const { return definition; }
    UPresetView* getPresetView() const { return presetView; }

    void themeChanged(UColorTheme* theme, UColorThemeItem* item) override;

private:
    UMatrixView* table = nullptr;
    UThemeMatrixDef* definition = nullptr;
    UPresetView* presetView = nullptr;
};
