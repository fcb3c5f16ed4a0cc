/*
 * Drives one studio through its life with test devices and checks titles, flags, change codes and
 * the order of calls. The fixture supplies the studio and an add() helper, and the test devices
 * write their open, close, activate and deactivate calls into one shared trace string, which a
 * test clears before the step it wants to judge. Messenger, command manager, component registry
 * and alerts are global, so tests take back what they change there or register a class just once.
 * A test that replaces the studio must leave a live one in the studio member, because teardown
 * uses it. Later parts create devices through registered factories, by name, class id or menu tag,
 * and run a counting detector through the same registry.
 */
#include "devices/PStudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FComponentRegistry.h"
#include "core/FDependencies.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/IPlugBase.h"
#include "devices/IDevice.h"
#include "devices/IDeviceDetector.h"
#include "devices/IDeviceList.h"
#include "devices/PDeviceTree.h"
#include "devices/PPortRegistry.h"
#include "devices/StudioTestKit.h"
#include "frame/UMenu.h"
#include "gui/views/UAlert.h"

using studiotest::ChangeLog;
using studiotest::StudioFixture;
using studiotest::TestDevice;
using studiotest::trace;

namespace {

// Gets from an interface pointer back to the device. The query result is read as a CmObject
// pointer first and only then cast down to PDevice: a void pointer carries no base offset, so
// casting it straight to PDevice would be wrong wherever the two addresses differ. If the query
// leaves the result alone, null comes back.
PDevice* deviceBehind(IDevice* face)
{
    if (!face)
        return nullptr;
    void* object = nullptr;
    face->queryInterface(FUID().bytes(), &object);
    return static_cast<PDevice*>(static_cast<CmObject*>(object));
}

class PStudioTest : public ::testing::Test, public StudioFixture
{
protected:
    // Opening devices leaves a message pending for the studio, and the messenger outlives the
    // test. The message is dropped here, while the studio still exists, since gtest calls TearDown
    // before it destroys the fixture. The messenger knows the studio by its CmObject address,
    // hence the cast.
    void TearDown() override
    {
        if (FMessenger* messenger = FMessenger::instance())
            messenger->removePending(static_cast<CmObject*>(studio));
    }
};

// ---- registration, names and look-ups -----------------------------------------------

TEST_F(PStudioTest, IsTheGlobalStudioUntilDeleted)
{
    EXPECT_EQ(PStudio::getStudio(), studio);
    auto* other = new PStudio;
    EXPECT_EQ(PStudio::getStudio(), other);
    // The studio constructed last is the global one. Deleting it clears the global pointer; it
    // does not fall back to the first studio, which is still alive here.
    delete other;
    EXPECT_EQ(PStudio::getStudio(), nullptr) << "a deleted studio must not stay reachable";
    // The fixture's studio is swapped for a fresh one, so the member ends up pointing at a live
    // object.
    PStudio* again = new PStudio;
    delete studio;
    studio = again;
}

TEST_F(PStudioTest, StartsWithTheDeviceRootAndTheDefaultCategory)
{
    ASSERT_NE(studio->getRoot(), nullptr);
    EXPECT_STREQ(studio->getRoot()->FNode::getName().text(), "Device Root");
    EXPECT_EQ(studio->countDevices(), 0);
    ASSERT_EQ(studio->getDeviceCategories().getCount(), 1);
    // The count goes from 1 to 2 over these two calls, so one of the two names is the category the
    // studio started with.
    studio->addDeviceCategory("Device Class");
    studio->addDeviceCategory("Remote Devices");
    EXPECT_EQ(studio->getDeviceCategories().getCount(), 2) << "a category is listed once";
}

// A test device takes a node name first and a title second. The node names here are all different,
// so just the titles collide and get numbers, and each look-up can show which of the two it
// matches.
TEST_F(PStudioTest, AddingTitlesDuplicatesWithANumber)
{
    TestDevice* first = add("Synth");
    auto* second = new TestDevice("Synth B", "Synth");
    auto* third = new TestDevice("Synth C", "Synth");
    ASSERT_NE(first, nullptr);
    // The first holder keeps the bare title. The second device finds "Synth" taken and becomes
    // "Synth 2"; the third finds both taken and becomes "Synth 3".
    ASSERT_TRUE(studio->addDevice(second, 0));
    ASSERT_TRUE(studio->addDevice(third, 0));
    EXPECT_STREQ(first->getName().text(), "Synth");
    EXPECT_STREQ(second->getName().text(), "Synth 2");
    EXPECT_STREQ(third->getName().text(), "Synth 3");
    EXPECT_EQ(studio->findDevice("Synth 2"), second);
    EXPECT_EQ(studio->findDevice(nullptr), nullptr);
    // "Synth C" is still the node name of the third device, although its title has changed to
    // "Synth 3".
    EXPECT_EQ(PStudio::findDeviceByID("Synth C"), third);
    EXPECT_EQ(PStudio::findDeviceByID("Synth 3"), third) << "titles are found after node names";
    EXPECT_EQ(PStudio::findDeviceByID(nullptr), nullptr);
    EXPECT_TRUE(studio->isStudioDevice(second));
    EXPECT_EQ(studio->getDeviceAt(2), third);
}

TEST_F(PStudioTest, AddingTheSameDeviceTwiceChangesNothing)
{
    TestDevice* device = add("Solo");
    ASSERT_NE(device, nullptr);
    ChangeLog log;
    // The log is attached after the device is in, so the successful add leaves no entry and any
    // code in it would come from the refused calls.
    studio->addDependent(&log);
    EXPECT_FALSE(studio->addDevice(device, 0x100));
    EXPECT_FALSE(studio->addDevice(nullptr, 0));
    studio->removeDependent(&log);
    EXPECT_EQ(studio->countDevices(), 1);
    // The refused call asked for flag 0x100. It must not be merged into the device that is already
    // there.
    EXPECT_EQ(device->getNodeFlags() & 0x100, 0);
    EXPECT_EQ(log.codes, "");
}

TEST_F(PStudioTest, AnnouncesDeviceListChanges)
{
    ChangeLog studioLog;
    ChangeLog rootLog;
    studio->addDependent(&studioLog);
    studio->getRoot()->addDependent(&rootLog);
    TestDevice* device = add("A");
    ASSERT_TRUE(studio->removeDevice(device));
    // The logs live on the stack, so they are detached before they go out of scope; otherwise the
    // studio and root would keep pointers to dead dependents.
    studio->removeDependent(&studioLog);
    studio->getRoot()->removeDependent(&rootLog);
    // One code for the add and one for the removal: the studio reports 102 each time, its root
    // node 1.
    EXPECT_EQ(studioLog.codes, "102;102;");
    EXPECT_EQ(rootLog.codes, "1;1;");
}

TEST_F(PStudioTest, ListsDevicesThroughItsInterfaces)
{
    add("Keys");
    TestDevice* pads = add("Pads");
    add("Bass");
    // The type name starts out as the device's own name, so changing this one separates a search
    // by type from a search by name.
    pads->getTypeNameString().assign("Other");

    IDeviceList2* list = nullptr;
    ASSERT_EQ(studio->queryInterface(IDeviceList2::iid.bytes(), reinterpret_cast<void**>(&list)), 0);
    IDeviceList* first = nullptr;
    ASSERT_EQ(studio->queryInterface(IDeviceList::iid.bytes(), reinterpret_cast<void**>(&first)), 0);
    // Both queries have to lead to the same IDeviceList address, so a component may hold either
    // interface and compare pointers.
    EXPECT_EQ(first, static_cast<IDeviceList*>(list));
    // The count stays at 1 through addRef and release, so an unbalanced release by a component
    // cannot destroy the studio.
    EXPECT_EQ(list->addRef(), 1);
    EXPECT_EQ(list->release(), 1) << "components never own the studio";

    EXPECT_EQ(list->countDevices(), 3);
    EXPECT_EQ(deviceBehind(list->getDevice(1)), pads);
    EXPECT_EQ(list->getDevice(3), nullptr);
    EXPECT_EQ(list->getDevice(-1), nullptr);
    EXPECT_EQ(list->countDevicesOfType("Keys"), 1);
    EXPECT_EQ(list->countDevicesOfType("Other"), 1);
    EXPECT_EQ(list->countDevicesOfType("None"), 0);
    EXPECT_EQ(list->getDeviceOfType("None", 0), nullptr);
    EXPECT_EQ(deviceBehind(list->getDeviceOfType("Other", 0)), pads);
    EXPECT_EQ(list->getDeviceOfType("Other", 1), nullptr);

    // The host class table is filled by the startup functions, so the look-ups below come after
    // this call. Both ids must give the one studio object.
    runStartupFunctions();
    for (const FUID* iid : {&IDeviceList::iid, &IDeviceList2::iid})
        EXPECT_EQ(FHostClasses::findClass(iid->bytes()), static_cast<FUnknown*>(list));
}

TEST_F(PStudioTest, FindsNodesByPathAndInsideDevices)
{
    TestDevice* device = add("Rack");
    auto* channel = new PDeviceNode("Channel 1", "Channel 1", nullptr);
    ASSERT_TRUE(device->addChild(channel));
    // A path begins with the device and separates levels by a backslash. findNodeInDevices instead
    // starts inside each device, which is why the full path "Rack\\Channel 1" finds nothing there.
    EXPECT_EQ(PStudio::findNode("Rack\\Channel 1"), channel);
    EXPECT_EQ(PStudio::findNode("Rack"), device);
    EXPECT_EQ(PStudio::findNode("Rack\\Missing"), nullptr);
    EXPECT_EQ(studio->findNodeInDevices("Channel 1"), channel);
    EXPECT_EQ(studio->findNodeInDevices("Rack\\Channel 1"), nullptr);
    EXPECT_EQ(studio->findDeviceOfClass("TestDevice"), device);
    EXPECT_EQ(studio->findDeviceOfClass("PMidiDevice"), nullptr);
}

TEST_F(PStudioTest, RenamesToAFreeTitle)
{
    add("One");
    TestDevice* two = add("Two");
    // A taken title is not refused: the device gets the next free number, as it would when added.
    studio->renameDevice(two, "One");
    EXPECT_STREQ(two->getName().text(), "One 2");
    studio->renameDevice(two, "Fresh");
    EXPECT_STREQ(two->getName().text(), "Fresh");
    studio->renameDevice(nullptr, "X");
}

// The number passed in counts from zero and the name shows it plus one: 0 gives plain "Box", 1
// gives "Box 2". Unlike addDevice, a taken number makes the call fail instead of moving on to the
// next one.
TEST_F(PStudioTest, NumbersDevicesFromTheSecond)
{
    auto* plain = new TestDevice("Box", "Box");
    ASSERT_TRUE(studio->addNumberedDevice(plain, 0, true));
    // The mask looks at two flags together. Both devices carry 0x200, but 0x2 is set only on the
    // second, which was added with number 1 and false.
    EXPECT_EQ(plain->getNodeFlags() & 0x202, 0x200);
    auto* numbered = new TestDevice("Box", "Box");
    ASSERT_TRUE(studio->addNumberedDevice(numbered, 1, false));
    EXPECT_STREQ(numbered->FNode::getName().text(), "Box 2");
    EXPECT_STREQ(numbered->getName().text(), "Box 2");
    EXPECT_EQ(numbered->getNodeFlags() & 0x202, 0x202);
    auto* clash = new TestDevice("Box", "Box");
    EXPECT_FALSE(studio->addNumberedDevice(clash, 1, true));
    // A refused device still belongs to the caller, so it has to be released here.
    clash->release();
    EXPECT_EQ(studio->countDevices(), 2);
}

// ---- opening, closing and removing ------------------------------------------------

TEST_F(PStudioTest, OpensAndClosesAllDevicesOnce)
{
    TestDevice* a = add("A");
    // The third argument makes this device fail to open. The attempt is still traced and the
    // after-open call still arrives, but the device is marked and later left out of closing.
    TestDevice* b = add("B", 0, true);
    TestDevice* c = add("C");
    FMessenger* messenger = FMessenger::instance();
    ASSERT_NE(messenger, nullptr);
    studio->openDevices();
    studio->openDevices();
    EXPECT_EQ(trace(), "open A;open B;open C;");
    EXPECT_TRUE(studio->areDevicesOpen());
    EXPECT_EQ(b->getNodeFlags() & PStudio::kOpenFailed, PStudio::kOpenFailed);
    EXPECT_EQ(a->afterOpenCount, 1);
    EXPECT_EQ(b->afterOpenCount, 1);
    EXPECT_TRUE(messenger->hasPending(static_cast<CmObject*>(studio)));
    EXPECT_TRUE(GCommandManager::instance()->isHandler(studio));

    trace().clear();
    TestDevice* late = add("Late");
    EXPECT_EQ(trace(), "open Late;") << "devices added while open are opened at once";
    EXPECT_EQ(late->afterOpenCount, 1);

    trace().clear();
    studio->closeDevices();
    studio->closeDevices();
    EXPECT_EQ(trace(), "close Late;close C;close A;") << "last to first, the failed device is skipped";
    EXPECT_FALSE(studio->areDevicesOpen());
    EXPECT_FALSE(GCommandManager::instance()->isHandler(studio));
    EXPECT_EQ(b->getNodeFlags() & PStudio::kOpenFailed, PStudio::kOpenFailed) << "the mark stays";
    (void)c;
}

// Counts the "DetectDevices" messages it is handed.
class CountingStudio : public PStudio
{
public:
    // Counts first and then hands the message on, so the studio behaves as usual.
    int32 notify(FMessage* message) override
    {
        if (message && message->is("DetectDevices"))
            ++detections;
        return PStudio::notify(message);
    }
    int32 detections = 0;
};

TEST_F(PStudioTest, OpeningTwicePostsOneDetection)
{
    delete studio;
    // A pointer of the derived type is kept for reading the counter, while the fixture's member
    // takes over the object.
    auto* counting = new CountingStudio;
    studio = counting;
    add("A");
    // The second call does nothing, but the open after the close is a real one. That makes two
    // real openings before any message is delivered, and still a single detection may arrive.
    studio->openDevices();
    studio->openDevices();
    studio->closeDevices();
    studio->openDevices();
    EXPECT_EQ(trace(), "open A;close A;open A;");
    FMessenger::instance()->processMessages();
    EXPECT_EQ(counting->detections, 1) << "one detection pending at most";
}

// Deleting the copy must leave three things alone that belong to the original: the shared device
// tree, the command handler entry and the global studio pointer.
TEST_F(PStudioTest, ACopySharesTheTreeButNeverReleasesIt)
{
    TestDevice* device = add("A");
    studio->openDevices();
    auto* copy = static_cast<PStudio*>(studio->clone());
    EXPECT_EQ(copy->getDeviceTree(), studio->getDeviceTree());
    EXPECT_EQ(PStudio::getStudio(), studio);
    delete copy;
    EXPECT_EQ(studio->getDeviceAt(0), device);
    EXPECT_TRUE(GCommandManager::instance()->isHandler(studio));
    EXPECT_EQ(PStudio::getStudio(), studio);
}

TEST_F(PStudioTest, DeletingAnOpenStudioClosesItsDevices)
{
    add("A");
    add("B");
    studio->openDevices();
    trace().clear();
    delete studio;
    studio = new PStudio;
    // The destructor closes from first to last, whereas closeDevices goes from last to first.
    EXPECT_EQ(trace(), "close A;close B;");
    EXPECT_FALSE(GCommandManager::instance()->isHandler(studio));
}

TEST_F(PStudioTest, OpeningForgetsPortReassignments)
{
    PStudio::setIntSetting("MIDIPortReassign", "Keys", 3);
    int32 value = 0;
    ASSERT_TRUE(PStudio::getIntSetting("MIDIPortReassign", "Keys", &value));
    EXPECT_EQ(value, 3);
    // Opening clears the stored reassignment, so the value 3 set above can no longer be read.
    studio->openDevices();
    EXPECT_FALSE(PStudio::getIntSetting("MIDIPortReassign", "Keys", &value));
}

TEST_F(PStudioTest, RemovingClosesAnOpenDevice)
{
    TestDevice* a = add("A");
    add("B");
    studio->openDevices();
    trace().clear();
    // An extra reference keeps the device alive after its removal, so its parent and count can
    // still be read. The count of 1 below is this reference.
    a->addRef();
    ASSERT_TRUE(studio->removeDevice(a));
    EXPECT_EQ(trace(), "close A;");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getRefCount(), 1) << "the studio gave its reference back";
    a->release();
    EXPECT_EQ(studio->countDevices(), 1);
}

