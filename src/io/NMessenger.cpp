/*
 * Announces this process by presence datagrams, lists the peers it hears of and exchanges framed
 * messages with them over TCP. start launches two threads: one listens and hands whole frames to
 * deliverFrame, the other says hello, passes datagrams to handleDatagram and says goodbye when
 * stopped. What handleDatagram broadcasts to the group comes back to notify, which edits the peer
 * list. Each send runs on its own thread with its own copy of the message. The threads call back
 * into the messenger, so the destructor stops the receivers and waits for the senders before it
 * takes the peer list down.
 */
#include "io/NMessenger.h"

#include <cstring>

#include "core/CmString.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/FThread.h"
#include "core/FWorkerThread.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "frame/UApplication.h"
#include "io/FUrl.h"
#include "io/FUrlHandler.h"
#include "io/NAddressLookupImp.h"
#include "io/NBroadcastStream.h"
#include "io/NFrameCollector.h"
#include "io/NServer.h"
#include "io/NStream.h"
#include "platform/net/HostNames.h"

CM_REGISTER_CLASS(NMessenger, CmObject, 0);

namespace {

std::atomic<NMessenger*> globalMessenger{nullptr};
// Counts the senders of all messengers together and serves the cap in sendToPeer; sendersRunning
// counts those of one messenger and serves its destructor.
std::atomic<int32> sendersInProcess{0};

constexpr uint32 kLoopback = 0x7F000001u;
constexpr uint32 kEveryAddress = 0xFFFFFFFFu;

bool isLoopback(uint32 address)
{
    return (address >> 24) == 127;
}

const FTerminator messengerTerminator(
    [] {
        if (NMessenger* messenger = globalMessenger.load())
            messenger->release();
        // The destructor clears the pointer itself if that was the last reference; this covers a
        // messenger that somebody else still holds.
        globalMessenger.store(nullptr);
        return true;
    },
    "NMessenger");

FString dotted(uint32 address)
{
    char buffer[16];
    tw::platform::formatDottedAddress(address, buffer, sizeof buffer);
    return FString(buffer);
}

// The address attribute as text, whether a peer's message holds it as a
// string object or as a plain string.
FString remoteAddressOf(FMessage* message)
{
    CmObject* object = message->getObjectAttr("kMsgRemoteIPAddr");
    if (object && object->isKindOf("CmString"))
        return FString(*static_cast<CmString*>(object));
    const char* text = message->getStringAttr("kMsgRemoteIPAddr");
    return FString(text ? text : "");
}

}  // namespace

// ---- the companion threads and jobs ---------------------------------------------------

// What both receiver threads share: the owner, the port and address to bind,
// and a stop request. A thread makes and drops its endpoint (a server, a
// datagram stream) under lock; requestStop, from any thread, sets the flag
// and wakes a thread blocked on the endpoint under the same lock.
class NReceiverThread : public FThread
{
public:
    NReceiverThread(NMessenger& owner, uint16 port, uint32 bindAddress)
        : owner(owner), port(port), bindAddress(bindAddress)
    {
    }

    void requestStop()
    {
        // Under the lock the flag is set either before the thread makes its endpoint, which it
        // then leaves out, or after, when there is an endpoint to wake. No stop request can fall
        // between the two.
        FLock::Holder held(lock);
        stopFlag = true;
        wakeEndpoint();
    }

protected:
    // Wakes an accept or read blocked on the endpoint, if there is one.
    // Called with lock held.
    virtual void wakeEndpoint() = 0;

    NMessenger& owner;
    uint16 port;
    uint32 bindAddress;
    std::atomic<bool> stopFlag{false};
    FLock lock;
};

// Accepts connections and reads one frame from each, all of them side by
// side.
class NMessageRecvThread : public NReceiverThread
{
public:
    using NReceiverThread::NReceiverThread;

