// The studio's stored set-up: the device list in the settings pool and the
// state of stored devices (0x100) as an attribute tree or a binary archive,
// with the state of absent devices kept as PMissingDeviceData.
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FNewArchive.h"
#include "core/CmString.h"
#include "core/FComponentRegistry.h"
#include "devices/PDevice.h"
#include "devices/PMissingDeviceData.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "devices/PStudioSetup.h"
#include "frame/UController.h"
#include "io/FMemoryStream.h"

namespace {

constexpr const char* kDeviceClassCategory = "Device Class";
constexpr const char* kStudioGroup = "Studio";
constexpr const char* kDeviceListKey = "DeviceList";
constexpr const char* kStoredDevicesList = "StoredDevices";

bool sameText(const FString& text, const char* other) { return text.compare(other, 0) == 0; }

int32 flagsOf(PDevice* device) { return device->getNodeFlags(); }

// Whether state for an absent device of that name is kept already: the
// first record of a name is the one kept, in either stored form.
bool isPending(const CmLinkedList& missing, const char* name)
{
    for (int32 k = 0; k < missing.getCount(); ++k)
        if (sameText(static_cast<PMissingDeviceData*>(missing.at(k))->getName(), name))
            return true;
    return false;
}

bool isStoredDevice(PDevice* device)
{
    // Both tests must hold: flags 0x100 pass, while 0x500 fail because the open-failed bit is set.
    // Storing, restoring, writing and reading all use this test, so they agree on which devices
    // carry state.
    return (flagsOf(device) & PStudio::kStoredDevice) && !(flagsOf(device) & PStudio::kOpenFailed);
}

// The settings pool reads only the classes it is told about: the stored
// device list is one of them.
bool allowSetupClass()
{
    FDefaultPool::allowObjectClass("PStudioSetup");
    return true;
}
// The constant exists for its initializer, which makes the call while the program's static objects
// are set up, without the studio having to ask for it.
const bool setupClassAllowed = allowSetupClass();

}  // namespace

int32 PStudio::saveDeviceList()
{
    auto* setup = new PStudioSetup;
    for (int32 i = 0; i < countDevices(); ++i) {
        PDevice* device = getDeviceAt(i);
        if (!device)
            continue;
        // This comes before the filter, so fixed and unlisted devices save their settings too.
        device->saveSettings();
        // The mask is 0x280: flags 0x180 leave 0x080 and the device is skipped, flags 0x100 leave
        // 0 and it is listed.
        if (flagsOf(device) & (kFixedDevice | kNotInDeviceList))
            continue;
        const char* category = device->getCategory();
        // A null or empty category is replaced, so restoreDeviceList has one to look the class up
        // under.
        setup->addItem(new PStudioSetupItem(category && *category ? category : kDeviceClassCategory,
                                            device->getTypeNameString().text()));
    }
    FDefaultPool::instance()->setObject(kStudioGroup, kDeviceListKey, setup, 0);
    return 1;
}

int32 PStudio::restoreDeviceList()
{
    if (UController::getKeyModifiers() == 1)
        return 1;
    auto* setup = static_cast<PStudioSetup*>(
        FDefaultPool::instance()->getObject(kStudioGroup, kDeviceListKey, "PStudioSetup", 0));
    if (!setup)
        return 1;
    // The set-up is the pool's: keep it alive while devices are created.
    setup->addRef();
    // Devices are added while the studio is closed and then opened together at the end, but only
    // if they were open on entry.
    const bool wasOpen = (state & kDevicesOpen) != 0;
    closeDevices();
    for (int32 i = 0; i < setup->countItems(); ++i) {
        PStudioSetupItem* item = setup->getItem(i);
        if (!item)
            continue;
        // A name the registry cannot make, or one that makes something other than a PDevice, costs
        // only its own entry; the rest of the list is still restored.
        CmObject* instance = FComponentRegistry::instance()->createInstanceNamed(this, item->getCategory().text(),
                                                                                 item->getName().text());
        if (!instance)
            continue;
        if (!instance->isKindOf("PDevice")) {
            instance->release();
            continue;
        }
        auto* device = static_cast<PDevice*>(instance);
        device->setCategory(item->getCategory().text());
        if (!addDevice(device, 0))
            device->release();
    }
    setup->release();
    if (wasOpen)
        openDevices();
    return 1;
}

bool PStudio::storeDevices(FAttributes& attributes)
{
    try {
        for (int32 i = 0; i < countDevices(); ++i) {
            PDevice* device = getDeviceAt(i);
            if (!device || !isStoredDevice(device))
                continue;
            auto* set = new FAttributes;
            // The name goes into the list and the set goes in under that same name, so
            // restoreDevices can walk the names and fetch each member. The set passes to the
            // attributes; a device that declines leaves no entry, and its set is released.
            if (device->storeAttributes(*set)) {
                attributes.appendString(kStoredDevicesList, device->FNode::getName().text());
                attributes.setObject(device->FNode::getName().text(), set, true);
            } else {
                set->release();
            }
        }
        for (int32 i = 0; i < missingDevices->getCount(); ++i) {
            auto* data = static_cast<PMissingDeviceData*>(missingDevices->at(i));
            if (!data->getAttributes())
                continue;
            // Members are keyed by name: a stale copy must not replace the
            // state a present device has just stored under the same name.
            PDevice* present = findDeviceByID(data->getName().text());
            if (present && isStoredDevice(present) && sameText(present->FNode::getName(), data->getName().text()))
                continue;
            attributes.appendString(kStoredDevicesList, data->getName().text());
            // The attributes take over a reference, as with the new set above, so one is added for
            // them while the pending entry keeps its own.
            data->getAttributes()->addRef();
            attributes.setObject(data->getName().text(), data->getAttributes(), true);
        }
        PPortRegistry::instance()->storeDescriptors(attributes);
        return attributes.makeSelfContained();
    } catch (...) {
        return false;
    }
}

