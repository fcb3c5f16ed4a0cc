/*
 * Checks the solo manager, which works out from solo requests, user mutes and the routing between
 * channels which channels end up soloed or muted. Most rules run as table-driven scenarios on a
 * small desk of four channels: relations are set up first, then user mutes, then the steps, and
 * the final state is compared. Separate tests cover modes, channels joining and leaving,
 * resynchronising, mute-only handlers, the two indicator values, edit commands, the relations
 * between handlers and the preference for group sources. That preference is static and the studio
 * test uses the shared manager, so tests touching them put the state back.
 */
#include "devices/PSoloManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "devices/PDeviceInterfaceIds.h"
#include "StudioTestKit.h"

namespace {

// A channel that does what it is told and counts the calls.
class TestChannel : public PSoloHandler
{
public:
    bool setMute(bool mute) override
    {
        ++muteCalls;
        return mute;
    }
    bool setSolo(bool solo) override { return solo; }

    int32 muteCalls = 0;
};

// One step of a scenario: "solo A", "solo! A" (exclusive), "safe A",
// "unsafe A", "unsolo A", "mute A", "unmute A", "all-solo-off",
// "unmute-all".
struct Step
{
    std::string op;
    // Left empty for the steps that concern the whole desk, such as "unmute-all".
    std::string channel;
};

struct Scenario
{
    // Also becomes the name of the test case, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Feeds "A>Bus", links "A=B", channels muted by the user before: "C".
    std::vector<std::string> feeds;
    std::vector<std::string> links;
    std::vector<std::string> mutedBefore;
    std::vector<Step> steps;
    // Names are joined by single spaces, and an empty string means no channel.
    std::string soloed;  // channel names in A, B, C, Bus order
    std::string muted;
    // Includes channels soloed by implication: with A feeding Bus, a solo of A counts 2.
    int32 soloCount;
};

// Four channels on a manager of their own, so each scenario starts without solos, mutes or
// relations.
class Desk
{
public:
    Desk()
    {
        for (const char* name : {"A", "B", "C", "Bus"}) {
            channels[name] = std::make_unique<TestChannel>();
            // The map sorts Bus between B and C, so the order in which names are reported is kept
            // separately.
            order.push_back(name);
            manager.addChannel(channels[name].get());
        }
    }
    ~Desk()
    {
        // The channels are declared after the manager and so destroyed before it. They are taken
        // out here while both still exist, so that the manager holds no pointer to a dead channel.
        for (auto& [name, channel] : channels)
            manager.removeChannel(channel.get());
    }

    // at() throws on an unknown name, so a misspelt channel in a scenario fails and does not
    // create an empty entry.
    TestChannel* operator[](const std::string& name) { return channels.at(name).get(); }

    void run(const Scenario& scenario)
    {
        // The relations must stand before the first step, because a solo spreads along the feeds
        // and links present when it is made.
        for (const std::string& feed : scenario.feeds) {
            // For "A>Bus" the split is at 1, which gives the source "A" and the destination "Bus".
            const auto split = feed.find('>');
            (*this)[feed.substr(0, split)]->addOutput((*this)[feed.substr(split + 1)]);
        }
        for (const std::string& link : scenario.links) {
            const auto split = link.find('=');
            (*this)[link.substr(0, split)]->linkWith((*this)[link.substr(split + 1)]);
        }
        // No solo is active yet, so these count as the user's own mutes, which must return when a
        // later solo ends.
        for (const std::string& name : scenario.mutedBefore)
            manager.mute((*this)[name], true);
        for (const Step& step : scenario.steps) {
            TestChannel* channel = step.channel.empty() ? nullptr : (*this)[step.channel];
            if (step.op == "solo")
                EXPECT_TRUE(manager.solo(channel, true, PSoloManager::kNormalMode));
            else if (step.op == "solo!")
                EXPECT_TRUE(manager.solo(channel, true, PSoloManager::kExclusiveMode));
            else if (step.op == "unsolo")
                EXPECT_TRUE(manager.solo(channel, false));
            else if (step.op == "safe")
                EXPECT_TRUE(manager.solo(channel, true, PSoloManager::kSoloSafeMode));
            else if (step.op == "unsafe")
                EXPECT_TRUE(manager.solo(channel, false, PSoloManager::kSoloSafeMode));
            else if (step.op == "mute")
                manager.mute(channel, true);
            else if (step.op == "unmute")
                manager.mute(channel, false);
            else if (step.op == "all-solo-off")
                manager.deactivateAllSolo();
            else if (step.op == "unmute-all")
                manager.unmuteAll();
            else
                ADD_FAILURE() << "unknown step " << step.op;
        }
    }