    // How soon a stop request is seen when nothing else wakes the thread.
    static constexpr int32 kStopCheckMilliseconds = 100;
    // Connections the system completes before they are accepted. A burst of
    // peers (idle ones among them) must not fill it: the system then drops
    // the next peer's connection request, and the good peer waits for its
    // retry.
    static constexpr int32 kListenBacklog = 128;

    const char* getName() const override { return "Network Message Receiver"; }

    int32 run() override
    {
        // Lock order is portLock, then lock. Every path leaves messagePort other than 0: the
        // server's port when it listens, -1 when listening failed or a stop came first. start and
        // sendPresence wait for that change and would wait forever without it.
        owner.portLock.lock();
        lock.lock();
        if (!stopFlag) {
            server = new NServer(port, NSocket::kProtocolTcp);
            server->setBindAddress(bindAddress);
            if (server->listen(kListenBacklog)) {
                owner.messagePort = server->getPort();
            } else {
                server->release();
                server = nullptr;
            }
        }
        if (!server)
            owner.messagePort = -1;
        const bool listening = server != nullptr;
        lock.unlock();
        owner.portLock.unlock();
        if (!listening)
            return 0;
        {
            // Connections are served side by side: a silent peer holds only
            // its own connection, until its frame time-out.
            NFrameCollector connections(
                *server, owner.frameTimeout,
                [this](FMessage* message, const FString& receiverName, NStream& connection, int64 count) {
                    // The handler owns the message, so a frame completed after the stop request
                    // has to be released here.
                    if (stopFlag)
                        message->release();
                    else
                        owner.deliverFrame(message, receiverName, connection, count);
                },
                [this] { return owner.getClockCount(); });
            // The collector refers to the server, so its block ends, closing the connections still
            // open, before the server is released below.
            while (!stopFlag)
                connections.serve(kStopCheckMilliseconds);
        }
        // wakeEndpoint may be using the pointer from another thread, so it is released and cleared
        // under the lock.
        FLock::Holder held(lock);
        server->release();
        server = nullptr;
        return 0;
    }

private:
    void wakeEndpoint() override
    {
        // Closes without releasing: run may be in the middle of using the server and drops it
        // itself.
        if (server)
            server->close();
    }

    NServer* server = nullptr;
};

// Says hello, reads presence datagrams until stopped, then says goodbye.
class NBroadcastRecvThread : public NReceiverThread
{
public:
    using NReceiverThread::NReceiverThread;

    const char* getName() const override { return "Network Broadcast Receiver"; }

    int32 run() override
    {
        // Waits until messagePort is no longer 0, so this thread depends on the message receiver
        // having been started as well.
        owner.sendPresence(true);
        bool open = false;
        {
            FLock::Holder held(lock);
            if (!stopFlag) {
                stream = new NBroadcastStream(NBroadcastStream::kReceiver);
                stream->setBindAddress(bindAddress);
                open = stream->open(port);
            }
        }
        uint8 buffer[NMessenger::kMaxDatagram];
        for (;;) {
            if (stopFlag) {
                // The goodbye goes out before the lock is taken: it looks up addresses and sends,
                // and a caller of requestStop would have to wait for all of that.
                owner.sendPresence(false);
                FLock::Holder held(lock);
                if (stream) {
                    stream->shutdown();
                    stream->release();
                    stream = nullptr;
                }
                return 0;
            }
            if (!open) {
                // Nothing to read from: wait for stop.
                FThread::sleep(20);
                continue;
            }
            const int64 length = stream->readRaw(buffer, sizeof buffer);
            // A read woken by shutdown answers 0 as well, and the next round then finds stopFlag
            // set. A datagram that arrives together with the stop is dropped.
            if (length <= 0 || stopFlag)
                continue;
            owner.handleDatagram(buffer, length, stream->getPeerAddress().text());
        }
    }

private:
    void wakeEndpoint() override
    {
        // Makes a blocked readRaw answer 0. The reference stays with run, which releases the
        // stream after the goodbye.
        if (stream)
            stream->shutdown();
    }

    NBroadcastStream* stream = nullptr;
};

