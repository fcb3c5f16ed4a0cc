#pragma once
#include "skin/script/FScriptObject.h"

class FScriptContext;
class UTimer;

// "Timer", a class scripts construct: Timer(period, function) calls the
// function every period milliseconds (100 by default) once started, until
// it answers anything but a non-zero integer, kill stops it or the object
// goes. Properties "period" and "onTimer"; methods start and kill (both
// give 1, or 0 when start finds no function: the script then stops with
// "Timer::onTimer not assigned!").
class USTimer : public FScriptObject
{
    CM_CLASS(USTimer, FScriptObject)

public:
    explicit USTimer(FScriptContext* context = nullptr);
    ~USTimer() override;

    static const FScriptClassDescription* getDescription();
    const FScriptClassDescription* getClassDescription() override { return getDescription(); }
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 setProperty(int32 id, const FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
    // A tick of its timer calls the function.
    int32 notify(FMessage* message) override;

    uint32 getPeriod() const { return period; }
    UTimer* getTimer() const { return timer; }
    void setFunction(int32 handle) { function = handle; }

private:
    void kill();

    FScriptContext* context;
    uint32 period = 100;
    int32 function = 0;
    UTimer* timer = nullptr;
};
