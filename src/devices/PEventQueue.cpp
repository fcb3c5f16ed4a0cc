#include "devices/PEventQueue.h"

#include <algorithm>

// The queue has no class record of its own: it answers CmIDLinkedList's.

PEventQueue::PEventQueue()
{
    setOwnership(kShared);
}

// An event has one pair of links, so a copy cannot hold the source's events:
// it starts empty in the shared mode.
PEventQueue::PEventQueue(const PEventQueue& other) : CmIDLinkedList()
{
    (void)other;
    setOwnership(kShared);
}

PEventQueue::~PEventQueue() = default;

CmObject* PEventQueue::clone() const
{
    return new PEventQueue(*this);
}

bool PEventQueue::add(CmObject*)
{
    return false;
}

bool PEventQueue::remove(CmObject*)
{
    return false;
}

CmObject* PEventQueue::findEqual(const CmObject*) const
{
    return nullptr;
}

bool PEventQueue::containsEqual(const CmObject*) const
{
    return false;
}

bool PEventQueue::insertByTime(PEvent* event)
{
    if (!event)
        return false;
    const double t = event->getTime();
    for (CmIDLink* walk = getLast(); walk; walk = walk->getPrevious()) {
        if (static_cast<PEvent*>(walk)->getTime() <= t)
            return insertAfter(walk, event);
    }
    return isEmpty() ? append(event) : prepend(event);
}

void PEventQueue::assign(const PEventQueue& other)
{
    if (&other == this)
        return;
    removeAll();
    copyFrom(other);
}

// ---------------------------------------------------------------------------

CM_REGISTER_CLASS(PRampEvent, PEvent, 0);

PRampEvent::PRampEvent() : rampWord(0), key(0), startValue(0.0f), endValue(0.0f) {}

PRampEvent::PRampEvent(int32 k, double t, double l, float start, float end)
    : rampWord(0), key(k), startValue(start), endValue(end)
{
    setTime(t);
    setLength(l);
}

PRampEvent::PRampEvent(const PRampEvent& other)
    : PEvent(other), rampWord(other.rampWord), key(other.key), startValue(other.startValue),
      endValue(other.endValue)
{
}

CmObject* PRampEvent::clone() const
{
    return new PRampEvent(*this);
}

// ---------------------------------------------------------------------------

// Registered under CmIDLinkedList (PEventQueue answers its record).
CM_REGISTER_CLASS(PEventQueueLocked, PEventQueue, 0);

PEventQueueLocked::PEventQueueLocked() : busy(0), flushPending(false), removePending(false), pendingKey(0) {}

PEventQueueLocked::PEventQueueLocked(const PEventQueueLocked& other)
    : PEventQueue(other), busy(0), flushPending(false), removePending(false), pendingKey(0)
{
}

PEventQueueLocked::~PEventQueueLocked() = default;

CmObject* PEventQueueLocked::clone() const
{
    return new PEventQueueLocked(*this);
}

bool PEventQueueLocked::enter()
{
    return atomicIncrement(&busy) == 0;
}

void PEventQueueLocked::leave()
{
    atomicDecrement(&busy);
}

bool PEventQueueLocked::add(CmObject*)
{
    return false;
}

void PEventQueueLocked::removeAll()
{
    if (enter()) {
        PEventQueue::removeAll();
        flushPending = false;
    } else {
        flushPending = true;
    }
    leave();
}

void PEventQueueLocked::removeByKey(int32 key)
{
    CmIDLink* walk = getFirst();
    while (walk) {
        CmIDLink* following = walk->getNext();
        auto* ramp = dynamic_cast<PRampEvent*>(walk);
        if (ramp && ramp->getKey() == key)
            unlink(walk);
        walk = following;
    }
}

void PEventQueueLocked::removeByKeyDeferred(int32 key)
{
    if (enter()) {
        removeByKey(key);
        removePending = false;
    } else {
        pendingKey = key;
        removePending = true;
    }
    leave();
}

void PEventQueueLocked::applyPending()
{
    if (flushPending.exchange(false))
        PEventQueue::removeAll();
    if (removePending.exchange(false))
        removeByKey(pendingKey.load());
}

bool PEventQueueLocked::insertLocked(PEvent* event)
{
    bool inserted = false;
    if (enter()) {
        applyPending();
        inserted = insertByTime(event);
    }
    leave();
    return inserted;
}

bool PEventQueueLocked::dispatchRamp(double& from, double& to, float& startValue, float& endValue, int32& key)
{
    bool answered = false;
    if (enter()) {
        applyPending();
        for (;;) {
            auto* first = static_cast<PEvent*>(getFirst());
            if (!first || to <= first->getTime())
                break;
            auto* ramp = dynamic_cast<PRampEvent*>(first);
            // Only ramp events carry start and end values; anything else and
            // anything wholly in the past is dropped.
            if (!ramp || from >= first->getEndTime()) {
                unlink(first);
                continue;
            }
            key = ramp->getKey();
            const double t0 = ramp->getTime();
            const double t1 = ramp->getEndTime();
            const float vs = ramp->getStartValue();
            if (t0 >= t1) {
                startValue = endValue = vs;
                unlink(ramp);
                answered = true;
                break;
            }
            const double lo = std::max(from, t0);
            const double hi = std::min(to, t1);
            const double slope = (static_cast<double>(ramp->getEndValue()) - vs) / (t1 - t0);
            startValue = static_cast<float>(vs + (lo - t0) * slope);
            endValue = static_cast<float>(vs + (hi - t0) * slope);
            from = lo;
            to = hi;
            ramp->setTime(hi);
            ramp->setLength(t1 - hi);
            ramp->setStartValue(endValue);
            answered = true;
            break;
        }
    }
    leave();
    return answered;
}
