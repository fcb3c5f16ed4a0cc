#pragma once
#include <atomic>

#include "core/CmObject.h"
#include "core/FKeyedJobQueue.h"
#include "core/FString.h"
#include "core/FThread.h"
#include "core/FWaitCondition.h"
#include "core/FWorkerThread.h"

// A worker whose jobs may carry a key object: at most one job per key waits
// in the queue (a second addJob with that key answers false and the caller
// keeps its job), and prefer(key) moves the key's job to the front. The queue
// holds one reference on each key until its job has run or been discarded.
// The thread starts with the first job, at level 0. pause cancels the running
// job and starts no new one until resume. End it with terminate(), never
// delete (see FWorkerThread for how a job that outlasts it is handled).
// Any thread may call every operation; nothing may touch it after terminate.
class FPreferWorkerThread : public FThread, public IWorkerThread
{
public:
    explicit FPreferWorkerThread(const char* name);

    bool addJob(FWorkClass* job, void* data) override;  // without a key
    bool addJob(FWorkClass* job, CmObject* key, void* data);
    bool prefer(CmObject* key);  // false when the key is neither running nor queued
    void terminate() override;
    void removeAllJobs();  // cancels the running job and discards the queued ones
    void pause() override;
    void resume() override;

    int32 run() override;
    const char* getName() const override;

protected:
    ~FPreferWorkerThread() override;  // through terminate only

    // How long terminate waits for a running job before leaving it to the
    // thread; a subclass may shorten it.
    int32 terminateTimeoutMs = 1000;

private:
    struct JobRecord;
    void discardQueued();    // with the queue's lock held
    void waitWhilePaused();  // on the worker thread

    FWaitCondition wakeUp;
    FKeyedJobQueue queue;  // its lock also guards the fields below
    bool notStarted = true;
    std::atomic<bool> quit{false};
    std::atomic<bool> paused{false};
    JobRecord* currentJob = nullptr;
    CmObject* currentKey = nullptr;
    FString name;
    FWorkerExit ending;
};
