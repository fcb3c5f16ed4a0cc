/*
 * Hands the driver layer a function that shows the block sizes in a modal pop-up dialog and
 * reports the user's pick. An initializer calls install, which registers run; run then builds
 * menu, value, view and dialog from the inside out. The pick travels as an index into the caller's
 * arrays, not as a size.
 */
#include "app/AsioControlPanelDialog.h"

#include <cstdio>

#include "audio/AsioDriver.h"
#include "core/FInitializer.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/dialogs/UStandardDialog.h"

namespace {

UTranslatableString kTextTitle("ASIO Control Panel");
UTranslatableString kTextBufferSize("Buffer Size");

constexpr int32 kMenuStyle = 0x10001;
constexpr int32 kDisplayWidth = 100;
constexpr uint32 kDialogStyle = 0x10;

const FInitializer panelInitializer(AsioControlPanelDialog::install, "AsioControlPanelDialog", nullptr);

}  // namespace

bool AsioControlPanelDialog::install()
{
    setAsioControlPanelRunner(&AsioControlPanelDialog::run);
    return true;
}

bool AsioControlPanelDialog::run(const int32* sizes, const bool* enabled, int32 count, int32& chosen)
{
    if (!sizes || !enabled || count <= 0)
        return false;
    auto* menu = new UMenu(kTextBufferSize.getText());
    for (int32 i = 0; i < count; ++i) {
        char title[16];
        std::snprintf(title, sizeof(title), "%d", int(sizes[i]));
        if (UMenuItem* item = menu->appendItem(title, sizes[i], nullptr, nullptr, 0))
            item->setEnabled(enabled[i]);
    }
    auto* value = new UMenuValue(menu, false);
    menu->release();
    value->updateRange();
    // With count 4, a chosen of 3 stays 3, while -1 or 4 starts on index 0.
    value->setValue(chosen >= 0 && chosen < count ? chosen : 0);
    auto* view = new UOptionMenu(URect(0, 0, 220, 22), kMenuStyle, value, kTextBufferSize.getText(), kDisplayWidth);
    auto* dialog = new UStandardDialog(view, kDialogStyle, true, kTextTitle.getText(), nullptr, nullptr);
    view->release();
    dialog->runModal();
    const int32 picked = value->getValue();
    // The value is read before its release below. OK on a greyed size counts as no choice, so
    // chosen keeps its old number.
    const bool confirmed = !dialog->isCancelled() && picked >= 0 && picked < count && enabled[picked];
    dialog->release();
    value->release();
    if (confirmed)
        chosen = picked;
    return confirmed;
}
