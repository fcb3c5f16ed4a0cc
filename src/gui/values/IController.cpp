#include "gui/values/IController.h"

int32 IController::notify(FMessage*)
{
    return 0;
}

UView* IController::createView(FViewNode*, UIDescription*)
{
    return nullptr;
}
