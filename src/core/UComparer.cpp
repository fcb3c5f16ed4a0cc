#include "core/UComparer.h"

#include "core/CmObject.h"
#include "core/FHostClasses.h"

constinit const FUID IComparer::iid(0x0407EB04, 0x37134E28, 0x9A8234AB, 0x4877B109);

namespace {

constinit UComparer gComparer;

// The framework object behind an interface (the zero-identifier answer,
// lent), or null when the interface belongs to none.
CmObject* frameworkObjectOf(FUnknown* unknown)
{
    void* behind = nullptr;
    if (!unknown || unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("CmObject") ? object : nullptr;
}

// The FUnknown face of an interface, compared by address only.
void* unknownFaceOf(FUnknown* unknown)
{
    void* face = nullptr;
    if (!unknown || unknown->queryInterface(FUnknown::iid.bytes(), &face) != 0)
        return nullptr;
    if (face)
        static_cast<FUnknown*>(face)->release();
    return face;
}

struct Registration
{
    Registration()
    {
        addStartupFunction([] {
            FHostClasses::addClass(IComparer::iid, []() -> FUnknown* { return &UComparer::instance(); });
        });
    }
} gRegistration;

}  // namespace

UComparer& UComparer::instance()
{
    return gComparer;
}

int32 UComparer::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid || !(FUnknown::iid.equals(iid) || IComparer::iid.equals(iid)))
        return -1;
    *obj = static_cast<IComparer*>(this);
    return 0;
}

int32 UComparer::isSameObject(FUnknown* first, FUnknown* second)
{
    CmObject* firstObject = frameworkObjectOf(first);
    CmObject* secondObject = frameworkObjectOf(second);
    if (firstObject && secondObject)
        return firstObject == secondObject ? 0 : 1;
    void* firstFace = unknownFaceOf(first);
    void* secondFace = unknownFaceOf(second);
    // Two interfaces that answer no FUnknown face cannot be told to be one.
    return firstFace && firstFace == secondFace ? 0 : 1;
}

int32 UComparer::compare(FUnknown* first, FUnknown* second, int32* result)
{
    CmObject* firstObject = frameworkObjectOf(first);
    CmObject* secondObject = frameworkObjectOf(second);
    if (!result || !firstObject || !secondObject)
        return 2;
    *result = firstObject->compare(secondObject);
    return 0;
}
