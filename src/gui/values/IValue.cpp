/*
 * Defines the identifiers by which the value interfaces are queried, and turns a host object into
 * a value face. A wrapper for the object takes precedence, and the object's own face is used only
 * when there is no wrapper.
 */
#include "gui/values/IValue.h"

#include "core/FHostClasses.h"
#include "gui/values/UValue.h"

constinit const FUID IParameter::iid(0x0466B780, 0xA08611D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IValue::iid(0x7996D80C, 0x0C444221, 0xBD9EA6D8, 0x79F33A3E);
constinit const FUID IValue2::iid(0x5220E2C6, 0x4521450E, 0xAF2381AF, 0x28BD2208);
constinit const FUID IStringList::iid(0xDF8E5839, 0x0F8549C9, 0x90CF0650, 0x359F5176);
constinit const FUID IFloatValue::iid(0x86F79E00, 0x9B904F30, 0xAA215FA9, 0xFE4724BE);
constinit const FUID IValueTransformTarget::iid(0xACA107D0, 0xC45E49F8, 0xA7D3B51B, 0xAB303194);
constinit const FUID IValueEditHandler::iid(0xFD4E5827, 0xC8984306, 0xB49DF0B7, 0x8A80AF22);
constinit const FUID IPlugValueTarget::iid(0xD1A9AA26, 0x27254950, 0x8E529C1A, 0xF97236A9);

IValue* toIValue(CmObject* object)
{
    if (!object)
        return nullptr;
    if (FUnknown* wrapper = FHostClasses::wrapObject(object)) {
        void* face = nullptr;
        if (wrapper->queryInterface(IValue::iid.bytes(), &face) != 0 || !face) {
            // No face reaches the caller here, so the wrapper's reference is dropped.
            wrapper->release();
            return nullptr;
        }
        // The query's reference goes back: the caller keeps the wrapper's own.
        static_cast<IValue*>(face)->release();
        return static_cast<IValue*>(face);
    }
    if (!object->isKindOf("UValue"))
        return nullptr;
    // Faces count the value itself, so this is the reference that the caller's release on the face
    // gives back.
    object->addRef();
    return static_cast<UValue*>(object)->getFace();
}
