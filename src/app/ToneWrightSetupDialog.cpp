#include "app/ToneWrightSetupDialog.h"

#include <cstring>

#include "app/ToneWrightSetup.h"

// TODO: the set-up dialog builds its template and keeps one instance.

ToneWrightSetupDialog::ToneWrightSetupDialog() : UPanel(URect(40, 60, 380, 400), kPanelStyle, "Preferences") {}

ToneWrightSetupDialog::~ToneWrightSetupDialog() = default;

bool ToneWrightSetupDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "ToneWrightSetupDialog") == 0;
}

bool ToneWrightSetupDialog::isKindOf(const char* name) const
{
    return ToneWrightSetupDialog::isA(name) || UPanel::isKindOf(name);
}

ToneWrightSetupDialog* ToneWrightSetupDialog::getInstance() { return nullptr; }

ToneWrightSetupDialog* ToneWrightSetupDialog::showDialog() { return nullptr; }
