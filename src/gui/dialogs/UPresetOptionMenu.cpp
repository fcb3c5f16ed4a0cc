#include "gui/dialogs/UPresetOptionMenu.h"

#include "archive/FPresetList.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/dialogs/UPresetListValue.h"

UPresetOptionMenu::UPresetOptionMenu(const URect& frame, int32 style, UValue* value)
    : UOptionMenu(frame, style | kPopDown, value, "", 0)
{
}

UPresetOptionMenu::~UPresetOptionMenu() = default;

CmObject* UPresetOptionMenu::clone() const
{
    auto* copy = new UPresetOptionMenu(getFrame(), getStyle(), getValue());
    copyDisplayTo(*copy);
    return copy;
}

bool UPresetOptionMenu::onMouseDown(const UPoint& where)
{
    UValue* bound = getValue();
    if (!bound || !bound->isEnabled() || !bound->isKindOf("UPresetListValue"))
        return UOptionMenu::onMouseDown(where);
    auto* presets = static_cast<UPresetListValue*>(bound);
    FPresetList* root = presets->getPresetList();
    UController* controller = UController::getController();
    const bool rename =
        containsPoint(where) && presets->isPresetModifiable() && controller && controller->isDoubleClick();
    if (!rename && (!root || root->countSubLists() == 0))
        return UOptionMenu::onMouseDown(where);

    // Renaming runs a dialog and a chosen preset may rebuild the window:
    // the control and its value stay alive until the click is done.
    addRef();
    presets->addRef();
    if (rename)
    {
        presets->renamePreset();
    }
    else
    {
        UPoint anchor(0, 0);
        localToGlobal(anchor);
        if (getStyle() & kPopDown)
            anchor.v += getFrame().getHeight();
        // The chosen item sends "MenuSelect" to the value, which applies it.
        UMenu* menu = presets->createPresetMenu();
        menu->popup(anchor, -1, nullptr, UMenu::kNoPreselect, nullptr);
        menu->release();
    }
    presets->release();
    release();
    return true;
}
