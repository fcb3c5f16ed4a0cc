#include "devices/PPortConnections.h"

#include <atomic>

namespace PPortConnections {
namespace {

struct Retired
{
    PPortConnectionList* list;
    uint64 epoch;
};

struct Domain
{
    // Sequentially consistent throughout: a walker's entry (count, then
    // epoch check) and a writer's advance (count check, then epoch store)
    // must be seen in one order by both sides.
    std::atomic<uint64> epoch{2};
    std::atomic<int64> inFlight[2] = {0, 0};
    FLock lock;
    std::vector<Retired> retired;  // under lock
};

Domain& domain()
{
    // Never destroyed: ports released by static destructors at exit still
    // retire their arrays here.
    static Domain* instance = new Domain();
    return *instance;
}

}  // namespace

ReadGuard::ReadGuard()
{
    Domain& d = domain();
    for (;;) {
        const uint64 e = d.epoch.load();
        const int32 s = static_cast<int32>(e & 1);
        d.inFlight[s].fetch_add(1);
        if (d.epoch.load() == e) {
            slot = s;
            return;
        }
        // The epoch moved on between the two reads: the writer may not have
        // seen this entry, so enter again under the new epoch.
        d.inFlight[s].fetch_sub(1);
    }
}

ReadGuard::~ReadGuard()
{
    domain().inFlight[slot].fetch_sub(1);
}

FLock& writerLock()
{
    return domain().lock;
}

void retire(PPortConnectionList* list)
{
    if (!list)
        return;
    Domain& d = domain();
    FLock::Holder hold(d.lock);
    d.retired.push_back(Retired{list, d.epoch.load()});
}

void collect()
{
    Domain& d = domain();
    FLock::Holder hold(d.lock);
    if (d.retired.empty())
        return;
    // Up to two steps: a step into epoch e + 1 needs the walkers of e - 1
    // (the slot e + 1 will use) to be gone.
    for (int round = 0; round < 2; ++round) {
        const uint64 e = d.epoch.load();
        if (d.inFlight[(e - 1) & 1].load() != 0)
            break;
        d.epoch.store(e + 1);
    }
    const uint64 now = d.epoch.load();
    std::size_t kept = 0;
    for (const Retired& item : d.retired) {
        if (item.epoch + 2 <= now)
            delete item.list;
        else
            d.retired[kept++] = item;
    }
    d.retired.resize(kept);
}

int32 countRetired()
{
    Domain& d = domain();
    FLock::Holder hold(d.lock);
    return static_cast<int32>(d.retired.size());
}

}  // namespace PPortConnections
