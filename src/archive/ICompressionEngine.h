#pragma once
#include "core/FUnknown.h"
#include "io/IBStream.h"

// The interfaces a compression engine module offers across the module
// boundary. A component of the category "Compression Engine" answers
// ICompressionEngine; the framework wraps it into an FCompressionEngine and
// never calls these directly elsewhere. Modules link nothing of the
// framework, so each identifier is also given as its four words (kIidWords),
// from which a module builds the 16 bytes itself. Every operation answers 0
// for success and 1 for failure unless its comment says otherwise. One
// thread at a time per object.

// Turns the bytes written to it into the engine's packed form on a target
// stream. init binds the target (not referenced: the caller keeps it alive
// until finish); finish writes what is still held and must come before the
// last release.
class ICompressionEncoder : public FUnknown
{
public:
    virtual int32 init(IBStream* target, float parameter) = 0;
    virtual int32 write(const void* data, int32 count) = 0;
    virtual int32 finish() = 0;

protected:
    ~ICompressionEncoder() = default;
};

// Reads the packed form from a source stream and delivers the content.
// read stores the bytes delivered; 0 bytes with result 0 is the end of the
// content. Packed data that is corrupt, cut short or unpacks beyond the
// engine's bounds answers 1: it never looks like a shorter content. A
// framework stream answers its own end as a failed read (1, no count).
class ICompressionDecoder : public FUnknown
{
public:
    virtual int32 init(IBStream* source) = 0;
    virtual int32 read(void* buffer, int32 count, int32* bytesRead) = 0;
    virtual int32 finish() = 0;
    // True when seek is offered (random access in the content).
    virtual bool canSeek() = 0;
    // Moves within the content (modes 0, 1, 2 as streams); stores the new position.
    virtual int32 seek(int64 offset, int32 mode, int64* position) = 0;

protected:
    ~ICompressionDecoder() = default;
};

class ICompressionEngine : public FUnknown
{
public:
    // Capability bits of getFlags.
    static constexpr uint32 kCompresses = 1;
    static constexpr uint32 kEncrypts = 2;

    // A new coder with one reference for the caller.
    virtual int32 createEncoder(ICompressionEncoder** encoder) = 0;
    virtual int32 createDecoder(ICompressionDecoder** decoder) = 0;
    // The capability bits (not a result code).
    virtual uint32 getFlags() = 0;
    // The engine's 16-byte class identifier.
    virtual int32 getClassID(uint8* classId) = 0;
    // The key of an encrypting engine: setKey copies length bytes; getKey
    // stores the key's length and copies as much of it as size allows.
    virtual int32 setKey(const uint8* bytes, int32 length) = 0;
    virtual int32 getKey(uint8* buffer, int32 size, int32* length) = 0;

    static const FUID iid;
    static constexpr uint32 kIidWords[4] = {0x6A0C5E11, 0x2B9D4F70, 0x8E13C4A5, 0x7D21F0B3};

protected:
    ~ICompressionEngine() = default;
};
