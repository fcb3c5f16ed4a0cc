#pragma once
#include "io/FUrlHandler.h"

class NStream;

// The handler of "stmp" URLs: the transport to one peer's network messenger.
// open connects a TCP stream to the URL's host and port (6991 when the URL
// names none), with a connect and send time limit; the caller writes one
// message frame through getStream and closes. Clones share the stream.
// One thread at a time, like its URL.
class NUrlMsgHandler : public FUrlHandler
{
    CM_REGISTERED_CLASS(NUrlMsgHandler, FUrlHandler)

public:
    static constexpr uint16 kDefaultPort = 6991;
    // Milliseconds for the connection and each send.
    static constexpr int32 kTimeout = 5000;

    // Serves no URL and has no stream (class registry).
    NUrlMsgHandler();
    // Serves the URL with a new, unconnected stream.
    explicit NUrlMsgHandler(FUrl* url);
    NUrlMsgHandler(const NUrlMsgHandler& other);
    NUrlMsgHandler& operator=(const NUrlMsgHandler&) = delete;
    ~NUrlMsgHandler() override;

    bool open() override;
    bool close() override;
    void abort() override;
    FStream* getStream() const override;
    int64 getContentLength() override;

    // The scheme registry's factory.
    static FUrlHandler* create(FUrl* url);

private:
    NStream* netStream = nullptr;
};
