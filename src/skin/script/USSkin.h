#pragma once
#include <map>
#include <string>

#include "skin/ISkinDependent.h"
#include "skin/script/FScriptObject.h"

class USBitmap;

// "skin": the view builder's current skin description. getBitmap(name) the
// skin's bitmap as a "Bitmap" (the same object for the same name until the
// skin changes); addBitmap(name, bitmap) adds a bitmap entry holding that
// bitmap to the skin's resources.
class USSkin : public FScriptObject, public ISkinDependent
{
    CM_CLASS(USSkin, FScriptObject)

public:
    USSkin() = default;
    ~USSkin() override;

    const FScriptClassDescription* getClassDescription() override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
    void skinChanged() override;

private:
    void emptyCache();

    std::map<std::string, USBitmap*> cache;
};
