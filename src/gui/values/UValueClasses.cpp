/*
 * Offers the value classes to FHostClasses, pairing each class id with a function that makes a
 * fresh object and returns its component face. The initialiser of a file-level constant only
 * queues the start-up functions through a comma expression; addClass itself runs later, when those
 * functions are called.
 */
#include "gui/values/UValueClasses.h"

#include "core/FHostClasses.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

// constinit has the ids built at compile time, so initialisers elsewhere can use them whatever
// order the files are initialised in.
constinit const FUID UValueClasses::switchValue(0x6F1A9248, 0x4D0548A6, 0x88FCF26A, 0xAF46D307);
constinit const FUID UValueClasses::intDefValue(0x5ABBE926, 0xA52F4F46, 0x93593657, 0x5562669A);
constinit const FUID UValueClasses::floatDefValue(0x20042660, 0x62E44B3C, 0x9384A3AA, 0x1968EF4B);
constinit const FUID UValueClasses::stringValue(0xFDD71653, 0x030545AD, 0x95DBBBB8, 0x46E2BD74);
constinit const FUID UValueClasses::stringListValue(0x220D8C5A, 0xF2FE42E9, 0xB8B0EBC0, 0x9CC2DE74);
constinit const FUID UValueClasses::floatTransformValue(0x1B8853E2, 0xA7C14F2E, 0x9D2B1945, 0x86D0735E);

namespace {

FUnknown* newSwitchValue()
{
    // getFace adds no reference, so the one the object was created with passes to the caller, who
    // must release it.
    return (new UValue)->getFace();
}

FUnknown* newIntDefValue()
{
    auto* value = new UIntDefValue(0, 1, 0);
    // The flag is set on the value itself, before only its face is handed out.
    value->setDiscrete(true);
    return value->getFace();
}

FUnknown* newFloatDefValue()
{
    return (new UFloatDefValue(0.0f, 1.0f, 0.0f))->getFace();
}

FUnknown* newStringValue()
{
    return (new UStringValue)->getFace();
}

FUnknown* newStringListValue()
{
    return (new UStringListValue)->getFace();
}

FUnknown* newFloatTransformValue()
{
    return (new UFloatTransformValue)->getFace();
}

// One start-up function per class, run when the application object is made.
[[maybe_unused]] const bool valueClassesOffered = (
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::switchValue, newSwitchValue); }),
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::intDefValue, newIntDefValue); }),
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::floatDefValue, newFloatDefValue); }),
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::stringValue, newStringValue); }),
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::stringListValue, newStringListValue); }),
    addStartupFunction([] { FHostClasses::addClass(UValueClasses::floatTransformValue, newFloatTransformValue); }),
    true);

}  // namespace
