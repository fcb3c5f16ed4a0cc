#pragma once
#include <atomic>

#include "core/FLock.h"
#include "core/FString.h"
#include "core/FWaitCondition.h"
#include "io/FUrlHandler.h"

class FUrlStream;

// The handler of "http" URLs: one HTTP/1.0 GET per opening, directly or
// through the proxy of the settings group "HttpHandlerDefaults"; answers a
// proxy's Basic challenge with the proxy credentials of the settings and a
// server's with a name and password the user types on the main thread;
// follows redirections; hands the connection out positioned at the body.
//
// Hardening: connect and read time-outs; status and header lines, the header
// and the body are bounded; at most kMaxRepeats redirections or challenges
// per opening; server credentials go only to the host and port that asked,
// are forgotten at a redirection, and proxy credentials only to the proxy
// (a 407 from a server reached directly is an error). https is never sent
// through a proxy. An opening on the main thread asks for the login itself.
//
// Threads: opened on any thread (it blocks); askCredentials runs on the main
// thread; abort may come from another thread to make a blocked call return.
class FUrlHttpHandler : public FUrlHandler
{
    CM_REGISTERED_CLASS(FUrlHttpHandler, FUrlHandler)

public:
    static constexpr int32 kMaxRepeats = 5;
    static constexpr int32 kMaxLineLength = 8192;
    static constexpr int32 kMaxHeaderSize = 65536;
    static constexpr int64 kMaxBodySize = int64(1) << 30;
    static constexpr int32 kDefaultConnectTimeout = 15000;
    static constexpr int32 kDefaultReadTimeout = 30000;

    // Serves no URL (class registry).
    FUrlHttpHandler();
    explicit FUrlHttpHandler(FUrl* url);
    FUrlHttpHandler(const FUrlHttpHandler& other);
    ~FUrlHttpHandler() override;

    bool open() override;
    bool close() override;
    void abort() override;
    int64 getContentLength() override;
    // "authenticate WWW": askCredentials, handled; other messages are not.
    int32 notify(FMessage* message) override;
    // Shows the login dialog and wakes the waiting opening.
    void askCredentials();

    // Status line and header lines of the last response, each ended by a
    // line feed.
    const FString& getHeader() const { return header; }
    int32 getStatus() const { return status; }

    // Time limits in milliseconds of every later opening (0: none).
    static void setTimeouts(int32 connectMilliseconds, int32 readMilliseconds);

    static FUrlHandler* create(FUrl* url);

protected:
    // The scheme this handler speaks; TLS for "https".
    virtual bool isSecure() const;

private:
    struct Settings;
    bool openOnce(int32 repeats);
    bool readResponse(int32 repeats, const Settings& settings);
    void dropStream();
    bool obtainCredentials();

    int64 contentLength = 0;
    FString header;
    int32 proxyAuth = 0;
    int32 serverAuth = 0;
    FString user;
    FString password;
    bool dialogAnswer = false;
    FWaitCondition answered;
    int32 status = 0;
    // Host and port that asked for the server credentials.
    FString authHost;
    uint16 authPort = 0;
    FLock streamLock;
    std::atomic<bool> aborted{false};
};

// The handler of "https" URLs: the same requests over TLS, the server's
// certificate verified for the URL's host.
class FUrlHttpsHandler : public FUrlHttpHandler
{
    CM_REGISTERED_CLASS(FUrlHttpsHandler, FUrlHttpHandler)

public:
    FUrlHttpsHandler();
    explicit FUrlHttpsHandler(FUrl* url);
    FUrlHttpsHandler(const FUrlHttpsHandler& other);
    ~FUrlHttpsHandler() override;

    static FUrlHandler* create(FUrl* url);

protected:
    bool isSecure() const override;
};
