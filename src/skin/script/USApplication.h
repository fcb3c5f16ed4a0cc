#pragma once
#include "skin/script/FScriptObject.h"

// "theApp": properties "name" and "version" of the application (1 without
// one); command(category, name [, execute]) runs the command through the
// command manager, or only asks whether it could run when execute is the
// integer 0, and answers 1 when the manager reports success, else 0.
class USApplication : public FScriptObject
{
    CM_CLASS(USApplication, FScriptObject)

public:
    USApplication() = default;

    const FScriptClassDescription* getClassDescription() override;
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
};
