#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/FClassRegistry.h"
#include "devices/PEvent.h"
#include "devices/PEventQueue.h"
#include "devices/PMidiEvent.h"

namespace {

PEvent* eventAt(double time, int32 tag = 0)
{
    auto* event = new PEvent();
    event->setTime(time);
    event->setTag(0, tag);
    return event;
}

std::vector<int32> tagsOf(const PEventQueue& queue)
{
    std::vector<int32> tags;
    PEventQueueIterator it(&queue);
    while (PEvent* event = it.nextEvent())
        tags.push_back(event->getTag(0));
    return tags;
}

// A foreign owner that answers the playback-owner face.
class PlaybackOwner : public CmObject, public IPlaybackOwner
{
    CM_CLASS(PlaybackOwner, CmObject)

public:
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && IPlaybackOwner::iid.equals(iid)) {
            addRef();
            *obj = static_cast<IPlaybackOwner*>(this);
            return 0;
        }
        return CmObject::queryInterface(iid, obj);
    }
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
};

CmObject* PlaybackOwner::clone() const
{
    return new PlaybackOwner();
}

}  // namespace

TEST(PEvent, DefaultsAndSpan)
{
    PEvent event;
    EXPECT_DOUBLE_EQ(event.getTime(), -1.0);
    EXPECT_DOUBLE_EQ(event.getLength(), 0.0);
    EXPECT_DOUBLE_EQ(event.getEndTime(), -1.0);
    EXPECT_EQ(event.getFlags(), 0);

    event.setTime(2.0);
    event.setEndTime(1.0);  // before the start
    EXPECT_DOUBLE_EQ(event.getLength(), 0.0);
    event.setEndTime(5.0);
    EXPECT_DOUBLE_EQ(event.getLength(), 3.0);
    event.shortenBy(10.0);
    EXPECT_DOUBLE_EQ(event.getLength(), 0.0);

    PEvent moved;
    moved.setTime(1.0);
    moved.setLength(2.0);
    moved.setValue(10.0);
    moved.moveStartBy(0.5);
    EXPECT_DOUBLE_EQ(moved.getTime(), 1.5);
    EXPECT_DOUBLE_EQ(moved.getLength(), 1.5);
    EXPECT_DOUBLE_EQ(moved.getValue(), 10.5);
    EXPECT_DOUBLE_EQ(moved.getPlaybackEnd(), 3.0);
}

TEST(PEvent, CopyTakesAttachmentReferenceAndClearsScratch)
{
    auto* attachment = new CmObject();
    auto* event = new PEvent();
    event->setAttachment(attachment);
    event->setScratch(7);
    event->setAuxValue(9);
    event->setFlags(0x0210);
    event->setTag(1, 42);
    EXPECT_EQ(attachment->getRefCount(), 2);

    auto* copy = static_cast<PEvent*>(event->clone());
    EXPECT_EQ(attachment->getRefCount(), 3);
    EXPECT_EQ(copy->getScratch(), 0);
    EXPECT_EQ(copy->getAuxValue(), 9);
    EXPECT_EQ(copy->getFlags(), 0x0210);
    EXPECT_EQ(copy->getTag(1), 42);
    EXPECT_EQ(copy->getAttachment(), attachment);
    EXPECT_EQ(copy->getNext(), nullptr);

    event->release();
    copy->release();
    EXPECT_EQ(attachment->getRefCount(), 1);
    attachment->release();
}

