#pragma once
#include "core/CmObject.h"
#include "core/FThread.h"
#include "core/FTypesString.h"

// Runs a framework object's work on a thread of its own: the thread sends the
// target a "threadEntry" message (integer attribute "id"), and the target does
// its work in notify, on that thread, guarding whatever it shares. When it
// returns, a "threadFinished" message with the same "id" is posted to the
// target through the global messenger, so the main thread hears of the end.
// Create it with new and let it go: it holds the target from construction
// until its work is done, releases itself when run ends, and deletes itself
// then unless someone else holds a reference (take one before start to keep
// the pointer). A target that dies during its own work gets no
// "threadFinished". Construct and start on any thread.
class FNotifiyInThread : public FThread, public CmObject
{
    CM_CLASS(FNotifiyInThread, CmObject)

public:
    // With suspended false the thread starts at once; otherwise call start.
    FNotifiyInThread(CmObject* target, const char* name, int32 id, bool suspended);
    FNotifiyInThread(const FNotifiyInThread& other);  // not started; count 1
    FNotifiyInThread& operator=(const FNotifiyInThread&) = delete;
    ~FNotifiyInThread() override;

    int32 run() override;
    const char* getName() const override;

    CmObject* getTarget() const { return target; }
    int32 getId() const { return id; }

private:
    void holdTarget();

    CmObject* target;
    FTypes::String name;
    int32 id;
    // The reference taken on the target at construction, so that it cannot
    // die before the thread gets to it; run hands it back.
    bool holdsTarget = false;
};
