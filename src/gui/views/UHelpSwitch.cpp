/*
 * Shows a help topic when the switch's value becomes nonzero. The value may be the switch's own or
 * one passed in, and update compares only its identity, so both take the same path. The topic also
 * goes to the surrounding window, on attaching and on each change.
 */
#include "gui/views/UHelpSwitch.h"

#include "frame/UTranslatableString.h"
#include "gui/values/UValue.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UWindow.h"

namespace {
UTranslatableString switchLabel("Help");

UWindow* asWindow(UView* view)
{
    return view && view->isKindOf("UWindow") ? static_cast<UWindow*>(view) : nullptr;
}
}  // namespace

UHelpSwitch::UHelpSwitch(const URect& frame, const char* label, const char* topic, UValue* value)
    : UTextSwitch(frame, 0, value, label ? label : switchLabel.getText(), 4), helpTopic(topic ? topic : "")
{
    // Only its own value: a given value keeps the owner it has.
    if (!value)
        if (UValue* own = getValue())
        {
            own->setController(this, 0);
            own->removeDependent(this);
        }
}

UHelpSwitch::~UHelpSwitch() = default;

CmObject* UHelpSwitch::clone() const
{
    // Cloning is not offered; callers get null and have to allow for it.
    return nullptr;
}

void UHelpSwitch::setHelpTopic(const char* topic)
{
    helpTopic = topic ? topic : "";
    if (UWindow* window = asWindow(getWindow()))
        window->setHelpTopic(helpTopic.text());
}

void UHelpSwitch::update(CmObject* changedObject, int32 message)
{
    UValue* value = getValue();
    // Other senders, and messages other than 1, go to the base class unchanged.
    if (changedObject != value || !value || message != 1)
    {
        UTextSwitch::update(changedObject, message);
        return;
    }
    // Switching off leaves the value at 0 and calls nothing, so help already shown is not touched
    // from here.
    if (UOnlineHelp* help = UOnlineHelp::getOnlineHelp())
        if (value->getValue() != 0)
            help->showTopic(helpTopic.text());
}

bool UHelpSwitch::attached(UView* newParent)
{
    if (UWindow* window = asWindow(newParent ? newParent->getWindow() : nullptr))
        window->setHelpTopic(helpTopic.text());
    return UTextSwitch::attached(newParent);
}
