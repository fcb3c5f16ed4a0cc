/*
 * Holds a colour and runs a modal dialog that can change it. The direct route lets the dialog
 * write into this object, while the picker route edits a temporary selector and copies the result
 * back once. Start-up also enters a default window location.
 */
#include "gui/dialogs/UColorSelector.h"

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FInitializer.h"
#include "gui/dialogs/UColorSelectorDialog.h"
#include "gui/graphics/UPoint.h"

namespace {

const FInitializer colorSelectorDefaults(UColorSelector::enterDefaults, "UColorSelector", nullptr);

}  // namespace

UColorSelector::UColorSelector(bool useSystemPicker) : useSystemPicker(useSystemPicker) {}

UColorSelector::UColorSelector(const UColor& color, bool useSystemPicker)
    : color(color), useSystemPicker(useSystemPicker)
{
}

UColorSelector::UColorSelector(const UColorSelector& other)
    : CmObject(), color(other.color), useSystemPicker(other.useSystemPicker)
{
}

UColorSelector::~UColorSelector() = default;

CmObject* UColorSelector::clone() const
{
    return new UColorSelector(*this);
}

void UColorSelector::setColor(const UColor& newColor)
{
    color = newColor;
    changed(1);
}

bool UColorSelector::run()
{
    return useSystemPicker ? runSystemPicker() : runDialog();
}

bool UColorSelector::runDialog()
{
    auto* dialog = new UColorSelectorDialog(URect(0, 0, 400, 310), this);
    dialog->runModal();
    // An Apply followed by Cancel still counts, because Apply has already changed this selector's
    // colour.
    const bool chosen = dialog->isConfirmed() || dialog->wasApplied();
    dialog->release();
    return chosen;
}

bool UColorSelector::runSystemPicker()
{
    // The chooser of this platform is our own dialog; it works on a copy so
    // that an Apply inside it is not yet a choice.
    UColorSelector chooser(color, false);
    // The dialog writes to the local chooser, which therefore has to outlive it; the release below
    // comes before the chooser goes out of scope.
    auto* dialog = new UColorSelectorDialog(URect(0, 0, 400, 310), &chooser);
    dialog->runModal();
    const bool chosen = dialog->isConfirmed();
    dialog->release();
    if (!chosen)
        return false;
    URGBColor rgb;
    chooser.getColor().getRGBColor(rgb);
    UColor picked;
    picked.setRGBColor(rgb);
    // The result is passed on as plain channels with index -1, even if a named colour was picked.
    picked.setPaletteIndex(-1);
    setColor(picked);
    return true;
}

bool UColorSelector::enterDefaults()
{
    FDefaults* group = FDefaultPool::instance()->getGroup("UColorSelector", 0, true);
    // A group that already has entries is left alone, so a stored location is not overwritten.
    if (group && group->isEmpty())
        group->setObject("Window Location", new UPoint(300, 300));
    return true;
}
