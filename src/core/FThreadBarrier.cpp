/*
 * Blocks callers until enough have arrived; the last one resets the tally and advances the round,
 * which releases the others.
 */
#include "core/FThreadBarrier.h"

FThreadBarrier::FThreadBarrier(int32 threadCount) : count(threadCount) {}

void FThreadBarrier::wait()
{
    mutex.lock();
    if (++arrived >= count) {
        arrived = 0;
        ++round;
        condition.broadcast();
    } else {
        const uint32 mine = round;
        while (round == mine)
            condition.wait(mutex);
    }
    mutex.unlock();
}
