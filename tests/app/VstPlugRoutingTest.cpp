// The routing of the instrument's outputs: defaults from the output pins,
// the stored form per plug-in and driver, the checks when it is restored or
// the driver resets, and which driver channel pairs it switches on.
#include "ToneWrightAudioTestKit.h"

namespace {

using namespace tw::test;

// One plug-in layout and the routing it should start with. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct DefaultCase
{
    const char* name;
    std::vector<bool> stereo;  // one flag per output
    // The channel for each output; its length is also the output count the routing must report.
    std::vector<int32> expected;
    bool answersPins = true;   // else the pins are not described at all
};

// gtest finds this by argument type and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const DefaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class VstPlugRoutingDefaults : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(VstPlugRoutingDefaults, FollowTheStereoPinsOrElseTakeTheOutputsAsPairs)
{
    const DefaultCase& c = GetParam();
    ConstantEffect fake(std::vector<float>(c.stereo.size(), 0.0f), c.stereo);
    // Set before the routing is created, because a new routing already holds the defaults taken
    // from the pins.
    fake.answersPins = c.answersPins;
    VstPlug* plug = wrap(fake, "fake");
    auto* routing = new VstPlugRouting(plug);
    ASSERT_EQ(routing->getOutputCount(), int32(c.expected.size()));
    for (int32 i = 0; i < routing->getOutputCount(); ++i) {
        EXPECT_EQ(routing->getDefault(i), c.expected[size_t(i)]) << i;
        EXPECT_EQ(routing->getEntry(i), c.expected[size_t(i)]) << i;
    }
    // One past the last output gives -1 instead of a read outside the list.
    EXPECT_EQ(routing->getEntry(routing->getOutputCount()), -1);
    routing->release();
    plug->release();
}

// An output taken as a partner does not start a pair of its own. In TwoStereoPairs output 1 is
// marked stereo but already belongs to output 0, so output 2 begins the next pair and the result
// is 0, 1, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Pins, VstPlugRoutingDefaults,
    ::testing::Values(
        // Some pin is marked stereo: its partner goes to channel 1, every
        // other output to channel 0.
        DefaultCase{"StereoPartnerMonoMono", {true, false, false, false}, {0, 1, 0, 0}},
        DefaultCase{"TwoStereoPairs", {true, true, true, true}, {0, 1, 0, 1}},
        DefaultCase{"MonoThenStereo", {false, true, false}, {0, 0, 1}},
        // The last output has no partner: it counts as mono.
        DefaultCase{"StereoLastOutput", {false, true}, {0, 0}},
        DefaultCase{"SingleStereoOutput", {true}, {0}},
        // No pin marked stereo: the outputs are left and right, pair by pair.
        DefaultCase{"NoPinAnswerTwoOutputs", {false, false}, {0, 1}, false},
        DefaultCase{"NoPinAnswerFiveOutputs", {false, false, false, false, false}, {0, 1, 0, 1, 0}, false},
        DefaultCase{"NoPinAnswerOneOutput", {false}, {0}, false},
        DefaultCase{"NoStereoFlagTwoOutputs", {false, false}, {0, 1}},
        DefaultCase{"NoStereoFlagThreeOutputs", {false, false, false}, {0, 1, 0}},
        DefaultCase{"NoStereoFlagOneOutput", {false}, {0}},
        DefaultCase{"NoOutputs", {}, {}}),
    [](const ::testing::TestParamInfo<DefaultCase>& param) { return std::string(param.param.name); });

TEST(VstPlugRoutingPlain, APlugInWithoutAnEffectHasNoOutputs)
{
    auto* plug = new VstPlug("empty");
    auto* routing = new VstPlugRouting(plug);
    EXPECT_EQ(routing->getOutputCount(), 0);
    EXPECT_EQ(routing->getPlugName(), FString("empty"));
    // With no outputs there is nothing to write or read, and both calls still report success.
    EXPECT_TRUE(routing->save("Any"));
    EXPECT_TRUE(routing->load("Any"));
    routing->release();
    plug->release();
    // The pool is shared by the whole process, so the group is taken out again for the tests that
    // follow.
    FDefaultPool::instance()->removeGroup("VstPlugRouting\\empty\\Any", 0);
}

class VstPlugRoutingTest : public AudioProcessorTest
{
protected:
    static void setEntries(VstPlugRouting& routing, const std::vector<int32>& entries)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            routing.setEntry(int32(i), entries[i]);
    }
    static std::vector<int32> entries(const VstPlugRouting& routing)
    {
        std::vector<int32> list;
        for (int32 i = 0; i < routing.getOutputCount(); ++i)
            list.push_back(routing.getEntry(i));
        return list;
    }
    // One flag per driver channel, unlike entries(), which gives one channel per output.
    static std::vector<bool> activeOutputs()
    {
        std::vector<bool> list;
        for (int32 c = 0; c < AsioSetup::getInstance()->getOutputCount(); ++c)
            list.push_back(AsioSetup::getInstance()->isOutputActive(c));
        return list;
    }
    void startOn(const char* driver)
    {
        // startAudio is given only the plug-in, so the driver is chosen through this pool entry,
        // which has to be there first.
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", driver);
        routingGroup(driver);
        ASSERT_TRUE(startAudio(plug));
    }
};

