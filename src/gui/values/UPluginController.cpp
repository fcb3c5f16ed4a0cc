#include "gui/values/UPluginController.h"

#include <cstring>

#include "core/FUnknown.h"

UPluginController::UPluginController(FUnknown* controller) : plugController(controller)
{
    if (plugController)
        plugController->addRef();
}

UPluginController::~UPluginController()
{
    if (delegate)
        delegate->release();
    if (plugController)
        plugController->release();
}

bool UPluginController::isA(const char* name) const
{
    return name && std::strcmp(name, "UPluginController") == 0;
}

bool UPluginController::isKindOf(const char* name) const
{
    return isA(name) || FController::isKindOf(name);
}

void UPluginController::setDelegate(IController* controller)
{
    if (controller)
        controller->addRef();
    if (delegate)
        delegate->release();
    delegate = controller;
}

UValue* UPluginController::findValue(const char* name)
{
    return delegate ? delegate->findValue(name) : nullptr;
}

bool UPluginController::checkCondition(const char* name)
{
    return delegate && delegate->checkCondition(name);
}

IController* UPluginController::getController(const char* name)
{
    return delegate ? delegate->getController(name) : nullptr;
}
