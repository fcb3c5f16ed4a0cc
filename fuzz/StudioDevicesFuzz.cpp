// The studio's stored set-up as a start reads it back from the settings. The
// first byte picks the reader, the rest is its input:
//   0  the device list ("Studio"/"DeviceList") in the settings document, as
//      the pool restores it
//   1  the device list's older binary form, a list of class names
//   2  the stored devices' state as an attribute tree, into a studio with
//      two stored devices
//   3  the same state in its binary form
// Checks: every item of a device list names a class and survives a store
// and restore; the devices present get their state and each absent one is
// kept once, and the state written again reads back to the same studio.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSettings.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FNewArchive.h"
#include "devices/PDevice.h"
#include "devices/PMissingDeviceData.h"
#include "devices/PStudio.h"
#include "devices/PStudioSetup.h"
#include "io/FMemoryStream.h"

namespace {

// A device whose stored state is one number (attribute "Value", or an int32
// in the binary form).
class FuzzDevice : public PDevice
{
    CM_CLASS(FuzzDevice, PDevice)

public:
    explicit FuzzDevice(const char* name) : PDevice(name, name) {}
    FuzzDevice(const FuzzDevice& other) = default;

    bool open() override { return true; }
    bool close() override { return true; }
    bool storeAttributes(FAttributes& attributes) override { return attributes.setInt("Value", value); }
    bool restoreAttributes(FAttributes& attributes) override { return attributes.getInt("Value", value); }
    bool writeArchive(FArchive& archive) override { return archive.getStream()->writeInt32(value); }
    bool readArchive(FArchive& archive) override { return archive.getStream()->readInt32(value); }

    int32 value = 0;
};

CmObject* FuzzDevice::clone() const
{
    return new FuzzDevice(*this);
}

std::string describe(const PStudioSetup& setup)
{
    std::string text;
    for (int32 i = 0; i < setup.countItems(); ++i) {
        const PStudioSetupItem* item = setup.getItem(i);
        if (!item || item->getName().isEmpty())
            __builtin_trap();
        text += std::string(item->getCategory().text()) + '\n' + item->getName().text() + '\n';
    }
    return text;
}

// The list stores and restores to the same items.
void checkSetup(PStudioSetup& setup)
{
    const std::string before = describe(setup);
    auto* stored = new FAttributes;
    setup.storeAttributes(*stored);
    PStudioSetup back;
    back.restoreAttributes(*stored);
    stored->release();
    if (describe(back) != before)
        __builtin_trap();
}

void readSetupFromDocument(const uint8_t* data, size_t size)
{
    auto* document = new FAttributes;
    readPoolDocument(data, size, *document);
    auto* pool = new FDefaultPool;
    pool->restoreAttributes(*document);
    document->release();
    if (CmObject* found = pool->getObject("Studio", "DeviceList", "PStudioSetup", 0))
        checkSetup(*static_cast<PStudioSetup*>(found));
    pool->release();
}

void readLegacySetup(const uint8_t* data, size_t size)
{
    FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
    FNewArchive archive(&input, false);
    PStudioSetup setup;
    setup.readArchive(archive);
    checkSetup(setup);
}

// Each absent device is kept once, under a name.
void checkMissing(PStudio& studio)
{
    std::set<std::string> names;
    const CmLinkedList& missing = studio.getMissingDevices();
    for (int32 i = 0; i < missing.getCount(); ++i) {
        auto* data = static_cast<PMissingDeviceData*>(missing.at(i));
        if (!data || !names.insert(data->getName().text()).second)
            __builtin_trap();
    }
}

std::string writeState(PStudio& studio)
{
    FMemoryStream bytes;
    {
        FNewArchive out(&bytes, true);
        if (!studio.writeDevices(out))
            __builtin_trap();
    }
    return std::string(reinterpret_cast<const char*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
}

void readState(const uint8_t* data, size_t size, bool binary)
{
    auto* studio = new PStudio;
    auto* keys = new FuzzDevice("Keys");
    auto* pads = new FuzzDevice("Pads");
    if (!studio->addDevice(keys, PStudio::kStoredDevice) || !studio->addDevice(pads, PStudio::kStoredDevice))
        __builtin_trap();
    studio->openDevices();
    if (binary) {
        FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
        FNewArchive archive(&input, false);
        studio->readDevices(archive);
    } else {
        auto* tree = new FAttributes;
        FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
        FXmlArchive archive(&input, false);
        archive.setClassFilter(FDefaultPool::isObjectClassAllowed);
        archive.read("Devices", *tree);
        studio->restoreDevices(*tree);
        tree->release();
        auto* again = new FAttributes;
        if (!studio->storeDevices(*again))
            __builtin_trap();
        again->release();
    }
    checkMissing(*studio);

    // What the studio writes now reads back into it unchanged.
    const std::string written = writeState(*studio);
    {
        FMemoryStream input(const_cast<char*>(written.data()), static_cast<int32>(written.size()));
        FNewArchive archive(&input, false);
        if (!studio->readDevices(archive))
            __builtin_trap();
    }
    checkMissing(*studio);
    if (writeState(*studio) != written)
        __builtin_trap();

    studio->closeDevices();
    studio->removeAllDevices();
    delete studio;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    switch (data[0] & 3) {
    case 0:
        readSetupFromDocument(data + 1, size - 1);
        break;
    case 1:
        readLegacySetup(data + 1, size - 1);
        break;
    default:
        readState(data + 1, size - 1, (data[0] & 3) == 3);
        break;
    }
    return 0;
}
