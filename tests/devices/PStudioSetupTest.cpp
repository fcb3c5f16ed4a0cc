/*
 * Tests what a studio carries from one run to the next, along two separate paths. The first is the
 * list of device classes: saveDeviceList() puts a PStudioSetup in the default pool, and
 * restoreDeviceList() builds the devices again through the component registry. The second is the
 * state of stored devices, kept as an attribute tree or as a binary archive of counted,
 * length-prefixed records. State read for an absent device is held by the studio, written again on
 * the next save and handed over when a device of that name is added.
 */
#include "devices/PStudioSetup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FNewArchive.h"
#include "archive/SettingsFolder.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FComponentRegistry.h"
#include "devices/PMissingDeviceData.h"
#include "devices/StudioTestKit.h"
#include "frame/UController.h"
#include "io/FMemoryStream.h"

using studiotest::StudioFixture;
using studiotest::TestDevice;

namespace {

// Registered classes and saved devices must share this exact category, since a restored item finds
// its class by category and name.
constexpr const char* kSetupCategory = "Setup Test Devices";

// The conversion to FUnknown goes by way of CmObject, which fixes the base whose pointer the
// registry receives.
FUnknown* makeAlpha(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDevice("Alpha", "Alpha"));
}

FUnknown* makeBeta(CmObject*, FComponentDescription*)
{
    return static_cast<CmObject*>(new TestDevice("Beta", "Beta"));
}

void registerSetupClasses()
{
    // The static makes the registration run once per process, however many tests call this; later
    // calls only check the remembered result. A failed assertion leaves this helper and marks the
    // test failed, but the calling test carries on.
    static const bool done = FComponentRegistry::instance()->registerClass(kSetupCategory, "Alpha", 0, makeAlpha, nullptr)
                             && FComponentRegistry::instance()->registerClass(kSetupCategory, "Beta", 0, makeBeta, nullptr);
    ASSERT_TRUE(done);
}

PStudioSetup* storedSetup()
{
    return static_cast<PStudioSetup*>(FDefaultPool::instance()->getObject("Studio", "DeviceList", "PStudioSetup", 0));
}

// Gives "category/name;" for each item in list order, so one string comparison covers content,
// order and count. A null setup gives an empty string.
std::string describe(PStudioSetup* setup)
{
    std::string text;
    for (int32 i = 0; setup && i < setup->countItems(); ++i)
        text += std::string(setup->getItem(i)->getCategory().text()) + "/" + setup->getItem(i)->getName().text() + ";";
    return text;
}

std::string deviceNames(PStudio* studio)
{
    std::string text;
    for (int32 i = 0; i < studio->countDevices(); ++i)
        text += std::string(studio->getDeviceAt(i)->FNode::getName().text()) + ";";
    return text;
}

// The settings folder is a temporary one, so the pool's document can be
// written and read back.
class PStudioSetupTest : public SettingsFolderTest, public StudioFixture
{
protected:
    // The default pool and the key modifiers belong to the whole process. A "Studio" group or a
    // held Shift left behind would change what the next test restores.
    void TearDown() override
    {
        FDefaultPool::instance()->removeGroup("Studio", 0);
        UController::setKeyModifiers(0);
    }
};

// ---- the device list ---------------------------------------------------------------

TEST(PStudioSetupItemTest, StoresCategoryAndName)
{
    PStudioSetupItem item("Remote Devices", "Alpha");
    auto* attributes = new FAttributes;
    ASSERT_TRUE(item.storeAttributes(*attributes));
    EXPECT_STREQ(attributes->getString("Category"), "Remote Devices");
    EXPECT_STREQ(attributes->getString("Name"), "Alpha");
    // A new item starts with the category "Device Class"; the partial attributes below hold a name
    // alone, so that default has to survive.
    PStudioSetupItem back;
    auto* partial = new FAttributes;
    partial->setString("Name", "Beta");
    EXPECT_TRUE(back.restoreAttributes(*partial));
    EXPECT_STREQ(back.getCategory().text(), "Device Class") << "an absent attribute leaves the field";
    EXPECT_STREQ(back.getName().text(), "Beta");
    attributes->release();
    partial->release();
}

