/*
 * Keeps one integer choice in step with a set of on/off values, in three forms: around buttons
 * added from outside, around buttons built from a string list, and around bare values without a
 * view. The group registers as a dependent of the on/off values, and update() carries changes both
 * ways: a value that goes on moves the index and sends the others to their minimum, and a changed
 * index switches its value on. Values at their minimum are ignored there, so switching the others
 * off does not start a new choice.
 */
#include "gui/controls/URadioGroup.h"

#include <cstdlib>
#include <cstring>

#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/controls/URadioButton.h"
#include "gui/controls/USwitch.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "core/FString.h"

namespace {

// Off means at the minimum, whatever number that is: a value ranging from 1 to 2 is off at 1.
bool isOff(const UValue* value)
{
    return value->getValue() == value->getMin();
}

UValue* asValue(CmObject* object)
{
    return object && object->isKindOf("UValue") ? static_cast<UValue*>(object) : nullptr;
}

UControl* asControl(UView* view)
{
    return view && view->isKindOf("UControl") ? static_cast<UControl*>(view) : nullptr;
}

// The begin and end calls enclose the single edit, so that it forms one complete gesture.
void editInsideGesture(UValue* value, int32 to)
{
    value->beginEdit();
    value->edit(to);
    value->endEdit();
}

}  // namespace

// ---- URadioGroup ----

URadioGroup::URadioGroup(const URect& frame, const char* title, UValue* value, int32 groupOptions)
    : UControl(frame, title, value), options(groupOptions)
{
    buttonValues.setOwnership(CmContainer::kShared);
    // An unowned value starts with a maximum of 0, which then grows as buttons are adopted. A
    // value with a controller, or a group with kRespectValue, keeps its maximum at this point.
    if (!getValue()->getController() && !(options & kRespectValue))
        setControlMax(0);
}

URadioGroup::~URadioGroup()
{
    // The button values can outlive the group, so it unregisters from them before the list lets
    // them go; a later notice would otherwise reach a destroyed object.
    for (int32 i = 0; i < buttonValues.getCount(); ++i)
        buttonValues.at(i)->removeDependent(this);
    buttonValues.removeAll();
}

CmObject* URadioGroup::clone() const
{
    // Built as respecting the value, so the shared value keeps its range;
    // the copy then takes the original's options.
    auto* copy = new URadioGroup(getFrame(), getName().text(), getValue(), options | kRespectValue);
    copy->options = options;
    // The copy receives the button values but no sub-views. It registers directly instead of
    // through adoptButtonValue, which could write to the values that both groups now share.
    for (int32 i = 0; i < buttonValues.getCount(); ++i)
    {
        CmObject* buttonValue = buttonValues.at(i);
        buttonValue->addDependent(copy);
        copy->buttonValues.append(buttonValue);
    }
    return copy;
}

UValue* URadioGroup::getButtonValue(int32 index) const
{
    return static_cast<UValue*>(buttonValues.at(index));
}

bool URadioGroup::addSubView(UView* view)
{
    // A value already in the list is not adopted again, so two buttons on the same value count as
    // one index.
    if (UControl* control = asControl(view); control && !buttonValues.contains(control->getValue()))
        adoptButtonValue(control->getValue());
    return UControl::addSubView(view);
}

void URadioGroup::adoptButtonValue(UValue* buttonValue)
{
    buttonValue->addDependent(this);
    buttonValues.append(buttonValue);
    // The index is the place in order of adoption. The third button gets index 2 and, without
    // kRespectValue, raises a maximum of 1 to 2.
    const int32 index = buttonValues.getCount() - 1;
    if (!(options & kRespectValue) && getControlMax() < index)
        setControlMax(index);
    UValue* group = getValue();
    if (!group->getController())
    {
        if (!isOff(buttonValue))
            group->setValue(index);
    }
    else
        buttonValue->setValue(index == group->getValue() ? buttonValue->getMax() : buttonValue->getMin());
    // Only the disabled state is passed on; an enabled group leaves an arriving button as it is.
    if (!group->isEnabled())
        buttonValue->setEnabled(false);
}

bool URadioGroup::attached(UView* newParent)
{
    // Adoption left the maximum alone under this option, so it is set here from the buttons
    // gathered so far: four of them give 3.
    if (options & kRespectValue)
        setControlMax(buttonValues.getCount() - 1);
    return UControl::attached(newParent);
}

void URadioGroup::switchOthersOff(const UValue* keep)
{
    for (int32 i = 0; i < buttonValues.getCount(); ++i)
        if (UValue* entry = getButtonValue(i); entry != keep)
            entry->setValue(entry->getMin());
}

