#include "archive/FDefaultPool.h"

// Which identifier names which pool interface is a free choice: both answer
// the IDefaultPool2 face.
constinit const FUID IDefaultPool::iid(0x14960B00, 0xA15411D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IDefaultPool2::iid(0x6A534E7E, 0xFB5C424C, 0x8FA86035, 0x6CAA9C13);

FDefaultPool::FDefaultPool()
{
    groups.setOwnership(CmContainer::kOwned);
}

// The group list owns its groups, so copying it clones them; the auto-saver
// list does not own, so the copy names the same auto-savers.
FDefaultPool::FDefaultPool(const FDefaultPool& other)
    : CmObject(other), FDefaultPoolFace(), groups(other.groups), autoSavers(other.autoSavers),
      pendingAutoSavers(nullptr), loaded(other.loaded), locked(other.locked), legacyVersion(other.legacyVersion)
{
    // TODO: the settings pool's document comes with the settings issue; a
    // pending auto-saver state is shared (with a reference) once it exists.
}

FDefaultPool::~FDefaultPool() = default;

CmObject* FDefaultPool::clone() const
{
    return new FDefaultPool(*this);
}

int32 FDefaultPool::queryInterface(const uint8* iid, void** obj)
{
    if (obj && (IDefaultPool::iid.equals(iid) || IDefaultPool2::iid.equals(iid))) {
        IDefaultPool2* face = this;
        face->addRef();
        *obj = face;
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

bool FDefaultPool::setInt(const char*, const char*, int32)
{
    return false;
}

bool FDefaultPool::getInt(const char*, const char*, int32*)
{
    return false;
}

bool FDefaultPool::setFloat(const char*, const char*, double)
{
    return false;
}

bool FDefaultPool::getFloat(const char*, const char*, double*)
{
    return false;
}

bool FDefaultPool::setString(const char*, const char*, const char*)
{
    return false;
}

const char* FDefaultPool::getString(const char*, const char*)
{
    return nullptr;
}

bool FDefaultPool::setObject(const char*, const char*, FUnknown*)
{
    return false;
}

FUnknown* FDefaultPool::getObject(const char*, const char*)
{
    return nullptr;
}
