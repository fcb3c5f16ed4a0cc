#pragma once
#include "skin/script/FScriptObject.h"

// "scheme": the default colour scheme. Property ids 0..15 read its metrics,
// 16..54 its colours (id - 16) as 0x00BBGGRR; only the names of metric 0
// and colour 0 are rows of the class. getColor(name) a colour of the skin
// (black when it has none of that name). Nothing can be set.
class USScheme : public FScriptObject
{
    CM_CLASS(USScheme, FScriptObject)

public:
    USScheme() = default;

    const FScriptClassDescription* getClassDescription() override;
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
};