TEST_F(PStudioTest, AFixedDeviceCannotBeRemoved)
{
    auto* fixed = new TestDevice("MidiPort", "MIDI Port Setup");
    ASSERT_TRUE(studio->addDevice(fixed, PStudio::kFixedDevice));
    EXPECT_FALSE(studio->removeDevice(fixed));
    // The alert quotes the title, not the node name "MidiPort".
    EXPECT_STREQ(UAlert::getLastMessage(), "This device \"MIDI Port Setup\" can not be removed.");

    IDeviceList2* list = studio;
    TestDevice* plain = add("Plain");
    // Through the interface the answer is a code: 0 for removed, 2 for refused. A fixed device, an
    // object that is no device and null all give 2.
    EXPECT_EQ(list->removeDevice(static_cast<IDevice2*>(fixed)), 2);
    EXPECT_EQ(list->removeDevice(static_cast<CmObject*>(studio)), 2) << "not a device";
    EXPECT_EQ(list->removeDevice(nullptr), 2);
    EXPECT_EQ(list->removeDevice(static_cast<IDevice2*>(plain)), 0);
    EXPECT_EQ(studio->countDevices(), 1);
}

TEST_F(PStudioTest, RemoveAllClosesOpenDevicesBeforeTheyGo)
{
    TestDevice* a = add("A");
    add("B", 0, true);
    // The fixed flag stops removeDevice but not removeAllDevices: this device is closed and goes
    // with the others.
    add("C", PStudio::kFixedDevice);
    studio->openDevices();
    a->addRef();
    trace().clear();
    // The 1 is a success answer and not a number of devices, since three are removed.
    EXPECT_EQ(studio->removeAllDevices(), 1);
    EXPECT_EQ(trace(), "close C;close A;") << "last to first; a device that failed to open is not closed";
    EXPECT_EQ(studio->countDevices(), 0);
    EXPECT_EQ(a->getRefCount(), 1);
    a->release();
}

