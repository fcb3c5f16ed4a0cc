#pragma once
#include "skin/script/FScriptContext.h"

class USDrawDevice;
class USView;
class UView;

// The one script context of the user interface: skin scripts ("onLoad",
// switch events, script-drawn views) run here, with the globals "port",
// "scheme", "skin", "alert", "console", "view" and "theApp", the classes
// "Bitmap", "Rect" and "Timer" and the function "DebugPrint".
// "port" draws on, and "view" stands for, the view bound for one run
// (bindView), else nothing. The first context made becomes instance; its
// destructor clears instance when it is that one.
// initialize switches scripting on: ToneWright never calls it, since skins
// are outside input and the player needs no scripts; until something does,
// no engine is loaded and no skin script runs. Main thread only.
class UIScriptContext : public FScriptContext
{
    CM_CLASS(UIScriptContext, FScriptContext)

public:
    // Takes over the caller's reference to the engine context.
    explicit UIScriptContext(IScriptEngineContext* engineContext);
    ~UIScriptContext() override;

    static UIScriptContext* instance;

    // True when the global context exists afterwards: made over a new
    // engine context of the global loaded-engine list (made when missing),
    // its globals registered once.
    static bool initialize();
    bool registerGlobals();
    // A view: "port" draws on it (a new draw port with the font of its
    // scheme's font 1) and "view" is it. Null: both are unbound, the port's
    // drawing finished.
    void bindView(UView* view);

    USDrawDevice* getPortObject() const { return portObject; }
    USView* getViewObject() const { return viewObject; }

private:
    USDrawDevice* portObject = nullptr;
    USView* viewObject = nullptr;
};
