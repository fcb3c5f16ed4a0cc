#pragma once
#include "io/NStream.h"

class FUrl;

// The connection an HTTP handler hands out, positioned at the body. It knows
// the URL it was opened for (not counted: the URL outlives it), so that the
// native file system can have that URL's handler close it. Reads stop at the
// body limit the handler sets (the announced length, or a cap), so a server
// cannot push more than that. A clone is a plain NStream over the same
// socket, without URL. Threads as NStream.
class FUrlStream : public NStream
{
    CM_REGISTERED_CLASS(FUrlStream, NStream)

public:
    FUrlStream();
    ~FUrlStream() override;

    void setUrl(FUrl* url) { urlOpened = url; }
    FUrl* getUrl() const { return urlOpened; }

    // Body bytes that reads deliver from now on (-1: no limit).
    void setBodyLimit(int64 bytes);
    int64 getBodyLimit() const { return bodyLeft; }
    int64 readRaw(void* buffer, int64 count) override;

private:
    FUrl* urlOpened = nullptr;
    int64 bodyLeft = -1;
};