bool PStudio::restoreDevices(FAttributes& attributes)
{
    attributes.rewindAllLists();
    PPortRegistry::instance()->restoreDescriptors(attributes);
    bool result = true;
    CmLinkedList noted;
    noted.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < countDevices(); ++i) {
        PDevice* device = getDeviceAt(i);
        if (!device || !isStoredDevice(device))
            continue;
        const char* name = device->FNode::getName().text();
        // A present device is noted even when the tree has no member for it. Names in the stored
        // list beyond the noted ones belong to absent devices.
        noted.add(new CmString(name));
        if (FAttributes* member = attributes.getMember(name)) {
            member->rewindAllLists();
            // The device's call stands first in the expression, so an earlier failure does not
            // keep later devices from being restored; a single failure still makes the result
            // false.
            result = device->restoreAttributes(*member) && result;
        }
    }
    FString name;
    const int32 count = attributes.countList(kStoredDevicesList);
    for (int32 i = 0; i < count; ++i) {
        // Outside input: an entry that is no name is passed over.
        if (!attributes.nextString(kStoredDevicesList, name) || name.isEmpty())
            continue;
        bool found = false;
        for (int32 k = 0; k < noted.getCount(); ++k) {
            if (static_cast<CmString*>(noted.at(k))->compare(name.text(), 0) == 0) {
                // Each note answers for one list entry. With A and B noted and the list A, C, B,
                // the entries A and B are struck off and C becomes pending.
                noted.removeAt(k);
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // One pending entry per name: the members of the tree are keyed by
        // name, so a repeated name holds nothing more.
        if (FAttributes* member = attributes.getMember(name.text()); member && !isPending(*missingDevices, name.text()))
            missingDevices->add(new PMissingDeviceData(name.text(), member));
    }
    attributes.resetList(kStoredDevicesList);
    return result;
}

bool PStudio::writeDevices(FNewArchive& archive)
{
    try {
        FStream* stream = archive.getStream();
        if (!stream)
            return false;
        // Entries held as attributes, and those whose device is present, are dropped from the
        // studio's own list and not just from the output. Running from the end keeps the lower
        // indices valid after removeAt.
        for (int32 i = missingDevices->getCount() - 1; i >= 0; --i) {
            auto* data = static_cast<PMissingDeviceData*>(missingDevices->at(i));
            if (data->getAttributes() || findDeviceByID(data->getName().text()))
                missingDevices->removeAt(i);
        }
        // The count goes ahead of the records, so it must equal what the two loops below write: 3
        // stored devices and 2 pending entries give 5. The device loops therefore share one test.
        int32 count = missingDevices->getCount();
        for (int32 i = 0; i < countDevices(); ++i)
            if (PDevice* device = getDeviceAt(i); device && isStoredDevice(device))
                ++count;
        if (!stream->writeInt32(count))
            return false;
        for (int32 i = 0; i < countDevices(); ++i) {
            PDevice* device = getDeviceAt(i);
            if (!device || !isStoredDevice(device))
                continue;
            // Each device writes into a block of its own, so readDevices can take or pass over a
            // whole record without knowing the device.
            FMemoryStream block;
            bool written = false;
            {
                FNewArchive inner(&block, true);
                written = device->writeArchive(inner) && inner.getError() == 0;
            }
            if (!written || !block.isOk())
                return false;
            if (!device->FNode::getName().writeArchive(archive) || !block.writeToStream(*stream))
                return false;
        }
        for (int32 i = 0; i < missingDevices->getCount(); ++i)
            if (!static_cast<PMissingDeviceData*>(missingDevices->at(i))->write(archive))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

bool PStudio::readDevices(FNewArchive& archive)
{
    FStream* stream = archive.getStream();
    int32 count = 0;
    if (!stream || !stream->readInt32(count))
        return false;
    // The old pending entries go only once the count has been read. A failure further on returns
    // false but keeps the records taken in so far.
    missingDevices->removeAll();
    for (int32 i = 0; i < count; ++i) {
        FString name;
        if (!name.readArchive(archive))
            return false;
        FMemoryStream block;
        if (!block.readFromStream(*stream))
            return false;
        // Name and block are both consumed by now, so passing over a record leaves the stream at
        // the next one.
        if (block.getSize() <= 0)
            continue;
        if (PDevice* device = findDeviceByID(name.text())) {
            if (!isStoredDevice(device))
                continue;
            block.rewind();
            FNewArchive inner(&block, false);
            // The device reads from its own block, so taking less than the block holds does not
            // shift the records that follow.
            if (!device->readArchive(inner))
                return false;
        } else if (!isPending(*missingDevices, name.text())) {
            missingDevices->add(new PMissingDeviceData(name.text(), block));
        }
    }
    return true;
}

int32 PStudio::discardMissingDevices()
{
    // Only 0x100 is tested here, so a device whose open failed gets afterOpen() too. The pending
    // entries and port descriptors are still there during these calls and go afterwards.
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && (flagsOf(device) & kStoredDevice))
            device->afterOpen();
    missingDevices->removeAll();
    PPortRegistry::instance()->dropDescriptors();
    return 1;
}