// Sorts notices by their subject: anything that is not a value goes to the base class, a button's
// value may move the choice, and the group's own value is followed on code 1.
void URadioGroup::update(CmObject* subject, int32 code)
{
    UValue* group = getValue();
    UValue* value = asValue(subject);
    if (!value)
    {
        UControl::update(subject, code);
        return;
    }
    if (value != group)
    {
        // A button switched on: it becomes the choice and the rest go off.
        int32 index = buttonValues.getCount() - 1;
        // The search runs from the end and leaves -1 when the value is not one of the group's.
        while (index >= 0 && buttonValues.at(index) != value)
            --index;
        if (index < 0 || isOff(value))
            return;
        // With three buttons and group value 0, switching on button 2 edits the group to 2 and
        // then sets buttons 0 and 1 to their minimum. The comparison avoids an edit that would
        // change nothing.
        if (index != group->getValue())
            editInsideGesture(group, index);
        switchOthersOff(value);
        return;
    }
    if (code == 1)
        followGroupValue();
}

void URadioGroup::followGroupValue()
{
    UValue* group = getValue();
    // A button already at its maximum is not edited again, which ends the round when the choice
    // came from that button. An index outside the list yields null and changes no button.
    if (UValue* chosen = getButtonValue(group->getValue());
        chosen && chosen->getValue() != chosen->getMax() && chosen->isEnabled())
    {
        editInsideGesture(chosen, chosen->getMax());
        switchOthersOff(chosen);
    }
    const bool enabled = group->isEnabled();
    // The view's own flag serves as the last known state, so the buttons are enabled or disabled
    // only when the group's state flips.
    if (UView::isEnabled() != enabled)
    {
        UView::setEnabled(enabled);
        for (int32 i = 0; i < buttonValues.getCount(); ++i)
            getButtonValue(i)->setEnabled(enabled);
    }
    // A disabled group must not keep the window's focus.
    if (!enabled)
        if (UWindow* window = getControlWindow(); window && window->getFocusView() == this)
            window->setFocusView(nullptr);
}

// ---- URadioGroupControl ----

URadioGroupControl::URadioGroupControl(const URect& frame, int32 style, UValue* value, UBitmapCollection* collection)
    : UControl(frame, nullptr, value ? value : new UStringListValue), groupStyle(style), bitmaps(collection)
{
    if (!value)
    {
        // The control holds its own reference on the empty list.
        getValue()->release();
        return;
    }
    buildButtons(value);
}

URadioGroupControl::~URadioGroupControl()
{
    // The button values may be held elsewhere too, so the group unregisters while its sub-views
    // can still be walked.
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        if (UControl* control = asControl(view))
            control->getValue()->removeDependent(this);
}

CmObject* URadioGroupControl::clone() const
{
    // The constructor builds new buttons with new values from the list; only the list value and
    // the bitmap collection are shared with the original.
    auto* copy = new URadioGroupControl(getFrame(), groupStyle, getValue(), bitmaps);
    copy->setName(getName().text());
    return copy;
}

void URadioGroupControl::buildButtons(UValue* value)
{
    // The loop below moves the list value through its positions to read the strings, so the
    // current choice is kept here and put back at the end.
    const int32 remembered = value->getValue();
    const bool row = (groupStyle & kRow) != 0;
    const int32 count = value->getMax() + 1;
    if (count <= 0)
        return;
    // Whole-number division: three entries in a width of 100 get cells of 33, and the last pixel
    // stays unused.
    const int32 cell = (row ? getWidth() : getHeight()) / count;
    FString text;
    for (int32 i = 0; i < count; ++i)
    {
        const URect area = row ? URect(i * cell, 0, i * cell + cell, getHeight())
                               : URect(0, i * cell, getWidth(), i * cell + cell);
        value->setValue(i);
        value->getText(text);
        UControl* button = nullptr;
        UBitmap* bitmap = bitmaps ? bitmaps->getAt(i) : nullptr;
        // The switch takes the image's size, not the cell's: an image of 20 by 15 in the cell
        // starting at (0, 40) covers (0, 40, 20, 55).
        if (bitmap)
            button = new USwitch(URect(area.left, area.top, area.left + bitmap->getWidth(), area.top + bitmap->getHeight()),
                                 bitmap, 1);
        else if (bitmaps)
            // A collection short of images: the entry keeps its index with a
            // switch that fills its cell and draws nothing.
            button = new USwitch(area, nullptr, 1);
        else
            button = new URadioButton(area, nullptr, text.text());
        // This link is what brings a button's change to update().
        button->getValue()->addDependent(this);
        addSubView(button);
    }
    value->setValue(remembered);
}