TEST(PStudioSetupItemTest, SetupSkipsElementsWithoutAClassName)
{
    PStudioSetup setup;
    setup.addItem(new PStudioSetupItem("Remote Devices", "Alpha"));
    setup.addItem(new PStudioSetupItem("Remote Devices", ""));
    setup.addItem(new PStudioSetupItem("Device Class", "Beta"));
    auto* attributes = new FAttributes;
    ASSERT_TRUE(setup.storeAttributes(*attributes));
    // All three items are stored, the nameless one too. It is dropped on reading, which is why the
    // restored setup has two items.
    EXPECT_EQ(attributes->countList("Devices"), 3);
    PStudioSetup back;
    EXPECT_TRUE(back.restoreAttributes(*attributes));
    EXPECT_EQ(describe(&back), "Remote Devices/Alpha;Device Class/Beta;");
    auto* copy = static_cast<PStudioSetup*>(back.clone());
    EXPECT_EQ(describe(copy), describe(&back));
    EXPECT_NE(copy->getItem(0), back.getItem(0)) << "a copy owns its own items";
    copy->release();
    attributes->release();
}

TEST(PStudioSetupLegacyTest, ReadsAListOfClassNames)
{
    FMemoryStream bytes;
    {
        CmLinkedList list;
        // The list owns its elements, so the objects created below go with it at the end of the
        // block.
        list.setOwnership(CmContainer::kOwned);
        list.add(new CmString("A"));
        list.add(new FAttributes);  // not a name: passed over
        list.add(new CmString(""));  // names no class: passed over
        list.add(new CmString("B"));
        FNewArchive out(&bytes, true);
        ASSERT_TRUE(list.writeArchive(out));
    }
    bytes.rewind();
    PStudioSetup setup;
    FNewArchive in(&bytes, false);
    EXPECT_TRUE(setup.readArchive(in));
    // The old form holds bare names, so each item ends up with the default category.
    EXPECT_EQ(describe(&setup), "Device Class/A;Device Class/B;");

    // A cut archive gives false and keeps what it read.
    FMemoryStream cut;
    // Half of the bytes cannot hold the whole list. Just the result is checked, as the number of
    // items read depends on where the cut falls.
    cut.writeRaw(bytes.getData(), bytes.getSize() / 2);
    cut.rewind();
    PStudioSetup partial;
    FNewArchive shortIn(&cut, false);
    EXPECT_FALSE(partial.readArchive(shortIn));
}

