/*
 * Supplies neutral defaults, so an implementation overrides only what it handles: requests go
 * unanswered with 0, false or null, while a created view passes through unchanged.
 */
#include "gui/values/IController.h"

int32 IController::notify(FMessage*)
{
    return 0;
}

bool IController::checkCondition(const char*)
{
    return false;
}

IController* IController::getController(const char*)
{
    return nullptr;
}

UView* IController::createView(FViewNode*, UIDescription*)
{
    return nullptr;
}

UView* IController::onViewCreated(UView* view, FViewNode*)
{
    return view;
}

void IController::onViewsCreated(UView*, FViewNode*)
{
}

IViewStorage* IController::getViewStorage()
{
    return nullptr;
}