TEST_F(PStudioTest, ReopensOnlyWhenOpen)
{
    add("A");
    // On a closed studio this does nothing; in particular it does not open the devices.
    studio->reopenDevices();
    EXPECT_EQ(trace(), "");
    studio->openDevices();
    trace().clear();
    studio->reopenDevices();
    EXPECT_EQ(trace(), "close A;open A;");
}

// A device whose activation adds another device to the studio.
class GrowingDevice : public TestDevice
{
public:
    explicit GrowingDevice(PStudio* owner) : TestDevice("Grow"), studio(owner) {}
    void activate() override
    {
        TestDevice::activate();
        // Only the first activation adds a device, so activating again would not grow the list
        // further.
        if (!added) {
            added = true;
            // The new device goes to the front, straight into the root node and past addDevice, so
            // every later device moves up one index in the middle of the studio's loop. If the
            // insertion fails, the tree has not taken the device and it is released here.
            auto* extra = new TestDevice("Extra");
            if (!studio->getRoot()->insertChild(extra, 0))
                extra->release();
        }
    }
    PStudio* studio;
    bool added = false;
};

TEST_F(PStudioTest, ActivationGoesOnAfterTheDeviceThatChangedTheList)
{
    add("A");
    auto* grow = new GrowingDevice(studio);
    ASSERT_TRUE(studio->addDevice(grow, 0));
    add("B");
    // Grow is at index 1 when it inserts Extra at 0, which moves Grow to 2 and B to 3. A loop that
    // simply went on with index 2 would activate Grow twice; the studio has to carry on with B.
    // Extra now lies before that point and is not activated.
    studio->activateDevices();
    studio->activateDevices();
    EXPECT_EQ(trace(), "activate A;activate Grow;activate B;");
    EXPECT_TRUE(studio->areDevicesActive());
    trace().clear();
    studio->deactivateDevices();
    studio->deactivateDevices();
    // Deactivation runs from last to first over the list as it is now, so it also reaches Extra,
    // which was never activated.
    EXPECT_EQ(trace(), "deactivate B;deactivate Grow;deactivate A;deactivate Extra;");
}

