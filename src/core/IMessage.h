#pragma once
#include "core/FUnknown.h"

// A named message as components see it: an id text and named attributes.
// The setters answer 0 on success and 1 on failure; getInt and getFloat write
// the value (0 when absent) and answer 0 when the attribute exists, 1 when
// not. A message belongs to one thread at a time.
class IMessage : public FUnknown
{
public:
    virtual bool hasID(const char* id) = 0;
    virtual const char* getID() = 0;
    virtual int32 setID(const char* id) = 0;
    virtual int32 setInt(const char* name, int64 value) = 0;
    virtual int32 getInt(const char* name, int64& value) = 0;
    virtual int32 setFloat(const char* name, double value) = 0;
    virtual int32 getFloat(const char* name, double& value) = 0;
    virtual int32 setString(const char* name, const char* text) = 0;
    virtual const char* getString(const char* name) = 0;

    static const FUID iid;

protected:
    ~IMessage() = default;
};
