#pragma once
// A busy server's refusals, for a test. While a JackOpenRefusal lives, the
// next opens of a JACK client of its name fail as jackd fails an open it
// cannot serve for the moment (JackFailure | JackServerError); while a
// JackConnectRefusal lives, the next links asked from a source port of its
// name fail as a refused jack_connect does. Every other call goes to
// libjack: the test program's own jack_client_open and jack_connect
// (JackRefusals.cpp) stand in front of libjack's. A program the test
// starts gets them preloaded (LD_PRELOAD, the module tw_jack_refusals):
// there every open of the client TW_TEST_REFUSED_JACK_CLIENT names is
// refused.
//
//     tw::test::JackOpenRefusal refusal("TW MIDI Test", 1);
//     ...the code under test opens its client, and is refused once...
//     EXPECT_EQ(refusal.refused(), 1);
#include <string>

namespace tw::test {

class JackOpenRefusal
{
public:
    JackOpenRefusal(std::string clientName, int times);
    ~JackOpenRefusal();
    JackOpenRefusal(const JackOpenRefusal&) = delete;
    JackOpenRefusal& operator=(const JackOpenRefusal&) = delete;

    // How many opens were refused so far.
    int refused() const;
};

class JackConnectRefusal
{
public:
    JackConnectRefusal(std::string sourcePort, int times);
    ~JackConnectRefusal();
    JackConnectRefusal(const JackConnectRefusal&) = delete;
    JackConnectRefusal& operator=(const JackConnectRefusal&) = delete;

    // How many links were refused so far.
    int refused() const;
};

}  // namespace tw::test
