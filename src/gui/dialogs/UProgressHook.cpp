#include "gui/dialogs/UProgressHook.h"

#include "gui/values/UValue.h"

void UProgressHook::setText(const char* text)
{
    if (textValue)
        textValue->setText(text);
}

void UProgressHook::setMin(int32 value)
{
    if (progressValue)
        progressValue->setMin(value);
}

void UProgressHook::setMax(int32 value)
{
    if (progressValue)
        progressValue->setMax(value);
}

void UProgressHook::setValue(int32 value)
{
    if (progressValue)
        progressValue->setValue(value);
}

int32 UProgressHook::getValue() const
{
    return progressValue ? progressValue->getValue() : 0;
}

int32 UProgressHook::advance(int32 amount)
{
    if (progressValue)
        progressValue->setValue(progressValue->getValue() + amount);
    return amount;
}
