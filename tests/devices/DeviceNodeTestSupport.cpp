#include "devices/DeviceNodeTestSupport.h"

namespace devicetest {

CM_REGISTER_CLASS(TableNode, PDeviceNode, 0);

CmObject* TableNode::clone() const
{
    return new TableNode(*this);
}

CmObject* RecordingHandler::clone() const
{
    return new RecordingHandler;
}

CmObject* EditCounter::clone() const
{
    return new EditCounter;
}

namespace {
UTranslatableString kTitleVolume("Volume");
UTranslatableString kShortVolume("Vol");
UTranslatableString kTitlePan("Panorama");

// offsetof on a class with virtual functions is conditionally supported;
// the compiler used here supports it for classes without virtual bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const PDeviceNode::ParameterEntry kTable[] = {
    {7, static_cast<int32>(offsetof(TableNode, volume)), "volume", &kTitleVolume, &kShortVolume, 1, 0},
    {10, static_cast<int32>(offsetof(TableNode, pan)), "pan", &kTitlePan, nullptr, 1, 1},
    {20, static_cast<int32>(offsetof(TableNode, bypass)), "bypass", nullptr, nullptr, 0, 0},
};
#pragma GCC diagnostic pop
}  // namespace

std::intptr_t TableNode::parameterRequest(int32 request, int32 indexOrTag, const char* name)
{
    return lookupParameterTable(this, request, indexOrTag, name, kTable, 3);
}

}  // namespace devicetest