UControl* URadioGroupControl::buttonOfValue(const CmObject* value) const
{
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        if (UControl* control = asControl(view); control && control->getValue() == value)
            return control;
    return nullptr;
}

void URadioGroupControl::update(CmObject* subject, int32 code)
{
    UValue* own = getValue();
    if (subject == own)
    {
        int32 position = 0;
        for (UView* view = getFirstSubView(); view; view = getNextSubView(view), ++position)
        {
            if (position != own->getValue())
                continue;
            // Only a button still at its minimum is edited, so a choice that began with a click on
            // that button ends here.
            if (UControl* control = asControl(view); control && control->getControlValue() == control->getControlMin())
                editInsideGesture(control->getValue(), control->getValue()->getMax());
            break;
        }
        UControl::update(subject, code);
        return;
    }
    UValue* value = asValue(subject);
    if (!value)
        return;
    if (code == 2)
    {
        // The value is going away: its button goes with it.
        if (UControl* button = buttonOfValue(value); button && removeSubView(button))
            button->release();
        value->removeDependent(this);
        return;
    }
    if (value->getValue() <= value->getMin())
        return;
    int32 found = -1;
    int32 index = 0;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        UControl* control = asControl(view);
        if (!control)
            continue;
        if (control->getValue() == value)
            found = index;
        else
            control->setControlValue(control->getControlMin());
        ++index;
    }
    // The index is edited last, when the other buttons are already off; the branch for the group's
    // own value then finds this button on.
    if (found >= 0 && found != own->getValue())
        editInsideGesture(own, found);
}

// ---- URadioValueGroup ----

URadioValueGroup::URadioValueGroup() : indexValue(new UStringListValue)
{
    // The list holds bare pointers; addEntry takes the reference on a value and the destructor
    // gives it back.
    entries.setOwnership(CmContainer::kNotOwned);
    indexValue->setController(this, kIndexTag);
}

URadioValueGroup::~URadioValueGroup()
{
    for (int32 i = 0; i < entries.getCount(); ++i)
    {
        UValue* entry = entryAt(i);
        entry->removeDependent(this);
        // Release comes last, since it may destroy the value.
        entry->release();
    }
    entries.removeAll();
    // Whoever still holds the index value must not reach the group.
    indexValue->setController(nullptr, kIndexTag);
    indexValue->release();
}

CmObject* URadioValueGroup::clone() const
{
    // The copy shares the entry values but has an index value of its own, filled with the same
    // names.
    auto* copy = new URadioValueGroup;
    for (int32 i = 0; i < entries.getCount(); ++i)
        copy->addEntry(entryAt(i), indexValue->getStringAt(i));
    return copy;
}

UValue* URadioValueGroup::entryAt(int32 index) const
{
    return static_cast<UValue*>(entries.at(index));
}

void URadioValueGroup::addEntry(UValue* value, const char* name)
{
    if (!value)
        return;
    value->addRef();
    value->addDependent(this);
    entries.append(value);
    FString text;
    if (name && *name)
        text = name;
    else
        text.format("%d", int(entries.getCount() - 1));
    indexValue->addString(text.text());
}

UValue* URadioValueGroup::findValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "index") == 0)
        return indexValue;
    // A leading decimal number names an entry by its position.
    char* end = nullptr;
    const long position = std::strtol(name, &end, 10);
    // If no number was read, end still equals name. Text after the number is ignored, so "2" and
    // "2x" both find the third entry. The value is returned without an added reference.
    if (end == name || position < 0 || position >= entries.getCount())
        return nullptr;
    return entryAt(int32(position));
}

void URadioValueGroup::update(CmObject* subject, int32 code)
{
    if (code != 1 || !subject || !subject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(subject);
    if (value == indexValue)
    {
        // The other entries are not touched here; the chosen entry's own notice switches them off
        // in the part below.
        if (UValue* chosen = entryAt(indexValue->getValue()))
            editInsideGesture(chosen, chosen->getMax());
        return;
    }
    if (isOff(value))
        return;
    int32 position = -1;
    for (int32 i = 0; i < entries.getCount(); ++i)
    {
        UValue* entry = entryAt(i);
        if (entry == value)
            position = i;
        else
            entry->setValue(entry->getMin());
    }
    // The index follows by a plain setValue, whereas URadioGroup edits its group value inside a
    // gesture.
    if (position >= 0)
        indexValue->setValue(position);
}
