#pragma once
#include "core/FUnknown.h"

// The settings pool as components see it: values addressed by a group name
// and a key, in the group of layout version 0, which is created when missing.
// Booleans answer true for success; getters of an absent key answer false
// and leave the out-value alone. Main thread.
class IDefaultPool : public FUnknown
{
public:
    virtual bool setInt(const char* group, const char* key, int32 value) = 0;
    virtual bool getInt(const char* group, const char* key, int32* value) = 0;
    virtual bool setFloat(const char* group, const char* key, double value) = 0;
    virtual bool getFloat(const char* group, const char* key, double* value) = 0;
    virtual bool setString(const char* group, const char* key, const char* text) = 0;
    virtual const char* getString(const char* group, const char* key) = 0;

    static const FUID iid;

protected:
    ~IDefaultPool() = default;
};

// Adds objects to IDefaultPool: a framework object is kept with a reference
// of the pool's own, a foreign interface likewise; getObject lends.
class IDefaultPool2 : public IDefaultPool
{
public:
    virtual bool setObject(const char* group, const char* key, FUnknown* object) = 0;
    virtual FUnknown* getObject(const char* group, const char* key) = 0;

    static const FUID iid;

protected:
    ~IDefaultPool2() = default;
};

// A private settings pool of a component, loaded from and saved to an XML
// settings file of its choice. Its values are reached through IDefaultPool2.
class IPlugDefaults : public FUnknown
{
public:
    virtual bool load(const char* fileName, const char* rootName) = 0;
    virtual bool save(const char* fileName, const char* rootName) = 0;

    static const FUID iid;

protected:
    ~IPlugDefaults() = default;
};