TEST_F(VstPlugRoutingTest, SaveWritesEveryEntryUnderTheDriversGroupAndLoadReadsItBack)
{
    makePlug({0, 0, 0}, {true, false, false});
    auto* routing = new VstPlugRouting(plug);
    const std::string group = routingGroup("Sound Card");
    EXPECT_EQ(routing->getGroupName("Sound Card"), FString(group.c_str()));
    EXPECT_EQ(group, "VstPlugRouting\\fake\\Sound Card");
    // Neither saving nor loading compares the channels with a driver: 4 and 5 go through although
    // no device was added. The range is checked when a routing is restored for a driver or the
    // driver resets.
    setEntries(*routing, {4, 5, 2});
    EXPECT_TRUE(routing->save("Sound Card"));
    FDefaultPool* pool = FDefaultPool::instance();
    const int32 expected[] = {4, 5, 2};
    for (int32 i = 0; i < 3; ++i) {
        int32 value = -1;
        ASSERT_TRUE(pool->getInt(group.c_str(), ("Port" + std::to_string(i)).c_str(), &value));
        EXPECT_EQ(value, expected[i]);
    }
    // Moves the entries away from the saved ones, so that load has to bring them back.
    routing->setToDefaults();
    EXPECT_EQ(entries(*routing), (std::vector<int32>{0, 1, 0}));
    EXPECT_TRUE(routing->load("Sound Card"));
    EXPECT_EQ(entries(*routing), (std::vector<int32>{4, 5, 2}));
    routing->release();
}

TEST_F(VstPlugRoutingTest, OutputsWithoutAStoredKeyKeepTheirEntry)
{
    makePlug({0, 0, 0});
    auto* routing = new VstPlugRouting(plug);
    const std::string group = routingGroup("Partial");
    // Only the middle output has a key: loading turns 3, 3, 3 into 3, 6, 3. A group without keys
    // changes nothing and still loads with true.
    FDefaultPool::instance()->setInt(group.c_str(), "Port1", 6);
    setEntries(*routing, {3, 3, 3});
    EXPECT_TRUE(routing->load("Partial"));
    EXPECT_EQ(entries(*routing), (std::vector<int32>{3, 6, 3}));
    EXPECT_TRUE(routing->load("Nothing Stored"));
    remember("VstPlugRouting\\fake\\Nothing Stored");
    EXPECT_EQ(entries(*routing), (std::vector<int32>{3, 6, 3}));
    routing->release();
}

TEST_F(VstPlugRoutingTest, RestoringReplacesChannelsTheDriverDoesNotHaveByDefaults)
{
    addOutputDevice("Four", 4);
    makePlug({0, 0, 0}, {true, false, false});
    const std::string group = routingGroup("Four");
    FDefaultPool* pool = FDefaultPool::instance();
    // Four channels allow 0 to 3. Port0's 5 and Port1's -2 fall outside and become the defaults 0
    // and 1, while Port2's 3 fits and stays, although its default would be 0.
    pool->setInt(group.c_str(), "Port0", 5);
    pool->setInt(group.c_str(), "Port1", -2);
    pool->setInt(group.c_str(), "Port2", 3);
    startOn("Four");
    EXPECT_EQ(entries(*ToneWrightAudio::getInstance()->getRouting()), (std::vector<int32>{0, 1, 3}));
}

struct ActivationCase
{
    const char* name;
    // The channel for each output; its length also sets how many outputs the plug-in gets.
    std::vector<int32> routing;
    std::vector<bool> active;  // of the 6 driver channels
};

class VstPlugRoutingActivation : public VstPlugRoutingTest, public ::testing::WithParamInterface<ActivationCase>
{
};

TEST_P(VstPlugRoutingActivation, APairIsOnWhenAnOutputIsRoutedToEitherChannel)
{
    const ActivationCase& c = GetParam();
    const auto id = addOutputDevice("Six", 6);
    // Each output gives a constant 0.5, so a channel that receives one cannot stay at zero.
    makePlug(std::vector<float>(c.routing.size(), 0.5f));
    startOn("Six");
    ToneWrightAudio* audio = ToneWrightAudio::getInstance();
    setEntries(*audio->getRouting(), c.routing);
    // Setting entries alone does not switch channels; this call carries them over to the driver.
    audio->updateRouting();
    EXPECT_EQ(activeOutputs(), c.active);
    // The driver ran before, so it runs again, and the routed channels sound.
    ASSERT_TRUE(AsioSetup::getInstance()->isRunning());
    ASSERT_TRUE(Audio::runBlock(id));
    for (int32 channel : c.routing) {
        // Checks that there is sound, not how loud it is: in ZeroAndFour two outputs share channel
        // 0.
        for (float v : channelOf(id, 6, uint32(channel)))
            ASSERT_GT(v, 0.0f) << channel;
    }
}

