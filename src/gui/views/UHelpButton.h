#pragma once
#include "core/FString.h"
#include "gui/controls/UTextButton.h"

// A push button that shows the online help at its topic. Without a label it
// reads the translated "Help". It is the controller of its own value (tag 0)
// and hears each press once; a press does nothing while the application has
// no online help. Attached to a window, it hands its topic to the window so
// that the help key shows the same page. Main thread.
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
    // Also hands the topic to the button's window.
    void setHelpTopic(const char* topic);

    void update(CmObject* changedObject, int32 message) override;
    bool attached(UView* newParent) override;

private:
    FString helpTopic;
};
