#pragma once
// Ports registered with the global port registry (the one that port values
// and port tables follow) beside headless windows, all given back at the end.
#include <vector>

#include "archive/ArchiveBytes.h"
#include "core/FMessenger.h"
#include "devices/PDevice.h"
#include "devices/PPortRegistry.h"
#include "devices/PortTestKit.h"
#include "gui/controls/ControlTestSupport.h"

namespace porttest {

class RegisteredPortsFixture : public controltest::ControlFixture
{
protected:
    void TearDown() override
    {
        for (PPort* port : owned) {
            // The registry keeps a system port's name and visibility for its
            // next registration: leave nothing behind for the next test.
            port->setUserName("");
            port->setVisible(true);
            port->disconnectAll();
            PPortRegistry::instance()->unregisterPort(port);
            PPortRegistry::instance()->storePortSettings(port);
        }
        FMessenger::instance()->processMessages();
        deliver();
        for (PPort* port : owned)
            port->release();
        ControlFixture::TearDown();
    }
    TestPort* registered(CmObject* device, const char* name, bool input, const char* type = "midi",
                         const char* subtype = "system")
    {
        auto* made = new TestPort(device, name, input, type, subtype);
        owned.push_back(made);
        PPortRegistry::instance()->registerPort(made);
        return made;
    }
    TestPort* unregistered(const char* name, bool input)
    {
        auto* made = new TestPort(nullptr, name, input);
        owned.push_back(made);
        return made;
    }
    // The port's device lets it go.
    static void gone(PPort* port)
    {
        port->disconnectAll();
        PPortRegistry::instance()->unregisterPort(port);
    }

    archivetest::Ref<PDevice> dev{new PDevice("Dev", "Dev")};
    archivetest::Ref<PDevice> box{new PDevice("Box", "Box")};
    std::vector<TestPort*> owned;
};

}  // namespace porttest