// ---- changes, messages and the modified state -----------------------------------

TEST_F(PStudioTest, AnswersPanelMenuTagsInItsRangeOnly)
{
    struct Case
    {
        int64 tag;
        int32 handled;
    };
    // The range holds 4096 tags, 73728 to 77823. The cases sit on both sides of each end.
    for (const Case& c : {Case{0x12000 - 1, 0}, Case{0x12000, 1}, Case{0x12000 + 4095, 1}, Case{0x12000 + 4096, 0}}) {
        FMessage message("MenuSelect");
        message.setIntAttr("Tag", c.tag);
        EXPECT_EQ(studio->notify(&message), c.handled) << c.tag;
    }
    FMessage other("Something");
    EXPECT_EQ(studio->notify(&other), 0);
}

TEST_F(PStudioTest, InterpretsDeviceCommandsExceptSetup)
{
    struct Case
    {
        const char* category;
        const char* name;
        int32 handled;
    };
    // Both parts of the action count: "Mixer" is taken under "Devices" but not under "Edit", and
    // "Setup" is left for another handler even in the right category.
    for (const Case& c : {Case{"Devices", "Show Panels", 1}, Case{"Devices", "Mixer", 1}, Case{"Devices", "Setup", 0},
                          Case{"Edit", "Mixer", 0}}) {
        auto* action = new GAction(c.category, c.name);
        FMessage message("Interpret");
        message.setObjectAttr("Action", action, 1);
        EXPECT_EQ(studio->notify(&message), c.handled) << c.category << "/" << c.name;
    }
}

