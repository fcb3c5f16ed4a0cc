#include "gui/layout/UAxisValues.h"

#include "core/FString.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "skin/FViewNode.h"

UAxisValues::UAxisValues(UValue* x, UValue* y, CmObject* observer) : xValue(x), yValue(y), observer(observer)
{
    for (UValue* value : {xValue, yValue})
        if (value)
        {
            value->addDependent(observer);
            value->addRef();
        }
}

UAxisValues::~UAxisValues()
{
    for (UValue* value : {xValue, yValue})
        if (value)
        {
            value->removeDependent(observer);
            value->release();
        }
}

bool UAxisValues::isOneOf(const CmObject* subject) const
{
    return subject && (subject == xValue || subject == yValue);
}

float UAxisValues::fractionOf(UValue* value, bool inverted)
{
    const float a = value->getNormalized();
    return inverted ? 1.0f - a : a;
}

UValue* UAxisValues::findNamed(FControlNode* node, IController* controller, const char* attribute)
{
    FString name;
    if (!node || !controller || !node->copyAttribute(attribute, name))
        return nullptr;
    return controller->findValue(name.text());
}
