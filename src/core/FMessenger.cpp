#include "core/FMessenger.h"

#include <memory>
#include <vector>

#include "containers/CmLinkedList.h"
#include "containers/FIDSet.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "io/NMessenger.h"

namespace {

// Constructed on first use and destroyed in reverse order, so a receiver or
// message made in another unit's static initialiser finds them alive.
FMessenger& globalMessenger()
{
    static FMessenger messenger;
    return messenger;
}

std::atomic<bool> globalCleared{false};

FIDSet& receiverIds()
{
    static FIDSet ids(1000, 128);
    return ids;
}

FLock& receiverIdLock()
{
    static FLock lock;
    return lock;
}

int32 allocateReceiverId()
{
    FLock::Holder hold(receiverIdLock());
    return receiverIds().allocate();
}

// Made before main, in this order, like the registrations below.
[[maybe_unused]] const bool globalsMade = (globalMessenger(), receiverIds(), receiverIdLock(), true);

// Moves the entries that match from the queue to removed, keeping the order
// of the others; nothing is released, so no object code runs under a lock.
void moveMatching(CmQueue& queue, const FUnknown* receiver, FMessage* filter, CmQueue& removed)
{
    const int32 count = queue.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* entry = static_cast<FPostedMessage*>(queue.dequeue());
        (entry->matches(receiver, filter) ? removed : queue).enqueue(entry);
    }
}

bool holdsEntryFor(const CmQueue& queue, const FUnknown* receiver)
{
    auto test = [](CmObject* element, void* wanted) {
        return static_cast<FPostedMessage*>(element)->matches(static_cast<const FUnknown*>(wanted), nullptr);
    };
    return queue.firstThat(test, const_cast<FUnknown*>(receiver)) != nullptr;
}

