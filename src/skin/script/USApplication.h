#pragma once
#include "skin/script/FScriptObject.h"

// "theApp": properties "name" and "version" of the application (1 without
// one); command(category, name [, execute]) runs or tests a command.
// TODO: command answers 1 until the command manager (executeCommand,
// canExecuteCommand) exists.
class USApplication : public FScriptObject
{
    CM_CLASS(USApplication, FScriptObject)

public:
    USApplication() = default;

    const FScriptClassDescription* getClassDescription() override;
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
};