    // Takes the query as a pointer to member, so one loop lists soloed or muted channels. With A
    // and Bus soloed it gives "A Bus".
    std::string names(bool (PSoloHandler::*flag)() const)
    {
        std::string text;
        for (const std::string& name : order)
            if (((*this)[name]->*flag)())
                text += (text.empty() ? "" : " ") + name;
        return text;
    }

    PSoloManager manager;
    std::map<std::string, std::unique_ptr<TestChannel>> channels;
    std::vector<std::string> order;
};

// A row gives name, feeds, links, earlier mutes, steps, then the expected soloed and muted
// channels and the count. In BusStaysSoloedWhileAnotherSourceIs, A and B both feed Bus; when A is
// unsoloed, B still holds Bus, so B and Bus remain, A and C are muted and the count is 2. A user
// mute stops a solo that arrives over a feed, but not one that arrives over a link: there B is
// muted first and soloed all the same.
const Scenario kScenarios[] = {
    {"SoloSpreadsDownstreamAndMutesTheRest", {"A>Bus"}, {}, {}, {{"solo", "A"}}, "A Bus", "B C", 2},
    {"UnsoloRestoresUserMutes", {"A>Bus"}, {}, {"C"}, {{"solo", "A"}, {"unsolo", "A"}}, "", "C", 0},
    {"SoloSpreadsUpstream", {"A>Bus"}, {}, {}, {{"solo", "Bus"}}, "A Bus", "B C", 2},
    {"BusStaysSoloedWhileAnotherSourceIs",
     {"A>Bus", "B>Bus"},
     {},
     {},
     {{"solo", "A"}, {"solo", "B"}, {"unsolo", "A"}},
     "B Bus",
     "A C",
     2},
    {"ExclusiveSoloUnsolosTheOthers", {}, {}, {}, {{"solo", "A"}, {"solo!", "B"}}, "B", "A C Bus", 1},
    {"SoloSafeIsNeverMutedBySolo", {}, {}, {}, {{"safe", "C"}, {"solo", "A"}}, "A", "B Bus", 1},
    {"SoloSafeKeepsItsUserMute",
     {},
     {},
     {},
     {{"safe", "C"}, {"solo", "A"}, {"mute", "C"}, {"unsolo", "A"}},
     "",
     "C",
     0},
    {"SoloSafeOffUnderSoloMutesOnlyThatChannel",
     {},
     {},
     {},
     {{"safe", "C"}, {"solo", "A"}, {"unsafe", "C"}},
     "A",
     "B C Bus",
     1},
    {"MutingUnderSoloUnsolos", {}, {}, {}, {{"solo", "A"}, {"solo", "B"}, {"mute", "A"}}, "B", "A C Bus", 1},
    {"UnmutingUnderSoloSolos", {}, {}, {}, {{"solo", "A"}, {"unmute", "C"}}, "A C", "B Bus", 2},
    {"UnmuteAllIsIgnoredUnderSolo", {}, {}, {"B"}, {{"solo", "A"}, {"unmute-all", ""}}, "A", "B C Bus", 1},
    {"UnmuteAllWithoutSolo", {}, {}, {"B", "C"}, {{"unmute-all", ""}}, "", "", 0},
    {"UserMutedChannelIsNotSoloedByImplication", {"A>C"}, {}, {"C"}, {{"solo", "A"}}, "A", "B C Bus", 1},
    {"LinkedChannelsSoloTogether", {}, {"A=B"}, {}, {{"solo", "A"}}, "A B", "C Bus", 2},
    {"LinkedChannelSoloedEvenWhenUserMuted", {}, {"A=B"}, {"C"}, {{"mute", "B"}, {"solo", "A"}}, "A B", "C Bus", 2},
    {"LinkedChannelsMuteTogether", {}, {"A=B"}, {}, {{"mute", "A"}}, "", "A B", 0},
    {"DeactivateAllSoloRestoresMutes",
     {"A>Bus"},
     {},
     {"C"},
     {{"solo", "A"}, {"solo", "B"}, {"all-solo-off", ""}},
     "",
     "C",
     0},
};

class PSoloManagerScenarioTest : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(PSoloManagerScenarioTest, EndsInExpectedState)
{
    const Scenario& scenario = GetParam();
    Desk desk;
    desk.run(scenario);
    EXPECT_EQ(desk.names(&PSoloHandler::isSoloed), scenario.soloed);
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), scenario.muted);
    EXPECT_EQ(desk.manager.getSoloCount(), scenario.soloCount);
    // The solo indicator is a flag of 0 or 1, not the count: two soloed channels still give 1.
    EXPECT_EQ(desk.manager.getAnySoloValue()->getValue(), scenario.soloCount != 0 ? 1 : 0);
    // Mutes caused by a solo light this indicator too, not just those made by the user.
    EXPECT_EQ(desk.manager.getAnyMuteValue()->getValue(), scenario.muted.empty() ? 0 : 1);
}

