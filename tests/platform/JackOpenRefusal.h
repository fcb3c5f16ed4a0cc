#pragma once
// A busy server's refusal, for a test: while a JackOpenRefusal lives, the
// next opens of a JACK client of its name fail as jackd fails an open it
// cannot serve for the moment (JackFailure | JackServerError), and every
// other open goes to libjack. The test program's own jack_client_open
// (JackOpenRefusal.cpp) stands in front of libjack's.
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

}  // namespace tw::test
