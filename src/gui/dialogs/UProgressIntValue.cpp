/*
 * Stores the value before calling processEvents, so whatever runs there reads the new number.
 */
#include "gui/dialogs/UProgressIntValue.h"

#include "gui/dialogs/UProgressHook.h"

CmObject* UProgressIntValue::clone() const
{
    return new UProgressIntValue(*this);
}

void UProgressIntValue::setValue(int32 newValue)
{
    UIntValue::setValue(newValue);
    UProgressHook::processEvents();
}
