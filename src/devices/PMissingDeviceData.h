#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FMemoryStream.h"

class FAttributes;
class FNewArchive;
class PDevice;

// Stored state of a device that was absent when the state was read: either
// an attribute set or the bytes of a binary archive, kept under the device's
// node name until a device of that name is added (applyTo) or the state is
// written again (write, binary form only). Main thread.
class PMissingDeviceData : public CmObject
{
    CM_CLASS(PMissingDeviceData, CmObject)

public:
    // Takes a reference on the attributes.
    PMissingDeviceData(const char* name, FAttributes* attributes);
    // Takes over the stream's block; the source is left empty.
    PMissingDeviceData(const char* name, FMemoryStream& data);
    PMissingDeviceData(const PMissingDeviceData& other);
    ~PMissingDeviceData() override;

    const FString& getName() const { return name; }
    FAttributes* getAttributes() const { return attributes; }
    FMemoryStream& getData() { return data; }

    // False when the device's node name differs; else the device restores
    // from the data and the answer is true.
    bool applyTo(PDevice* device);
    // The name and the state block when the data are binary; else nothing.
    bool write(FNewArchive& archive);

private:
    FString name;
    FMemoryStream data;
    FAttributes* attributes = nullptr;
};
