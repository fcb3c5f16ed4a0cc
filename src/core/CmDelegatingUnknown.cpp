#include "core/CmDelegatingUnknown.h"

#include "archive/FAttributes.h"
#include "archive/IAttributes.h"
#include "core/CmUID.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "core/FPluginComponent.h"

CM_REGISTER_CLASS(CmDelegatingUnknown, CmObject, 0);

namespace {

// The wrapped object's IPersistentState face with a reference for the
// caller, or null.
IPersistentState* persistentStateOf(FUnknown* object)
{
    void* state = nullptr;
    if (!object || object->queryInterface(IPersistentState::iid.bytes(), &state) != 0)
        return nullptr;
    return static_cast<IPersistentState*>(state);
}

// Releases an interface reference at the end of a scope.
template <typename T>
struct Held
{
    T* pointer;
    ~Held()
    {
        if (pointer)
            pointer->release();
    }
    T* operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }
};

}  // namespace

CmDelegatingUnknown::CmDelegatingUnknown(FUnknown* wrapped, FModuleBase* module) : object(wrapped), owner(module)
{
    if (owner)
        owner->addUser(this);
}

// The copy names the same owner and counts as one more user of it: it keeps
// the object alive, so the module's code must stay while the copy lives,
// whatever happens to the original.
CmDelegatingUnknown::CmDelegatingUnknown(const CmDelegatingUnknown& other)
    : CmObject(other), object(other.object), owner(other.owner)
{
    if (object)
        object->addRef();
    if (owner)
        owner->addUser(this);
}

// The object goes before the module hears of it: its code must still be
// there while it is released.
CmDelegatingUnknown::~CmDelegatingUnknown()
{
    if (object)
        object->release();
    if (owner)
        owner->removeUser(this);
}

CmObject* CmDelegatingUnknown::clone() const
{
    return new CmDelegatingUnknown(*this);
}

int32 CmDelegatingUnknown::queryInterface(const uint8* iid, void** obj)
{
    if (object)
        return object->queryInterface(iid, obj);
    if (obj)
        *obj = nullptr;
    return -1;
}

// Two wrappers are equal when they stand for the same object: containers
// that search by equality must find the wrapper of that object, not any
// wrapper of the same module. A wrapper without an object equals itself only.
bool CmDelegatingUnknown::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("CmDelegatingUnknown"))
        return CmObject::isEqual(other);
    const auto* wrapper = static_cast<const CmDelegatingUnknown*>(other);
    return wrapper == this || (object && wrapper->object == object);
}

// Restored objects are made unwrapped: this wrapper is their wrapper, and
// the module of their class becomes its owner, so that the module's code
// stays while the new object lives.
void CmDelegatingUnknown::recreate(const uint8* classId)
{
    if (object) {
        FUnknown* old = object;
        object = nullptr;
        old->release();
    }
    if (owner) {
        FModuleBase* oldOwner = owner;
        owner = nullptr;
        oldOwner->removeUser(this);
    }
    FComponentRegistry* registry = FComponentRegistry::instance();
    if (!registry)
        return;
    const FUID id(classId);
    object = registry->createPluginInstanceByID(id, false);
    CmObject* description = object ? registry->findClassByID(id) : nullptr;
    if (description && description->isKindOf("FPluginComponent"))
        owner = static_cast<FPluginComponent*>(description)->getModule();
    if (owner)
        owner->addUser(this);
}

bool CmDelegatingUnknown::storeAttributes(FAttributes& attributes)
{
    Held<IPersistentState> state{persistentStateOf(object)};
    if (!state)
        return false;
    CmUID classId;
    uint8 bytes[16] = {};
    if (state->getClassID(bytes) != 0)
        return false;
    classId.assign(bytes);
    char digits[FUID::kHexTextSize];
    classId.formatHex(digits);
    if (!attributes.setString("GUID", digits, true))
        return false;
    auto* data = new FAttributes;
    if (state->saveState(data) != 0) {
        data->release();
        return false;
    }
    return attributes.setObject("ObjData", data, true);
}

bool CmDelegatingUnknown::restoreAttributes(FAttributes& attributes)
{
    CmUID classId;
    if (!classId.restoreAttributes(attributes))
        return false;
    recreate(classId.bytes());
    Held<IPersistentState> state{persistentStateOf(object)};
    FAttributes* data = attributes.getMember("ObjData");
    if (!state || !data)
        return false;
    return state->loadState(data) == 0;
}

bool CmDelegatingUnknown::writeArchive(FArchive& archive)
{
    Held<IPersistentState> state{persistentStateOf(object)};
    if (!state)
        return false;
    // On the heap: the component may take references to the tree it is given.
    Held<FAttributes> data{new FAttributes};
    if (state->saveState(data.pointer) != 0)
        return false;
    uint8 bytes[16] = {};
    if (state->getClassID(bytes) != 0)
        return false;
    CmUID classId(bytes);
    return classId.writeArchive(archive) && data->writeArchive(archive);
}

bool CmDelegatingUnknown::readArchive(FArchive& archive)
{
    CmUID classId;
    if (!classId.readArchive(archive))
        return false;
    recreate(classId.bytes());
    Held<IPersistentState> state{persistentStateOf(object)};
    if (!state)
        return false;
    Held<FAttributes> data{new FAttributes};
    if (!data->readArchive(archive))
        return false;
    return state->loadState(data.pointer) == 0;
}