// One message for one peer: a copy of the peer's URL, the messenger's own
// copy of the message, and the receiver's name.
class NetMessageWork : public FWorkClass
{
public:
    // Takes over the caller's reference to the message and releases it in the destructor. The URL
    // is copied because the peer list may drop its entry while the job is still running.
    NetMessageWork(NMessenger& owner, const FUrl& url, const char* receiverName, FMessage* message)
        : owner(owner), url(new FUrl(url)), message(message), receiverName(receiverName ? receiverName : "")
    {
    }

    void perform(void*) override
    {
        // Without a clock the count is 0 and the message goes out unstamped.
        if (const int64 count = owner.getClockCount())
            message->setIntAttr("oTcK", count);
        if (!url->findHandler())
            return;
        FUrlHandler* handler = url->getHandler();
        if (handler->open() && handler->getStream()) {
            NMessenger::writeFrame(*handler->getStream(), receiverName.text(), message);
            handler->close();
        } else {
            // A peer that cannot be opened leaves the list, so later calls of sendToAll spend no
            // thread on it. Its next hello brings it back through addPeer.
            owner.removePeer(url->getHost().text(), url->getPort());
        }
    }

    void destroy() override { delete this; }

protected:
    ~NetMessageWork() override
    {
        url->release();
        message->release();
    }

private:
    NMessenger& owner;
    FUrl* url;
    FMessage* message;
    FString receiverName;
};

// Runs one sending job and ends, deleting the job and itself.
class NImportantMessageThread : public FThread
{
public:
    NImportantMessageThread(NMessenger& owner, NetMessageWork* job) : owner(owner), job(job) {}

    const char* getName() const override { return "Send Message"; }

    int32 run() override
    {
        job->perform(nullptr);
        // The job refers to the owner, so it has to be gone before the count below lets the owner
        // go.
        job->destroy();
        // The owner waits for this count before it goes: nothing of it may
        // be touched after the decrement.
        owner.sendersRunning.fetch_sub(1);
        // This counter belongs to the process and not to the owner, so it may be touched after the
        // owner is gone.
        sendersInProcess.fetch_sub(1);
        // Nobody joins a sending thread, so it deletes itself; no member may be used after this.
        delete this;
        return 0;
    }

private:
    NMessenger& owner;
    NetMessageWork* job;
};

// Finds the name of an address on the "Name Server" worker and tells the
// receiver, unless nobody else wants it any more.
class NetNameWork : public FWorkClass
{
public:
    NetNameWork(const char* addressText, CmObject* receiver) : addressText(addressText), receiver(receiver)
    {
        // Keeps the receiver alive while the job waits. perform gives the reference back, or the
        // destructor does for a job that never ran.
        receiver->incRef();
    }

    void perform(void*) override
    {
        FString name;
        // The answer can be ignored: when no name is found, name holds the address text, and Host
        // then equals IP in the result.
        NMessenger::resolveName(addressText.text(), name);
        FMessenger* messenger = FMessenger::instance();
        // A count of 1 is this job's own reference: everyone else has let the receiver go, and
        // nobody is left to read a result.
        if (receiver->getRefCount() > 1 && !cancelled && messenger) {
            auto* result = new FMessage("IpToNameResult");
            result->setStringAttr("IP", addressText.text());
            result->setStringAttr("Host", name.text());
            messenger->post(receiver, result);
        }
        receiver->release();
        // Cleared so that the destructor does not release it a second time.
        receiver = nullptr;
    }

    void cancel() override { cancelled = true; }
    void destroy() override { delete this; }

protected:
    ~NetNameWork() override
    {
        if (receiver)
            receiver->release();
    }

private:
    FString addressText;
    CmObject* receiver;
    std::atomic<bool> cancelled{false};
};

// ---- NMessenger ------------------------------------------------------------------------