TEST(PEvent, PlaybackFaceAndRegistration)
{
    auto* event = new PEvent();
    void* face = nullptr;
    ASSERT_EQ(event->queryInterface(IPlaybackObject::iid.bytes(), &face), 0);
    EXPECT_EQ(event->getRefCount(), 2);
    static_cast<IPlaybackObject*>(face)->release();

    EXPECT_EQ(event->getOwner(), nullptr);
    auto* plainOwner = new CmObject();
    event->setOwnerKey(plainOwner);
    EXPECT_EQ(event->getOwner(), nullptr);  // lacks the playback-owner face
    auto* owner = new PlaybackOwner();
    event->setOwnerKey(static_cast<CmObject*>(owner));
    FUnknown* ownerFace = event->getOwner();
    ASSERT_NE(ownerFace, nullptr);
    ownerFace->release();
    EXPECT_EQ(owner->getRefCount(), 1);

    EXPECT_EQ(event->getNextPlaybackObject(nullptr), nullptr);
    EXPECT_EQ(event->getNextPlaybackObject(plainOwner), nullptr);  // not an event

    PEventQueue queue;
    PEvent* second = eventAt(2.0);
    queue.insertByTime(event);
    queue.insertByTime(second);
    EXPECT_EQ(event->getNextPlaybackObject(static_cast<CmObject*>(event)), static_cast<IPlaybackObject*>(second));
    EXPECT_EQ(second->getNextPlaybackObject(static_cast<CmObject*>(event)), nullptr);
    second->release();
    event->release();
    queue.removeAll();
    plainOwner->release();
    owner->release();

    CmObject* made = FClassRegistry::instance()->createInstance("PEvent");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("CmIDLink"));
    EXPECT_STREQ(made->getClassName(), "PEvent");
    made->release();
}

TEST(PEventQueue, InsertByTimeKeepsArrivalOrderOfEqualTimes)
{
    PEventQueue queue;
    const double times[] = {1.0, 3.0, 2.0, 2.0, 0.5};
    int32 tag = 1;
    for (double t : times) {
        PEvent* event = eventAt(t, tag++);
        EXPECT_TRUE(queue.insertByTime(event));
        EXPECT_EQ(event->getRefCount(), 2);  // the queue's reference
        event->release();
    }
    EXPECT_EQ(tagsOf(queue), (std::vector<int32>{5, 1, 3, 4, 2}));
    EXPECT_EQ(queue.getCount(), 5);
    EXPECT_STREQ(queue.getClassName(), "PEventQueue");
    EXPECT_TRUE(queue.isKindOf("CmIDLinkedList"));
}

TEST(PEventQueue, GenericContainerOperationsAreRefused)
{
    PEventQueue queue;
    PEvent* event = eventAt(1.0);
    EXPECT_FALSE(queue.add(event));
    EXPECT_TRUE(queue.isEmpty());
    queue.insertByTime(event);
    EXPECT_FALSE(queue.remove(event));
    EXPECT_EQ(queue.findEqual(event), nullptr);
    EXPECT_FALSE(queue.containsEqual(event));
    EXPECT_EQ(queue.getCount(), 1);
    EXPECT_TRUE(queue.unlink(event));
    EXPECT_EQ(event->getRefCount(), 1);
    event->release();
}

TEST(PEventQueueLocked, RampDispatchWalksTheRampInSegments)
{
    PEventQueueLocked queue;
    auto* ramp = new PRampEvent(7, 0.0, 2.0, 0.0f, 10.0f);
    ASSERT_TRUE(queue.insertLocked(ramp));
    ramp->release();

    double from = 0.0, to = 1.0;
    float start = -1.0f, end = -1.0f;
    int32 key = 0;
    ASSERT_TRUE(queue.dispatchRamp(from, to, start, end, key));
    EXPECT_EQ(key, 7);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(end, 5.0f);
    EXPECT_DOUBLE_EQ(from, 0.0);
    EXPECT_DOUBLE_EQ(to, 1.0);
    EXPECT_DOUBLE_EQ(ramp->getTime(), 1.0);
    EXPECT_DOUBLE_EQ(ramp->getLength(), 1.0);
    EXPECT_FLOAT_EQ(ramp->getStartValue(), 5.0f);

    from = 1.0;
    to = 2.0;
    ASSERT_TRUE(queue.dispatchRamp(from, to, start, end, key));
    EXPECT_FLOAT_EQ(start, 5.0f);
    EXPECT_FLOAT_EQ(end, 10.0f);
    EXPECT_DOUBLE_EQ(ramp->getLength(), 0.0);
    EXPECT_EQ(queue.getCount(), 1);

    // The zero-length rest lies at 2.0, wholly in the past of from 2.0.
    from = 2.0;
    to = 3.0;
    EXPECT_FALSE(queue.dispatchRamp(from, to, start, end, key));
    EXPECT_TRUE(queue.isEmpty());
}

