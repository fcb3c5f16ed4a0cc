#include "core/FWorkerThread.h"

#include <new>

struct FWorkerThread::JobRecord
{
    FWorkClass* job;
    void* data;
};

FWorkerThread::FWorkerThread(const char* workerName, int32 workerLevel) : level(workerLevel), name(workerName)
{
    setPriority(workerLevel);  // only recorded: there is no thread yet
}

FWorkerThread::~FWorkerThread() = default;

const char* FWorkerThread::getName() const
{
    return name.text();
}

bool FWorkerThread::queueJob(FWorkClass* job, void* data, bool first)
{
    auto* record = new (std::nothrow) JobRecord{job, data};
    if (!record)
        return false;
    queue.lock();
    const bool queued = first ? queue.prepend(record) : queue.append(record);
    if (queued && notStarted) {
        notStarted = false;
        setPriority(level);
        start();
    }
    queue.unlock();
    if (!queued) {
        delete record;
        return false;
    }
    wakeUp.broadcast();
    return true;
}

bool FWorkerThread::addJob(FWorkClass* job, void* data)
{
    return queueJob(job, data, false);
}

bool FWorkerThread::addJobFirst(FWorkClass* job, void* data)
{
    return queueJob(job, data, true);
}

int32 FWorkerThread::run()
{
    while (!quit) {
        queue.lock();
        currentJob = static_cast<JobRecord*>(queue.popFront());
        JobRecord* record = currentJob;
        queue.unlock();
        if (!record) {
            // A job added after the empty pop has already signalled; the
            // condition keeps that signal, so this wait returns at once.
            if (!quit)
                wakeUp.wait();
            continue;
        }
        record->job->perform(record->data);
        queue.lock();
        // Cleared meanwhile when the job was handed back to the queue.
        if (currentJob) {
            currentJob->job->destroy();
            delete currentJob;
            currentJob = nullptr;
        }
        queue.unlock();
        if (paused && !quit)
            pauseWakeUp.wait();
    }
    if (ending.loopReturned(queue))
        delete this;  // terminate has returned long ago; nothing else holds the worker
    return 0;
}

void FWorkerThread::pause()
{
    if (!paused) {
        pauseWakeUp.reset();
        paused = true;
    }
}

void FWorkerThread::resume()
{
    if (paused) {
        paused = false;
        pauseWakeUp.broadcast();
    }
}

void FWorkerThread::cancelCurrentJob(bool discard)
{
    queue.lock();
    if (currentJob) {
        currentJob->job->cancel();
        if (!discard && queue.prepend(currentJob))
            currentJob = nullptr;
    }
    queue.unlock();
}

void FWorkerThread::terminate()
{
    quit = true;
    paused = false;
    queue.lock();
    if (currentJob)
        currentJob->job->cancel();
    while (auto* record = static_cast<JobRecord*>(queue.popFront())) {
        record->job->cancel();
        record->job->destroy();
        delete record;
    }
    const bool started = !notStarted;
    queue.unlock();
    wakeUp.broadcast();
    pauseWakeUp.broadcast();
    if (ending.terminated(*this, queue, started, terminateTimeoutMs))
        delete this;
}