NMessenger::NMessenger()
{
    // The list owns its URLs, so taking an entry out needs no release; addPeer releases one itself
    // only when append refuses it.
    peers.setOwnership(CmContainer::kOwned);
    NMessenger* none = nullptr;
    // Only the first messenger becomes the global one. If another is already there the exchange
    // fails, leaves it in place and writes its address into none, which is why a variable is
    // needed.
    globalMessenger.compare_exchange_strong(none, this);
    if (FMessenger* messenger = FMessenger::instance()) {
        // Remembered because the name may already be taken: start tries again after a failure, and
        // only a messenger that did register may unregister the name.
        registeredAsReceiver = messenger->registerReceiver(kReceiverName, this);
        group = messenger->createGroup();
        messenger->addToGroup(group, this);
    }
}

// Goes through the default constructor, so the copy has its own group, an empty peer list and no
// threads. Of the settings only the two configured ports carry over; clock and allowed receivers
// do not.
NMessenger::NMessenger(const NMessenger& other) : NMessenger()
{
    configuredMessagePort = other.configuredMessagePort;
    configuredBroadcastPort = other.configuredBroadcastPort;
}

NMessenger::~NMessenger()
{
    // The receiver threads end first, as they call deliverFrame, handleDatagram and sendPresence
    // on this object.
    stop();
    if (clock)
        clock->release();
    clock = nullptr;
    // The exchange clears the global pointer only if it points to this messenger; another one's
    // stays.
    NMessenger* self = this;
    globalMessenger.compare_exchange_strong(self, nullptr);
    if (nameServer)
        nameServer->terminate();
    nameServer = nullptr;
    // Sending threads refer to this messenger until they end; each is bounded
    // by the connection's time limits.
    while (sendersRunning.load() > 0)
        FThread::sleep(5);
    {
        FLock::Holder held(peerLock);
        peers.removeAll();
    }
    if (FMessenger* messenger = FMessenger::instance()) {
        messenger->removeFromGroup(group, this);
        messenger->removeGroup(group);
        if (registeredAsReceiver)
            messenger->unregisterReceiver(kReceiverName);
        // Group broadcasts queued copies for this messenger.
        messenger->removePending(this);
    }
}

CmObject* NMessenger::clone() const
{
    return new NMessenger(*this);
}

NMessenger* NMessenger::getGlobal()
{
    return globalMessenger.load();
}

void NMessenger::readSettings()
{
    // Loopback is the fallback and stays in force when the setting is missing, empty or no dotted
    // address. Other machines can reach the messenger only when an interface is configured.
    bindAddress = kLoopback;
    broadcastTarget = kLoopback;
    FDefaultPool* pool = FDefaultPool::instance();
    FDefaults* settings = pool ? pool->getGroup(kSettingsGroup, 0, false) : nullptr;
    const char* text = settings ? settings->getString(kInterfaceKey) : nullptr;
    uint32 address = 0;
    if (text && *text && tw::platform::parseDottedAddress(text, address)) {
        bindAddress = address;
        // A loopback address keeps the presence datagrams on this machine.
        broadcastTarget = isLoopback(address) ? address : kEveryAddress;
    }
}

// Returns once the message receiver has reported whether it listens. After a false both threads
// still exist, so stop has to be called before another attempt.
bool NMessenger::start()
{
    if (messageReceiver)
        return true;
    readSettings();
    // stop gives the name up, so a restart has to register it again.
    if (!registeredAsReceiver)
        if (FMessenger* messenger = FMessenger::instance())
            registeredAsReceiver = messenger->registerReceiver(kReceiverName, this);
    {
        FLock::Holder held(portLock);
        // 0 means not known yet. Without this reset before the threads start, a restart would take
        // the port of the previous run for the new one.
        messagePort = 0;
    }
    // Set before the threads start: a datagram they bring in can lead notify to sendToPeer, which
    // sends nothing while this is false.
    running = true;
    // Broadcasts reach only a socket bound to every address; on loopback
    // the receiver keeps to loopback.
    const uint32 datagramBind = isLoopback(bindAddress) ? bindAddress : 0;
    messageReceiver = new NMessageRecvThread(*this, configuredMessagePort, bindAddress);
    broadcastReceiver = new NBroadcastRecvThread(*this, configuredBroadcastPort, datagramBind);
    messageReceiver->setPriority(1);
    messageReceiver->start();
    broadcastReceiver->setPriority(0);
    broadcastReceiver->start();
    for (;;) {
        {
            // The lock is given up before each sleep, so that the receiver thread can get it and
            // write the port. Above 0 it listens, -1 means it does not.
            FLock::Holder held(portLock);
            if (messagePort != 0)
                return messagePort > 0;
        }
        FThread::sleep(20);
    }
}

