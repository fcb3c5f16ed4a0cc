#pragma once
#include "core/FString.h"

class PPort;
class PPortKey;
using PPortAddress = PPortKey;

// The textual identity of a port: "I|device|name" for an output port (where
// data enters the system) and "O|device|name" for an input port. Neither part
// is escaped: the device part lies between the first and the last "|", the
// name part after the last "|". Build one with make, makeFromPort or
// makeFromAddress; a failed build leaves the ID empty. Plain value, one owner.
class PPortID : public FString
{
public:
    PPortID() = default;
    explicit PPortID(const char* text) : FString(text) {}
    using FString::operator=;

    // First character 'I' or 'O' and the second "|".
    bool isValid() const;
    // Valid and the first character 'I'.
    bool isOutputID() const;
    // The text between the first and the last "|"; false (out untouched)
    // when there are not two distinct "|".
    bool getDevice(FString& out) const;
    // The text after the last "|" (possibly empty); false as getDevice.
    bool getName(FString& out) const;

    // False and an empty ID when device or name is null or empty.
    bool make(const char* device, const char* name, bool isOutput);
    bool makeFromPort(PPort* port);
    // False (ID emptied) unless the address is of kind 3.
    bool makeFromAddress(const PPortAddress& address, bool isOutput);
};