TEST(PEventQueueLocked, DispatchDropsEventsThatAreNotRamps)
{
    PEventQueueLocked queue;
    // A plain MIDI event has no ramp values to read: it is dropped rather
    // than read as one.
    auto* midi = new PMidiEvent(0x90, 60, 100);
    midi->setTime(0.0);
    midi->setLength(1.0);
    queue.insertLocked(midi);
    midi->release();
    auto* ramp = new PRampEvent(3, 0.5, 0.0, 4.0f, 4.0f);
    queue.insertLocked(ramp);
    ramp->release();

    double from = 0.0, to = 1.0;
    float start = 0, end = 0;
    int32 key = 0;
    ASSERT_TRUE(queue.dispatchRamp(from, to, start, end, key));
    EXPECT_EQ(key, 3);
    EXPECT_FLOAT_EQ(start, 4.0f);
    EXPECT_FLOAT_EQ(end, 4.0f);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(PEventQueueLocked, RemoveByKeyTouchesOnlyRampsOfThatKey)
{
    PEventQueueLocked queue;
    for (int32 i = 0; i < 6; ++i) {
        auto* ramp = new PRampEvent(i % 2, i, 1.0, 0, 1);
        queue.insertLocked(ramp);
        ramp->release();
    }
    auto* plain = eventAt(0.25);
    queue.insertLocked(plain);
    plain->release();
    queue.removeByKeyDeferred(1);
    EXPECT_EQ(queue.getCount(), 4);
    queue.removeByKey(0);
    EXPECT_EQ(queue.getCount(), 1);
    EXPECT_EQ(queue.getFirst(), plain);
    EXPECT_FALSE(queue.add(plain));
}

// An event whose getTime waits, when armed, until it is let go: an
// operation that reads it holds the queue's busy counter meanwhile.
class StallingEvent : public PEvent
{
public:
    double getTime() const override
    {
        if (armed.load()) {
            inside.store(true);
            while (!letGo.load())
                std::this_thread::yield();
        }
        return PEvent::getTime();
    }
    mutable std::atomic<bool> armed{false};
    mutable std::atomic<bool> inside{false};
    std::atomic<bool> letGo{false};
};

TEST(PEventQueueLocked, BusyQueueDefersRemovalsAndRefusesInsertions)
{
    PEventQueueLocked queue;
    auto* stalling = new StallingEvent();
    stalling->setTime(0.0);
    ASSERT_TRUE(queue.insertLocked(stalling));

    stalling->armed = true;
    bool firstInserted = false;
    std::thread holder([&] {
        PEvent* late = eventAt(5.0);
        firstInserted = queue.insertLocked(late);  // walks into the stalling event
        late->release();
    });
    while (!stalling->inside.load())
        std::this_thread::yield();

    PEvent* refused = eventAt(1.0);
    EXPECT_FALSE(queue.insertLocked(refused));
    EXPECT_EQ(refused->getRefCount(), 1);  // the caller keeps it
    double from = 0, to = 10;
    float start = 0, end = 0;
    int32 key = 0;
    EXPECT_FALSE(queue.dispatchRamp(from, to, start, end, key));
    queue.removeAll();  // deferred

    stalling->armed = false;
    stalling->letGo = true;
    holder.join();
    EXPECT_TRUE(firstInserted);
    EXPECT_EQ(queue.getCount(), 2);  // the deferred flush has not run yet

    // The next operation that gets in carries out the flush first.
    EXPECT_TRUE(queue.insertLocked(refused));
    EXPECT_EQ(queue.getCount(), 1);
    EXPECT_EQ(queue.getFirst(), refused);
    refused->release();
    EXPECT_EQ(stalling->getRefCount(), 1);
    stalling->release();
}
