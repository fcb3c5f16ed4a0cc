/*
 * Turns a press of the button into a call to the online help. The constructor makes the button the
 * controller of its own value, so a press arrives in update, which picks the topic and shows it.
 * Attaching the button or changing its topic also passes the topic to the surrounding window.
 */
#include "gui/views/UHelpButton.h"

#include "frame/UTranslatableString.h"
#include "gui/values/UValue.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UWindow.h"

namespace {
UTranslatableString helpLabel("Help");

UWindow* asWindow(UView* view)
{
    // The kind test has to come before the static_cast, which checks nothing itself.
    return view && view->isKindOf("UWindow") ? static_cast<UWindow*>(view) : nullptr;
}
}  // namespace

UHelpButton::UHelpButton(const URect& frame, int32 style, const char* label, const char* topic)
    : UTextButton(frame, style, nullptr, label ? label : helpLabel.getText()), helpTopic(topic ? topic : "")
{
    // As the value's owner the button hears a press once, not also as a dependent.
    if (UValue* own = getValue())
    {
        own->setController(this, 0);
        own->removeDependent(this);
    }
}

UHelpButton::~UHelpButton() = default;

CmObject* UHelpButton::clone() const
{
    return new UHelpButton(getFrame(), getStyle(), getTitle(), helpTopic.text());
}

void UHelpButton::setHelpTopic(const char* topic)
{
    helpTopic = topic ? topic : "";
    // An empty topic is passed on here too and clears the window's, whereas attached hands over
    // only a topic with text.
    if (UWindow* window = asWindow(getWindow()))
        window->setHelpTopic(helpTopic.text());
}

void UHelpButton::update(CmObject* changedObject, int32 message)
{
    UValue* own = getValue();
    if (changedObject != own || !own || message != 1)
    {
        UTextButton::update(changedObject, message);
        return;
    }
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    // A value of 0 is the release of the button, so press and release together show the help once.
    if (!help || own->getValue() == 0)
        return;
    const char* topic = helpTopic.text();
    // With an empty topic of its own the button shows the window's; if both are empty, nothing is
    // shown.
    if (!*topic)
        if (UWindow* window = asWindow(getWindow()))
            topic = window->getHelpTopic().text();
    if (topic && *topic)
        help->showTopic(topic);
}

bool UHelpButton::attached(UView* newParent)
{
    // The window is found through the new parent, because the base class attaches the button only
    // afterwards.
    if (helpTopic.length() > 0)
        if (UWindow* window = asWindow(newParent ? newParent->getWindow() : nullptr))
            window->setHelpTopic(helpTopic.text());
    return UTextButton::attached(newParent);
}
