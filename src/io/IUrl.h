#pragma once
#include "core/FUnknown.h"

class IBStream;

// A URL as components see it: parse a text, print it, build it from parts and
// open the resource it names. Results: 0 success, 1 failure, 2 invalid
// argument. Components get one from the host-class table (a new empty URL
// with one reference for the caller) or from a URL's queryInterface.
// One thread at a time, like the URL behind it.
class IUrl : public FUnknown
{
public:
    // Parses the text into the URL's fields; always 0.
    virtual int32 setUrl(const char* text) = 0;
    // The printed URL into buffer, cut to size - 1 characters and terminated;
    // 2 for a null buffer or a size below 1.
    virtual int32 getFullPath(char* buffer, int32 size) = 0;
    // A URL of these four values with no user information; always 0.
    virtual int32 setParts(const char* protocol, const char* host, int32 port, const char* file) = 0;
    // The stream of the opened resource, lent: the URL keeps it and closes it
    // with its handler. 1 when there is no handler or it cannot open.
    virtual int32 openStream(IBStream** stream) = 0;

    static const FUID iid;

protected:
    ~IUrl() = default;
};
