/*
 * A script's warn call reaches invoke as id 0 and ends in a modal UAlert; a call whose argument
 * yields no text shows nothing and still answers 0.
 */
#include "skin/script/USAlert.h"

#include "gui/views/UAlert.h"

namespace {

// A C++ array cannot be empty, so a class without properties gets one row under kScriptNoMember.
const FScriptPropertyRow kAlertNoProperties[] = {{kScriptNoMember, "", 0}};
const FScriptMethodRow kAlertMethods[] = {{0, "warn", 1, 0}};
const FScriptClassDescription kAlertDescription = {"Alert", nullptr, 1, kAlertNoProperties, 1, kAlertMethods};

}  // namespace

CmObject* USAlert::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USAlert::getClassDescription()
{
    return &kAlertDescription;
}

int32 USAlert::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue*)
{
    const char* text = textOf(argumentAt(arguments, 0));
    if (id == 0 && text)
        UAlert::show(text);
    return 0;
}
