#pragma once
#include "io/FUrlHandler.h"

// The handler of "file" URLs: the URL's file part, percent-decoded, is a
// POSIX path that the global native file system opens for reading. A file
// part with a malformed escape or an escaped NUL names no file and does not
// open. contentLength is the size the file system reports for the open
// stream (0 until then). A clone serves the same URL and shares the stream,
// with a reference of its own. Registered for the scheme "file" (port 0) at
// start-up. One thread at a time, like its URL.
class FUrlFileHandler : public FUrlHandler
{
    CM_REGISTERED_CLASS(FUrlFileHandler, FUrlHandler)

public:
    // For the class registry: a handler that serves no URL and opens nothing.
    FUrlFileHandler();
    explicit FUrlFileHandler(FUrl* url);
    FUrlFileHandler(const FUrlFileHandler& other);
    ~FUrlFileHandler() override;

    bool open() override;
    bool close() override;
    int64 getContentLength() override;

    // The factory registered for "file".
    static FUrlHandler* create(FUrl* url);

private:
    int64 contentLength = 0;
};
