#include "app/VstPlugRoutingDef.h"

// TODO: the set-up dialog's routing table fills these bodies.

VstPlugRoutingDef::VstPlugRoutingDef(ToneWrightAudio* audio, AsioSetup* driver) : audio(audio), driver(driver) {}

VstPlugRoutingDef::VstPlugRoutingDef(const VstPlugRoutingDef& other)
    : UMatrixDef(other), audio(other.audio), driver(other.driver)
{
}

VstPlugRoutingDef::~VstPlugRoutingDef() = default;

CmObject* VstPlugRoutingDef::clone() const { return new VstPlugRoutingDef(*this); }

bool VstPlugRoutingDef::drawCell(UDrawPort&, const URect&, int32, int32) { return true; }

bool VstPlugRoutingDef::onCellAction(const URect&, int32, int32, bool) { return false; }

void VstPlugRoutingDef::readDriverOutputs() {}

const char* VstPlugRoutingDef::getOutputName(int32) const { return ""; }

const char* VstPlugRoutingDef::getSpeakerLabel(int32) const { return ""; }

const char* VstPlugRoutingDef::getDriverOutputName(int32) const { return ""; }

void VstPlugRoutingDef::formatCell(int32, int32, FString& text) const { text.assign(""); }

int32 VstPlugRoutingDef::getLabelColour(const char*) { return 1; }

bool VstPlugRoutingDef::chooseChannel(int32, int32) { return false; }

void VstPlugRoutingDef::setPopupHook(PopupHook, void*) {}
