#pragma once
#include "gui/views/UPanel.h"

class ToneWrightSetup;

// The set-up window ("Preferences"): a panel holding the "ToneWrightSetup"
// template built with a ToneWrightSetup controller. One at a time: while it
// exists getInstance answers it; its destruction clears that, so the
// application forgets it. Main thread.
class ToneWrightSetupDialog : public UPanel
{
public:
    static constexpr uint32 kPanelStyle = 274675;

    ToneWrightSetupDialog();
    ~ToneWrightSetupDialog() override;

    const char* getClassName() const override { return "ToneWrightSetupDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // The dialog while one exists, else null.
    static ToneWrightSetupDialog* getInstance();
    // Shows the dialog, making it first when there is none, and brings it to
    // the front; answers it.
    static ToneWrightSetupDialog* showDialog();

    ToneWrightSetup* getSetup() const { return setup; }

private:
    ToneWrightSetup* setup = nullptr;  // held by the views that bind to it
};
