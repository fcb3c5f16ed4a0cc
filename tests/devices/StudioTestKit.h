#pragma once
#include <string>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "devices/PDevice.h"
#include "devices/PStudio.h"
#include "io/FStream.h"

namespace studiotest {

// What the test devices did, in order ("open A", "close A", ...).
inline std::string& trace()
{
    static std::string text;
    return text;
}

// A device that logs its life, can refuse to open, and keeps one number as
// its stored state (attribute "Value", or an int32 after the base record).
class TestDevice : public PDevice
{
    CM_CLASS(TestDevice, PDevice)

public:
    explicit TestDevice(const char* name, const char* title = nullptr, bool failOpen = false)
        : PDevice(name, title ? title : name), failOpen(failOpen)
    {
    }
    TestDevice(const TestDevice& other) = default;

    bool open() override
    {
        trace() += "open " + std::string(FNode::getName().text()) + ";";
        return !failOpen;
    }
    bool close() override
    {
        trace() += "close " + std::string(FNode::getName().text()) + ";";
        return true;
    }
    void afterOpen() override { ++afterOpenCount; }
    void activate() override { trace() += "activate " + std::string(FNode::getName().text()) + ";"; }
    void deactivate() override { trace() += "deactivate " + std::string(FNode::getName().text()) + ";"; }
    void saveSettings() override { ++saveCount; }

    bool storeAttributes(FAttributes& attributes) override
    {
        return !failStore && attributes.setInt("Value", value);
    }
    bool restoreAttributes(FAttributes& attributes) override
    {
        ++restoreCount;
        return attributes.getInt("Value", value);
    }
    bool writeArchive(FArchive& archive) override
    {
        return !failStore && archive.getStream()->writeInt32(value);
    }
    bool readArchive(FArchive& archive) override
    {
        ++restoreCount;
        return archive.getStream()->readInt32(value);
    }

    bool failOpen;
    bool failStore = false;
    int32 value = 0;
    int32 afterOpenCount = 0;
    int32 restoreCount = 0;
    int32 saveCount = 0;
};

inline CmObject* TestDevice::clone() const
{
    return new TestDevice(*this);
}

// Records the changes an object announces.
class ChangeLog : public CmObject
{
    CM_CLASS(ChangeLog, CmObject)

public:
    void update(CmObject* object, int32 message) override
    {
        (void)object;
        codes += std::to_string(message) + ";";
    }
    std::string codes;
};

inline CmObject* ChangeLog::clone() const
{
    return new ChangeLog(*this);
}

// A fresh studio per test, deleted (after removing its devices) at the end.
class StudioFixture
{
public:
    StudioFixture()
    {
        trace().clear();
        studio = new PStudio;
    }
    ~StudioFixture()
    {
        studio->closeDevices();
        studio->removeAllDevices();
        delete studio;
    }
    StudioFixture(const StudioFixture&) = delete;
    StudioFixture& operator=(const StudioFixture&) = delete;

    TestDevice* add(const char* name, int32 flags = 0, bool failOpen = false)
    {
        auto* device = new TestDevice(name, name, failOpen);
        if (!studio->addDevice(device, flags)) {
            device->release();
            return nullptr;
        }
        return device;
    }

    PStudio* studio;
};

}  // namespace studiotest
