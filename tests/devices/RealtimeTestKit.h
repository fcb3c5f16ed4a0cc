#pragma once
// Shared by the programs that check a path does not touch the heap once warm.
// RealtimeTestKit.cpp replaces the global allocation functions with ones that
// count the calls made on the thread that asked for counting; a program that
// links it runs every test under them, so it stays a program of its own.
//
//     startCountingAllocations();
//     ...the path under test...
//     EXPECT_EQ(stopCountingAllocations(), 0);
#include "devices/IMidiEventReceiver.h"
#include "devices/PMidiEvent.h"

namespace realtimetest {

// Counting starts at zero on the calling thread.
void startCountingAllocations();
// Ends counting on the calling thread; the allocations made since the start.
long stopCountingAllocations();

// Counts the events it hears and adds up their data bytes.
class SummingReceiver : public IMidiEventReceiver
{
public:
    virtual ~SummingReceiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        ++count;
        sum += event->getData1() + event->getData2();
    }
    long count = 0;
    long sum = 0;
};

}  // namespace realtimetest