// Channels go on in pairs 0/1, 2/3 and 4/5. ThreeAlone needs only channel 3 but gets 2 as well;
// ZeroAndFour leaves just the pair 2/3 off.
INSTANTIATE_TEST_SUITE_P(
    Routings, VstPlugRoutingActivation,
    ::testing::Values(ActivationCase{"OnlyTwoAndThree", {2, 3}, {false, false, true, true, false, false}},
                      ActivationCase{"ThreeAlone", {3}, {false, false, true, true, false, false}},
                      ActivationCase{"ZeroAndFour", {0, 4, 0}, {true, true, false, false, true, true}},
                      ActivationCase{"OneAndFive", {1, 5}, {true, true, false, false, true, true}},
                      ActivationCase{"Everything", {0, 2, 5}, {true, true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<ActivationCase>& param) { return std::string(param.param.name); });

TEST_F(VstPlugRoutingTest, ChangingTheDriverAndBackBringsItsRoutingBack)
{
    addOutputDevice("Alpha", 4);
    addOutputDevice("Beta", 8);
    makePlug({0, 0});
    routingGroup("Beta");
    startOn("Alpha");
    ToneWrightAudio* audio = ToneWrightAudio::getInstance();
    AsioSetup* setup = AsioSetup::getInstance();
    VstPlugRouting& routing = *audio->getRouting();
    setEntries(routing, {2, 3});

    // The order matters: the routing is stored while the old driver is still the open one, so that
    // it lands in that driver's group, and is restored once the new driver is open and its
    // channels are known.
    auto change = [&](const char* driver) {
        audio->storeRouting();
        setup->stop();
        ASSERT_TRUE(setup->openDriver(setup->findDriver(driver)));
        audio->restoreRouting();
        ASSERT_TRUE(setup->start());
    };
    change("Beta");
    EXPECT_EQ(entries(routing), (std::vector<int32>{0, 1}));  // nothing stored for Beta yet: the defaults
    setEntries(routing, {7, 6});
    // Leaving Beta stores 7, 6 for it, and Alpha gets back the 2, 3 stored when it was left. With
    // that the pair 0/1 is off again.
    change("Alpha");
    EXPECT_EQ(entries(routing), (std::vector<int32>{2, 3}));
    EXPECT_EQ(activeOutputs(), (std::vector<bool>{false, false, true, true}));
    change("Beta");
    EXPECT_EQ(entries(routing), (std::vector<int32>{7, 6}));
}

TEST_F(VstPlugRoutingTest, ADriverResetKeepsWhatFitsAndAFailedOneFallsBackToDefaults)
{
    addOutputDevice("Four", 4);
    makePlug({0, 0, 0}, {true, false, false});
    startOn("Four");
    ToneWrightAudio* audio = ToneWrightAudio::getInstance();
    VstPlugRouting& routing = *audio->getRouting();
    RoutingWatcher watcher;
    // Added before the entries are set: the single message expected after the first reset shows
    // that setEntry itself announces nothing.
    routing.addDependent(&watcher);

    // Of four channels 9 is out of range, so only that output falls back to its default 1; 3 and 2
    // stay.
    setEntries(routing, {3, 9, 2});
    audio->onDriverReset(false);
    EXPECT_EQ(entries(routing), (std::vector<int32>{3, 1, 2}));
    EXPECT_EQ(watcher.messages, std::vector<int32>{VstPlugRouting::kChanged});

    setEntries(routing, {3, 2, 2});
    // True stands for a failed reset. The entries 3, 2, 2 would all fit, yet every output goes
    // back to its default.
    audio->onDriverReset(true);
    EXPECT_EQ(entries(routing), (std::vector<int32>{0, 1, 0}));
    EXPECT_EQ(watcher.messages, (std::vector<int32>{VstPlugRouting::kChanged, VstPlugRouting::kChanged}));
    EXPECT_EQ(activeOutputs(), (std::vector<bool>{true, true, false, false}));

    // The routing goes with the processor and says so.
    stopAudio();
    // The routing reference is dead from here on, so only the watcher is read.
    EXPECT_EQ(watcher.messages.back(), VstPlugRouting::kDestroyed);
}

TEST_F(VstPlugRoutingTest, UpdatingWithoutADriverLayerChangesNothing)
{
    makePlug({0, 0});
    // Made directly and not through startAudio, so no driver is open while the three calls below
    // run.
    auto* audio = new ToneWrightAudio(plug);
    audio->getRouting()->setEntry(0, 3);
    audio->updateRouting();
    audio->storeRouting();  // no driver: nothing stored
    audio->restoreRouting();  // the defaults
    EXPECT_EQ(entries(*audio->getRouting()), (std::vector<int32>{0, 1}));
    audio->release();
}

}  // namespace
