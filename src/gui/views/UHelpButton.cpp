#include "gui/views/UHelpButton.h"

#include "frame/UTranslatableString.h"

namespace {
UTranslatableString helpLabel("Help");
}

UHelpButton::UHelpButton(const URect& frame, int32 style, const char* label, const char* topic)
    : UTextButton(frame, style, nullptr, label ? label : helpLabel.getText())
{
    setHelpTopic(topic);
}

UHelpButton::~UHelpButton() = default;

CmObject* UHelpButton::clone() const
{
    return new UHelpButton(getFrame(), getStyle(), getTitle(), helpTopic.text());
}
