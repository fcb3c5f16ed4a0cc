#pragma once
#include <atomic>

#include "containers/CmIDLinkedList.h"
#include "devices/PEvent.h"

// Time-ordered list of events. Events enter only through insertByTime (equal
// times keep their order of arrival) and leave through unlink or removeAll;
// the queue holds one reference per event. The generic container add,
// remove, findEqual and containsEqual are refused. No lock: the owner guards it.
class PEventQueue : public CmIDLinkedList
{
    CM_CLASS(PEventQueue, CmIDLinkedList)

public:
    PEventQueue();
    PEventQueue(const PEventQueue& other);
    PEventQueue& operator=(const PEventQueue&) = delete;
    ~PEventQueue() override;

    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    CmObject* findEqual(const CmObject* object) const override;
    bool containsEqual(const CmObject* object) const override;

    bool insertByTime(PEvent* event);
    void assign(const PEventQueue& other);

    PEvent* getFirstEvent() const { return static_cast<PEvent*>(getFirst()); }
};

// An event that carries a value ramp from a start value to an end value over
// its length, under an integer key. It is the only kind of event that
// PEventQueueLocked dispatches as ramps or removes by key.
class PRampEvent : public PEvent
{
    CM_REGISTERED_CLASS(PRampEvent, PEvent)

public:
    PRampEvent();
    PRampEvent(int32 key, double time, double length, float startValue, float endValue);
    PRampEvent(const PRampEvent& other);

    int32 getKey() const { return key; }
    void setKey(int32 k) { key = k; }
    float getStartValue() const { return startValue; }
    void setStartValue(float v) { startValue = v; }
    float getEndValue() const { return endValue; }
    void setEndValue(float v) { endValue = v; }
    int32 getRampWord() const { return rampWord; }
    void setRampWord(int32 w) { rampWord = w; }

private:
    int32 rampWord;
    int32 key;
    float startValue;
    float endValue;
};

// Event queue shared by two threads without a lock: each operation enters
// through an atomic busy counter and backs off when another thread is inside.
// A removeAll or keyed removal that backs off is remembered and carried out
// by the next operation that gets in; an insertion or ramp dispatch that
// backs off answers false (the caller keeps its event).
class PEventQueueLocked : public PEventQueue
{
    CM_REGISTERED_CLASS(PEventQueueLocked, PEventQueue)

public:
    PEventQueueLocked();
    PEventQueueLocked(const PEventQueueLocked& other);
    ~PEventQueueLocked() override;

    bool add(CmObject* object) override;
    void removeAll() override;

    // Unlinks every ramp event whose key equals key (no busy test).
    void removeByKey(int32 key);
    void removeByKeyDeferred(int32 key);
    void applyPending();
    bool insertLocked(PEvent* event);
    // One ramp segment per call inside [from, to]; see the implementation.
    bool dispatchRamp(double& from, double& to, float& startValue, float& endValue, int32& key);

private:
    // Answers true when this thread got in; leave() must follow either way.
    bool enter();
    void leave();

    alignas(8) int32 busy;
    // Written by the thread that backed off, read by the one inside: atomic,
    // so the hand-over is well defined.
    std::atomic<bool> flushPending;
    std::atomic<bool> removePending;
    std::atomic<int32> pendingKey;
};

// Walks a PEventQueue from its first event towards its last; next (and
// nextEvent) returns the current event and moves on, null at the end.
// The queue must not change while the iterator walks it; it does not hold
// references to the events it hands out.
class PEventQueueIterator : public CmIDLinkedListIterator
{
public:
    explicit PEventQueueIterator(const PEventQueue* queue) : CmIDLinkedListIterator(queue) {}

    PEvent* nextEvent() { return static_cast<PEvent*>(next()); }
};