TEST_F(PStudioTest, PassesQuittingToEveryDevice)
{
    add("A");
    add("B");
    FMessage quitting("Quitting");
    EXPECT_EQ(studio->notify(&quitting), 1);
}

TEST_F(PStudioTest, IsModifiedByStoredDevicesOnly)
{
    TestDevice* plain = add("Plain");
    TestDevice* stored = add("Stored", PStudio::kStoredDevice);
    // Without the stored flag, a changed device does not make the studio modified.
    plain->markChanged();
    EXPECT_FALSE(studio->isModified());
    auto* child = new PDeviceNode("Part", "Part", nullptr);
    stored->addChild(child);
    // The mark is set on a child, so the check has to look below the stored device and not just at
    // the device itself.
    child->markChanged();
    EXPECT_TRUE(studio->isModified());
    studio->resetModified();
    EXPECT_FALSE(studio->isModified());
    EXPECT_TRUE(plain->isChanged()) << "devices that are not stored keep their marks";
}

TEST_F(PStudioTest, FollowsTheRegistryOnlyWhileOpen)
{
    TestDevice* device = add("A");
    (void)device;
    studio->openDevices();
    // Opening has already posted a message. It is removed so that a pending one after the update
    // can only come from the update.
    FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
    studio->update(PPortRegistry::instance(), 100);
    EXPECT_TRUE(FMessenger::instance()->hasPending(static_cast<CmObject*>(studio)));
    FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
    studio->closeDevices();
    studio->update(PPortRegistry::instance(), 100);
    EXPECT_FALSE(FMessenger::instance()->hasPending(static_cast<CmObject*>(studio)));
}