// The framework object behind an interface (the zero identifier answers it
// without a reference), or null for a foreign object.
CmObject* objectBehind(FUnknown* unknown)
{
    void* behind = nullptr;
    if (!unknown || unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("CmObject") ? object : nullptr;
}

FMessage* messageBehind(IMessage* message)
{
    CmObject* object = objectBehind(message);
    return object && object->isKindOf("FMessage") ? static_cast<FMessage*>(object) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// FPostedMessage

FPostedMessage::FPostedMessage(FMessage* newMessage, FUnknown* newReceiver)
    : message(newMessage), receiver(newReceiver)
{
}

FPostedMessage::FPostedMessage(const FPostedMessage& other)
    : CmObject(other), message(other.message), receiver(other.receiver)
{
    if (message)
        message->addRef();
}

FPostedMessage::~FPostedMessage()
{
    if (message)
        message->release();
}

CmObject* FPostedMessage::clone() const
{
    return new FPostedMessage(*this);
}

bool FPostedMessage::matches(const FUnknown* someReceiver, FMessage* filter) const
{
    return receiver == someReceiver && (!filter || (message && message->is(filter->getID())));
}

// ---------------------------------------------------------------------------
// FReceiver

CM_REGISTER_CLASS(FReceiver, CmObject, 0);

FReceiver::FReceiver() : FReceiver(nullptr) {}

FReceiver::FReceiver(void* newTarget) : id(allocateReceiverId()), target(newTarget) {}

// A fresh id: each receiver gives its own back when it dies.
FReceiver::FReceiver(const FReceiver& other) : CmObject(other), id(allocateReceiverId()), target(other.target) {}

FReceiver::~FReceiver()
{
    FLock::Holder hold(receiverIdLock());
    receiverIds().release(id);
}

CmObject* FReceiver::clone() const
{
    return new FReceiver(*this);
}

int32 FReceiver::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FReceiver"))
        return CmObject::compare(other);
    const int32 otherId = static_cast<const FReceiver*>(other)->id;
    return id < otherId ? -1 : id > otherId ? 1 : 0;
}

// ---------------------------------------------------------------------------
// FMessenger

CM_REGISTER_CLASS(FMessenger, CmObject, 0);

namespace {

// The messenger's face for components: the global one, none once cleared.
FUnknown* provideMessenger()
{
    FMessenger* messenger = FMessenger::instance();
    return messenger ? static_cast<IMessenger*>(messenger) : nullptr;
}

const bool messengerOffered = [] {
    addStartupFunction([] { FHostClasses::addClass(IMessenger::iid, provideMessenger); });
    return true;
}();

}  // namespace

FMessenger::FMessenger() : receivers(3), skip(false), suspended(false), groups(nullptr)
{
    posted.setOwnership(CmContainer::kOwned);
    processing.setOwnership(CmContainer::kOwned);
}

FMessenger::~FMessenger()
{
    if (groups)
        groups->release();
    std::vector<CmObject*> names;
    std::unique_ptr<CmIterator> iterator(receivers.newIterator());
    while (!iterator->isDone())
        names.push_back(static_cast<CmAssociation*>(iterator->next())->key);
    iterator.reset();
    receivers.removeAll();  // mode 0: frees the associations only
    for (CmObject* name : names)
        name->release();
    // The queues release their remaining entries, and so their messages.
}

CmObject* FMessenger::clone() const
{
    return new FMessenger;
}

FMessenger* FMessenger::instance()
{
    return globalCleared.load(std::memory_order_acquire) ? nullptr : &globalMessenger();
}

void FMessenger::clearInstance()
{
    globalCleared.store(true, std::memory_order_release);
}

int32 FMessenger::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IMessenger::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMessenger*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FMessenger::addRef()
{
    return this == &globalMessenger() ? 1 : CmObject::addRef();
}

int32 FMessenger::release()
{
    return this == &globalMessenger() ? 1 : CmObject::release();
}

void FMessenger::post(FUnknown* receiver, FMessage* message, bool unique)
{
    if (!message)
        return;
    auto* entry = new FPostedMessage(message, receiver);
    auto sameIdForSameReceiver = [](CmObject* element, void* wanted) {
        const auto* newEntry = static_cast<const FPostedMessage*>(wanted);
        return static_cast<FPostedMessage*>(element)->matches(newEntry->getReceiver(), newEntry->getMessage());
    };
    bool queued = false;
    {
        FLock::Holder hold(postedLock);
        if (!unique || !posted.firstThat(sameIdForSameReceiver, entry))
            queued = posted.enqueue(entry);
    }
    // Released outside the lock: the message may own objects whose
    // destructors post or remove messages themselves.
    if (!queued)
        entry->release();
}

void FMessenger::processMessages()
{
    if (suspended.load())
        return;
    if (skip.exchange(false))
        return;
    {
        FLock::Holder hold(postedLock);
        if (posted.isEmpty())
            return;
    }
    // The registry lock first: handlers may use the named and group
    // operations, and unregisterReceiver takes the registry lock before the
    // processing lock. Taking them in the other order here would let a
    // delivery and an unregistering thread wait on each other for ever.
    FLock::Holder registry(registryLock);
    FLock::Holder pass(processingLock);
    {
        FLock::Holder hold(postedLock);
        while (CmObject* entry = posted.dequeue())
            processing.enqueue(entry);
    }
    // One entry at a time out of the queue, so that a handler may remove
    // pending messages or run a nested pass without disturbing this one.
    while (CmObject* entry = processing.dequeue()) {
        deliver(*static_cast<FPostedMessage*>(entry));
        entry->release();
    }
}

void FMessenger::deliver(const FPostedMessage& entry)
{
    FUnknown* receiver = entry.getReceiver();
    FMessage* message = entry.getMessage();
    if (!receiver || !message)
        return;
    void* face = nullptr;
    if (receiver->queryInterface(IMessageReceiver::iid.bytes(), &face) == 0 && face) {
        auto* messageReceiver = static_cast<IMessageReceiver*>(face);
        messageReceiver->notify(static_cast<IMessage*>(message));
        messageReceiver->release();
        return;
    }
    if (CmObject* object = objectBehind(receiver))
        object->notify(message);
}

void FMessenger::skipNextProcessing()
{
    skip.store(true);
}

bool FMessenger::suspend(bool state)
{
    return suspended.exchange(state);
}

void FMessenger::removePending(FUnknown* receiver, FMessage* filter)
{
    CmQueue removed;  // destroyed after the locks are let go: releases there
    removed.setOwnership(CmContainer::kOwned);
    FLock::Holder pass(processingLock);
    FLock::Holder hold(postedLock);
    moveMatching(posted, receiver, filter, removed);
    moveMatching(processing, receiver, filter, removed);
}

bool FMessenger::hasPending(FUnknown* receiver)
{
    FLock::Holder pass(processingLock);
    FLock::Holder hold(postedLock);
    if (!receiver)
        return !posted.isEmpty();
    return holdsEntryFor(posted, receiver) || holdsEntryFor(processing, receiver);
}

CmObject* FMessenger::findReceiver(const char* name) const
{
    if (!name)
        return nullptr;
    CmString probe(name);
    return receivers.getValue(&probe);
}

bool FMessenger::registerReceiver(const char* name, CmObject* receiver)
{
    if (!name)
        return false;
    FLock::Holder registry(registryLock);
    auto* key = new CmString(name);
    if (receivers.add(key, receiver))
        return true;
    key->release();
    return false;
}

bool FMessenger::unregisterReceiver(const char* name)
{
    if (!name)
        return false;
    FLock::Holder registry(registryLock);
    CmString probe(name);
    CmAssociation* association = receivers.findAssociation(&probe);
    if (!association)
        return false;
    CmObject* key = association->key;
    CmObject* receiver = association->value;
    receivers.remove(&probe);
    key->release();
    removePending(receiver);
    return true;
}

int32 FMessenger::send(CmObject* receiver, FMessage* message)
{
    return receiver && message ? receiver->notify(message) : 0;
}

int32 FMessenger::sendByName(const char* name, FMessage* message, bool forward)
{
    FLock::Holder registry(registryLock);
    CmObject* receiver = findReceiver(name);
    if (!receiver || !message)
        return 0;
    if (forward) {
        // Receivers of the same name in the other running instances get it
        // too (only from a started network messenger).
        if (NMessenger* network = NMessenger::getGlobal())
            network->sendToAll(name, message);
    }
    return receiver->notify(message);
}

void FMessenger::postByName(const char* name, FMessage* message, bool forward)
{
    if (!message)
        return;
    FLock::Holder registry(registryLock);
    CmObject* receiver = findReceiver(name);
    if (!receiver) {
        message->release();
        return;
    }
    if (forward) {
        if (NMessenger* network = NMessenger::getGlobal())
            network->sendToAll(name, message);
    }
    post(receiver, message, false);
}

CmLinkedList* FMessenger::findGroup(int32 group) const
{
    if (!groups || group < 1 || group > groups->getCount())
        return nullptr;
    return static_cast<CmLinkedList*>(groups->at(group - 1));
}

int32 FMessenger::createGroup()
{
    FLock::Holder registry(registryLock);
    if (!groups) {
        groups = new CmLinkedList;
        groups->setOwnership(CmContainer::kOwned);
    }
    auto* group = new CmLinkedList;
    if (!groups->append(group)) {
        group->release();
        return 0;
    }
    return groups->getCount();
}

bool FMessenger::addToGroup(int32 group, CmObject* receiver)
{
    FLock::Holder registry(registryLock);
    CmLinkedList* list = findGroup(group);
    return list && list->add(receiver);
}

bool FMessenger::removeFromGroup(int32 group, CmObject* receiver)
{
    FLock::Holder registry(registryLock);
    CmLinkedList* list = findGroup(group);
    return list && list->remove(receiver);
}

bool FMessenger::removeGroup(int32 group)
{
    FLock::Holder registry(registryLock);
    return findGroup(group) && groups->removeAt(group - 1);
}

void FMessenger::broadcast(int32 group, FMessage* message)
{
    if (!message)
        return;
    {
        FLock::Holder registry(registryLock);
        if (CmLinkedList* list = findGroup(group)) {
            std::unique_ptr<CmIterator> iterator(list->newIterator());
            while (!iterator->isDone())
                post(iterator->next(), static_cast<FMessage*>(message->clone()), false);
        }
    }
    message->release();
}

bool FMessenger::sendToGroup(int32 group, FMessage* message)
{
    FLock::Holder registry(registryLock);
    if (!groups)
        return false;
    CmLinkedList* list = findGroup(group);
    if (!list || !message)
        return true;
    // A snapshot: a receiver may leave the group (or a group may go) while
    // it handles the message.
    CmLinkedList receiversNow(*list);
    std::unique_ptr<CmIterator> iterator(receiversNow.newIterator());
    while (!iterator->isDone())
        iterator->next()->notify(message);
    return true;
}

void FMessenger::postMessage(FUnknown* receiver, IMessage* message)
{
    if (FMessage* own = messageBehind(message))
        post(receiver, own, false);
}

void FMessenger::removeMessages(FUnknown* receiver, IMessage* filter)
{
    removePending(receiver, messageBehind(filter));
}

bool FMessenger::hasMessages(FUnknown* receiver)
{
    return hasPending(receiver);
}
