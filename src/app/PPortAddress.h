#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// A port address of the application: how a stored setting names a port.
// Kind 3 names it by device name and port name, the only kind the port
// registry reads or writes. The record may carry an object reference (held:
// the record releases it); filling an address clears it.
// One owner at a time (main thread).
// TODO: the application's other address kinds come with the instrument host.
struct PPortAddress
{
    static constexpr int16 kDeviceAndPort = 3;

    PPortAddress() = default;
    PPortAddress(const PPortAddress&) = delete;
    PPortAddress& operator=(const PPortAddress&) = delete;
    ~PPortAddress() { clearObject(); }

    void clearObject()
    {
        if (object)
            object->release();
        object = nullptr;
    }
    // Holds a reference to the object (null clears).
    void setObject(CmObject* newObject)
    {
        if (newObject)
            newObject->addRef();
        clearObject();
        object = newObject;
    }
    CmObject* getObject() const { return object; }

    int16 kind = 0;
    FString deviceName;
    FString portName;

private:
    CmObject* object = nullptr;
};
