/*
 * Runs a subclass's layout again whenever one of two values changes or the view is attached or
 * detached. The constructor only registers with the values: layout is pure virtual and the
 * subclass part does not exist yet, so the first layout comes with attaching or a value change.
 */
#include "gui/layout/UAxisValues.h"

#include "core/FString.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "skin/FControlNode.h"

UAxisValuesControl::UAxisValuesControl(const URect& frame, UValue* x, UValue* y)
    : UControl(frame, nullptr, nullptr), xValue(x), yValue(y)
{
    for (UValue* value : {xValue, yValue})
        if (value)
        {
            value->addDependent(this);
            value->addRef();
        }
}

UAxisValuesControl::~UAxisValuesControl()
{
    // Undoes the constructor for each value; the dependency goes first, while the reference still
    // keeps the value alive.
    for (UValue* value : {xValue, yValue})
        if (value)
        {
            value->removeDependent(this);
            value->release();
        }
}

void UAxisValuesControl::update(CmObject* subject, int32 code)
{
    if (code == 1 && subject && (subject == xValue || subject == yValue))
        layout();
}

bool UAxisValuesControl::attached(UView* newParent)
{
    const bool result = UControl::attached(newParent);
    layout();
    return result;
}

bool UAxisValuesControl::detached(UView* oldParent)
{
    const bool result = UView::detached(oldParent);
    layout();
    return result;
}

float UAxisValuesControl::fractionOf(UValue* value, bool inverted)
{
    // Needs a non-null value; 0.25 becomes 0.75 when inverted.
    const float a = value->getNormalized();
    return inverted ? 1.0f - a : a;
}

UValue* UAxisValuesControl::findNamed(FControlNode* node, IController* controller, const char* attribute)
{
    FString name;
    if (!node || !controller || !node->copyAttribute(attribute, name))
        return nullptr;
    return controller->findValue(name.text());
}
