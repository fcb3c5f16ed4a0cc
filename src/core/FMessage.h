#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/IMessage.h"

class CmOrderedArray;

// A named message: an id text ("Idle", "Timer", ...) and named, typed
// attributes, at most one per name (exact, case-sensitive names). Handlers
// test the id with is(). Created with count 1: posting it through the
// messenger hands that reference over, sending it synchronously leaves it
// with the caller, who releases it afterwards. Getters of absent attributes
// answer 0, 0.0 or null; numbers are read from text attributes. Object
// attributes live by the mode they were set with (setObjectAttr).
// Not locked: one thread at a time; the messenger hands it to the main thread.
class FMessage : public CmObject, public IMessage
{
    CM_REGISTERED_CLASS(FMessage, CmObject)

public:
    FMessage();
    explicit FMessage(const char* id);
    // Copies the id and every attribute without the no-copy mark.
    FMessage(const FMessage& other);
    FMessage& operator=(const FMessage&) = delete;
    ~FMessage() override;

    // FUnknown, for both faces: the IMessage identifier gives the IMessage
    // face, everything else goes to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // The id equals the text (the global case switch decides the case).
    bool is(const char* id) const;

    bool hasAttr(const char* name) const;
    bool removeAttr(const char* name);
    bool setIntAttr(const char* name, int64 value);
    int64 getIntAttr(const char* name) const;
    bool setFloatAttr(const char* name, double value);
    double getFloatAttr(const char* name) const;
    bool setStringAttr(const char* name, const char* text);  // stores a copy
    const char* getStringAttr(const char* name) const;
    // mode 1: the message takes over the caller's reference; mode 2: it
    // takes one of its own; other modes: a plain pointer. A null object
    // removes the attribute; storing the object held already changes nothing.
    bool setObjectAttr(const char* name, CmObject* object, int32 mode);
    // No reference is added; the object behind a foreign interface value too.
    CmObject* getObjectAttr(const char* name) const;
    // Pointer attributes are never released, archived or counted.
    bool setPointerAttr(const char* name, void* pointer);
    void* getPointerAttr(const char* name) const;

    // IMessage
    bool hasID(const char* id) override;
    const char* getID() override;
    int32 setID(const char* id) override;
    int32 setInt(const char* name, int64 value) override;
    int32 getInt(const char* name, int64& value) override;
    int32 setFloat(const char* name, double value) override;
    int32 getFloat(const char* name, double& value) override;
    int32 setString(const char* name, const char* text) override;
    const char* getString(const char* name) override;

    // Binary form: the id (FString stream form), an int32 count of the
    // attributes without the transient or pointer flag, then those attributes
    // in name order, each in its own form.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    FString id;
    CmOrderedArray* attributes;  // the attribute list; null until the first set
};
