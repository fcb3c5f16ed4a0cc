#pragma once
#include "skin/script/FScriptObject.h"

// "alert": warn(text) shows a modal alert with the text and the default
// buttons, for a non-empty text.
class USAlert : public FScriptObject
{
    CM_CLASS(USAlert, FScriptObject)

public:
    USAlert() = default;

    const FScriptClassDescription* getClassDescription() override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
};
