#pragma once
#include "core/FUnknown.h"

// The byte stream as components see it. Every operation answers 0 for
// success, 1 for failure and 2 for an invalid argument; counts and positions
// come back through the out-parameters, which may be null except tell's.
// Seek modes: 0 from the start, 1 from the current position, 2 from the end.
// Every framework stream (FStream) offers this face through queryInterface; a
// stream is used by one thread at a time.
class IBStream : public FUnknown
{
public:
    virtual int32 read(void* buffer, int32 count, int32* bytesRead) = 0;
    virtual int32 write(const void* buffer, int32 count, int32* bytesWritten) = 0;
    virtual int32 seek(int64 position, int32 mode, int64* newPosition) = 0;
    virtual int32 tell(int64* position) = 0;

    static const FUID iid;

protected:
    ~IBStream() = default;
};