// Names each case after its scenario instead of its index, so a failure can be found in the table.
INSTANTIATE_TEST_SUITE_P(Scenarios, PSoloManagerScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PSoloManagerTest, ModeFromModifiers)
{
    EXPECT_EQ(PSoloManager::modeFromModifiers(0), 1);
    EXPECT_EQ(PSoloManager::modeFromModifiers(2), 3);
    EXPECT_EQ(PSoloManager::modeFromModifiers(4), 2);
    // With both bits set, 4 wins over 2.
    EXPECT_EQ(PSoloManager::modeFromModifiers(4 | 2), 2);
}

TEST(PSoloManagerTest, ManagerModeAppliesWhenModeIsZero)
{
    Desk desk;
    desk.manager.setSoloMode(PSoloManager::kExclusiveMode);
    // Mode 0 leaves the choice to the manager's own mode. That mode is exclusive here, so the solo
    // of B below ends that of A.
    desk.manager.solo(desk["A"], true, 0);
    desk.manager.solo(desk["B"], true, 0);
    EXPECT_EQ(desk.names(&PSoloHandler::isSoloed), "B");
    desk.manager.setSoloMode(PSoloManager::kSoloSafeMode);
    desk.manager.solo(desk["C"], true, 0);
    // In solo-safe mode the same call marks the channel and does not solo it.
    EXPECT_TRUE(desk["C"]->isSoloSafe());
    EXPECT_FALSE(desk["C"]->isSoloed());
}

TEST(PSoloManagerTest, SoloOfAHandlerThatIsNoChannelFails)
{
    PSoloManager manager;
    // Never added to the manager, so the solo must be refused and leave both the handler and the
    // count untouched.
    TestChannel stray;
    EXPECT_FALSE(manager.solo(&stray, true, PSoloManager::kNormalMode));
    EXPECT_FALSE(stray.isSoloed());
    EXPECT_EQ(manager.getSoloCount(), 0);
}

TEST(PSoloManagerTest, GroupSourcesFollowTheGroupOnlyWithThePreference)
{
    for (const bool preference : {false, true}) {
        Desk desk;
        PSoloManager::setMuteGroupSources(preference);
        desk["Bus"]->addGroupSource(desk["A"]);
        desk["Bus"]->addGroupSource(desk["B"]);
        desk.manager.mute(desk["Bus"], true);
        // The setting is static and shared by all managers. It can be put back before the check
        // because the mute above has already been applied.
        PSoloManager::setMuteGroupSources(false);
        EXPECT_EQ(desk.names(&PSoloHandler::isMuted), preference ? "A B Bus" : "Bus") << preference;
    }
}

