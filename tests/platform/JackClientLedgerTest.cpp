// The process's book of its JACK clients: a loss heard from one client holds
// back every open until each client is let go or shown alive, and tells the
// owners once. No server is needed for those: a refused open never reaches
// libjack. A server that did not answer is not asked again for a moment, and
// is found once it comes.
#include "platform/jack/JackClientLedger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "JackTestServer.h"
#include "WaitFor.h"

namespace {

using tw::platform::JackClientLedger;
using Fate = JackClientLedger::Fate;

TEST(JackClientLedger, ALossHeardHoldsBackOpensUntilEveryClientIsLetGo)
{
    const int32_t audio = JackClientLedger::enter();
    const int32_t midi = JackClientLedger::enter();
    ASSERT_GE(audio, 0);
    ASSERT_GE(midi, 0);
    EXPECT_FALSE(JackClientLedger::lossHeard());

    JackClientLedger::suspect(midi);  // its shutdown callback came
    EXPECT_TRUE(JackClientLedger::lossHeard());
    int32_t slot = 7;
    EXPECT_EQ(JackClientLedger::open("tw-ledger-test", slot), nullptr);
    EXPECT_EQ(slot, -1);

    // The MIDI client is lost; the audio client, which heard nothing yet, is
    // as good as gone with it until it is let go too.
    JackClientLedger::leave(midi, Fate::Lost);
    EXPECT_TRUE(JackClientLedger::lossHeard());
    JackClientLedger::leave(audio, Fate::Lost);
    EXPECT_FALSE(JackClientLedger::lossHeard());
}

TEST(JackClientLedger, AClientThatCyclesOnEndsTheLoss)
{
    struct Case
    {
        const char* what;
        bool firstLeavesLost;  // the suspected one was judged lost before the other was acquitted
    };
    for (const Case& c : {Case{"suspected, then shown alive", false}, Case{"one let go lost, the other alive", true}}) {
        SCOPED_TRACE(c.what);
        const int32_t first = JackClientLedger::enter();
        const int32_t second = JackClientLedger::enter();
        JackClientLedger::suspect(first);
        if (c.firstLeavesLost) {
            JackClientLedger::leave(first, Fate::Lost);
            JackClientLedger::suspect(second);
            EXPECT_TRUE(JackClientLedger::lossHeard());
            JackClientLedger::acquit(second);
        } else {
            JackClientLedger::acquit(first);
        }
        EXPECT_FALSE(JackClientLedger::lossHeard());
        if (!c.firstLeavesLost)
            JackClientLedger::leave(first, Fate::Closed);
        JackClientLedger::leave(second, Fate::Closed);
        EXPECT_FALSE(JackClientLedger::lossHeard());
    }
}

TEST(JackClientLedger, OwnersAreWokenWhenAClientIsFirstSuspectedAndWhenOneIsLost)
{
    static std::atomic<int> woken{0};
    const auto wake = [](void*) { woken.fetch_add(1); };
    JackClientLedger::addWaker(wake, nullptr);
    const int32_t client = JackClientLedger::enter();
    JackClientLedger::suspect(client);
    JackClientLedger::suspect(client);
    EXPECT_EQ(woken.load(), 1);
    JackClientLedger::leave(client, Fate::Lost);
    EXPECT_EQ(woken.load(), 2);
    JackClientLedger::removeWaker(wake, nullptr);
    EXPECT_FALSE(JackClientLedger::lossHeard());
}

TEST(JackClientLedger, AServerThatDidNotAnswerIsFoundOnceItComesAndAnotherIsAskedAtOnce)
{
    // Declared first, named the default first: it puts back the default
    // the test found when it ends last.
    tw::test::JackTestServer later("tw-ledger-later");
    tw::test::JackTestServer running("tw-ledger-run");
    if (const std::string why = running.start(); !why.empty())
        GTEST_SKIP() << why;
    // Named before it runs: it does not answer.
    later.makeDefault();
    int32_t slot = -1;
    ASSERT_EQ(JackClientLedger::open("tw-ledger", slot), nullptr);
    // Another server is asked at once: what is remembered is that server's
    // silence, not every server's.
    running.makeDefault();
    jack_client_t* client = JackClientLedger::open("tw-ledger", slot);
    ASSERT_NE(client, nullptr) << "a running server was not asked";
    jack_client_close(client);
    JackClientLedger::leave(slot, Fate::Closed);

    later.makeDefault();
    ASSERT_EQ(JackClientLedger::open("tw-ledger", slot), nullptr);
    if (const std::string why = later.start(); !why.empty())
        GTEST_SKIP() << why;
    client = nullptr;
    ASSERT_TRUE(tw::test::waitUntil([&] {
        client = JackClientLedger::open("tw-ledger", slot);
        return client != nullptr;
    })) << "a server that came after it did not answer was never found";
    jack_client_close(client);
    JackClientLedger::leave(slot, Fate::Closed);
    EXPECT_FALSE(JackClientLedger::lossHeard());
}

}  // namespace
