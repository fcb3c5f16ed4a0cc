#include "core/FNotifiyInThread.h"

#include "core/FMessage.h"
#include "core/FMessenger.h"

FNotifiyInThread::FNotifiyInThread(CmObject* workTarget, const char* threadName, int32 threadId, bool suspended)
    : target(workTarget), name(threadName), id(threadId)
{
    holdTarget();
    if (!suspended)
        start();  // the last thing here: run may delete this object at once
}

FNotifiyInThread::FNotifiyInThread(const FNotifiyInThread& other)
    : FThread(), CmObject(other), target(other.target), name(other.name), id(other.id)
{
    holdTarget();
}

FNotifiyInThread::~FNotifiyInThread()
{
    if (holdsTarget)
        target->decRef();
}

CmObject* FNotifiyInThread::clone() const
{
    return new FNotifiyInThread(*this);
}

void FNotifiyInThread::holdTarget()
{
    if (target) {
        target->incRef();
        holdsTarget = true;
    }
}

const char* FNotifiyInThread::getName() const
{
    return name.text();
}

int32 FNotifiyInThread::run()
{
    FMessenger* messenger = FMessenger::instance();
    if (holdsTarget && messenger) {
        holdsTarget = false;
        FMessage entry("threadEntry");
        entry.setIntAttr("id", id);
        target->notify(&entry);
        // Our reference was the last one: the target is gone, and nobody is
        // left to hear that the work ended.
        if (target->decRef() != 0) {
            auto* finished = new FMessage("threadFinished");
            finished->setIntAttr("id", id);
            messenger->post(target, finished, false);
        }
    }
    // Without a messenger the destructor hands the target back.
    CmObject::decRef();  // the thread's own reference; may delete this
    return 0;
}
