#pragma once
#include "gui/views/UView.h"

class UPresetListValue;
class UPresetOptionMenu;

// A ready-made "Presets" group: the preset option menu of a preset list
// value with a "Store" and a "Remove" button, in a column (menu above the
// two buttons) or a row (all three side by side). The view's size follows
// the default colour scheme's margin, button and data-field heights. The
// group owns the menu, and the menu the value. Main thread.
class UPresetView : public UView
{
    CM_CLASS(UPresetView, UView)

public:
    static constexpr int32 kStoreTag = 1000;
    static constexpr int32 kRemoveTag = 1001;

    // Shows the value; the view takes no reference of its own.
    UPresetView(const UPoint& origin, UPresetListValue* value, bool row);
    // Shows the presets of the pool's list of that name for the edited
    // object, which the value follows.
    UPresetView(const UPoint& origin, CmObject* edited, const char* listName, bool row);
    UPresetView(const UPresetView&) = delete;
    UPresetView& operator=(const UPresetView&) = delete;
    ~UPresetView() override;

    UPresetOptionMenu* getPresetMenu() const { return presetMenu; }
    bool isRowLayout() const { return rowLayout; }

    // "Store" stores the edited object as a new preset, "Remove" removes
    // the current one.
    void update(CmObject* changedObject, int32 message) override;

    // The view's size under the default colour scheme.
    static URect getViewRect(const UPoint& origin, bool row);

private:
    void buildContents(UPresetListValue* value);

    UPresetOptionMenu* presetMenu = nullptr;
    bool rowLayout = false;
};