TEST_F(PStudioSetupTest, SavesTheListThroughTheSettingsDocumentAndRestoresIt)
{
    registerSetupClasses();
    TestDevice* alpha = add("Alpha");
    alpha->setCategory(kSetupCategory);
    // This device and the next carry flags that keep them off the list, so five devices give three
    // items. "Plain" has no category set and is listed under "Device Class".
    add("Fixed", PStudio::kFixedDevice);
    add("Numbered", PStudio::kNotInDeviceList);
    add("Beta")->setCategory(kSetupCategory);
    add("Plain");
    ASSERT_EQ(studio->saveDeviceList(), 1);
    EXPECT_EQ(alpha->saveCount, 1) << "every device saves its settings";
    EXPECT_EQ(describe(storedSetup()),
              "Setup Test Devices/Alpha;Setup Test Devices/Beta;Device Class/Plain;");

    // Through the document: a new pool reads back what the old one wrote.
    auto* pool = new FDefaultPool;
    pool->finishLoading();
    PStudioSetup* saved = storedSetup();
    // The setup stays in the default pool while a second pool takes it as well, so it needs a
    // reference for each of them.
    saved->addRef();
    pool->setObject("Studio", "DeviceList", saved, 0);
    ASSERT_TRUE(pool->save(false));
    pool->release();
    // A third pool does the reading, so its setup can come only from the saved document and not
    // from an object still in memory.
    auto* back = new FDefaultPool;
    ASSERT_TRUE(back->load());
    back->finishLoading();
    auto* read = static_cast<PStudioSetup*>(back->getObject("Studio", "DeviceList", "PStudioSetup", 0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(read), describe(saved));
    back->release();

    // The next run: a class that no longer exists ("Plain") is dropped.
    studio->removeAllDevices();
    // Opened while empty, so that the check on areDevicesOpen() below shows the restore leaving an
    // open studio open.
    studio->openDevices();
    // Works from the setup that saveDeviceList() left in the default pool. Its three items give
    // two devices, because no class is registered as "Plain" under "Device Class".
    ASSERT_EQ(studio->restoreDeviceList(), 1);
    EXPECT_EQ(deviceNames(studio), "Alpha;Beta;");
    EXPECT_TRUE(studio->areDevicesOpen()) << "an open studio is opened again";
    EXPECT_STREQ(studio->getDeviceAt(0)->getCategory(), kSetupCategory);
}

TEST_F(PStudioSetupTest, ShiftAloneSkipsTheRestore)
{
    registerSetupClasses();
    auto* setup = new PStudioSetup;
    setup->addItem(new PStudioSetupItem(kSetupCategory, "Alpha"));
    FDefaultPool::instance()->setObject("Studio", "DeviceList", setup, 0);

    UController::setKeyModifiers(1);
    studio->restoreDeviceList();
    EXPECT_EQ(studio->countDevices(), 0);
    // Shift together with another modifier does not skip: 1 restores nothing, while 1 | 2 restores
    // "Alpha". The whole modifier value counts, not just the Shift bit.
    UController::setKeyModifiers(1 | 2);
    studio->restoreDeviceList();
    EXPECT_EQ(deviceNames(studio), "Alpha;");

    // A value of another class restores nothing.
    FDefaultPool::instance()->setObject("Studio", "DeviceList", new CmString("Alpha"), 0);
    // With no key held, the skip cannot be the cause; the count of 1 is the "Alpha" restored
    // before, neither removed nor doubled.
    UController::setKeyModifiers(0);
    studio->restoreDeviceList();
    EXPECT_EQ(studio->countDevices(), 1);
}

// ---- stored devices as attributes ---------------------------------------------------

TEST_F(PStudioSetupTest, KeepsTheStateOfAMissingDeviceAndGivesItBackLater)
{
    TestDevice* stored = add("Keys", PStudio::kStoredDevice);
    // The third argument makes this device fail to open, which keeps it out of the stored list in
    // spite of its flag.
    add("Broken", PStudio::kStoredDevice, true);
    add("Plain");
    studio->openDevices();
    stored->value = 5;

    auto* tree = new FAttributes;
    ASSERT_TRUE(studio->storeDevices(*tree));
    ASSERT_EQ(tree->countList("StoredDevices"), 1) << "the failed and the plain device are not stored";
    ASSERT_NE(tree->getMember("Keys"), nullptr);
    EXPECT_EQ(tree->getMember("Keys")->getInt64("Value"), 5);

    // The tree of an earlier run also had "Ghost", absent now, and "Keys" twice.
    auto* ghost = new FAttributes;
    ghost->setInt("Value", 9);
    tree->setObject("Ghost", ghost, true);
    tree->appendString("StoredDevices", "Ghost");
    tree->appendString("StoredDevices", "Ghost");
    tree->appendString("StoredDevices", "Keys");
    // The list now reads "Keys", "Ghost", "Ghost", "Keys". The first "Keys" goes to the device,
    // which takes 7 in place of 5; the second is kept as a leftover, and the two "Ghost" entries
    // are kept as one. That makes two missing devices.
    tree->getMember("Keys")->setInt("Value", 7);
    ASSERT_TRUE(studio->restoreDevices(*tree));
    EXPECT_EQ(stored->value, 7);
    EXPECT_EQ(stored->restoreCount, 1) << "a device restores once";
    ASSERT_EQ(studio->getMissingDevices().getCount(), 2);
    // Released before the next save, so the "Ghost" state found there must have been kept alive by
    // the studio itself.
    tree->release();

    // Saved again: the absent device's state survives, the present device's
    // own state is not replaced by its stale copy.
    stored->value = 8;
    auto* again = new FAttributes;
    ASSERT_TRUE(studio->storeDevices(*again));
    // One entry comes from the present device and one from the kept state; the leftover "Keys"
    // adds none.
    EXPECT_EQ(again->countList("StoredDevices"), 2);
    ASSERT_NE(again->getMember("Ghost"), nullptr);
    EXPECT_EQ(again->getMember("Ghost")->getInt64("Value"), 9);
    EXPECT_EQ(again->getMember("Keys")->getInt64("Value"), 8);
    again->release();

    // The device comes back (opened at once): it gets its state.
    TestDevice* back = add("Ghost", PStudio::kStoredDevice);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, 9);
    // "Ghost" has been used up by its device, which leaves the stale "Keys" entry for
    // discardMissingDevices().
    EXPECT_EQ(studio->getMissingDevices().getCount(), 1);

    studio->discardMissingDevices();
    EXPECT_EQ(studio->getMissingDevices().getCount(), 0);
}