// Uses no fixture because the look-up is static and needs no studio. Tags 1023 and 1032 lie just
// outside the run from 1024 to 1031, and 4039 lies just past the last named tag, 4038.
TEST(PStudioNames, MapsMixerAndTransportTags)
{
    struct Case
    {
        int32 tag;
        const char* name;
    };
    for (const Case& c : {Case{1024, "name"}, Case{1031, "insert"}, Case{1032, ""}, Case{1023, ""}, Case{4000, "selected"},
                          Case{4013, "write"}, Case{4038, "usePostRoll"}, Case{4039, ""}, Case{-1, ""}})
        EXPECT_STREQ(PStudio::getParameterName(c.tag), c.name) << c.tag;
}

// ---- creating devices through the component registry ------------------------------

constexpr const char* kTestCategory = "Studio Test Devices";
const FUID kTestDeviceClass(0x5A17D001, 0x11112222, 0x33334444, 0x55556666);

// The factory the registry calls for this class. The cast picks the CmObject base as the way to
// FUnknown.
FUnknown* makeTestDevice(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDevice("Made", "Made"));
}

void registerTestDeviceClass()
{
    // The registry lasts for the whole process, so the static makes the registration happen once
    // even if the tests are repeated. ASSERT_TRUE needs a function returning void, and a failure
    // leaves just this helper, not the test that called it.
    static const bool done = FComponentRegistry::instance()->registerClass(kTestCategory, "Made", 0, makeTestDevice,
                                                                           &kTestDeviceClass);
    ASSERT_TRUE(done);
}

