#include "gui/controls/UMouseTracking.h"

#include "frame/UController.h"
#include "platform/window/InputState.h"

bool UMouseTracking::isButtonDown()
{
    return tw::platform::getCurrentEventButtonState() != 0;
}

UPoint UMouseTracking::getGlobalMouse()
{
    const tw::platform::ShortPoint point = tw::platform::getGlobalMouse();
    return UPoint(point.h, point.v);
}

void UMouseTracking::pause()
{
    UController::updateModifiers();
    UController::sleep(kPollMilliseconds);
}
