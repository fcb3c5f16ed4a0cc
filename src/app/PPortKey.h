#pragma once
#include "core/FString.h"

class CmObject;
class FUnknown;

// A port key: a small value record that names a port in one of four ways,
// held by value and copied. Kind 0 names a port by one name, kind 1 by a
// name and an index, kind 2 names none (the empty key) and kind 3 by the
// name of its device and its own system name (what the port registry
// builds from a port and turns into a port-descriptor ID). A key may carry
// an object, on which it holds one counted reference for as long as it
// points to it. Two keys are equal when kind and both names match (the
// global default case mode); index and object take no part, and an empty
// key equals no key, itself included. Not synchronised: one owner at a time.
class PPortKey
{
public:
    static constexpr int16 kName = 0;
    static constexpr int16 kNameAndIndex = 1;
    static constexpr int16 kNone = 2;
    static constexpr int16 kDeviceAndPort = 3;

    PPortKey() = default;
    explicit PPortKey(const char* name);
    PPortKey(const char* name, int32 index);
    PPortKey(const char* deviceName, const char* portName);
    PPortKey(const PPortKey& other);
    PPortKey& operator=(const PPortKey& other);
    ~PPortKey();

    bool operator==(const PPortKey& other) const;

    // The new object gains a reference before the old one gives its up, so
    // setting the object the key already holds keeps it alive.
    void setObject(CmObject* newObject);
    CmObject* getObject() const { return object; }

    int16 kind = kNone;
    FString firstName;   // kinds 0 and 1: the port's name; kind 3: its device's name
    FString secondName;  // kind 3: the port's system name
    int32 index = 0;     // kind 1

private:
    CmObject* object = nullptr;
};

// The port's system name from a port-descriptor ID ("I" or "O", "|", device
// name, "|", system name): the text after the last "|". False, with out
// unchanged, when the text has fewer than two bars or ends with its last one.
bool getPortIdSystemName(const FString& id, FString& out);

// The framework object behind an interface pointer when it is of the named
// class (or derives from it); null otherwise. No reference is added: the
// result lives as long as the object handed in.
CmObject* castUnknownToClass(FUnknown* object, const char* className);
