#pragma once
#include <atomic>

#include "core/FLockedPointerQueue.h"
#include "core/FString.h"
#include "core/FThread.h"
#include "core/FWaitCondition.h"

// A job for a worker thread. Create it on the heap and hand it to addJob: the
// worker owns it from then on and calls destroy exactly once, after perform
// returned, or unrun when the queue is discarded (cancel, then destroy).
// perform runs on the worker thread without any lock held; cancel may come
// from any thread while perform runs, and should make perform return soon.
class FWorkClass
{
public:
    virtual void perform(void* data) = 0;
    virtual void destroy() = 0;
    virtual void cancel() {}

protected:
    virtual ~FWorkClass() = default;
};

// What every worker thread offers. Any thread may call it.
class IWorkerThread
{
public:
    virtual bool addJob(FWorkClass* job, void* data) = 0;
    virtual void terminate() = 0;  // the worker deletes itself
    virtual void pause() = 0;
    virtual void resume() = 0;

protected:
    virtual ~IWorkerThread() = default;
};

// How a worker thread ends when terminate must not wait for a running job
// forever. terminate waits up to its timeout; a job that outlasts the wait
// is neither destroyed under perform nor the worker deleted under its loop:
// the thread finishes the job and deletes the worker itself. Lock is the
// worker's queue, whose lock guards the two flags. A member of each worker.
class FWorkerExit
{
public:
    // The end of terminate, once the queue is emptied and the thread woken,
    // no lock held: true when the caller deletes the worker now (the thread
    // never started, returned in time, or is returning right now); false
    // when the thread will, and the caller must not touch the worker again.
    template <typename Lock>
    bool terminated(FThread& thread, Lock& lock, bool started, int32 timeoutMs)
    {
        if (!started || thread.join(timeoutMs))
            return true;
        thread.cancel();
        lock.lock();
        const bool ended = loopEnded;
        orphaned = !ended;
        lock.unlock();
        if (ended)
            thread.join(-1);  // it is returning right now
        return ended;
    }
    // The end of the worker loop, on the thread: true when terminate gave up
    // waiting, so that the thread deletes the worker.
    template <typename Lock>
    bool loopReturned(Lock& lock)
    {
        lock.lock();
        loopEnded = true;
        const bool deleteSelf = orphaned;
        lock.unlock();
        return deleteSelf;
    }

private:
    bool loopEnded = false;
    bool orphaned = false;
};

// Runs jobs one after the other, first in first out, on a thread of its own
// that starts with the first job, at the level given here. Create it with
// new; end it with terminate(), never delete: queued jobs are cancelled and
// destroyed unrun, the running job is asked to cancel, and the worker waits
// up to a second for it. A job that takes longer is not destroyed under its
// feet: the worker thread destroys it when perform returns and then deletes
// the worker itself. Any thread may add jobs, pause, resume and terminate;
// nothing may touch the worker after terminate.
class FWorkerThread : public FThread, public IWorkerThread
{
public:
    FWorkerThread(const char* name, int32 level);

    bool addJob(FWorkClass* job, void* data) override;  // at the tail; false only when memory is short
    virtual bool addJobFirst(FWorkClass* job, void* data);  // at the head
    void terminate() override;
    void pause() override;   // takes effect when the running job has finished
    void resume() override;
    // Asks the running job to cancel. With discard it is destroyed when
    // perform returns; without, it goes back to the head and runs again.
    void cancelCurrentJob(bool discard);

    int32 run() override;
    const char* getName() const override;

protected:
    ~FWorkerThread() override;  // through terminate only

    // How long terminate waits for a running job before leaving it to the
    // thread; a subclass may shorten it.
    int32 terminateTimeoutMs = 1000;

private:
    struct JobRecord;
    bool queueJob(FWorkClass* job, void* data, bool first);

    FWaitCondition wakeUp;
    FWaitCondition pauseWakeUp;
    FLockedPointerQueue queue;  // of JobRecord; its lock also guards the fields below
    bool notStarted = true;
    std::atomic<bool> quit{false};
    std::atomic<bool> paused{false};
    int32 level;
    JobRecord* currentJob = nullptr;
    FString name;
    FWorkerExit ending;
};
