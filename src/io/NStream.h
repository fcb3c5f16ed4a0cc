#pragma once
#include <atomic>

#include "core/FString.h"
#include "io/FStream.h"

class NSocket;

// A TCP connection that is also a stream: typed values travel big-endian,
// texts and raw blocks as they are. connect makes a new socket each time;
// readRaw waits until the count has arrived or the peer closes; writeRaw
// sends everything or stops at the first failure. Raw reads advance the
// position, writes do not; seek is not supported. An optional copy stream
// receives every block read or written.
//
// Nothing works until the network is ready (set at start-up by the
// initializer "NStream"). A line read is capped (setLineLimit) so that a peer
// cannot make it grow without end; time-outs (setTimeout) bound connect, send
// and receive. Clones share the socket, which is closed once.
//
// Threads: one thread uses a stream; shutdown may come from another to make a
// blocked read return.
class NStream : public FStream
{
    CM_REGISTERED_CLASS(NStream, FStream)

public:
    static constexpr int32 kDefaultLineLimit = 1 << 20;
    static constexpr int32 kLineTooLong = -2;

    // Unconnected.
    NStream();
    // Over an accepted socket (a reference is taken); peer address and port
    // filled from it; not marked connected.
    explicit NStream(NSocket* accepted);
    // Shares the socket (and the copy stream).
    NStream(const NStream& other);
    NStream& operator=(const NStream&) = delete;
    ~NStream() override;

    virtual bool connect(const char* host, uint16 port, int32 protocol);
    // Closes the socket; always true.
    virtual bool closeSocket();
    int64 readRaw(void* buffer, int64 count) override;
    int64 writeRaw(const void* data, int64 count) override;
    // Not supported: 0.
    int64 seek(int64 position, int32 mode) override;
    int64 tell() override;
    // The line's length without its ending; -1 when the stream is shut
    // down or ended before any byte; kLineTooLong when the line passed the
    // limit (the rest of it stays unread).
    virtual int32 readLine(FString& line);
    // Marks the stream shut down for good and closes its socket.
    virtual void shutdown();

    using FStream::readLine;
    using FStream::seek;
    using FStream::tell;
    void rewind() override;
    void flush() override;
    // False once a receive failed or ran out of time, which a peer's orderly
    // end of the data (reads answering 0) does not.
    bool isOk() override { return !receiveFailed; }

    void setCopyStream(FStream* stream);
    void clearCopyStream();
    void updateLocalAddress();
    void updatePeerAddress();

    // Milliseconds for connect, each send and each receive; 0 none.
    void setTimeout(int32 milliseconds);
    // Bytes one line may hold before readLine gives up (0: no limit).
    void setLineLimit(int32 bytes);

    NSocket* getSocket() const { return socket; }
    bool isConnected() const { return connected; }
    bool isShutDown() const { return shutDown; }
    const FString& getPeerAddress() const { return peerAddress; }
    uint16 getPeerPort() const { return peerPort; }
    const FString& getLocalAddress() const { return localAddress; }
    uint16 getLocalPort() const { return localPort; }

    // The network ready flag: set once at start-up.
    static bool isNetworkReady();
    static void setNetworkReady();

protected:
    // The socket type connect makes: stream (1), or datagram (2) for UDP.
    virtual int32 getSocketType() const;
    // Stores a new socket (reference taken), releasing the old one.
    void setSocket(NSocket* newSocket);

    NSocket* socket = nullptr;
    std::atomic<bool> shutDown{false};
    bool connected = false;
    FString peerAddress;
    uint16 peerPort = 0;
    FString localAddress;
    uint16 localPort = 0;
    int64 position = 0;
    FStream* copyStream = nullptr;
    int32 timeout = 0;
    int32 lineLimit = kDefaultLineLimit;
    bool receiveFailed = false;
};
