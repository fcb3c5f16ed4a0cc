/*
 * Checks the device description record of the ReWire link: how it is set up in memory, written to
 * a file and read back. makeFixtureRecord() builds the record that the stored fixture stands for,
 * so the writer is held to the fixture's bytes and the reader to the same record's fields. The
 * remaining reader tests feed small XML texts or files through readDescriptionText() and
 * readDescription() and look at limits, skipped elements and failures. Most tests work on a record
 * of their own; the last one touches the description shared by the whole process and puts it back
 * afterwards.
 */
#include "app/rewire/ReWireDeviceDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "app/rewire/VstFileStream.h"
#include "io/FileTestFolder.h"

namespace {

// Ends in a slash, so a fixture's file name is appended directly.
const std::string kDataDir = std::string(TW_TEST_DATA_DIR) + "/rewire/";

// Opened as binary so that no line ending is translated before bytes are compared. A file that
// cannot be opened gives an empty string, so a missing fixture shows up as a content mismatch in
// the caller.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record the fixture file was written from: 1 stereo, 1 mono and 1 5.1
// output named with the prefix "Out".
ReWireDeviceDescription makeFixtureRecord()
{
    ReWireDeviceDescription record;
    initDescription(record, "ToneWright", "TWRw");
    // Has to follow initDescription(), which sets the number of MIDI channels back to 0.
    record.numMidiChannels = 16;
    // Gives 2 + 1 + 6 = 9 channels. EXPECT rather than ASSERT, because a fatal assertion cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(record.setOutputs(1, 1, 1, "Out"));
    return record;
}

TEST(ReWireDeviceDescription, InitSetsNamesFromTheDeviceName)
{
    ReWireDeviceDescription record;
    // A value other than 0 beforehand, so that the check below proves a reset and not just a fresh
    // record.
    record.numMidiChannels = 7;
    initDescription(record, "Dev", "Sig1");
    EXPECT_STREQ(record.deviceName, "Dev");
    EXPECT_STREQ(record.deviceDLLName, "Dev");
    EXPECT_STREQ(record.deviceIPCName, "DevIPC");
    EXPECT_STREQ(record.deviceSignature, "Sig1");
    EXPECT_EQ(record.numMidiChannels, 0);

    // Null counts as an empty name, and the link name then stays empty too instead of becoming the
    // bare suffix "IPC".
    initDescription(record, nullptr, nullptr);
    EXPECT_STREQ(record.deviceName, "");
    EXPECT_STREQ(record.deviceIPCName, "");
    EXPECT_EQ(record.channelCount, 0);
    EXPECT_TRUE(record.channels.empty());
}

TEST(ReWireDeviceDescription, DefaultChannelNamesAndStereoFlags)
{
    ReWireDeviceDescription record = makeFixtureRecord();
    ASSERT_EQ(record.channelCount, 9);
    // The order is part of the contract: stereo pairs first, then mono, then 5.1 groups, with
    // numbers starting at 1 within each kind.
    const char* names[] = {"Out St(1) L",        "Out St(1) R",        "Out Mono 1",
                           "Out 5.1(1) Front L", "Out 5.1(1) Front R", "Out 5.1(1) Center",
                           "Out 5.1(1) LFE",     "Out 5.1(1) Rear L",  "Out 5.1(1) Rear R"};
    for (int32 i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(record.getChannel(i).name, names[i]) << i;
        // The flag sits on the left channel of a pair only: 0 for the stereo output, 3 for the 5.1
        // front and 7 for the 5.1 rear. Right channels, mono, center and LFE carry none.
        EXPECT_EQ(record.getChannel(i).stereo != 0, i == 0 || i == 3 || i == 7) << i;
    }
    // Reading outside 0 to 8 yields a channel with an empty name, whereas writing there is
    // refused.
    EXPECT_STREQ(record.getChannel(9).name, "");
    EXPECT_STREQ(record.getChannel(-1).name, "");
    EXPECT_FALSE(record.setChannel(9, "x", false));

    record.channelCount = 8;  // no longer mono + 6 x 5.1 + 2 x stereo
    EXPECT_FALSE(record.makeDefaultChannelNames("Out"));
}

TEST(ReWireDeviceDescription, SetOutputsRefusesMoreThan256Channels)
{
    ReWireDeviceDescription record;
    EXPECT_FALSE(record.setOutputs(100, 100, 0, "X"));  // 300 channels
    EXPECT_EQ(record.channelCount, 0);
    // 128 pairs make exactly 256 channels: the limit itself is still accepted. The refused call
    // before it left the count at 0.
    EXPECT_TRUE(record.setOutputs(128, 0, 0, "X"));
    EXPECT_EQ(record.channelCount, 256);
}

TEST(ReWireDeviceDescription, WriterIsByteExact)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    ReWireDeviceDescription record = makeFixtureRecord();
    // This field has no place in the file. Filling it makes the byte comparison fail if the writer
    // ever put it out.
    std::strcpy(record.midiChannelPrefix, "never written");
    std::string path = folder.file("out.rwdef");
    ASSERT_TRUE(writeDescriptionFile(record, path.c_str()));
    EXPECT_EQ(folder.read("out.rwdef"), readAll(kDataDir + "description.rwdef"));

