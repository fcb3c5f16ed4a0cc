/*
 * Builds port IDs and takes them apart again by the position of their separators; both getters
 * split at the same two places.
 */
#include "devices/PPortID.h"

#include "app/PPortAddress.h"
#include "devices/PPort.h"

bool PPortID::isValid() const
{
    const char* t = text();
    // Only the prefix is checked, so "I|" alone is valid although it has no name.
    return (t[0] == 'I' || t[0] == 'O') && t[1] == '|';
}

bool PPortID::isOutputID() const
{
    return isValid() && text()[0] == 'I';
}

bool PPortID::getDevice(FString& out) const
{
    // For "I|Dev|A|Main", first is 1 and last is 7: the device is the 5 characters "Dev|A", the
    // name "Main".
    const int32 first = findChar('|');
    const int32 last = findLastChar('|');
    if (first < 0 || last <= first)
        return false;
    out.assign(text() + first + 1, last - first - 1);
    return true;
}

bool PPortID::getName(FString& out) const
{
    const int32 first = findChar('|');
    const int32 last = findLastChar('|');
    if (first < 0 || last <= first)
        return false;
    out.assign(text() + last + 1);
    return true;
}

bool PPortID::make(const char* device, const char* name, bool isOutput)
{
    // Emptied before the checks, so device and name must not point into this ID's own text.
    assign("");
    if (!device || !*device || !name || !*name)
        return false;
    assign(isOutput ? "I|" : "O|");
    append(device);
    append("|");
    append(name);
    return true;
}

bool PPortID::makeFromPort(PPort* port)
{
    if (!port) {
        assign("");
        return false;
    }
    FString device;
    port->getDeviceName(device);
    return make(device.text(), port->getSystemName().text(), port->isOutput());
}

bool PPortID::makeFromAddress(const PPortAddress& address, bool isOutput)
{
    if (address.kind != PPortAddress::kDeviceAndPort) {
        assign("");
        return false;
    }
    return make(address.firstName.text(), address.secondName.text(), isOutput);
}
