#pragma once
#include "core/FString.h"
#include "gui/controls/UTextButton.h"

// A push button that opens the online help at its topic. Without a label
// it reads the translated "Help". Main thread.
// TODO: the online help makes the button the controller of its own value,
// hands the topic to its window and opens the help on a press.
class UHelpButton : public UTextButton
{
    CM_CLASS(UHelpButton, UTextButton)

public:
    UHelpButton(const URect& frame, int32 style, const char* label, const char* topic);
    UHelpButton(const UHelpButton&) = delete;
    UHelpButton& operator=(const UHelpButton&) = delete;
    ~UHelpButton() override;

    // "" when empty.
    const char* getHelpTopic() const { return helpTopic.text(); }
    void setHelpTopic(const char* topic) { helpTopic = topic ? topic : ""; }

private:
    FString helpTopic;
};
