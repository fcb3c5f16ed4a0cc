/*
 * Sets up the one script context the user interface shares and fills it with the globals and
 * classes that skin scripts use. initialize makes the engine list, the engine context and the
 * instance in that order, then registers the globals; bindView later points "port" and "view" at
 * the view being drawn. The terminator takes it all down again.
 */
#include "skin/script/UIScriptContext.h"

#include "core/FInitializer.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UView.h"
#include "skin/script/FLoadedEngine.h"
#include "skin/script/USAlert.h"
#include "skin/script/USApplication.h"
#include "skin/script/USBitmap.h"
#include "skin/script/USConsole.h"
#include "skin/script/USDrawDevice.h"
#include "skin/script/USRect.h"
#include "skin/script/USScheme.h"
#include "skin/script/USSkin.h"
#include "skin/script/USTimer.h"
#include "skin/script/USView.h"

UIScriptContext* UIScriptContext::instance = nullptr;

namespace {

// "DebugPrint": kept for scripts that call it; prints nothing.
int32 debugPrint(IScriptEngineContext*, const FScriptArgumentList*, FTaggedValue* result)
{
    // setInt accepts a null result, and answering 0 keeps the call from becoming a run-time error.
    FScriptObject::setInt(result, 0);
    return 0;
}

// At shut-down the global context goes, then the engines it used.
bool releaseScripting()
{
    // Gives back the reference that new left in initialize; the destructor then clears instance.
    if (UIScriptContext::instance)
        UIScriptContext::instance->release();
    if (FLoadedEngineList* engines = FLoadedEngineList::getGlobal())
        engines->release();
    return true;
}

const FTerminator scriptingTerminator(releaseScripting, "UIScriptContext");

}  // namespace

UIScriptContext::UIScriptContext(IScriptEngineContext* engineContext) : FScriptContext(engineContext)
{
    if (!instance)
        instance = this;
}

UIScriptContext::~UIScriptContext()
{
    // The engine may hold references to both objects until the base destructor releases its
    // context, so they are emptied first and scripts cannot reach the last bound view through
    // them.
    if (portObject) {
        portObject->setPort(nullptr);
        portObject->release();
    }
    if (viewObject) {
        viewObject->setView(nullptr);
        viewObject->release();
    }
    if (instance == this)
        instance = nullptr;
}

CmObject* UIScriptContext::clone() const
{
    return nullptr;
}

bool UIScriptContext::initialize()
{
    if (instance)
        return true;
    FLoadedEngineList* engines = FLoadedEngineList::getGlobal();
    // The pointer need not be kept: the constructor makes this list the global one, which
    // releaseScripting later releases.
    if (!engines)
        engines = new FLoadedEngineList;
    IScriptEngineContext* engineContext = createEngineContext(engines);
    if (!engineContext)
        return false;
    auto* context = new UIScriptContext(engineContext);
    // The constructor sets instance only when it was null, so a context that did not become the
    // instance is dropped here.
    if (instance != context) {
        context->release();
        return instance != nullptr;
    }
    context->registerGlobals();
    return true;
}

bool UIScriptContext::registerGlobals()
{
    IScriptEngineContext* engine = getEngineContext();
    // portObject also marks that registration has been done, so a second call changes nothing.
    if (!engine || portObject)
        return false;
    portObject = new USDrawDevice;
    viewObject = new USView;
    // The engine keeps its own references.
    auto global = [engine](const char* name, FScriptObject* object) {
        engine->setGlobal(name, object);
        // Drops the creation reference. "port" and "view" do not go through this helper, because
        // the members keep theirs for bindView and the destructor.
        object->release();
    };
    engine->setGlobal("port", portObject);
    global("scheme", new USScheme);
    global("skin", new USSkin);
    global("alert", new USAlert);
    global("console", new USConsole(this));
    engine->setGlobal("view", viewObject);
    global("theApp", new USApplication);
    engine->registerClass(USBitmap::getDescription());
    engine->registerClass(USRect::getDescription());
    engine->registerClass(USTimer::getDescription());
    engine->registerFunction("DebugPrint", &debugPrint, 1, 0);
    return true;
}

void UIScriptContext::bindView(UView* view)
{
    // Does nothing until registerGlobals has made both objects. A null view unbinds them, leaving
    // scripts without a port or view.
    if (!portObject || !viewObject)
        return;
    if (!view) {
        portObject->setPort(nullptr);
        viewObject->setView(nullptr);
        return;
    }
    auto* port = new UDrawPort(view);
    // A view without a scheme leaves the port with the font it was built with.
    if (UScheme* scheme = view->getScheme())
        port->setFont(scheme->getFont(1));
    portObject->setPort(port);
    viewObject->setView(view);
}
