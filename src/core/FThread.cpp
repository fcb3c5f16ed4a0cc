#include "core/FThread.h"

#include <climits>

namespace {

using tw::platform::Scheduling;
using tw::platform::SchedulingPolicy;

constexpr Scheduling kLevels[] = {
    {SchedulingPolicy::TimeSharing, 15}, {SchedulingPolicy::TimeSharing, 27}, {SchedulingPolicy::TimeSharing, 31},
    {SchedulingPolicy::RoundRobin, 35},  {SchedulingPolicy::RoundRobin, 39},  {SchedulingPolicy::RoundRobin, 48},
};

bool isLevel(int32 level)
{
    return level >= 0 && level <= 5;
}

}  // namespace

FThread::FThread() = default;

FThread::~FThread() = default;

Scheduling FThread::schedulingForLevel(int32 level)
{
    return isLevel(level) ? kLevels[level] : kLevels[kDefaultPriority];
}

bool FThread::setPriority(int32 newLevel)
{
    level.store(newLevel, std::memory_order_release);
    if (!thread.isCreated())
        return false;
    // Asked again when the system still differs (an inherited niceness, an
    // earlier refusal), so the thread gets the level wherever it may.
    if (isLevel(newLevel) && (thread.requested() != kLevels[newLevel] || thread.applied() != kLevels[newLevel]))
        thread.setScheduling(kLevels[newLevel]);
    return true;
}

void FThread::stop() {}

int32 FThread::run()
{
    return 0;
}

const char* FThread::getName() const
{
    return name.text();
}

void FThread::setName(const char* newName)
{
    name = newName;
}

void FThread::entry(void* self)
{
    // Nothing of the object may be touched after run returns: a body may end
    // by deleting its own object.
    static_cast<FThread*>(self)->run();
}

void FThread::start()
{
    if (started)
        return;
    started = true;
    if (!thread.create(&FThread::entry, this))
        return;
    // Through the virtual call, so that a subclass's own priority rule holds
    // from the body's first instruction.
    setPriority(getPriority());
    thread.open();
}

bool FThread::join(int32 timeoutMs)
{
    if (!started)
        return true;
    return thread.join(timeoutMs < 0 ? -1 : timeoutMs);
}

void FThread::cancel()
{
    cancelRequested.store(true, std::memory_order_release);
    stop();
}

void FThread::sleep(int32 ms)
{
    if (ms < 0) {
        for (;;)
            tw::platform::sleepMilliseconds(INT32_MAX);
    }
    tw::platform::sleepMilliseconds(ms);
}