void NMessenger::stop()
{
    // Refuses new sends from here on. Senders already under way are not waited for here but in the
    // destructor.
    running = false;
    if (messageReceiver) {
        messageReceiver->requestStop();
        messageReceiver->join(-1);
        delete messageReceiver;
        messageReceiver = nullptr;
    }
    if (broadcastReceiver) {
        broadcastReceiver->requestStop();
        // This join also waits for the goodbye, which still names the port, since stop leaves
        // messagePort as it is.
        broadcastReceiver->join(-1);
        delete broadcastReceiver;
        broadcastReceiver = nullptr;
    }
    if (registeredAsReceiver) {
        if (FMessenger* messenger = FMessenger::instance())
            messenger->unregisterReceiver(kReceiverName);
        registeredAsReceiver = false;
    }
}

uint16 NMessenger::getPort()
{
    FLock::Holder held(portLock);
    return static_cast<uint16>(messagePort);
}

void NMessenger::setPort(int32 value)
{
    messagePort = value;
}

void NMessenger::setPorts(uint16 newMessagePort, uint16 newBroadcastPort)
{
    configuredMessagePort = newMessagePort;
    configuredBroadcastPort = newBroadcastPort;
}

void NMessenger::setClock(CmObject* newClock)
{
    // The new clock is referenced before the old one is released; otherwise setting the same clock
    // again could destroy it in between.
    if (newClock)
        newClock->incRef();
    if (clock)
        clock->release();
    clock = newClock;
}

int64 NMessenger::getClockCount() const
{
    // The cast gives null both for no clock and for an object that is not an NClock, so either
    // counts as 0, which callers take as no stamp.
    auto* counting = dynamic_cast<NClock*>(clock);
    return counting ? counting->getCount() : 0;
}

bool NMessenger::addListener(CmObject* receiver)
{
    FMessenger* messenger = FMessenger::instance();
    return receiver && messenger && messenger->addToGroup(group, receiver);
}

bool NMessenger::removeListener(CmObject* receiver)
{
    FMessenger* messenger = FMessenger::instance();
    return receiver && messenger && messenger->removeFromGroup(group, receiver);
}

void NMessenger::allowReceiver(const char* name)
{
    if (!name || !*name || isReceiverAllowed(name))
        return;
    FLock::Holder held(allowedLock);
    allowedReceivers.emplace_back(name);
}

void NMessenger::disallowReceiver(const char* name)
{
    FLock::Holder held(allowedLock);
    for (auto entry = allowedReceivers.begin(); entry != allowedReceivers.end(); ++entry)
        if (entry->compare(name, 1) == 0) {
            allowedReceivers.erase(entry);
            return;
        }
}

bool NMessenger::isReceiverAllowed(const char* name)
{
    if (!name || !*name)
        return false;
    // The messenger's own name needs no entry, so disallowReceiver cannot take it away. Hellos
    // from peers arrive under it.
    if (std::strcmp(name, kReceiverName) == 0)
        return true;
    FLock::Holder held(allowedLock);
    for (const FString& entry : allowedReceivers)
        if (entry.compare(name, 1) == 0)
            return true;
    return false;
}

// ---- peers ---------------------------------------------------------------------------

