#pragma once
#include "core/CmObject.h"
#include "io/FFileType.h"
#include "io/FStreamer.h"
#include "io/IBStream.h"

class CmBuffer;
class UProgressHook;

// Base of every byte stream: a framework object, a typed streamer and the
// IBStream face components see, all sharing one position and one error state.
// A concrete stream supplies the raw family (readRaw, writeRaw, seek(position,
// mode), tell()), rewind and clone, and brings both seek/tell families into
// scope with `using FStream::seek; using FStream::tell;`. On top of these the
// base copies and compares whole streams, reads lines and writes strings,
// including the length-prefixed form (int32 characters + 1, the characters,
// a NUL; 0 for a null text). Nothing throws: failures show as false, null,
// short counts or the IBStream results 1 and 2. One thread at a time.
class FStream : public CmObject, public FStreamer, public virtual IBStream
{
public:
    const char* getClassName() const override { return "FStream"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override { return FStream::isA(name) || CmObject::isKindOf(name); }
    CmObject* clone() const override = 0;
    static FClass classRecord;
    FClass* getClassMeta() const override { return &FStream::classRecord; }

    FStream() = default;
    // Copies the byte order (and the content type), nothing else.
    FStream(const FStream& other);
    ~FStream() override;

    // FUnknown, shared by the object and its IBStream face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    using FStreamer::seek;
    using FStreamer::tell;

    virtual void rewind() = 0;
    virtual void flush() {}
    // False once the stream has failed; archives ask it for their error state.
    virtual bool isOk() { return true; }
    // Copies this whole stream, from its start, to the destination's position.
    virtual bool copyTo(FStream* destination);
    // Reads one line into buffer (size bytes, always NUL-terminated when size
    // is at least 1) and answers its length. A CR LF ending is dropped, a lone
    // LF kept; a NUL ends the line too. When the line fills the buffer, the
    // last byte read is lost to the NUL.
    virtual int64 readLine(char* buffer, int64 size);
    // The text's bytes (and its NUL when asked) in one raw write; its result.
    virtual int64 writeString(const char* text, bool withTerminator);
    virtual void setProgress(UProgressHook*) {}

    // IBStream
    int32 read(void* buffer, int32 count, int32* bytesRead) override;
    int32 write(const void* buffer, int32 count, int32* bytesWritten) override;
    int32 seek(int64 position, int32 mode, int64* newPosition) override;
    int32 tell(int64* position) override;

    // The kind of data the stream carries; empty until whoever opens the
    // stream sets it.
    void setFileType(const FFileType& type) { contentType = type; }
    FFileType& getFileType() { return contentType; }

    bool writeStringWithLength(const char* text);
    // A new array (delete[]) holding the stored text, always NUL-terminated;
    // null for a stored length of 0 or less or when the stream ends early.
    // Memory grows with the bytes that really arrive, so a forged length
    // costs no more than the stream holds.
    char* readStringWithLength();
    // Bytes the length-prefixed form of text takes.
    static int32 getStringWithLengthSize(const char* text);

    // The whole source, from its start, appended at this stream's position.
    bool copyFrom(FStream* source);
    // count bytes from the source's position to this stream's position; false
    // when the source ends or fails first or the destination refuses bytes.
    bool copyFrom(FStream* source, uint32 count);
    bool copyTo(FStream* destination, uint32 count);
    // Reads until size bytes came, the stream ended or it failed: some streams
    // deliver less than asked before their end. Bytes read, negative on failure.
    int64 readFully(void* buffer, int64 size);
    // Both streams compared from their starts.
    bool isEqualContent(FStream* other);
    // Reads the next non-empty line into line (NUL after the text, not
    // counted in the fill size); with trim, leading and trailing spaces and
    // tabs are dropped. False, line untouched, when the stream has no byte left.
    bool readTextLine(CmBuffer& line, bool trim);

private:
    FFileType contentType;

    static bool copyWhole(FStream* source, FStream* destination);
    static bool copyCounted(FStream* source, FStream* destination, uint32 count);
};
