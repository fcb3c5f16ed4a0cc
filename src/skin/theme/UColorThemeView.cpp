/*
 * Shows a theme's items as a table of rows with the theme's preset bar below it. The table draws
 * through a definition object that is also asked for the row count and the item being edited. The
 * view registers with the theme manager for its whole life and refreshes the table on each change
 * it hears of.
 */
#include "skin/theme/UColorThemeView.h"

#include "gui/dialogs/UPresetListValue.h"
#include "gui/dialogs/UPresetView.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UWindow.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"
#include "skin/theme/UThemeMatrixDef.h"

namespace {

// Horizontal and vertical lines, the scroll view's own options.
constexpr uint64 kTableStyle = 0x6001A;

}  // namespace

UColorThemeView::UColorThemeView(const URect& frame, UColorTheme* theme) : UView(frame)
{
    UScheme* scheme = getScheme();
    const int32 margin = scheme ? scheme->getMetric(0) : 0;
    const int32 width = frame.getWidth();
    const int32 height = frame.getHeight();

    auto* columns = new UColumnList;
    columns->addColumn(kSwatchWidth, "", 0, 0);
    // The second column takes what the swatch leaves, so both together fill the width.
    columns->addColumn(width - kSwatchWidth, "", 0, 0);
    definition = new UThemeMatrixDef(theme);
    // No column header: the table shows only its rows.
    table = new UMatrixView(URect(0, 0, width, height - kPresetBarHeight), kTableStyle, definition, columns, 0, 0);
    table->setRowHeight(kRowHeight);
    table->setSizeMode(kAttachAll);
    table->setRowCount(definition->countRows());
    addSubView(table);

    // Presets belong to a theme, so without one there is only the table.
    if (theme)
    {
        UColorThemeManager* manager = UColorThemeManager::instance();
        auto* presets = new UPresetListValue(theme, theme->getPresetList(), manager);
        presetView = new UPresetView(UPoint(0, table->getFrame().bottom + margin), presets, true);
        // Drops the reference from creation; from here on the value is reached only through the
        // preset view.
        presets->release();
        presetView->setSizeMode(kAttachBottom);
        addSubView(presetView);
    }
    // Registered last, because themeChanged uses the table and its definition without testing
    // them.
    if (UColorThemeManager* manager = UColorThemeManager::instance())
        manager->addDependent(this, 0);
}

UColorThemeView::~UColorThemeView()
{
    // The manager may already be gone at exit. The cast picks the overload for theme dependents,
    // not the one for object dependents.
    if (UColorThemeManager* manager = UColorThemeManager::instance())
        manager->removeDependent(static_cast<IColorThemeDependent*>(this));
}

CmObject* UColorThemeView::clone() const
{
    return nullptr;
}

void UColorThemeView::themeChanged(UColorTheme*, UColorThemeItem* item)
{
    // Updated before the early return, as items may have been added whatever the change was.
    table->setRowCount(definition->countRows());
    // A change to the item under edit skips the full redraw. A null item means the whole theme, so
    // it always redraws.
    if (item && item == definition->getEditedItem())
        return;
    table->invalidateAll();
    if (UView* window = getWindow())
        static_cast<UWindow*>(window)->redrawWindow(false);
}