namespace {

// Call with peerLock held. The cast holds because addPeer is the only one to append, and it
// appends URLs. Hosts are compared as text without a lookup, so a name and an address of the same
// machine would be two peers.
bool isPeer(CmObject* entry, const char* host, int32 port)
{
    auto* url = static_cast<FUrl*>(entry);
    return url->getHost().compare(host, 0) == 0 && url->getPort() == port;
}

}  // namespace

void NMessenger::addPeer(const char* host, int32 port)
{
    // The range is checked before the port is narrowed to 16 bits: 65536 would turn into 0 in the
    // cast below.
    if (!host || !*host || port <= 0 || port > 0xFFFF)
        return;
    FLock::Holder held(peerLock);
    // Presence datagrams from the network feed this list, so it is bounded. Once it is full, new
    // peers are ignored until one is removed.
    if (peers.getCount() >= kMaxPeers)
        return;
    for (int32 i = 0; i < peers.getCount(); ++i)
        if (isPeer(peers.at(i), host, port))
            return;
    auto* url = new FUrl("stmp", host, static_cast<uint16>(port), "", nullptr, nullptr);
    if (!peers.append(url))
        url->release();
}

void NMessenger::removePeer(const char* host, int32 port)
{
    if (!host)
        return;
    FLock::Holder held(peerLock);
    for (int32 i = 0; i < peers.getCount(); ++i)
        if (isPeer(peers.at(i), host, port)) {
            // The walk can end at the first match, as addPeer lets no host and port in twice.
            peers.removeAt(i);
            return;
        }
}

bool NMessenger::hasPeer(const char* host, int32 port)
{
    if (!host)
        return false;
    FLock::Holder held(peerLock);
    for (int32 i = 0; i < peers.getCount(); ++i)
        if (isPeer(peers.at(i), host, port))
            return true;
    return false;
}

int32 NMessenger::getPeerCount()
{
    FLock::Holder held(peerLock);
    return peers.getCount();
}

// ---- sending -------------------------------------------------------------------------

void NMessenger::sendToPeer(FUrl* url, const char* receiverName, FMessage* message)
{
    // The handler is looked for here already, so that a URL nothing can serve costs neither a copy
    // nor a thread.
    if (!running || !url || !message || !url->findHandler())
        return;
    // A flood of sends must not become a flood of threads: past the cap the
    // message is not sent, as to a peer that cannot be reached.
    if (sendersInProcess.fetch_add(1) >= kMaxSenderThreads) {
        // The place was taken before the test and is given back here, so two callers cannot both
        // get the last one. With a cap of 4, the caller that read 3 goes on as the fourth sender
        // and one that read 4 withdraws.
        sendersInProcess.fetch_sub(1);
        return;
    }
    // Raised before the thread starts, so the destructor cannot read 0 while a sender is on its
    // way.
    sendersRunning.fetch_add(1);
    // Every job stamps and writes its own copy: jobs of one sendToAll run at
    // the same time.
    auto* copy = static_cast<FMessage*>(message->clone());
    // The job takes over the copy's reference, and the thread takes over the job.
    auto* job = new NetMessageWork(*this, *url, receiverName, copy);
    auto* thread = new NImportantMessageThread(*this, job);
    thread->setPriority(1);
    // The thread may have finished and deleted itself by the time start returns, so it must not be
    // touched afterwards.
    thread->start();
}

void NMessenger::sendToAll(const char* receiverName, FMessage* message)
{
    if (!running || !message)
        return;
    // Held over the whole walk so that no URL is removed under it. sendToPeer only starts threads
    // and does not take this lock; a sender that wants to drop its peer waits in removePeer until
    // the walk is over.
    FLock::Holder held(peerLock);
    for (int32 i = 0; i < peers.getCount(); ++i)
        sendToPeer(static_cast<FUrl*>(peers.at(i)), receiverName, message);
}

int32 NMessenger::getSenderThreadCount()
{
    return sendersInProcess.load();
}

// ---- messages ------------------------------------------------------------------------

