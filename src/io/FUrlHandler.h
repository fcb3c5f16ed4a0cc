#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class FStream;
class FUrl;

// Opens the resource one URL names as a stream. A URL makes the handler of its
// scheme on first use (FUrl::findHandler) and owns it; the handler keeps a
// plain pointer back to its URL, which outlives it. A handler is closed (no
// stream) until open succeeds and closed again by close; destroying it
// releases a stream it still holds. Subclasses implement open and close for
// one scheme. Used by one thread at a time, like its URL; abort is the one
// operation meant to be called from another thread while a read blocks.
class FUrlHandler : public CmObject
{
public:
    const char* getClassName() const override { return "FUrlHandler"; }
    bool isA(const char* name) const override { return name && std::strcmp(name, "FUrlHandler") == 0; }
    bool isKindOf(const char* name) const override { return FUrlHandler::isA(name) || CmObject::isKindOf(name); }
    CmObject* clone() const override = 0;
    static FClass classRecord;
    FClass* getClassMeta() const override { return &FUrlHandler::classRecord; }

    explicit FUrlHandler(FUrl* url);
    FUrlHandler(const FUrlHandler& other);
    FUrlHandler& operator=(const FUrlHandler&) = delete;
    ~FUrlHandler() override;

    // Opens the resource into the stream; false leaves the handler closed.
    virtual bool open() = 0;
    // Closes and releases the stream; false when there was none to close or
    // it would not close.
    virtual bool close() = 0;
    // Makes a blocked read of the stream return; the base does nothing.
    virtual void abort();
    // The open stream, lent (no reference added); null when closed.
    virtual FStream* getStream() const;
    // The size of the resource in bytes; the base knows none and answers 0.
    virtual int64 getContentLength();

    FUrl* getUrl() const { return url; }

protected:
    // Takes a reference to the new stream, then releases the one held before.
    void setStream(FStream* newStream);

    FUrl* url;
    FStream* stream = nullptr;
};

// Makes a new handler bound to the URL, with one reference for the caller;
// null when it cannot.
using FUrlHandlerFactory = FUrlHandler* (*)(FUrl* url);

// One registered scheme: its name, the port a URL of it uses when it names
// none, and the factory of its handlers. The registry is one global list in
// registration order, filled by start-up functions before other threads run
// and only read afterwards, without a lock. There is no removal and no
// duplicate check: a lookup takes the first entry whose scheme matches, in the
// global case mode of string comparison.
class UrlMetaHandler : public CmObject
{
    CM_REGISTERED_CLASS(UrlMetaHandler, CmObject)

public:
    UrlMetaHandler();
    UrlMetaHandler(const char* scheme, int32 defaultPort, FUrlHandlerFactory createHandler);

    // Appends a new entry at the tail; always true.
    static bool registerScheme(const char* scheme, int32 defaultPort, FUrlHandlerFactory createHandler);
    // The first entry after `after` (from the head when null) whose scheme
    // equals the text; null when there is none. Lent: the registry owns it.
    static const UrlMetaHandler* findScheme(const FString& scheme, const UrlMetaHandler* after = nullptr);

    const FString& getScheme() const { return scheme; }
    int32 getDefaultPort() const { return defaultPort; }
    // The factory's handler for the URL with one reference, or null.
    FUrlHandler* createHandler(FUrl* url) const;

private:
    FString scheme;
    int32 defaultPort = 0;
    FUrlHandlerFactory factory = nullptr;
};
