/*
 * Puts an options view into a modal dialog whose only standard button is OK, and turns the way it
 * ended into a yes or no. run builds the dialog, waits in runModal and then reads accepted. While
 * the loop runs, update sets that flag from the tag of the changed value and asks the window to
 * close.
 */
#include "gui/dialogs/UGraphicSettingsDialog.h"

#include <cstring>

#include "core/FString.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

namespace {

UTranslatableString textImageOptions("Image Options");

// The tags the dialog's values report.
constexpr int32 kAcceptTag = 1;
constexpr int32 kDeclineTag = -1;
// No Cancel button (UModalDialog::addStandardButtons).
constexpr int32 kNoCancelButton = -2;

}  // namespace

UGraphicSettingsDialog::UGraphicSettingsDialog(const URect& frame, uint32 style, const char* title)
    : UModalDialog(frame, style, title)
{
}

bool UGraphicSettingsDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UGraphicSettingsDialog") == 0;
}

bool UGraphicSettingsDialog::isKindOf(const char* name) const
{
    return UGraphicSettingsDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UGraphicSettingsDialog::clone() const
{
    // A dialog lives for one save; a copy is a new empty dialog.
    FString title;
    const_cast<UGraphicSettingsDialog*>(this)->getTitle(title);
    return new UGraphicSettingsDialog(getFrame(), 0, title.text());
}

void UGraphicSettingsDialog::update(CmObject* changedObject, int32)
{
    if (!changedObject || !changedObject->isKindOf("UValue"))
        return;
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    if (tag != kAcceptTag && tag != kDeclineTag)
        return;
    // Set before the close is requested, because run reads the flag as soon as the loop has ended.
    accepted = tag == kAcceptTag;
    requestClose();
}

bool UGraphicSettingsDialog::run(UView* optionsView)
{
    if (!optionsView)
        return false;
    auto* dialog = new UGraphicSettingsDialog(optionsView->getFrame(), 0, textImageOptions.getText());
    UScheme* scheme = dialog->getScheme();
    const int32 margin = scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 0;
    const int32 buttonHeight = scheme ? scheme->getMetric(UScheme::getMetricId("buttonheight")) : 0;
    URect frame(optionsView->getFrame());
    frame.offset(margin, margin);
    optionsView->setFrame(frame, true);
    dialog->addSubView(optionsView);
    // Reserves the height of the button row, which addStandardButtons places from the dialog's
    // height, so this comes first: margin 8 and button height 20 give 20 + 2 * 8 = 36.
    dialog->sizeToContent(margin, buttonHeight + 2 * margin);
    dialog->addStandardButtons(kAcceptTag, kNoCancelButton);
    dialog->runModal();
    // Read before release, which may destroy the dialog.
    const bool accepted = dialog->isAccepted();
    dialog->release();
    return accepted;
}