    // Writing again empties the file first.
    ASSERT_TRUE(writeDescriptionFile(record, path.c_str()));
    EXPECT_EQ(folder.read("out.rwdef"), readAll(kDataDir + "description.rwdef"));

    // A path in a folder that was not created makes the writer return false.
    EXPECT_FALSE(writeDescriptionFile(record, folder.file("missing/out.rwdef").c_str()));
}

TEST(ReWireDeviceDescription, ReadGivesBackWhatWasWritten)
{
    ReWireDeviceDescription record;
    ASSERT_TRUE(readDescription(record, (kDataDir + "description.rwdef").c_str()));
    ReWireDeviceDescription expected = makeFixtureRecord();
    EXPECT_STREQ(record.deviceName, expected.deviceName);
    EXPECT_STREQ(record.deviceDLLName, expected.deviceDLLName);
    EXPECT_STREQ(record.deviceIPCName, "ToneWrightIPC");
    EXPECT_STREQ(record.deviceSignature, "TWRw");
    EXPECT_EQ(record.numMidiChannels, 16);
    EXPECT_EQ(record.numStereoOutputs, 1);
    EXPECT_EQ(record.numMonoOutputs, 1);
    EXPECT_EQ(record.num51Outputs, 1);
    // Fatal on purpose: the loop below relies on there being nine channels on both sides.
    ASSERT_EQ(record.channelCount, 9);
    for (int32 i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(record.getChannel(i).name, expected.getChannel(i).name);
        EXPECT_EQ(record.getChannel(i).stereo, expected.getChannel(i).stereo);
    }
}

TEST(ReWireDeviceDescription, ReaderSkipsUnknownElementsAndDecodesEntities)
{
    ReWireDeviceDescription record;
    ASSERT_TRUE(readDescription(record, (kDataDir + "skipped-and-comments.xml").c_str()));
    // XML allows no bare '<' inside an attribute value, so the one expected here depends on
    // references being decoded.
    EXPECT_STREQ(record.deviceName, "A <AB?");
    EXPECT_STREQ(record.deviceSignature, "Sig1");
    ASSERT_EQ(record.channelCount, 2);
    EXPECT_STREQ(record.getChannel(0).name, "L");
    EXPECT_EQ(record.getChannel(0).stereo, 1);
    EXPECT_STREQ(record.getChannel(1).name, "");  // no name: an empty one
    EXPECT_EQ(record.getChannel(1).stereo, 0);
}

// One text for the reader and the state expected afterwards. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct ReadCase
{
    const char* name;
    const char* text;
    // False does not mean an untouched record: after a parse error, what was read earlier stays.
    bool result;
    // Expected both as the stored count and as the size of the channel list, which have to agree.
    int32 channelCount;
    int32 midiChannels;
    const char* deviceName;
};

class DescriptionReadTable : public testing::TestWithParam<ReadCase>
{
};

TEST_P(DescriptionReadTable, ReadsAsExpected)
{
    const ReadCase& c = GetParam();
    ReWireDeviceDescription record;
    // The starting name tells the outcomes apart: "Before" afterwards means the text set no device
    // name.
    initDescription(record, "Before", nullptr);
    EXPECT_EQ(readDescriptionText(record, c.text, int32(std::strlen(c.text))), c.result);
    EXPECT_EQ(record.channelCount, c.channelCount);
    EXPECT_EQ(int32(record.channels.size()), c.channelCount);
    EXPECT_EQ(record.numMidiChannels, c.midiChannels);
    EXPECT_STREQ(record.deviceName, c.deviceName);
}

