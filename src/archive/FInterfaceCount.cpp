#include "archive/FInterfaceCount.h"

#include <atomic>

namespace {
constinit std::atomic<int32> liveInterfaceObjects{0};
}

void incrementInstanceCount()
{
    liveInterfaceObjects.fetch_add(1, std::memory_order_relaxed);
}

void decrementInstanceCount()
{
    liveInterfaceObjects.fetch_sub(1, std::memory_order_relaxed);
}

int32 getInstanceCount()
{
    return liveInterfaceObjects.load(std::memory_order_relaxed);
}