TEST_F(PStudioTest, CreatesDevicesByNameAndByClassId)
{
    registerTestDeviceClass();
    IDeviceList2* list = studio;
    EXPECT_EQ(list->createDevice(nullptr, "Made", 0, true), nullptr);
    EXPECT_EQ(list->createDevice(kTestCategory, "Unknown", 0, true), nullptr);
    IDevice* first = list->createDevice(kTestCategory, "Made", 0, true);
    ASSERT_NE(first, nullptr);
    uint8 zero[16] = {};
    EXPECT_EQ(list->createDeviceByID(zero, 1, true), nullptr);
    // Number 1 gives "Made 2", next to the plain "Made" created with number 0. Asking for the same
    // number again is refused and the count stays at 2.
    IDevice* second = list->createDeviceByID(kTestDeviceClass.bytes(), 1, true);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(deviceBehind(second)->FNode::getName().text(), "Made 2");
    EXPECT_EQ(list->createDeviceByID(kTestDeviceClass.bytes(), 1, true), nullptr) << "number taken";
    EXPECT_EQ(studio->countDevices(), 2);
}

FUnknown* makeSoloDevice(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDevice("Solo", "Solo"));
}
FUnknown* makePolyDevice(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDevice("Poly", "Poly"));
}

// The third argument of registerClass decides how many devices a class may have here: Solo passes
// 1 and is limited to one instance, Poly passes 0 and is not.
TEST_F(PStudioTest, DeviceClassMenuListsTheClassesOfEachCategoryAndKeepsAUniqueClassSingle)
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    static const bool registered =
        registry->registerClass("Studio Menu Synths", "Solo", 1, makeSoloDevice, nullptr) &&
        registry->registerClass("Studio Menu Synths", "Poly", 0, makePolyDevice, nullptr) &&
        registry->registerClass("Studio Menu Effects", "Echo", 0, makePolyDevice, nullptr);
    ASSERT_TRUE(registered);
    // The default category has index 0. Any class in it would add entries to the menu and upset
    // the exact list below.
    ASSERT_EQ(registry->countClasses(PDevice::kDefaultCategory), 0);
    studio->addDeviceCategory("Studio Menu Synths");   // index 1
    studio->addDeviceCategory("Studio Menu Empty");    // 2: no classes, no entry
    studio->addDeviceCategory("Studio Menu Effects");  // 3

    UMenu* menu = studio->createDeviceClassMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (int32 i = 0; i < menu->countItemsDeep(); ++i) {
        UMenuItem* item = menu->getItemAtDeepIndex(i);
        // Each entry is flattened to its title and tag, and a separator to a dash, so one
        // comparison covers order, grouping and tags.
        items.push_back(item->isSeparator() ? std::string("-")
                                            : std::string(item->getTitle()) + " " + std::to_string(item->getTag()));
    }
    // Registry order within a category; the class index times 256 plus the category's.
    EXPECT_EQ(items, (std::vector<std::string>{"Poly 1", "Solo 257", "-", "Echo 3"}));
    // The menu belongs to the caller, who releases it.
    menu->release();

    // The default answer is shared by all alerts, so it is saved here and put back at the end.
    const int32 answer = UAlert::getDefaultAnswer();
    UAlert::setDefaultAnswer(1);
    // 257 is 1 * 256 + 1: class index 1 in category index 1. Poly has class index 0 in the same
    // category, so its tag is 0 * 256 + 1 = 1.
    PDevice* solo = studio->createDeviceFromMenu(257);
    ASSERT_NE(solo, nullptr);
    EXPECT_STREQ(solo->getCategory(), "Studio Menu Synths");
    EXPECT_EQ(studio->createDeviceFromMenu(257), nullptr) << "one instance only";
    EXPECT_STREQ(UAlert::getLastMessage(), "The Studio can only have one \"Solo\"!");
    EXPECT_NE(studio->createDeviceFromMenu(1), nullptr);
    EXPECT_NE(studio->createDeviceFromMenu(1), nullptr) << "any number of these";
    UAlert::setDefaultAnswer(answer);
    EXPECT_EQ(studio->countDevices(), 3);
}