// ---- stored devices in the binary archive ------------------------------------------

struct BinaryRecord
{
    std::string name;
    int32 length;
};

// Writes count and the records by hand: name, then a block of that length.
void writeRecords(FMemoryStream& bytes, int32 count, std::initializer_list<BinaryRecord> records)
{
    FNewArchive out(&bytes, true);
    // The count is written as given and not taken from the records, so a case can claim more
    // records than follow. Numbers go straight to the stream and names through the archive, but
    // both land in the same bytes in call order. A record {"Ghost", 3} takes 17 bytes: 4 + 6 for
    // the name, 4 for the length and 3 zeros.
    bytes.writeInt32(count);
    for (const BinaryRecord& record : records) {
        FString(record.name.c_str()).writeArchive(out);
        bytes.writeInt32(record.length);
        for (int32 i = 0; i < record.length; ++i)
            bytes.writeInt8(0);
    }
}

TEST_F(PStudioSetupTest, WritesAndReadsDevicesWithMissingOnesKept)
{
    TestDevice* keys = add("Keys", PStudio::kStoredDevice);
    TestDevice* pads = add("Pads", PStudio::kStoredDevice);
    add("Broken", PStudio::kStoredDevice, true);
    studio->openDevices();
    keys->value = 11;
    pads->value = 22;

    FMemoryStream bytes;
    {
        FNewArchive out(&bytes, true);
        ASSERT_TRUE(studio->writeDevices(out));
    }
    // Reading the count moves the stream on by four bytes, so it is rewound once more before
    // readDevices().
    bytes.rewind();
    int32 count = 0;
    ASSERT_TRUE(bytes.readInt32(count));
    EXPECT_EQ(count, 2) << "the device that failed to open is neither written nor counted";

    // The next run has "Keys" but no "Pads".
    ASSERT_TRUE(studio->removeDevice(static_cast<PDevice*>(pads)));
    // Cleared so that the 11 found after reading can come only from the stream.
    keys->value = 0;
    bytes.rewind();
    {
        FNewArchive in(&bytes, false);
        ASSERT_TRUE(studio->readDevices(in));
    }
    EXPECT_EQ(keys->value, 11);
    ASSERT_EQ(studio->getMissingDevices().getCount(), 1);

    // Written again, the absent device's block goes along unchanged.
    FMemoryStream second;
    {
        FNewArchive out(&second, true);
        ASSERT_TRUE(studio->writeDevices(out));
    }
    // The bytes can match in full because "Keys" comes before "Pads" both times: first as two
    // devices, then as a device followed by a kept block.
    EXPECT_EQ(second.getSize(), bytes.getSize());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second.getData()), static_cast<size_t>(second.getSize())),
              std::string(reinterpret_cast<char*>(bytes.getData()), static_cast<size_t>(bytes.getSize())));

    TestDevice* returned = add("Pads", PStudio::kStoredDevice);
    ASSERT_NE(returned, nullptr);
    // The kept block is read into the device while it is being added, with no further call to
    // readDevices().
    EXPECT_EQ(returned->value, 22);
    EXPECT_EQ(studio->getMissingDevices().getCount(), 0);
}

TEST_F(PStudioSetupTest, WritesTheFixedRecordForm)
{
    TestDevice* keys = add("K", PStudio::kStoredDevice);
    add("Plain");
    // Four different bytes make the byte order visible: the value must appear as 4, 3, 2, 1. With
    // "Plain" left out the count is 1, and the total is 4 + 6 + 4 + 4 = 18 bytes.
    keys->value = 0x01020304;
    FMemoryStream bytes;
    {
        FNewArchive out(&bytes, true);
        ASSERT_TRUE(studio->writeDevices(out));
    }
    // count, the name (length with its NUL, text, NUL), the block (length,
    // the device's own archive); little-endian like every stream here.
    const uint8 expected[] = {1, 0, 0, 0, 2, 0, 0, 0, 'K', 0, 4, 0, 0, 0, 4, 3, 2, 1};
    ASSERT_EQ(bytes.getSize(), static_cast<int64>(sizeof(expected)));
    EXPECT_EQ(std::memcmp(bytes.getData(), expected, sizeof(expected)), 0);
}

