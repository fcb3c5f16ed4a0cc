#include "core/FPreferWorkerThread.h"

#include <new>

struct FPreferWorkerThread::JobRecord
{
    FWorkClass* job;
    void* data;
};

namespace {

constexpr int32 kWorkerLevel = 0;

}  // namespace

FPreferWorkerThread::FPreferWorkerThread(const char* workerName) : name(workerName) {}

FPreferWorkerThread::~FPreferWorkerThread() = default;

const char* FPreferWorkerThread::getName() const
{
    return name.text();
}

bool FPreferWorkerThread::addJob(FWorkClass* job, void* data)
{
    return addJob(job, nullptr, data);
}

bool FPreferWorkerThread::addJob(FWorkClass* job, CmObject* key, void* data)
{
    auto* record = new (std::nothrow) JobRecord{job, data};
    if (!record)
        return false;
    queue.lock();
    // The running job's key is no longer queued: a new job for it is welcome.
    if ((key && queue.containsKey(key)) || !queue.pushBack(record, key)) {
        queue.unlock();
        delete record;
        return false;
    }
    if (key)
        key->incRef();
    if (notStarted) {
        notStarted = false;
        setPriority(kWorkerLevel);
        start();
    }
    const bool idle = !paused && !currentJob;
    queue.unlock();
    if (idle)
        wakeUp.broadcast();
    return true;
}

bool FPreferWorkerThread::prefer(CmObject* key)
{
    if (!key)
        return false;
    queue.lock();
    const bool preferred = key == currentKey || queue.moveToFront(key);
    queue.unlock();
    return preferred;
}

void FPreferWorkerThread::waitWhilePaused()
{
    // Tested again after every wake-up: a signal left over from before the
    // pause must not let a job start.
    while (paused && !quit) {
        wakeUp.wait();
        wakeUp.reset();
    }
}

int32 FPreferWorkerThread::run()
{
    while (!quit) {
        waitWhilePaused();
        if (quit)
            break;
        void* taken = nullptr;
        void* key = nullptr;
        queue.lock();
        queue.popFront(taken, key);
        auto* record = static_cast<JobRecord*>(taken);
        currentJob = record;
        currentKey = static_cast<CmObject*>(key);
        queue.unlock();
        if (!record) {
            wakeUp.wait();
            wakeUp.reset();
            continue;
        }
        record->job->perform(record->data);
        // Out of the current fields before it is destroyed, so that pause or
        // terminate on another thread never cancel a job that is gone.
        queue.lock();
        currentJob = nullptr;
        currentKey = nullptr;
        queue.unlock();
        record->job->destroy();
        delete record;
        if (key)
            static_cast<CmObject*>(key)->decRef();
        waitWhilePaused();
    }
    if (ending.loopReturned(queue))
        delete this;  // terminate has returned long ago; nothing else holds the worker
    return 0;
}

void FPreferWorkerThread::pause()
{
    queue.lock();
    if (currentJob)
        currentJob->job->cancel();
    paused = true;
    queue.unlock();
}

void FPreferWorkerThread::resume()
{
    if (paused) {
        paused = false;
        wakeUp.broadcast();
    }
}

void FPreferWorkerThread::discardQueued()
{
    for (;;) {
        void* taken = nullptr;
        void* key = nullptr;
        queue.popFront(taken, key);
        auto* record = static_cast<JobRecord*>(taken);
        if (!record)
            break;
        record->job->cancel();
        record->job->destroy();
        delete record;
        if (key)
            static_cast<CmObject*>(key)->decRef();
    }
}

void FPreferWorkerThread::removeAllJobs()
{
    paused = false;
    queue.lock();
    if (currentJob)
        currentJob->job->cancel();
    discardQueued();
    queue.unlock();
    wakeUp.broadcast();
}

void FPreferWorkerThread::terminate()
{
    quit = true;
    paused = false;
    queue.lock();
    if (currentJob)
        currentJob->job->cancel();
    discardQueued();
    const bool started = !notStarted;
    queue.unlock();
    wakeUp.broadcast();
    // A job that outlasts the wait is finished, destroyed and its key
    // released by the thread, which then deletes the worker.
    if (ending.terminated(*this, queue, started, terminateTimeoutMs))
        delete this;
}
