#pragma once
#include <vector>

#include "core/FLock.h"
#include "core/FTypes.h"

class PPort;

// One published connection array of a port: never changed once a port
// publishes it; a change publishes a new array and retires the old one.
struct PPortConnectionList
{
    std::vector<PPort*> ports;
};

// Keeps retired connection arrays until no walk can still read them.
// A walker (any thread) holds a ReadGuard while it reads a port's array: it
// increments the counter of the current epoch and never waits. A writer
// (under the writer lock) retires the array it replaced, stamped with the
// epoch; collect moves the epoch on whenever the walkers of the previous
// epoch have all left, and frees the arrays retired two epochs back or more.
namespace PPortConnections {

class ReadGuard
{
public:
    ReadGuard();
    ~ReadGuard();
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    int32 slot;
};

// Serialises the writers of every port; recursive.
FLock& writerLock();
// Takes an array that no port publishes any more (null: nothing).
void retire(PPortConnectionList* list);
// Frees what no walk can reach; never waits for walkers.
void collect();
// Arrays retired but not yet freed.
int32 countRetired();

}  // namespace PPortConnections