TEST_F(PStudioSetupTest, ReadingStopsCleanlyAtBadRecords)
{
    add("Keys", PStudio::kStoredDevice);
    struct Case
    {
        const char* what;
        int32 count;
        std::initializer_list<BinaryRecord> records;
        bool result;
        // How many missing devices the studio must hold after the read, whether the read succeeded
        // or not.
        int32 pending;
    };
    const Case cases[] = {
        {"empty block skipped", 1, {{"Zero", 0}}, true, 0},
        {"absent device kept", 1, {{"Ghost", 3}}, true, 1},
        {"a repeated absent device kept once", 2, {{"Ghost", 3}, {"Ghost", 5}}, true, 1},
        {"count beyond the records", 3, {{"Ghost", 3}}, false, 1},
    };
    // All cases run on the same studio, yet the count of kept devices does not grow from one to
    // the next. In the last case the read fails at the second record, and the "Ghost" already read
    // stays.
    for (const Case& c : cases) {
        FMemoryStream bytes;
        writeRecords(bytes, c.count, c.records);
        bytes.rewind();
        FNewArchive in(&bytes, false);
        EXPECT_EQ(studio->readDevices(in), c.result) << c.what;
        EXPECT_EQ(studio->getMissingDevices().getCount(), c.pending) << c.what;
    }

    // A length that claims more than the stream holds.
    FMemoryStream lying;
    {
        FNewArchive out(&lying, true);
        lying.writeInt32(1);
        FString("Ghost").writeArchive(out);
        // Only four bytes follow this length. The read has to fail and keep nothing, not even the
        // "Ghost" left from the cases above.
        lying.writeInt32(0x7FFFFFFF);
        lying.writeInt32(0);
    }
    lying.rewind();
    FNewArchive in(&lying, false);
    EXPECT_FALSE(studio->readDevices(in));
    EXPECT_EQ(studio->getMissingDevices().getCount(), 0);

    // Nothing at all.
    FMemoryStream nothing;
    // On an empty stream the count itself cannot be read, which is a failure and not the same as a
    // count of zero.
    FNewArchive none(&nothing, false);
    EXPECT_FALSE(studio->readDevices(none));
}

TEST_F(PStudioSetupTest, AStateThatCannotBeWrittenFailsTheWrite)
{
    TestDevice* keys = add("Keys", PStudio::kStoredDevice);
    keys->failStore = true;
    FMemoryStream bytes;
    FNewArchive out(&bytes, true);
    // The two forms treat a refusing device differently: the binary write fails as a whole, while
    // storeDevices() succeeds without that device.
    EXPECT_FALSE(studio->writeDevices(out));
    auto* tree = new FAttributes;
    EXPECT_TRUE(studio->storeDevices(*tree));
    EXPECT_EQ(tree->countList("StoredDevices"), 0) << "a device that refuses is left out";
    tree->release();
}

TEST(PMissingDeviceDataTest, AppliesOnlyToItsOwnDevice)
{
    auto* set = new FAttributes;
    set->setInt("Value", 4);
    PMissingDeviceData data("Keys", set);
    // The test gives up its reference at once, so the data must hold one of its own for applyTo()
    // to work below.
    set->release();
    auto* other = new TestDevice("Pads");
    auto* keys = new TestDevice("Keys");
    // The name decides: state kept for "Keys" is refused by "Pads", and a null device gives false
    // too.
    EXPECT_FALSE(data.applyTo(other));
    EXPECT_FALSE(data.applyTo(nullptr));
    EXPECT_TRUE(data.applyTo(keys));
    EXPECT_EQ(keys->value, 4);
    FMemoryStream bytes;
    FNewArchive out(&bytes, true);
    // Writing nothing still counts as success here, so true does not mean that a record was added.
    EXPECT_TRUE(data.write(out));
    EXPECT_EQ(bytes.getSize(), 0) << "attribute data is not written in the binary form";
    other->release();
    keys->release();
}

}  // namespace