// Out-of-range numbers are clamped, not refused: 99999 MIDI channels become 32, -4 becomes 0, and
// 2000000000 channels become 256 with the read still succeeding. Section names are matched by
// case, yet an info element takes effect in the output section as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionReadTable,
    testing::Values(
        ReadCase{"WrongRoot", "<Other/>", false, 0, 0, "Before"},
        ReadCase{"NoRoot", "   ", false, 0, 0, "Before"},
        ReadCase{"EmptyRoot", "<ReWireDeviceDescription/>", true, 0, 0, "Before"},
        ReadCase{"InfoWithoutValue",
                 "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"deviceName\"/>"
                 "</ReWireDeviceInfos></ReWireDeviceDescription>",
                 true, 0, 0, "Before"},
        ReadCase{"NameCaseMatters",
                 "<ReWireDeviceDescription><rewiredeviceinfos><info name=\"deviceName\" value=\"X\"/>"
                 "</rewiredeviceinfos></ReWireDeviceDescription>",
                 true, 0, 0, "Before"},
        ReadCase{"InfoInOutputSection",
                 "<ReWireDeviceDescription><VSTOutputInfos><info name=\"deviceName\" value=\"X\"/>"
                 "</VSTOutputInfos></ReWireDeviceDescription>",
                 true, 0, 0, "X"},
        ReadCase{"MidiChannelsClampedHigh",
                 "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"numMidiChannels\" value=\"99999\"/>"
                 "</ReWireDeviceInfos></ReWireDeviceDescription>",
                 true, 0, 32, "Before"},
        ReadCase{"MidiChannelsClampedLow",
                 "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"numMidiChannels\" value=\"-4\"/>"
                 "</ReWireDeviceInfos></ReWireDeviceDescription>",
                 true, 0, 0, "Before"},
        ReadCase{"NotANumber",
                 "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"numMidiChannels\" value=\"abc\"/>"
                 "</ReWireDeviceInfos></ReWireDeviceDescription>",
                 true, 0, 0, "Before"},
        ReadCase{"ChannelsClamped",
                 "<ReWireDeviceDescription><ReWireChannels numChannels=\"2000000000\"/></ReWireDeviceDescription>",
                 true, 256, 0, "Before"},
        ReadCase{"ZeroChannelsIgnored",
                 "<ReWireDeviceDescription><ReWireChannels numChannels=\"0\"/></ReWireDeviceDescription>", true, 0,
                 0, "Before"},
        ReadCase{"ParseErrorKeepsWhatCameBefore",
                 "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"deviceName\" value=\"Early\"/>"
                 "<!DOCTYPE x>",
                 false, 0, 0, "Early"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST(ReWireDeviceDescription, ChannelsWithoutCountOrBeyondItAreIgnored)
{
    // Without a count there is nowhere to put a channel; beyond the count a
    // channel only advances the index.
    const char* text =
        "<ReWireDeviceDescription><ReWireChannels><channel name=\"early\" stereo=\"1\"/></ReWireChannels>"
        "</ReWireDeviceDescription>";
    ReWireDeviceDescription record;
    ASSERT_TRUE(readDescriptionText(record, text, int32(std::strlen(text))));
    EXPECT_EQ(record.channelCount, 0);

    const char* counted =
        "<ReWireDeviceDescription><ReWireChannels numChannels=\"1\"><channel name=\"a\"/>"
        "<channel name=\"b\"/></ReWireChannels></ReWireDeviceDescription>";
    // Reads into the same record again; the first text left it without channels, so the one found
    // now comes from this text.
    ASSERT_TRUE(readDescriptionText(record, counted, int32(std::strlen(counted))));
    ASSERT_EQ(record.channelCount, 1);
    EXPECT_STREQ(record.getChannel(0).name, "a");
}

TEST(ReWireDeviceDescription, LongTextsAreCut)
{
    // 400 characters exceed what a field holds. Both the link name and the channel name keep the
    // first 255, followed by the terminating zero, and the read still succeeds.
    std::string longName(400, 'n');
    std::string text = "<ReWireDeviceDescription><ReWireDeviceInfos><info name=\"deviceIPCName\" value=\"" + longName +
                       "\"/></ReWireDeviceInfos><ReWireChannels numChannels=\"1\"><channel name=\"" + longName +
                       "\"/></ReWireChannels></ReWireDeviceDescription>";
    ReWireDeviceDescription record;
    ASSERT_TRUE(readDescriptionText(record, text.c_str(), int32(text.size())));
    EXPECT_EQ(std::strlen(record.deviceIPCName), 255u);
    EXPECT_EQ(std::strlen(record.getChannel(0).name), 255u);
}

TEST(ReWireDeviceDescription, MissingOrEmptyFileFails)
{
    FileTestFolder folder;
    ReWireDeviceDescription record;
    EXPECT_FALSE(readDescription(record, folder.file("missing.rwdef").c_str()));
    // A file that exists but has no bytes fails just like one that is absent.
    folder.write("empty.rwdef", "");
    EXPECT_FALSE(readDescription(record, folder.file("empty.rwdef").c_str()));
}

TEST(ReWireDeviceDescription, ProcessWideDescription)
{
    // Set explicitly, since the flag belongs to the process and another test may have changed it.
    setDescriptionLoaded(false);
    EXPECT_FALSE(isDescriptionLoaded());
    initDescription(theDeviceDescription(), "Shared", nullptr);
    EXPECT_STREQ(theDeviceDescription().deviceIPCName, "SharedIPC");
    setDescriptionLoaded(true);
    EXPECT_TRUE(isDescriptionLoaded());
    // Empties the shared record and clears the flag for whatever runs next in this process. The
    // checks above are non-fatal, so a failing one does not skip this.
    initDescription(theDeviceDescription(), nullptr, nullptr);
    setDescriptionLoaded(false);
}

}  // namespace
