#pragma once
#include "core/CmObject.h"
#include "core/FTypes.h"

class CmString;

// One typed value: an integer, a double, a text, a framework object, a foreign
// interface or a plain pointer, with a flags word that tells the kind and who
// owns the payload. The setters release the old payload by its flags before
// the new one counts; the getters convert texts to numbers (never numbers to
// each other or to text) and answer 0, 0.0 or null for what does not convert.
// The two marks (transient, no-copy) are given at construction and survive
// every change. Pointer values and borrowed texts are never freed, so the
// caller keeps them alive while the value refers to them.
// No locks: one thread at a time; the owner locks where it shares a value.
class FAttributeValue : public CmObject
{
    CM_REGISTERED_CLASS(FAttributeValue, CmObject)

public:
    enum Flags : uint16
    {
        kInt = 0x0001,
        kObject = 0x0002,
        kFloat = 0x0004,
        kString = 0x0008,
        kShared = 0x0010,     // object/interface: one reference held; text: borrowed
        kOwned = 0x0020,      // object: the caller's reference taken over; copies clone
        kTransient = 0x0040,  // left out when values are gathered elsewhere or archived
        kNoCopy = 0x0080,     // left out when an attribute list is copied
        kInterface = 0x0100,
        kPointer = 0x0200,

        kKindMask = 0x030F,
        kOwnershipMask = 0x0030,
        kMarkMask = 0x00C0
    };

    FAttributeValue();
    // marks: bit 0 the transient mark, bit 1 the no-copy mark.
    explicit FAttributeValue(int32 marks);
    FAttributeValue(const FAttributeValue& other);
    FAttributeValue& operator=(const FAttributeValue&) = delete;
    ~FAttributeValue() override;

    void setInt(int64 value);
    void setFloat(double value);
    // Copies the text (null stores an empty text) unless borrow is set; a
    // borrowed text must outlive the value.
    void setString(const char* text, bool borrow = false);
    // ownership: 0 (plain pointer), kShared (a reference is added) or kOwned
    // (the caller's reference passes). Storing the object the value already
    // holds keeps the value as it is, except that a reference passed with
    // kOwned is released when the value holds one already, or taken over
    // (the value becoming kOwned) when it only pointed at the object.
    void setObject(CmObject* object, uint16 ownership);
    // ownership: 0, kShared (addRef'd) or kOwned (the caller's reference
    // passes; stored as kShared, which for interfaces means "one held").
    // Storing the interface the value already holds keeps the value, but a
    // reference passed with kOwned is released or, when the value held none,
    // taken over.
    void setInterface(FUnknown* unknown, uint16 ownership);
    void setPointer(void* pointer);

    int64 getInt() const;
    double getFloat() const;
    const char* getString() const;
    void* getPointer() const;
    // The object of an object value, the interface of an interface value;
    // null for other kinds. No reference is added.
    CmObject* getObject() const;
    FUnknown* getInterface() const;
    // The object of an object value, or the framework object behind an
    // interface value (its zero-identifier answer); null otherwise. Lent.
    CmObject* resolveObject() const;

    uint16 getFlags() const { return flags; }
    uint16 getKind() const { return flags & kKindMask; }

    // Releases the payload by the flags and empties it; the flags stay.
    void clear();
    // An object value's object without releasing it (the caller takes over
    // the value's reference, if any); null for other kinds.
    CmObject* detachObject();

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

protected:
    // The owned text of a copied string value, null for other kinds.
    CmString* ownedText() const;
    // The text of a string value or of a CmString object, null otherwise.
    const char* textForm() const;
    void releasePayload();

    union Payload
    {
        int64 integer;
        double real;
        void* pointer;  // object, text, interface or plain pointer, full width
    };

    Payload value;
    uint16 flags;

    friend class FAttributeList;  // gives pointer entries their transient mark
};
