/*
 * Checks the names under which the driver offers audio devices to the host, from shortening and
 * numbering on plain data up to a list built from simulated hardware. The two naming tests call
 * static functions and need no devices; the fixture tests add devices to the simulated Audio layer
 * and then read the list back. Such a read takes in devices added since the last one, so the order
 * of adding and reading matters.
 */
#include "audio/HALAudioDeviceList.h"

#include "AudioTestHost.h"

namespace {

class HALAudioDeviceListTest : public HeadlessAudioTest
{
};

TEST(HALAudioDeviceListNaming, DisplayNamesAreCutKeepingTheirNumberedTail)
{
    struct Case
    {
        std::string full;
        std::string shown;
    };
    const std::string thirtyOne(31, 'x');
    const std::string thirtyOneMore = std::string(31, 'y') + "z";
    const Case cases[] = {
        {"Short", "Short"},
        {thirtyOne, thirtyOne},
        // 35 characters ending in " (2)": the first 25, then "...(2)".
        {std::string(31, 'a') + " (2)", std::string(25, 'a') + "...(2)"},
        // 32 characters ending in " (12)": the first 24, then "...(12)".
        {std::string(27, 'b') + " (12)", std::string(24, 'b') + "...(12)"},
        // A tail that is no number: the cut is marked at the end.
        {thirtyOneMore, std::string(28, 'y') + "..."},
        {"Interface Model 2.0 Audio Out 10.5", "Interface Model 2.0 Audi...10.5"},
    };
    for (const Case& c : cases) {
        // Room for 31 characters and the terminator, which the expected names fill exactly when
        // cut: 24 characters, "..." and "10.5" make 31.
        char shown[32];
        HALAudioDeviceList::makeDisplayName(c.full.c_str(), shown);
        EXPECT_EQ(std::string(shown), c.shown.substr(0, 31)) << c.full;
        EXPECT_LE(std::strlen(shown), 31u);
    }
}

// Numbers are counted per name, not per position: A, B, A, B gives each name its own 1 and 2, and
// a name that occurs once stays bare.
TEST(HALAudioDeviceListNaming, EqualNamesAreNumberedInListOrder)
{
    struct Case
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"Out", "Out", "In"}, {"Out (1)", "Out (2)", "In"}},
        {{"A", "A", "A"}, {"A (1)", "A (2)", "A (3)"}},
        {{"A", "B", "A", "B"}, {"A (1)", "B (1)", "A (2)", "B (2)"}},
        {{"Solo"}, {"Solo"}},
    };
    for (const Case& c : cases) {
        std::vector<HALAudioDeviceList::Entry> entries(c.before.size());
        for (size_t i = 0; i < entries.size(); ++i)
            std::snprintf(entries[i].fullName, sizeof entries[i].fullName, "%s", c.before[i].c_str());
        HALAudioDeviceList::nameEntries(entries);
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(std::string(entries[i].displayName), c.after[i]) << c.before[i];
    }
}

TEST_F(HALAudioDeviceListTest, HardwareDevicesAreListedUnderTheirDriverNames)
{
    Audio::addDevice(device("Out", {}, {2}));
    Audio::addDevice(device("Out", {}, {2}));
    Audio::addDevice(device("In", {2}, {}));
    Fixture builtIn = device("hw:0 speakers", {}, {2});
    // The transport, not the driver name "hw:0 speakers", makes this entry read "Built-in Audio".
    builtIn.transport = tw::platform::kAudioTransportBuiltIn;
    Audio::addDevice(builtIn);
    const std::vector<std::string> listed = names();
    auto has = [&](const char* name) { return std::find(listed.begin(), listed.end(), name) != listed.end(); };
    EXPECT_TRUE(has("Out (1)"));
    EXPECT_TRUE(has("Out (2)"));
    EXPECT_TRUE(has("In"));
    EXPECT_TRUE(has("Built-in Audio"));
    EXPECT_FALSE(has("Out"));
    EXPECT_EQ(getHalDeviceCount(), int32(listed.size()));
    // Filled beforehand, so the empty string after the failing call must come from that call.
    // Valid indices end at size - 1.
    char buffer[40] = "junk";
    EXPECT_EQ(getHalDeviceName(int32(listed.size()), buffer, 32), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(selectHalDevice(-1), -1);
}

TEST_F(HALAudioDeviceListTest, AddedDeviceMarksTheListChangedAndIsSeenAtTheNextLook)
{
    const int32 before = getHalDeviceCount();
    Audio::addDevice(device("Late Arrival", {}, {2}));
    // Asked before the count is read, because that read brings the list up to date and clears the
    // mark.
    EXPECT_TRUE(HALAudioDeviceList::instance().isChanged());
    EXPECT_EQ(getHalDeviceCount(), before + 1);
    EXPECT_FALSE(HALAudioDeviceList::instance().isChanged());
}

TEST_F(HALAudioDeviceListTest, NamesAndManufacturersAreListedInMacRoman)
{
    Fixture f = device("Caf\xC3\xA9 \xC5\x82", {}, {2});
    f.manufacturer = "H\xC3\xB4tel Audio";
    Audio::addDevice(f);
    const std::vector<std::string> listed = names();
    ASSERT_NE(std::find(listed.begin(), listed.end(), "Caf\x8E ?"), listed.end());
    // find takes the converted name: the UTF-8 bytes C3 A9 have become the single byte 8E, and the
    // letter C5 82, which MacRoman lacks, a question mark.
    const HALAudioDeviceList::Entry* entry = HALAudioDeviceList::instance().find("Caf\x8E ?");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->fullName, "Caf\x8E ?");
    EXPECT_STREQ(entry->manufacturer, "H\x99tel Audio");
}

}  // namespace