int32 NMessenger::notify(FMessage* message)
{
    if (!message)
        return false;
    const FString address = remoteAddressOf(message);
    if (message->is("kNetAvailableMessage")) {
        const int32 port = static_cast<int32>(message->getIntAttr("kMsgRemotePort"));
        addPeer(address.text(), port);
        if (port > 0 && port <= 0xFFFF && !address.isEmpty()) {
            auto* hello = new FMessage("kSendHalloMsg");
            // The answer carries the port this messenger listens on. The address is left out,
            // since the other side takes it from the connection.
            hello->setIntAttr("msgPort", getPort());
            FUrl url("stmp", address.text(), static_cast<uint16>(port), "", nullptr, nullptr);
            sendToPeer(&url, kReceiverName, hello);
            // sendToPeer works on copies of both the URL and the message, so the local ones may go
            // at once.
            hello->release();
        }
        return true;
    }
    if (message->is("kNetByeByeMessage")) {
        removePeer(address.text(), static_cast<int32>(message->getIntAttr("kMsgRemotePort")));
        return true;
    }
    if (message->is("kSendHalloMsg")) {
        // msgPort is where the peer listens. kMsgRemotePort would be wrong here: deliverFrame set
        // it to the port of the connection the hello came over.
        addPeer(address.text(), static_cast<int32>(message->getIntAttr("msgPort")));
        return true;
    }
    return false;
}

bool NMessenger::isFrameAccepted(const FString& receiverName, FMessage* message)
{
    if (!isReceiverAllowed(receiverName.text()))
        return false;
    // A peer may only answer a hello: arrivals and departures are learnt
    // from presence datagrams, never from what a frame claims.
    if (receiverName.compare(kReceiverName, 2) == 0)
        return message->is("kSendHalloMsg");
    return true;
}

void NMessenger::handleConnection(NStream& connection)
{
    // Taken before the read, so the stamp tells when the connection came and not when its frame
    // was whole.
    const int64 count = getClockCount();
    connection.setTimeout(frameTimeout);
    FString receiverName;
    if (FMessage* message = readFrame(connection, receiverName, frameTimeout))
        deliverFrame(message, receiverName, connection, count);
}

// Takes over the message: it is released here when refused and otherwise passed on to postByName.
// The count is left out of the message when it is 0.
void NMessenger::deliverFrame(FMessage* message, const FString& receiverName, NStream& connection, int64 count)
{
    FMessenger* messenger = FMessenger::instance();
    if (!messenger || !isFrameAccepted(receiverName, message)) {
        message->release();
        return;
    }
    // The connection's own address, replacing whatever the frame carried.
    message->setObjectAttr("kMsgRemoteIPAddr", new CmString(connection.getPeerAddress()), 1);
    message->setIntAttr("kMsgRemotePort", connection.getPeerPort());
    if (count != 0)
        message->setIntAttr("iTcK", count);
    messenger->postByName(receiverName.text(), message, false);
}

void NMessenger::handleDatagram(const void* data, int64 length, const char* senderAddress)
{
    NPresence presence;
    if (!parseDatagram(data, length, presence))
        return;
    // A broadcast also reaches the host that sent it, and the host name tells it apart. Only the
    // name is compared, so other instances on this host are skipped too; when the local name
    // cannot be read, nothing is filtered.
    const FString local = getLocalHostName();
    if (!local.isEmpty() && local.compare(presence.hostName.text(), 2) == 0)
        return;
    uint32 source = 0;
    FMessenger* messenger = FMessenger::instance();
    // Everything that can fail is checked before the message is made, so no early return has to
    // release one.
    if (!messenger || !senderAddress || !tw::platform::parseDottedAddress(senderAddress, source))
        return;
    // The peer is where the datagram came from: address fields are only
    // claims, and following them would let anyone point this instance at a
    // third host.
    auto* message =
        new FMessage(presence.kind == NPresence::kHello ? "kNetAvailableMessage" : "kNetByeByeMessage");
    message->setObjectAttr("kNetProgramName", new CmString(presence.programName), 1);
    message->setObjectAttr("kNetProgramVersion", new CmString(presence.programVersion), 1);
    message->setIntAttr("kMsgRemotePort", presence.port);
    message->setObjectAttr("Sender", new CmString(presence.hostName), 1);
    message->setObjectAttr("kMsgRemoteIPAddr", new CmString(dotted(source)), 1);
    // This messenger joined the group in its constructor, so its own notify receives the message
    // along with the listeners.
    messenger->broadcast(group, message);
}

