#pragma once
#include "gui/graphics/URect.h"
#include "skin/script/FScriptObject.h"

// "Rect", a class scripts construct: Rect(width, height) is (0, 0, width,
// height), Rect(left, top, right, bottom) those sides, any other count the
// empty rectangle. Properties "left", "top", "right", "bottom", "width" and
// "height" (setting a size moves the right or bottom side); set(left, top,
// right, bottom).
class USRect : public FScriptObject
{
    CM_CLASS(USRect, FScriptObject)

public:
    USRect() = default;
    explicit USRect(const URect& rect) : rect(rect) {}

    static const FScriptClassDescription* getDescription();
    const FScriptClassDescription* getClassDescription() override { return getDescription(); }
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 setProperty(int32 id, const FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;

    const URect& getRect() const { return rect; }

private:
    URect rect;
};