TEST(PSoloManagerTest, ConnectionUnderSoloSolosTheDestination)
{
    Desk desk;
    desk.manager.solo(desk["A"], true);
    desk["A"]->addOutput(desk["C"]);
    // C was muted by A's solo until now; once the manager hears of the new route, C joins the
    // solo.
    desk.manager.connectionMade(desk["A"], desk["C"]);
    EXPECT_EQ(desk.names(&PSoloHandler::isSoloed), "A C");
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), "B Bus");
}

TEST(PSoloManagerTest, ChannelsAddedAndRemovedKeepTheirState)
{
    Desk desk;
    desk.manager.solo(desk["A"], true);
    TestChannel late;
    desk.manager.addChannel(&late);
    // A channel that joins while a solo is active is muted at once.
    EXPECT_TRUE(late.isMuted());

    // A soloed channel leaves un-soloed but marked, and comes back soloed.
    ASSERT_TRUE(desk.manager.removeChannel(desk["A"]));
    EXPECT_TRUE(desk["A"]->isSoloed());
    // With its only soloed channel gone, the manager has no solo left and lifts the mute from the
    // others.
    EXPECT_EQ(desk.manager.getSoloCount(), 0);
    EXPECT_FALSE(late.isMuted());
    desk.manager.addChannel(desk["A"]);
    // The mark the channel kept while it was away is enough to bring the solo back, without a new
    // solo call.
    EXPECT_EQ(desk.manager.getSoloCount(), 1);
    EXPECT_TRUE(late.isMuted());
    // The late channel is declared after the desk and dies before it, so it has to leave the
    // manager here. A second removal finds nothing and answers false.
    EXPECT_TRUE(desk.manager.removeChannel(&late));
    EXPECT_FALSE(desk.manager.removeChannel(&late));
}

TEST(PSoloManagerTest, ResyncRederivesCountAndMutes)
{
    Desk desk;
    TestChannel monitor;
    monitor.setUserMuted(true);
    desk.manager.addMuteOnlyHandler(&monitor);
    // Changed behind the manager's back.
    desk["B"]->setSoloed(true);
    // Set directly like B's solo, so the resync has to honour this mark as well and leave C
    // unmuted.
    desk["C"]->setSoloSafe(true);
    desk.manager.resync();
    EXPECT_EQ(desk.manager.getSoloCount(), 1);
    // B is soloed and C is solo-safe, which leaves A and Bus to be muted.
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), "A Bus");
    EXPECT_TRUE(monitor.isMuted());
    EXPECT_EQ(desk.manager.getAnySoloValue()->getValue(), 1);

    desk["B"]->setSoloed(false);
    desk["A"]->setUserMuted(true);
    desk.manager.resync();
    EXPECT_EQ(desk.manager.getSoloCount(), 0);
    // Without a solo, just the user's mutes remain: Bus is freed and A stays muted.
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), "A");
    EXPECT_TRUE(desk.manager.removeMuteOnlyHandler(&monitor));
}

TEST(PSoloManagerTest, MuteOnlyHandlersFollowUnmuteAllAndTheIndicator)
{
    Desk desk;
    TestChannel monitor;
    desk.manager.addMuteOnlyHandler(&monitor);
    desk.manager.mute(&monitor, true);
    // A mute-only handler counts for the mute indicator although it is not one of the channels.
    EXPECT_TRUE(desk.manager.isMuteActive());
    desk.manager.solo(desk["A"], true);
    EXPECT_FALSE(monitor.isSoloed());
    // The solo must end before unmuteAll is called, because that call is ignored while a solo is
    // active.
    desk.manager.solo(desk["A"], false);
    // The handler's own mute has outlasted a solo being switched on and off.
    EXPECT_TRUE(monitor.isMuted());
    desk.manager.unmuteAll();
    EXPECT_FALSE(monitor.isMuted());
    EXPECT_FALSE(desk.manager.isMuteActive());
    desk.manager.removeMuteOnlyHandler(&monitor);
}

