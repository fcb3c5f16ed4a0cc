#pragma once
#include "core/FUnknown.h"

// Named values as components see them: ints, doubles, texts, byte blocks and
// objects under case-sensitive names. Booleans answer true for success.
// Reads of an absent name answer 0, 0.0, null or false and leave out-values
// alone; a value of another kind reads as 0, 0.0 or null (texts convert to
// numbers, numbers never to text). Pointers answered are lent: valid until
// the name is set again or removed. One thread at a time.
class IAttributeList : public FUnknown
{
public:
    virtual bool setInt(const char* name, int64 value) = 0;
    virtual int64 getInt(const char* name) = 0;
    virtual bool queryInt(const char* name, int64* value) = 0;
    virtual bool setFloat(const char* name, double value) = 0;
    virtual double getFloat(const char* name) = 0;
    virtual bool queryFloat(const char* name, double* value) = 0;
    // Stores a copy of the text.
    virtual bool setString(const char* name, const char* text) = 0;
    virtual const char* getString(const char* name) = 0;
    virtual bool contains(const char* name) = 0;
    virtual bool remove(const char* name) = 0;
    virtual bool isEmpty() = 0;
    // Hands every int, double and text to the other list's setters, in name
    // order; answers the number of entries walked (other kinds included).
    virtual int32 copyTo(IAttributeList* other) = 0;

    static const FUID iid;

protected:
    ~IAttributeList() = default;
};

// Adds byte blocks and objects to IAttributeList.
class IAttributeList2 : public IAttributeList
{
public:
    // Stores a copy of the bytes; false for a null name or data or size 0.
    virtual bool setBinary(const char* name, const void* data, int32 size) = 0;
    // The stored block and its size; false when any argument is null or no
    // block is stored under the name.
    virtual bool queryBinary(const char* name, const void** data, int32* size) = 0;
    // The stored block when it holds at least minimumSize bytes, else null.
    virtual const void* getBinary(const char* name, uint32 minimumSize) = 0;
    // A framework object is stored without a reference: the caller keeps it
    // alive while the list holds it.
    virtual bool setObject(const char* name, FUnknown* object) = 0;
    // The framework object under the name; no reference is added.
    virtual FUnknown* getObject(const char* name) = 0;

    static const FUID iid;

protected:
    ~IAttributeList2() = default;
};
