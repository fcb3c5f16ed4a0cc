/*
 * Keeps a device's state under its name until applyTo gives it to a device of that name or write
 * puts it into an archive. Whether attributes is set decides the form in both methods; the bytes
 * count only when it is null.
 */
#include "devices/PMissingDeviceData.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "devices/PDevice.h"

CmObject* PMissingDeviceData::clone() const { return new PMissingDeviceData(*this); }

PMissingDeviceData::PMissingDeviceData(const char* nameText, FAttributes* set) : name(nameText), attributes(set)
{
    if (attributes)
        attributes->addRef();
}

PMissingDeviceData::PMissingDeviceData(const char* nameText, FMemoryStream& block) : name(nameText)
{
    data.take(block);
}

PMissingDeviceData::PMissingDeviceData(const PMissingDeviceData& other)
    : CmObject(other), name(other.name), data(other.data), attributes(other.attributes)
{
    // The copy shares the attribute set, so it needs a reference of its own for its destructor to
    // give back.
    if (attributes)
        attributes->addRef();
}

PMissingDeviceData::~PMissingDeviceData()
{
    if (attributes)
        attributes->release();
}

bool PMissingDeviceData::applyTo(PDevice* device)
{
    if (!device || device->FNode::getName().compare(name.text(), 0) != 0)
        return false;
    if (attributes) {
        // Reading starts at the beginning each time, so the same data can be applied more than
        // once.
        attributes->rewindAllLists();
        device->restoreAttributes(*attributes);
    } else {
        data.rewind();
        FNewArchive archive(&data, false);
        device->readArchive(archive);
    }
    return true;
}

bool PMissingDeviceData::write(FNewArchive& archive)
{
    // The attribute form writes nothing here, yet this counts as success.
    if (attributes)
        return true;
    FStream* stream = archive.getStream();
    return stream && name.writeArchive(archive) && data.writeToStream(*stream);
}
