#pragma once
#include "core/CmObject.h"

// The base of the component faces that a framework object carries as a
// member (the value faces, the date and time faces): the three FUnknown
// operations go to the object, so every face of it reaches the same
// queryInterface and the one reference count. The object makes its face
// with itself; a copy of the object makes a face of its own.
template <typename Interface>
class UObjectFace : public Interface
{
public:
    explicit UObjectFace(CmObject* owner) : object(owner) {}
    UObjectFace(const UObjectFace&) = delete;
    UObjectFace& operator=(const UObjectFace&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override { return object->queryInterface(iid, obj); }
    int32 addRef() override { return object->addRef(); }
    int32 release() override { return object->release(); }

    CmObject* getObject() const { return object; }

    // The object's queryInterface for this face's identifier: true, the face
    // in obj and a reference added; false for any other identifier.
    bool answerQuery(const uint8* iid, void** obj)
    {
        if (!obj || !iid || !Interface::iid.equals(iid))
            return false;
        object->addRef();
        *obj = static_cast<Interface*>(this);
        return true;
    }

protected:
    ~UObjectFace() = default;

    CmObject* object;
};
