#include "frame/UController.h"

namespace {

FString& title()
{
    static FString text("Uninitialized");
    return text;
}

}  // namespace

const FString& UController::getApplicationTitle()
{
    return title();
}

void UController::setApplicationTitle(const char* text)
{
    title() = text ? text : "";
}
