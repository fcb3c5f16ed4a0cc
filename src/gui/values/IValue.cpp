#include "gui/values/IValue.h"

constinit const FUID IValue::iid(0x2B6D1F47, 0x8E3A4C59, 0xA1F0D6B2, 0x7C94E3A8);

IValue* toIValue(UValue*)
{
    return nullptr;
}
