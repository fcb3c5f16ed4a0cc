#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"

class PPort;

// A filter over ports: direction, visibility, connection state, type,
// included and excluded subtypes, owning device and an exclusion list. Build
// it with a direction and a type, narrow it with the setters, then ask
// matches, or hand it to PPortRegistry::collectPorts. The application finds
// its MIDI source with PPortQuery(kOutputs, "midi"). The query does not own
// the ports it excludes. Plain record, one owner (main thread).
class PPortQuery
{
public:
    enum Direction : int16
    {
        kOutputs = 0,
        kInputs = 1,
        kAnyDirection = 2
    };
    enum Visibility : int16
    {
        kVisible = 0,
        kHidden = 1,
        kAnyVisibility = 2
    };
    enum State : int16
    {
        kConnected = 0,
        kUnconnected = 1,
        kNotExclusive = 2,  // no exclusive first connection
        kAnyState = 3
    };

    PPortQuery(int16 direction, const char* type);
    PPortQuery(const PPortQuery& other);
    PPortQuery& operator=(const PPortQuery&) = delete;

    void setDirection(int16 value) { direction = value; }
    void setVisibility(int16 value) { visibility = value; }
    void setState(int16 value) { state = value; }
    void setType(const char* text) { type.assign(text); }
    void setDevice(CmObject* owner) { device = owner; }
    void excludePort(PPort* port);
    void excludeSubtype(const char* subtype);
    void includeSubtype(const char* subtype);

    int16 getDirection() const { return direction; }
    int16 getVisibility() const { return visibility; }
    int16 getState() const { return state; }
    const FString& getType() const { return type; }
    const FString& getIncludedSubtypes() const { return includedSubtypes; }
    const FString& getExcludedSubtypes() const { return excludedSubtypes; }
    CmObject* getDevice() const { return device; }

    bool matches(PPort* port) const;

private:
    int16 direction;
    int16 visibility = kVisible;
    int16 state = kAnyState;
    FString type;
    FString includedSubtypes;
    FString excludedSubtypes;
    CmObject* device = nullptr;
    CmArray excludedPorts{0, 10};
};

// Orders two ports: negative when a comes first, 0 when this comparer does
// not order them, positive when b comes first. Stateless; the chains below
// keep one instance of each, built on first use.
class PPortComparer
{
public:
    virtual ~PPortComparer() = default;
    virtual int32 compare(PPort* a, PPort* b) const = 0;
};

// Output ports before input ports.
class PPortDirectionComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By type name.
class PPortTypeComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By the fixed subtype order merged, virtual, proxy, system, extern, side,
// then by subtype name.
class PPortSubTypeComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By the owning devices' positions among their parent's children.
class PDeviceOrderComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By position in the common owner's input or output list.
class PPortDeviceIndexComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By system-name string.
class PPortNameComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};
// By device name.
class PPortDeviceComparer : public PPortComparer
{
public:
    int32 compare(PPort* a, PPort* b) const override;
};

// The comparer chains: each applies its comparers in order and stops at the
// first non-zero result. sameGroup is true when every comparer answers 0.
struct PPortValueSorterComparer  // type, subtype, device order, device index
{
    static int32 compare(PPort* a, PPort* b);
    static bool sameGroup(PPort* a, PPort* b);
};
struct PStdPortSorterComparer  // direction, type, subtype
{
    static int32 compare(PPort* a, PPort* b);
    static bool sameGroup(PPort* a, PPort* b);
};
struct PSetupPortSorterComparer  // device, direction
{
    static int32 compare(PPort* a, PPort* b);
    static bool sameGroup(PPort* a, PPort* b);
};
struct PSetupPortSorterWithNameComparer  // device, direction, name
{
    static int32 compare(PPort* a, PPort* b);
    static bool sameGroup(PPort* a, PPort* b);
};

// One element of a sorted port list: a port (not referenced) ordered by the
// chain Chain. In a CmTOrderedArray<PPortSorterT<Chain>> a new port goes
// after every element it equals, so equal ports keep their order of adding.
template <typename Chain>
struct PPortSorterT
{
    PPort* port = nullptr;

    bool operator<(const PPortSorterT& other) const { return Chain::compare(port, other.port) < 0; }
    bool operator==(const PPortSorterT& other) const { return Chain::compare(port, other.port) == 0; }
};
