#pragma once
#include <atomic>

#include "containers/CmBTreeDictionary.h"
#include "containers/CmQueue.h"
#include "core/CmObject.h"
#include "core/FLock.h"
#include "core/IMessageReceiver.h"
#include "core/IMessenger.h"

class CmLinkedList;
class FMessage;

// One queued message: the entry owns one reference to the message and
// points at the receiver without counting it.
class FPostedMessage : public CmObject
{
    CM_CLASS(FPostedMessage, CmObject)

public:
    // Takes over the caller's reference to the message.
    FPostedMessage(FMessage* message, FUnknown* receiver);
    FPostedMessage(const FPostedMessage& other);
    FPostedMessage& operator=(const FPostedMessage&) = delete;
    ~FPostedMessage() override;

    FMessage* getMessage() const { return message; }
    FUnknown* getReceiver() const { return receiver; }
    // For this receiver and, when a filter is given, with the filter's id.
    bool matches(const FUnknown* someReceiver, FMessage* filter) const;

private:
    FMessage* message;
    FUnknown* receiver;
};

// A numbered handle for a target: each receiver takes the lowest free id
// from 1000 on and gives it back when it dies (a clone takes a new one).
// Receivers order by id. Any thread may create and destroy them.
class FReceiver : public CmObject
{
    CM_REGISTERED_CLASS(FReceiver, CmObject)

public:
    FReceiver();
    explicit FReceiver(void* target);
    FReceiver(const FReceiver& other);
    FReceiver& operator=(const FReceiver&) = delete;
    ~FReceiver() override;

    int32 compare(const CmObject* other) const override;

    int32 getId() const { return id; }
    void* getTarget() const { return target; }

private:
    int32 id;
    void* target;
};

// The message queue and receiver registry. Any thread posts (post hands the
// caller's reference over); the main loop's processMessages delivers, in
// posting order, on the calling thread, through IMessageReceiver when the
// receiver offers it, else through its notify. Receivers may be registered by
// name and gathered in numbered groups; send* call notify at once and leave
// the message with the caller. Nothing holds a reference to a receiver: it
// must be unregistered and its messages removed (removePending) before it dies.
// Locks, only ever in this order: registry, processing, posted queue. Posting
// takes only the last, so it never waits for a delivery; a delivery pass holds
// the first two, so removals and named/group operations of other threads wait
// for it to end. The one global messenger counts no references.
class FMessenger : public CmObject, public IMessenger
{
    CM_REGISTERED_CLASS(FMessenger, CmObject)

public:
    FMessenger();
    FMessenger(const FMessenger&) = delete;
    FMessenger& operator=(const FMessenger&) = delete;
    ~FMessenger() override;

    // The global messenger; null once clearInstance has run at shut-down.
    static FMessenger* instance();
    static void clearInstance();

    // The IMessenger identifier gives the IMessenger face; others as CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    // The global messenger answers 1 and counts nothing; a messenger made by
    // name counts like any object, so that its last release frees it.
    int32 addRef() override;
    int32 release() override;

    // With unique set, a message whose id is already pending (posted, not yet
    // in a running pass) for the same receiver is released instead.
    void post(FUnknown* receiver, FMessage* message, bool unique = false);
    void processMessages();
    // The next processMessages call delivers nothing; pending messages wait.
    void skipNextProcessing();
    // While suspended nothing is delivered. Returns the previous state.
    bool suspend(bool state);
    bool isSuspended() const { return suspended.load(); }
    // Drops the receiver's pending messages (only those with the filter's id
    // when a filter is given); waits for a running pass on another thread.
    void removePending(FUnknown* receiver, FMessage* filter = nullptr);
    // Without receiver: whether anything is posted and not yet in a pass.
    bool hasPending(FUnknown* receiver);

    // False, keeping the first, when the name is taken.
    bool registerReceiver(const char* name, CmObject* receiver);
    // Also removes the receiver's pending messages. False for unknown names.
    bool unregisterReceiver(const char* name);
    // The receiver's notify result; 0 for a null receiver or message.
    int32 send(CmObject* receiver, FMessage* message);
    // 0 when no receiver has the name.
    int32 sendByName(const char* name, FMessage* message, bool forward = false);
    // Releases the message when no receiver has the name.
    void postByName(const char* name, FMessage* message, bool forward = false);

    int32 createGroup();
    bool addToGroup(int32 group, CmObject* receiver);
    bool removeFromGroup(int32 group, CmObject* receiver);
    bool removeGroup(int32 group);
    // Posts a clone to each receiver of the group, then releases the message
    // (also when there is no such group).
    void broadcast(int32 group, FMessage* message);
    // Calls each receiver's notify; false only when no group was ever created.
    bool sendToGroup(int32 group, FMessage* message);

    // IMessenger
    void postMessage(FUnknown* receiver, IMessage* message) override;
    void removeMessages(FUnknown* receiver, IMessage* filter) override;
    bool hasMessages(FUnknown* receiver) override;

private:
    CmObject* findReceiver(const char* name) const;  // under the registry lock
    CmLinkedList* findGroup(int32 group) const;      // under the registry lock
    void deliver(const FPostedMessage& entry);

    CmBTreeDictionary receivers;  // CmString name -> receiver, not counted
    FLock postedLock;
    FLock processingLock;
    FLock registryLock;
    CmQueue posted;
    CmQueue processing;
    std::atomic<bool> skip;
    std::atomic<bool> suspended;
    CmLinkedList* groups;  // owns its groups; each group holds plain pointers
};
