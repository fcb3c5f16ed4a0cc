/*
 * Tests ports against a query and orders pairs of ports through chains of small comparers. matches
 * rejects at the first criterion that fails; the subtype lists are single texts that appendPart
 * joins and anyPart splits again. In a chain, 0 passes the decision on to the next comparer, and
 * sameGroup must name the same comparers as compare or groups and order would disagree. The
 * results come from live ports and devices, so a sorted list stays in order only while their
 * names, types and positions do.
 */
#include "devices/PPortQuery.h"

#include <cstring>

#include "devices/PDevice.h"
#include "devices/PPort.h"

namespace {

// Calls test on every non-empty, trimmed part of a "|"-separated list and
// answers true as soon as it does.
template <typename Test>
bool anyPart(const FString& list, Test test)
{
    // Blank parts are skipped: "merged| side ||x" calls test with "merged", "side" and "x" until
    // one answers true.
    const char* text = list.text();
    while (*text) {
        const char* end = std::strchr(text, '|');
        const int32 length = end ? static_cast<int32>(end - text) : static_cast<int32>(std::strlen(text));
        FString part(text, length);
        part.trim();
        if (!part.isEmpty() && test(part.text()))
            return true;
        if (!end)
            break;
        text = end + 1;
    }
    return false;
}

void appendPart(FString& list, const char* part)
{
    if (!part)
        return;
    // The separator goes only between parts, so the first part stands alone in the list.
    if (!list.isEmpty())
        list.append("|");
    list.append(part);
}

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

int32 sign(int32 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

PDevice* deviceOf(PPort* port)
{
    CmObject* owner = port->getDevice();
    // An owner of another class counts as no device; the check has to come before the cast.
    return owner && owner->isKindOf("PDevice") ? static_cast<PDevice*>(owner) : nullptr;
}

int32 indexInDevice(PDevice* device, PPort* port)
{
    // Count and getter must use the same direction, because inputs and outputs are numbered
    // separately.
    const bool input = !port->isOutput();
    const int32 count = input ? device->countInputs() : device->countOutputs();
    for (int32 i = 0; i < count; ++i)
        if ((input ? device->getInput(i) : device->getOutput(i)) == port)
            return i;
    // A port its device does not list gets -1 and so sorts before the listed ones.
    return -1;
}

template <typename... Comparers>
int32 chainCompare(PPort* a, PPort* b, const Comparers&... comparers)
{
    // The fold runs left to right and calls no further comparer once result is non-zero: answers
    // 0, then -1 give -1, and a third comparer is not asked.
    int32 result = 0;
    ((result = result != 0 ? result : comparers.compare(a, b)), ...);
    return result;
}

template <typename... Comparers>
bool chainSameGroup(PPort* a, PPort* b, const Comparers&... comparers)
{
    return ((comparers.compare(a, b) == 0) && ...);
}

// One instance of each comparer, built on first use.
template <typename Comparer>
const Comparer& single()
{
    // One shared instance is enough because the comparers hold no state; the language guarantees
    // that it is initialised once.
    static const Comparer instance;
    return instance;
}

}  // namespace

PPortQuery::PPortQuery(int16 dir, const char* typeName) : direction(dir), type(typeName) {}

PPortQuery::PPortQuery(const PPortQuery& other)
    : direction(other.direction), visibility(other.visibility), state(other.state), type(other.type),
      includedSubtypes(other.includedSubtypes), excludedSubtypes(other.excludedSubtypes), device(other.device),
      excludedPorts(other.excludedPorts)
{
}

void PPortQuery::excludePort(PPort* port)
{
    if (port)
        excludedPorts.add(port);
}

void PPortQuery::excludeSubtype(const char* subtype)
{
    appendPart(excludedSubtypes, subtype);
}

void PPortQuery::includeSubtype(const char* subtype)
{
    appendPart(includedSubtypes, subtype);
}

bool PPortQuery::matches(PPort* port) const
{
    if (!port)
        return false;
    // The default is kVisible, so hidden ports are rejected unless setVisibility says otherwise.
    const bool visible = port->isVisible();
    if ((visibility == kVisible && !visible) || (visibility == kHidden && visible))
        return false;
    const int32 connections = port->getConnectionCount();
    if ((state == kConnected && connections == 0) || (state == kUnconnected && connections > 0) ||
        (state == kNotExclusive && port->hasExclusiveConnection()))
        return false;
    const bool output = port->isOutput();
    if ((direction == kOutputs && !output) || (direction == kInputs && output))
        return false;
    // An empty type filters nothing.
    if (!type.isEmpty() && !port->isOfType(type.text()))
        return false;
    // Exclusion comes before inclusion: a port that is of an excluded and of an included subtype
    // is rejected.
    if (anyPart(excludedSubtypes, [port](const char* part) { return port->isOfSubtype(part); }))
        return false;
    // An empty list admits every subtype. A list of blanks or separators is not empty but yields
    // no part, so it admits none.
    if (!includedSubtypes.isEmpty() &&
        !anyPart(includedSubtypes, [port](const char* part) { return port->isOfSubtype(part); }))
        return false;
    // The owner is compared by identity, not by name; null admits the ports of any device.
    if (device && port->getDevice() != device)
        return false;
    return !excludedPorts.contains(port);
}

int32 PPortDirectionComparer::compare(PPort* a, PPort* b) const
{
    const bool outA = a->isOutput();
    if (outA == b->isOutput())
        return 0;
    return outA ? -1 : 1;
}

int32 PPortTypeComparer::compare(PPort* a, PPort* b) const
{
    // Names are compared only when a is not of b's type. A missing name counts as empty and sorts
    // before the others.
    if (a->isOfType(b->getTypeName()))
        return 0;
    return sign(std::strcmp(orEmpty(a->getTypeName()), orEmpty(b->getTypeName())));
}

int32 PPortSubTypeComparer::compare(PPort* a, PPort* b) const
{
    if (a->isOfSubtype(b->getSubtypeName()))
        return 0;
    static const char* const order[] = {"merged", "virtual", "proxy", "system", "extern", "side"};
    int32 indexA = -1;
    int32 indexB = -1;
    // The loop stops once both ports have a rank: "system" (3) against "side" (5) gives -1 at i =
    // 5. If only one port has a rank, it is dropped and the subtype names decide.
    for (int32 i = 0; i < static_cast<int32>(sizeof(order) / sizeof(order[0])); ++i) {
        if (indexA < 0 && a->isOfSubtype(order[i]))
            indexA = i;
        if (indexB < 0 && b->isOfSubtype(order[i]))
            indexB = i;
        if (indexA >= 0 && indexB >= 0)
            return indexA < indexB ? -1 : (indexA > indexB ? 1 : 0);
    }
    return sign(std::strcmp(orEmpty(a->getSubtypeName()), orEmpty(b->getSubtypeName())));
}

int32 PDeviceOrderComparer::compare(PPort* a, PPort* b) const
{
    PDevice* deviceA = deviceOf(a);
    PDevice* deviceB = deviceOf(b);
    // Ports without a device, or of the same device, are left to the next comparer of the chain.
    if (!deviceA || !deviceB || deviceA == deviceB)
        return 0;
    const int32 indexA = deviceA->getIndexInParent();
    const int32 indexB = deviceB->getIndexInParent();
    return indexA < indexB ? -1 : (indexA > indexB ? 1 : 0);
}

int32 PPortDeviceIndexComparer::compare(PPort* a, PPort* b) const
{
    PDevice* deviceA = deviceOf(a);
    // Positions in two different devices say nothing about each other, so such ports are not
    // ordered here.
    if (!deviceA || deviceA != deviceOf(b))
        return 0;
    const int32 indexA = indexInDevice(deviceA, a);
    const int32 indexB = indexInDevice(deviceA, b);
    return indexA < indexB ? -1 : (indexA > indexB ? 1 : 0);
}

int32 PPortNameComparer::compare(PPort* a, PPort* b) const
{
    return sign(a->getSystemNameString().compareString(b->getSystemNameString(), 0));
}

int32 PPortDeviceComparer::compare(PPort* a, PPort* b) const
{
    // Devices are compared by name here, so two devices with equal names form one group.
    FString deviceA;
    FString deviceB;
    a->getDeviceName(deviceA);
    b->getDeviceName(deviceB);
    return sign(deviceA.compareString(deviceB, 0));
}

int32 PPortValueSorterComparer::compare(PPort* a, PPort* b)
{
    // The index comparer comes last because it orders only ports of one device, on which the
    // device comparer answers 0.
    return chainCompare(a, b, single<PPortTypeComparer>(), single<PPortSubTypeComparer>(),
                        single<PDeviceOrderComparer>(), single<PPortDeviceIndexComparer>());
}

bool PPortValueSorterComparer::sameGroup(PPort* a, PPort* b)
{
    return chainSameGroup(a, b, single<PPortTypeComparer>(), single<PPortSubTypeComparer>(),
                          single<PDeviceOrderComparer>(), single<PPortDeviceIndexComparer>());
}

int32 PStdPortSorterComparer::compare(PPort* a, PPort* b)
{
    return chainCompare(a, b, single<PPortDirectionComparer>(), single<PPortTypeComparer>(),
                        single<PPortSubTypeComparer>());
}

bool PStdPortSorterComparer::sameGroup(PPort* a, PPort* b)
{
    return chainSameGroup(a, b, single<PPortDirectionComparer>(), single<PPortTypeComparer>(),
                          single<PPortSubTypeComparer>());
}

int32 PSetupPortSorterComparer::compare(PPort* a, PPort* b)
{
    return chainCompare(a, b, single<PPortDeviceComparer>(), single<PPortDirectionComparer>());
}

bool PSetupPortSorterComparer::sameGroup(PPort* a, PPort* b)
{
    return chainSameGroup(a, b, single<PPortDeviceComparer>(), single<PPortDirectionComparer>());
}

int32 PSetupPortSorterWithNameComparer::compare(PPort* a, PPort* b)
{
    // Same chain as without the name, which only breaks ties among ports of one device and
    // direction.
    return chainCompare(a, b, single<PPortDeviceComparer>(), single<PPortDirectionComparer>(),
                        single<PPortNameComparer>());
}

bool PSetupPortSorterWithNameComparer::sameGroup(PPort* a, PPort* b)
{
    return chainSameGroup(a, b, single<PPortDeviceComparer>(), single<PPortDirectionComparer>(),
                          single<PPortNameComparer>());
}
