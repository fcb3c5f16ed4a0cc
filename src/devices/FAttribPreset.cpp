#include "devices/FAttribPreset.h"

#include "archive/FDefaultPool.h"

CM_REGISTER_CLASS(FAttribPreset, FAttributes, 0);

namespace {

// Device presets live in preset files, which create only the classes allowed
// for stored objects; a device preset is one of them.
struct AllowDevicePresets
{
    AllowDevicePresets() { FDefaultPool::allowObjectClass("FAttribPreset"); }
} allowDevicePresets;

}  // namespace

CmObject* FAttribPreset::clone() const
{
    return new FAttribPreset(*this);
}
