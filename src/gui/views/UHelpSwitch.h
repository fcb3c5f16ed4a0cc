#pragma once
#include "core/FString.h"
#include "gui/controls/UTextSwitch.h"

// A text switch (switch style 4) that shows the online help at its topic
// when switched on. Unlike the help button it never falls back to the
// window's topic, and attached always hands its topic to the window (also
// ""). Without a label it reads the translated "Help". Main thread.
class UHelpSwitch : public UTextSwitch
{
    CM_CLASS(UHelpSwitch, UTextSwitch)

public:
    UHelpSwitch(const URect& frame, const char* label, const char* topic, UValue* value);
    UHelpSwitch(const UHelpSwitch&) = delete;
    UHelpSwitch& operator=(const UHelpSwitch&) = delete;
    ~UHelpSwitch() override;

    const char* getHelpTopic() const { return helpTopic.text(); }
    void setHelpTopic(const char* topic);

    void update(CmObject* changedObject, int32 message) override;
    bool attached(UView* newParent) override;

private:
    FString helpTopic;
};
