// The MIDI device's set-up view: its two menus over the system MIDI ports,
// the private ports that hold the choice, "Apply" storing the four settings
// and reopening the device, and the relabelled form.
#include "devices/PMidiSetupView.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/FDefaultPool.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "devices/PMidiDevice.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/PPortValue.h"
#include "devices/StudioTestKit.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/graphics/UScheme.h"

namespace {

// Two devices share one studio here: source plays the computer's MIDI interface, with the system
// ports Keys, Pads and Synth and the virtual port Loop, and device is the one whose set-up view is
// tested. The tests release the views they make, but not the ports or devices held in these
// pointers.
class MidiSetupViewTest : public controltest::ControlFixture, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        source = add("Interface", PStudio::kFixedDevice);
        ASSERT_NE(source, nullptr);
        // The computer's MIDI inputs are output ports of the interface, its
        // MIDI outputs input ports.
        keys = new PMidiOutput(source, "Keys", "system");
        source->addOutput(keys, true);
        pads = new PMidiOutput(source, "Pads", "system");
        source->addOutput(pads, true);
        source->addOutput(new PMidiOutput(source, "Loop", "virtual"), true);
        synth = new PMidiInput(source, "Synth", "system", nullptr, 0);
        source->addInput(synth, true);
        device = new PMidiDevice;
        device->addInput(new PMidiInput(device, "In", "midi", nullptr, 0), false);
        device->addOutput(new PMidiOutput(device, "Out", "midi"), false);
        ASSERT_TRUE(studio->addDevice(device, 0));
        // The settings pool is one shared instance, so texts left there by an earlier test would
        // otherwise choose this test's ports.
        FDefaultPool::instance()->removeGroup(kGroup, 0);
    }
    void TearDown() override
    {
        FDefaultPool::instance()->removeGroup(kGroup, 0);
        deliver();
        // The messenger outlives the test as well, so messages still pending for this studio are
        // taken out before the fixture goes down.
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
        ControlFixture::TearDown();
    }
    static void remember(const char* key, const char* text)
    {
        // The creator's reference is given up right after the hand-over, so the settings must hold
        // what they need by the time setSetting() returns.
        auto* value = new CmString(text);
        PStudio::setSetting(kGroup, key, value);
        value->release();
    }
    static std::string setting(const char* key)
    {
        CmObject* value = PStudio::getSetting(kGroup, key);
        return value && value->isKindOf("CmString") ? static_cast<CmString*>(value)->text() : "<none>";
    }
    // Walks the sibling chain from the first subview. Null comes back when the chain ends before
    // the index or when the view found there is not a UOptionMenu, so callers can test one pointer
    // for both.
    static UOptionMenu* menuAt(UView* view, int32 index)
    {
        UView* sub = view->getFirstSubView();
        for (int32 i = 0; sub && i < index; ++i)
            sub = view->getNextSubView(sub);
        return sub && sub->isKindOf("UOptionMenu") ? static_cast<UOptionMenu*>(sub) : nullptr;
    }

    // Must equal the group under which a default-constructed PMidiDevice keeps its settings;
    // otherwise remember() would write where the view does not look.
    static constexpr const char* kGroup = "MIDI Device";
    studiotest::TestDevice* source = nullptr;
    PMidiOutput* keys = nullptr;
    PMidiOutput* pads = nullptr;
    PMidiInput* synth = nullptr;
    PMidiDevice* device = nullptr;
};

TEST_F(MidiSetupViewTest, TwoMenusStartingOnTheRememberedPorts)
{
    // A port is remembered as two texts, the name of its device and its own name. Only the input
    // pair is stored here, so the output value is expected to start without a port.
    remember("InputDevice", "Interface");
    remember("InputPort", "Pads");
    UView* made = device->createView(PDevice::kSetupViewKind);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->isA("PMidiSetupView"));
    auto* view = static_cast<PMidiSetupView*>(made);
    EXPECT_EQ(device->createView(1), nullptr);
    ASSERT_EQ(view->countSubViews(), 2);
    UOptionMenu* input = menuAt(view, 0);
    UOptionMenu* output = menuAt(view, 1);
    ASSERT_TRUE(input && output);
    EXPECT_STREQ(input->getName().text(), "MIDI Input");
    EXPECT_STREQ(output->getName().text(), "MIDI Output");
    EXPECT_EQ(input->getTag(), PMidiSetupView::kInputTag);
    EXPECT_EQ(output->getTag(), PMidiSetupView::kOutputTag);
    // The menus stand one field and one margin apart.
    UScheme* scheme = UScheme::getScheme();
    EXPECT_EQ(output->getFrame().top - input->getFrame().top,
              scheme->getMetric(UScheme::kMargin) + scheme->getMetric(UScheme::kDataFieldHeight));
    // The ports are read after the outstanding changes have been delivered, not straight after the
    // view is made.
    deliver();
    EXPECT_EQ(view->getInputValue()->getPort(), pads);
    EXPECT_EQ(view->getOutputValue()->getPort(), nullptr);
    // The device itself stays as it was until "Apply".
    EXPECT_EQ(device->getInput(0)->getConnectionCount(), 0);

    // The input menu offers the system inputs, never a virtual port.
    PPortValue* value = view->getInputValue();
    // Menu items carry the port number as their tag, which is how the lookups below find them. The
    // menu exists between buildMenu() and releaseMenu(), so it must not be used after the latter.
    value->buildMenu();
    UMenu* menu = value->getUMenu();
    EXPECT_NE(menu->findItemByTag(keys->getPortNumber()), nullptr);
    EXPECT_NE(menu->findItemByTag(pads->getPortNumber()), nullptr);
    EXPECT_EQ(menu->findItemByTag(synth->getPortNumber()), nullptr);
    // Output 2 is Loop, added third after Keys (0) and Pads (1).
    EXPECT_EQ(menu->findItemByTag(source->getOutput(2)->getPortNumber()), nullptr);
    value->releaseMenu();
    view->release();
}

