#pragma once
#include "skin/script/FScriptObject.h"

class UView;

// "view": the view a script runs with (not retained; bound only for that
// run). Properties "title" (its name), "width" and "height"; only the title
// can be set. Without a view every operation answers 1.
class USView : public FScriptObject
{
    CM_CLASS(USView, FScriptObject)

public:
    USView() = default;

    const FScriptClassDescription* getClassDescription() override;
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 setProperty(int32 id, const FTaggedValue* value) override;

    void setView(UView* bound) { view = bound; }
    UView* getView() const { return view; }

private:
    UView* view = nullptr;
};