TEST(PSoloManagerTest, EditingTheIndicatorsRunsTheCommands)
{
    Desk desk;
    desk.manager.mute(desk["C"], true);
    desk.manager.solo(desk["A"], true);
    ASSERT_EQ(desk.manager.getAnySoloValue()->getTag(), PSoloManager::kAnySoloTag);
    ASSERT_EQ(desk.manager.getAnyMuteValue()->getTag(), PSoloManager::kAnyMuteTag);
    // Editing the solo indicator to 0 ends all solos. B and Bus are freed, while C returns to the
    // user's mute.
    desk.manager.getAnySoloValue()->edit(0);
    EXPECT_EQ(desk.names(&PSoloHandler::isSoloed), "");
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), "C");
    // Comes second on purpose: with the solo over, clearing this indicator can unmute C.
    desk.manager.getAnyMuteValue()->edit(0);
    EXPECT_EQ(desk.names(&PSoloHandler::isMuted), "");
    EXPECT_EQ(desk.manager.getAnyMuteValue()->getValue(), 0);
}

TEST(PSoloManagerTest, AnswersTheEditCommands)
{
    struct Case
    {
        const char* message;
        const char* category;
        const char* name;
        int32 answer;
        // Whether the command is carried out, seen by the solo being gone afterwards.
        bool runs;
    };
    // The answers are 1 for a command the manager knows, 0 for another command, category or
    // message, and -1 when the message carries no action. "CanInterpret" asks without running, so
    // the solo stays.
    const Case cases[] = {
        {"CanInterpret", "Edit", "Deactivate All Solo", 1, false},
        {"Interpret", "Edit", "Deactivate All Solo", 1, true},
        {"CanInterpret", "Edit", "Unmute All", 1, false},
        {"Interpret", "Edit", "Copy", 0, false},
        {"Interpret", "Devices", "Deactivate All Solo", 0, false},
        {"Interpret", nullptr, nullptr, -1, false},
        {"Quitting", "Edit", "Deactivate All Solo", 0, false},
    };
    for (const Case& item : cases) {
        Desk desk;
        // Gives the command something to switch off; without a solo, running and not running would
        // look alike.
        desk.manager.solo(desk["A"], true);
        auto* message = new FMessage(item.message);
        // The row without a category sends the message with no action attached.
        if (item.category)
            message->setObjectAttr("Action", new GAction(item.category, item.name), 1);
        EXPECT_EQ(desk.manager.notify(message), item.answer) << item.message << " " << (item.name ? item.name : "");
        EXPECT_EQ(desk.manager.isSoloActive(), !item.runs) << item.message << " " << (item.name ? item.name : "");
        message->release();
    }
}

TEST(PSoloManagerTest, OffersTheSoloModeFace)
{
    EXPECT_EQ(PDeviceInterfaceIds::soloModeHandler, ISoloModeHandler::iid);
    PSoloManager manager;
    void* face = nullptr;
    // The answer 0 means the interface was found and the pointer filled in.
    ASSERT_EQ(manager.queryInterface(ISoloModeHandler::iid.bytes(), &face), 0);
    auto* handler = static_cast<ISoloModeHandler*>(face);
    EXPECT_EQ(handler->getSoloMode(), 1);
    handler->setSoloMode(3);
    // The mode set through the interface must arrive in the manager itself.
    EXPECT_EQ(manager.getSoloMode(), 3);
    // Gives back the reference that the query added, leaving a count of 1.
    EXPECT_EQ(handler->release(), 1);
}

