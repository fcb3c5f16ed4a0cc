#pragma once
// Shared by the programs that check a path stays real-time safe once warm.
// RealtimeTestKit.cpp replaces the global allocation functions and the
// blocking lock and wait calls of the C library with ones that count the
// calls made on the thread that asked for counting; a program that links it
// runs every test under them, so it stays a program of its own.
//
//     startCounting();
//     ...the path under test...
//     const RealtimeCounts counts = stopCounting();
//     EXPECT_EQ(counts.allocations, 0);
//     EXPECT_EQ(counts.frees, 0);
//     EXPECT_EQ(counts.blockingLocks, 0);
#include "devices/IMidiEventReceiver.h"
#include "devices/PMidiEvent.h"

namespace realtimetest {

struct RealtimeCounts
{
    long allocations = 0;    // operator new of any form
    long frees = 0;          // operator delete of any form, of a block
    long blockingLocks = 0;  // mutex locks and semaphore or condition waits that may block
    long contendedLocks = 0; // of those, mutex locks that found the mutex taken

    RealtimeCounts& operator+=(const RealtimeCounts& other)
    {
        allocations += other.allocations;
        frees += other.frees;
        blockingLocks += other.blockingLocks;
        contendedLocks += other.contendedLocks;
        return *this;
    }
};

// Counting starts at zero on the calling thread.
void startCounting();
// Ends counting on the calling thread; what was counted since the start.
RealtimeCounts stopCounting();

// The allocations alone, for the checks written before frees and locks
// were counted.
void startCountingAllocations();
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
