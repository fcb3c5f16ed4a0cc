#pragma once
#include "skin/script/FScriptObject.h"

class FScriptContext;

// "console": print(text) writes a non-empty text to the console of its
// script context (not retained), when that has one.
class USConsole : public FScriptObject
{
    CM_CLASS(USConsole, FScriptObject)

public:
    explicit USConsole(FScriptContext* context = nullptr) : context(context) {}

    const FScriptClassDescription* getClassDescription() override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;

private:
    FScriptContext* context;
};