// ---- device detection -------------------------------------------------------------

struct DetectorLog
{
    // The registry creates the detectors and the test never holds one, so the calls are counted in
    // a global log. The same log sets the category and kind that a detector reports, which lets
    // the test change them between runs.
    int32 initialized = 0;
    int32 detected = 0;
    int32 terminated = 0;
    int32 alive = 0;
    const char* category = "Remote Devices";
    const char* kind = "Plug and Play";
};
DetectorLog detectorLog;

// A detector component: answers IPlugBase and IDeviceDetector, counts calls.
class TestDetector : public CmObject, public IPlugBase, public IDeviceDetector
{
    CM_CLASS(TestDetector, CmObject)

public:
    TestDetector() { ++detectorLog.alive; }
    // Copying is ruled out so that each instance passes through the counting constructor;
    // otherwise alive could fall below zero. For the same reason clone gives null.
    TestDetector(const TestDetector&) = delete;
    ~TestDetector() override { --detectorLog.alive; }
    // Every interface base has its own address in the object, so the pointer handed out is cast to
    // exactly the interface asked for. A reference is added for the caller, who must release it.
    // Other ids go to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (IPlugBase::iid.equals(iid)) {
            addRef();
            *obj = static_cast<IPlugBase*>(this);
            return 0;
        }
        if (IDeviceDetector::iid.equals(iid)) {
            addRef();
            *obj = static_cast<IDeviceDetector*>(this);
            return 0;
        }
        return CmObject::queryInterface(iid, obj);
    }
    // The interfaces declare their own addRef and release; these overrides send them all to the
    // one count in CmObject.
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    int32 initialize(FUnknown*) override
    {
        ++detectorLog.initialized;
        return 0;
    }
    int32 terminate() override
    {
        ++detectorLog.terminated;
        return 0;
    }
    int32 detect() override
    {
        ++detectorLog.detected;
        return 0;
    }
    int32 getInfo(PDeviceDetectorInfo* info) override
    {
        info->category = detectorLog.category;
        info->kind = detectorLog.kind;
        return 0;
    }
};

CmObject* TestDetector::clone() const { return nullptr; }

FUnknown* makeDetector(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDetector);
}

TEST_F(PStudioTest, RunsDetectorsOfItsCategoryAndKind)
{
    static const bool registered =
        FComponentRegistry::instance()->registerClass("Device Detection", "Test Detector", 0, makeDetector, nullptr);
    ASSERT_TRUE(registered);
    // Starts from zero and restores the category and kind, also when the test is repeated in the
    // same process.
    detectorLog = DetectorLog{};
    FMessage detect("DetectDevices");
    EXPECT_EQ(studio->notify(&detect), 1);
    EXPECT_EQ(detectorLog.initialized, 1);
    EXPECT_EQ(detectorLog.detected, 1);
    EXPECT_EQ(detectorLog.terminated, 1);

    // A detector of another kind is still created, asked for its info and terminated; just detect
    // is skipped.
    detectorLog.kind = "Other";
    studio->detectDevices("Remote Devices", "Plug and Play");
    EXPECT_EQ(detectorLog.detected, 1) << "another kind";
    studio->detectDevices("Remote Devices", nullptr);
    EXPECT_EQ(detectorLog.detected, 2) << "no kind asked for";
    // A detector that reports no category matches no request, even when no kind is asked for.
    detectorLog.category = nullptr;
    studio->detectDevices("Remote Devices", nullptr);
    EXPECT_EQ(detectorLog.detected, 2);
    // Four runs, four terminations: the message, the other kind, the open kind and the missing
    // category. Only the first and third of them detected.
    EXPECT_EQ(detectorLog.terminated, 4);
    EXPECT_EQ(detectorLog.alive, 0) << "every detector is released";
}

}  // namespace
