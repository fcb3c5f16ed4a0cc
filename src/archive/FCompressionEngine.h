#pragma once
#include "core/CmObject.h"
#include "core/FUID.h"

class CmDelegatingUnknown;
class FComponentDescription;
class FEncryptionKey;
class FStream;
class ICompressionDecoder;
class ICompressionEncoder;
class ICompressionEngine;

// Packs the bytes written to it onto a target stream. Made by an engine,
// owned by whoever asked for it (plain object, not reference counted); call
// finish before deleting it, which is where the last output reaches the
// target. The target is not referenced and must outlive the encoder.
class FCompressionEncoder
{
public:
    virtual ~FCompressionEncoder() = default;
    virtual bool init(FStream* target, float parameter) = 0;
    // True when all count bytes were taken.
    virtual bool write(const void* data, int32 count) = 0;
    // True when everything written reached the target.
    virtual bool finish() = 0;
};

// Unpacks a source stream. read answers the bytes delivered, 0 at the end of
// the content and -1 when the packed data is corrupt, cut short or unpacks
// beyond its bounds. Owned like the encoder; finish before deleting.
class FCompressionDecoder
{
public:
    virtual ~FCompressionDecoder() = default;
    virtual bool init(FStream* source) = 0;
    virtual int32 read(void* buffer, int32 count) = 0;
    virtual void finish() = 0;
    virtual bool canSeek() { return false; }
    // The new position in the content (-1 when refused).
    virtual int64 seek(int64 offset, int32 mode);
};

// A compression engine: the framework object that the plug-in wrapper of
// the category "Compression Engine" makes of each new component of that
// category (installWrapper registers it; it is installed before main()).
// It holds the component (its CmDelegatingUnknown, taken over) and hands
// out coders that call the component's ICompressionEncoder and
// ICompressionDecoder. Flags: kCompresses, kEncrypts. Subclasses may make
// coders of their own (tests do). Main thread, or one thread at a time.
class FCompressionEngine : public CmObject
{
    CM_CLASS(FCompressionEngine, CmObject)

public:
    static constexpr const char* kCategory = "Compression Engine";
    static constexpr int32 kCompresses = 1;
    static constexpr int32 kEncrypts = 2;

    // Takes over the caller's reference to the component (may be null: an
    // engine without component makes no coders). classId: the class's
    // identifier when known, else the component is asked.
    explicit FCompressionEngine(CmDelegatingUnknown* component = nullptr, const FUID* classId = nullptr);
    FCompressionEngine(const FCompressionEngine& other);
    FCompressionEngine& operator=(const FCompressionEngine&) = delete;
    ~FCompressionEngine() override;

    // New coders, owned by the caller; null when the engine has none.
    virtual FCompressionEncoder* createEncoder();
    virtual FCompressionDecoder* createDecoder();
    virtual void getClassID(FUID& classId);
    virtual int32 getFlags();
    // The key of an encrypting engine; false when the engine refuses it.
    virtual bool setKey(const FEncryptionKey& key);
    virtual bool getKey(FEncryptionKey& key);

    // The plug-in wrapper function: an engine around the new component when
    // it answers ICompressionEngine, else null (the instance is dropped).
    static CmObject* wrapComponent(CmDelegatingUnknown* wrapper, FComponentDescription* description);
    // Adds the wrapper for the category to the registry's list unless one
    // for the category is there already.
    static void installWrapper();

    CmDelegatingUnknown* getComponent() const { return component; }

private:
    CmDelegatingUnknown* component = nullptr;  // one reference
    ICompressionEngine* engine = nullptr;      // one reference, from the component
    FUID classId;
};
