#pragma once
#include <cstdio>
#include <memory>

#include "core/FString.h"
#include "io/FStream.h"

class FNPath;
class UTranslatableString;

// A stream over an open file of the local file system, either a buffered
// stdio file or a plain descriptor, whichever its opener handed over with
// setFile or setDescriptor (the stream then owns it and closes it). The
// native file system opens and closes these streams; everyone else sees an
// FStream. Failures show as short counts or -1 from the raw calls (a failed
// read is always -1, never a short count that looks like the end); the first
// one also stays in the error field until clearError (isOk stays true).
// A lent progress hook counts the bytes asked for and cancels transfers.
// Clones share the open file, which closes when the last of them lets go.
// One thread at a time.
class FFileStream : public FStream
{
    CM_REGISTERED_CLASS(FFileStream, FStream)

public:
    // Open-mode bits the file system reads back: either update bit means the
    // file was opened for reading and writing, so it may have changed.
    static constexpr int32 kModeUpdate = 0x02;
    static constexpr int32 kModeUpdateBits = 0x02 | 0x08;
    static constexpr int32 kModeDescriptor = 0x20;

    explicit FFileStream(int32 mode = 0);
    FFileStream(const FFileStream& other);
    FFileStream& operator=(const FFileStream&) = delete;
    ~FFileStream() override;

    using FStream::seek;
    using FStream::tell;

    int64 readRaw(void* buffer, int64 size) override;
    int64 writeRaw(const void* buffer, int64 size) override;
    // Other modes than kSeekCurrent and kSeekEnd count from the start.
    int64 seek(int64 position, int32 mode) override;
    int64 tell() override;
    void rewind() override;
    // Writes out the stdio buffer; a failure is recorded as the error.
    void flush() override;
    void setProgress(UProgressHook* hook) override { progress = hook; }

    // The opener's side: the stream takes over the file or descriptor (and
    // lets go of whatever it held before). close answers false when the last
    // holder's close failed, e.g. when buffered bytes could not be written.
    void setFile(std::FILE* file);
    void setDescriptor(int32 descriptor);
    bool close();

    bool isOpen() const;
    // True at the end of the file, and when nothing is open.
    bool isEof();
    // 0 when nothing is open, -1 when the size cannot be learnt.
    int64 getSize();
    // Writes out buffered bytes first, so none land beyond the new end.
    bool truncate(int64 size);

    // Keeps the first code that is not 0.
    void setError(int32 code);
    void clearError();
    bool hasError() const { return error != 0; }
    // The recorded errno value.
    int32 getError(bool native) const;
    void getErrorText(FString& text) const;
    // The prefix, ": " and the recorded error's text on the standard error.
    void printError(const char* prefix) const;

    int32 getMode() const { return mode; }
    // The stream owns one reference to its path and releases it when it
    // goes; setPath does not add it (the opener does).
    void setPath(FNPath* newPath) { path = newPath; }
    FNPath* getPath() const { return path; }
    std::FILE* getFile() const { return handle ? handle->file : nullptr; }
    int32 getDescriptor() const { return handle ? handle->descriptor : -1; }

private:
    enum : int32
    {
        kNoOperation = -1,
        kRead = 1,
        kWrite = 2,
    };

    // What a stream and its clones share: one open file, closed when the
    // last holder lets go, and its last transfer direction, which every
    // holder must see since they move one stdio position.
    struct OpenFile
    {
        std::FILE* file = nullptr;
        int32 descriptor = -1;
        int32 lastOperation = kNoOperation;
        ~OpenFile();
        bool close();
    };

    void advanceProgress(int64 size);
    bool admitTransfer(const void* buffer, int64 size);
    bool prepareTransfer(int32 direction);

    FNPath* path = nullptr;
    int32 mode = 0;
    int32 error = 0;
    std::shared_ptr<OpenFile> handle;
    UProgressHook* progress = nullptr;
};

// A byte count as text for the user: "512 Bytes" up to 1024, else two
// decimals in "KB", "MB" or "GB". text must hold kByteSizeTextSize bytes.
constexpr int32 kByteSizeTextSize = 32;
void formatByteSize(double bytes, char* text);
// The words of the size units, translated on first use; the file system's
// size texts use them too.
extern UTranslatableString kTextBytes;
extern UTranslatableString kTextKilobytes;
extern UTranslatableString kTextMegabytes;
extern UTranslatableString kTextGigabytes;