TEST_F(MidiSetupViewTest, ApplyStoresTheFourSettingsAndReopensTheDevice)
{
    struct Case
    {
        PPort* in;
        PPort* out;
        const char* texts[4];
    };
    // The order matters: the first case connects and stores real names, so the second proves that
    // "Apply" overwrites those texts and takes the device's connections away again.
    const Case cases[] = {
        {keys, synth, {"Interface", "Keys", "Interface", "Synth"}},
        {nullptr, nullptr, {"Not Connected", "Not Connected", "Not Connected", "Not Connected"}},
    };
    const char* keysOrder[] = {"InputDevice", "InputPort", "OutputDevice", "OutputPort"};
    for (const Case& each : cases) {
        auto* view = new PMidiSetupView(device);
        // A choice made in a menu is a user edit of its value.
        view->getInputValue()->edit(each.in ? each.in->getPortNumber() : 0);
        // Port number 0 chooses no port, which "Apply" stores as "Not Connected" for the device
        // and for the port alike.
        view->getOutputValue()->edit(each.out ? each.out->getPortNumber() : 0);
        deliver();
        FMessage apply("Apply");
        EXPECT_EQ(view->notify(&apply), 1);
        for (int32 i = 0; i < 4; ++i)
            EXPECT_EQ(setting(keysOrder[i]), each.texts[i]) << keysOrder[i];
        // Reopened: the device's own ports follow the stored choice.
        EXPECT_EQ(device->getInput(0)->getConnectionCount(), each.in ? 1 : 0);
        EXPECT_EQ(device->getOutput(0)->getConnectionCount(), each.out ? 1 : 0);
        if (each.in) {
            EXPECT_TRUE(device->getInput(0)->isConnectedTo(each.in));
            EXPECT_TRUE(device->getOutput(0)->isConnectedTo(each.out));
        }
        // During the first pass Keys is held twice, by the view's private port and by the device's
        // reopened input. The counts checked after the loop reach 0 because both views are gone
        // and the second pass has also let the device go.
        view->release();
        deliver();
    }
    // The views' private ports let go of the system ports with them.
    EXPECT_EQ(keys->getConnectionCount(), 0);
    EXPECT_EQ(synth->getConnectionCount(), 0);
    device->close();
}

// The connection moves inside edit() itself, before anything is delivered, while the announcements
// are read after deliver().
TEST_F(MidiSetupViewTest, ChoosingAPortMovesThePrivatePortAndAnnouncesAChange)
{
    auto* view = new PMidiSetupView(device);
    studiotest::ChangeLog log;
    view->addDependent(&log);
    view->getInputValue()->edit(keys->getPortNumber());
    EXPECT_EQ(keys->getConnectionCount(), 1);
    view->getInputValue()->edit(pads->getPortNumber());
    EXPECT_EQ(keys->getConnectionCount(), 0);
    EXPECT_EQ(pads->getConnectionCount(), 1);
    deliver();
    EXPECT_EQ(view->getInputValue()->getPort(), pads);
    // Two edits give two announcements, each with code 1; they are not merged into one.
    EXPECT_EQ(log.codes, "1;1;");
    // The log is a local object, so the view must forget it before either of them goes away.
    view->removeDependent(&log);
    view->release();
    EXPECT_EQ(pads->getConnectionCount(), 0);
}

// A null device and a device without ports both give an empty view, but they answer "Apply"
// differently: 1 when there is a device to act on, 0 when there is none.
TEST_F(MidiSetupViewTest, NoDeviceOrNoPortsGiveNoMenus)
{
    auto* portless = new PMidiDevice("Bare", "Bare");
    ASSERT_TRUE(studio->addDevice(portless, 0));
    PDevice* devices[] = {nullptr, portless};
    for (PDevice* each : devices) {
        auto* view = new PMidiSetupView(each);
        EXPECT_EQ(view->countSubViews(), 0);
        EXPECT_EQ(view->getInputValue(), nullptr);
        FMessage apply("Apply");
        EXPECT_EQ(view->notify(&apply), each ? 1 : 0);
        view->release();
    }
    // The fixture clears the "MIDI Device" group alone, so the group of the device named "Bare" is
    // cleared here.
    FDefaultPool::instance()->removeGroup("Bare", 0);
}

TEST_F(MidiSetupViewTest, CustomViewRelabelsAndResizesItsMenus)
{
    const PMidiCustomSetupView::Label labels[] = {{"Keyboard", "Where the notes come from"},
                                                  {"Sound", "Where the notes go"}};
    auto* view = new PMidiCustomSetupView(device, labels, 2, UOptionMenu::kNoTitle, 120);
    const int32 height = UScheme::getScheme()->getMetric(UScheme::kDataFieldHeight);
    for (int32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        UOptionMenu* menu = menuAt(view, i);
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->getName().text(), labels[i].title);
        FString tip;
        menu->getToolTip(tip);
        EXPECT_STREQ(tip.text(), labels[i].toolTip);
        // Rows stand 3 units apart instead of one scheme margin. With a field height of 20, for
        // example, the first menu would span 0 to 20 and the second 23 to 43.
        EXPECT_EQ(menu->getFrame(), URect(0, i * (height + 3), 300, i * (height + 3) + height));
        EXPECT_NE(menu->getStyle() & UOptionMenu::kNoTitle, 0);
    }
    view->release();
}

}  // namespace
