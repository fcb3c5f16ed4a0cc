#include "app/ToneWrightSetup.h"

#include <cstring>

// TODO: the set-up dialog's controller fills these bodies.

ToneWrightSetup::ToneWrightSetup() = default;

ToneWrightSetup::~ToneWrightSetup() = default;

bool ToneWrightSetup::isA(const char* name) const { return name && std::strcmp(name, "ToneWrightSetup") == 0; }

bool ToneWrightSetup::isKindOf(const char* name) const
{
    return ToneWrightSetup::isA(name) || FController::isKindOf(name);
}

CmObject* ToneWrightSetup::clone() const { return nullptr; }

UValue* ToneWrightSetup::findValue(const char* name) { return values.findValue(name); }

bool ToneWrightSetup::checkCondition(const char*) { return false; }

UView* ToneWrightSetup::createView(FViewNode*, UIDescription*) { return nullptr; }

void ToneWrightSetup::update(CmObject*, int32) {}

void ToneWrightSetup::fillDriverList() {}

void ToneWrightSetup::refreshMatrix() {}

void ToneWrightSetup::selectDriver(int32) {}

int32 ToneWrightSetup::getRememberedTempo() { return 120; }

int32 ToneWrightSetup::getRememberedNumerator() { return 4; }

int32 ToneWrightSetup::getRememberedDenominator() { return 4; }
