#include "core/GModel.h"

#include "archive/FAttributes.h"

CM_REGISTER_CLASS(GModel, CmObject, 0);

GModel::GModel() = default;

GModel::GModel(const char* text) : name(text) {}

GModel::GModel(const GModel& other) : CmObject(other), name(other.name) {}

GModel::~GModel() = default;

CmObject* GModel::clone() const
{
    return new GModel(*this);
}

// The binary form is the name alone, in the FString stream form; success is
// the archive reporting no error afterwards.
bool GModel::readArchive(FArchive& archive)
{
    return name.readArchive(archive);
}

bool GModel::writeArchive(FArchive& archive)
{
    return name.writeArchive(archive);
}

// Restoring from a tree without "Name" answers false and keeps the name.
bool GModel::storeAttributes(FAttributes& attributes)
{
    return attributes.setString("Name", name);
}

bool GModel::restoreAttributes(FAttributes& attributes)
{
    return attributes.getString("Name", name);
}

void GModel::reservedHookA() {}

bool GModel::isModified()
{
    return false;
}

void GModel::clearModified() {}

intptr_t GModel::reservedHookB()
{
    return 0;
}

void GModel::setName(const char* text)
{
    name.assign(text);
}

const FString& GModel::getName() const
{
    return name;
}

intptr_t GModel::reservedHookC()
{
    return 0;
}