TEST(PSoloHandlerTest, RelationsStaySymmetricAndAreLeftOnDestruction)
{
    TestChannel a;
    TestChannel b;
    a.addOutput(&b);
    a.addOutput(&b);
    a.addOutput(&a);
    ASSERT_NE(a.getOutputs(), nullptr);
    // Adding the same output twice, or the channel itself, changes nothing, so b is the only
    // entry.
    EXPECT_EQ(a.getOutputs()->getCount(), 1);
    ASSERT_NE(b.getInputs(), nullptr);
    EXPECT_TRUE(b.getInputs()->contains(&a));
    {
        TestChannel c;
        a.linkWith(&c);
        b.linkWith(&c);  // c moves to b's group; a's group of one dissolves
        EXPECT_EQ(a.getLinkGroup(), nullptr);
        EXPECT_TRUE(b.isLinkedWith(&c));
        // Together with the link to b, this relation is left in place on purpose, so that c's
        // destruction has to undo both.
        c.addOutput(&a);
        b.addGroupSource(&c);
        b.removeGroupSource(&c);
        // Once its last entry is removed, the relation is null and not an empty list.
        EXPECT_EQ(b.getGroupSources(), nullptr);
    }
    // c is gone: b's group dissolved, a's inputs emptied.
    EXPECT_EQ(b.getLinkGroup(), nullptr);
    // c was a's only input, so the list is gone as well. No pointer to the destroyed channel may
    // remain.
    EXPECT_EQ(a.getInputs(), nullptr);
    a.linkWith(&b);
    EXPECT_TRUE(b.isLinkedWith(&a));
    a.unlink(&b);
    // A link group of one makes no sense to keep, so unlinking one of two members dissolves it for
    // both.
    EXPECT_EQ(a.getLinkGroup(), nullptr);
    EXPECT_EQ(b.getLinkGroup(), nullptr);
}

TEST(PSoloHandlerTest, MutedLoopUnderSoloEnds)
{
    // B and C feed each other and the user muted both: the solo from A
    // passes them without soloing them, and the walk ends.
    Desk desk;
    desk.manager.mute(desk["B"], true);
    desk.manager.mute(desk["C"], true);
    desk["A"]->addOutput(desk["B"]);
    desk["B"]->addOutput(desk["C"]);
    desk["C"]->addOutput(desk["B"]);
    desk.manager.solo(desk["A"], true);
    EXPECT_EQ(desk.names(&PSoloHandler::isSoloed), "A");
}

class PSoloManagerStudioTest : public ::testing::Test, public studiotest::StudioFixture
{
};

TEST_F(PSoloManagerStudioTest, RefreshingDevicesResynchronisesSolo)
{
    // The shared instance, not one of the test's own, so whatever is changed here would carry over
    // into later tests.
    PSoloManager* manager = PSoloManager::instance();
    TestChannel channel;
    TestChannel other;
    manager->addChannel(&channel);
    manager->addChannel(&other);
    // Set on the channel directly, so the manager learns of it only through the refresh that
    // follows.
    channel.setSoloed(true);
    studio->refreshDevices();
    EXPECT_TRUE(manager->isSoloActive());
    EXPECT_TRUE(other.isMuted());
    // Both channels are locals and must leave the shared manager before they die; the resync then
    // brings its count back to zero.
    manager->removeChannel(&channel);
    manager->removeChannel(&other);
    manager->resync();
    EXPECT_FALSE(manager->isSoloActive());
}

}  // namespace

TEST(PSoloManagerPreferenceTest, MuteGroupSourcesIsAPreferenceUnderVst)
{
    auto* preferences = new GPreferenceManager;
    // The setting is static, so its value is kept and put back at the end.
    const bool before = PSoloManager::getMuteGroupSources();
    runInitializers();
    // The path runs from the group to the visible label and ends with a null pointer.
    const char* path[] = {"VST", "Group Channels: Mute Sources as well", nullptr};
    GPreference* found = preferences->findPreference(path);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isKindOf("GPrefBoolValue"));
    FString identifier;
    EXPECT_TRUE(found->getIdentifier(identifier));
    // The identifier is the group followed directly by a name of its own, with no separator, and
    // differs from the visible label.
    EXPECT_STREQ(identifier.text(), "VSTMute Group Sources");
    // Editing the preference must write through to the manager's static setting, for on and for
    // off.
    static_cast<GPreferenceValue*>(found)->getValue()->edit(1);
    EXPECT_TRUE(PSoloManager::getMuteGroupSources());
    static_cast<GPreferenceValue*>(found)->getValue()->edit(0);
    EXPECT_FALSE(PSoloManager::getMuteGroupSources());
    PSoloManager::setMuteGroupSources(before);
    preferences->release();
}