void NMessenger::sendPresence(bool hello)
{
    // Only the hello has to wait for the port. A goodbye follows a hello on the same thread, so
    // the port is settled by then.
    if (hello)
        for (;;) {
            {
                FLock::Holder held(portLock);
                if (messagePort != 0)
                    break;
            }
            FThread::sleep(1);
        }
    CmLinkedList addresses;
    FString hostName;
    std::vector<FString> fields;
    if (NAddressLookupImp::collectLocalAddresses(addresses, hostName)) {
        for (int32 i = 0; i < addresses.getCount(); ++i)
            fields.emplace_back(*static_cast<CmString*>(addresses.at(i)));
    } else {
        // Without a name or addresses the datagram still goes out: the receiver takes the peer's
        // address from the datagram's source, not from these fields.
        hostName = "unknown";
    }
    UApplication* application = UApplication::getApplication();
    const FString text = makeDatagram(hello, application ? application->getTitle() : "",
                                      application ? application->getVersionText() : "", getPort(),
                                      hostName.text(), fields);
    auto* stream = new NBroadcastStream(NBroadcastStream::kSender);
    stream->setTargetAddress(broadcastTarget);
    // One byte more than the length, so the terminating zero travels along: a text of 100
    // characters goes out as 101 bytes.
    if (stream->open(configuredBroadcastPort))
        stream->writeRaw(text.text(), text.length() + 1);
    stream->shutdown();
    stream->release();
}

// ---- names ---------------------------------------------------------------------------

FString NMessenger::getLocalHostName()
{
    // The name is looked up once and then kept. A failed lookup leaves it empty, so the next call
    // tries again. The returned copy is made while the lock is still held.
    FLock::Holder held(nameLock);
    if (localHostName.isEmpty()) {
        char buffer[1024] = {};
        if (tw::platform::localHostName(buffer, sizeof buffer)) {
            localHostName = buffer;
            localHostName.toUpper();
        }
    }
    return localHostName;
}

bool NMessenger::resolveAddress(const char* hostName, FString& address)
{
    uint32 found = 0;
    // On failure address keeps what it held, unlike resolveName, which overwrites its result
    // first.
    if (!hostName || !tw::platform::resolveHostName(hostName, found))
        return false;
    address = dotted(found);
    return true;
}

bool NMessenger::resolveHostName(const char* addressText, FString& name)
{
    return resolveName(addressText, name);
}

bool NMessenger::resolveName(const char* addressText, FString& name)
{
    // Set before anything can fail, so that after a false the caller still has the address text to
    // show.
    name = addressText ? addressText : "";
    uint32 address = 0;
    char buffer[1024] = {};
    // A lookup that merely returns the address text counts as no name found.
    if (!addressText || !tw::platform::parseDottedAddress(addressText, address) ||
        !tw::platform::reverseLookup(address, buffer, sizeof buffer) || std::strcmp(buffer, addressText) == 0)
        return false;
    name = buffer;
    return true;
}

// The answer is 0 in every case. The name comes later, as an IpToNameResult message posted to the
// receiver.
int32 NMessenger::lookupHostName(const char* addressText, CmObject* receiver)
{
    // Checked before the job is made, because its constructor references the receiver at once.
    if (!addressText || !receiver)
        return 0;
    // The worker is made at the first lookup and kept for later ones, until the destructor ends
    // it.
    if (!nameServer)
        nameServer = new FWorkerThread("Name Server", 0);
    nameServer->addJob(new NetNameWork(addressText, receiver), nullptr);
    return 0;
}
