#include "core/FViewComponent.h"

CM_REGISTER_CLASS(FViewComponent, CmObject, 0);

FViewComponent::FViewComponent(const char* objectClass, const char* type, const char* viewName,
                               FViewCreateFunction create)
    : name(viewName), className(objectClass), viewType(type), createFunction(create)
{
}

CmObject* FViewComponent::clone() const
{
    return new FViewComponent(*this);
}
