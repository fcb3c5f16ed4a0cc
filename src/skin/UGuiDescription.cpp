// The GUI-description service for components: a private view builder per
// service, its skin loaded from a path, a resource or text, and dialogs,
// windows, views and plug-in views built from its templates.
#include "skin/UGuiDescription.h"

#include "core/FHostClasses.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/layout/UHostPlugView.h"
#include "gui/values/UPluginController.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UResource.h"
#include "gui/views/UWindow.h"
#include "io/FNPath.h"
#include "skin/FTagNode.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

// Constant initialization makes both identifiers ready before the constructor of any static object
// runs, so code that runs at static initialization can already use them.
constinit const FUID IGuiDescription::iid(0x31554188, 0x3023454A, 0xA3CCDDFA, 0xEB024D1B);
constinit const FUID IGuiDescription2::iid(0xE31B24EB, 0x95854378, 0xA66D1827, 0x83280BB5);

namespace {

// The framework object behind an interface when it is a native path.
FNPath* asNativePath(FUnknown* object)
{
    // A default FUID asks for the framework object behind the interface, the same question
    // UGuiDescription::queryInterface answers with its builder. The pointer is treated as lent, so
    // nothing is released here. The isKindOf test has to come before the cast to FNPath, because
    // the object may be of any class.
    void* framework = nullptr;
    if (!object || object->queryInterface(FUID().bytes(), &framework) != 0 || !framework)
        return nullptr;
    auto* found = static_cast<CmObject*>(framework);
    return found->isKindOf("FNPath") ? static_cast<FNPath*>(found) : nullptr;
}

// The service's builder is the global one for the scope: what the skin
// asks of "the" builder while it loads or builds (conditions of includes,
// handlers, scripts) reaches the component's skin.
class GlobalWizardScope
{
public:
    // The former global builder is kept and put back on exit. Scopes therefore nest: a build
    // started during another one returns to the outer builder, and every way out of the block
    // restores it.
    explicit GlobalWizardScope(UIWizard* wizard) : previous(UIWizard::exchangeGlobal(wizard)) {}
    ~GlobalWizardScope() { UIWizard::exchangeGlobal(previous); }
    GlobalWizardScope(const GlobalWizardScope&) = delete;
    GlobalWizardScope& operator=(const GlobalWizardScope&) = delete;

private:
    UIWizard* previous;
};

// The component's skin must not reset the application's scheme.
class SchemeResetOff
{
public:
    // skinOptions is shared, so the flag is off for whatever else reads it while the scope lasts.
    // Keep the scope around the load alone.
    SchemeResetOff() { skinOptions &= ~SkinOption::kResetScheme; }
    ~SchemeResetOff() { skinOptions |= SkinOption::kResetScheme; }
    SchemeResetOff(const SchemeResetOff&) = delete;
    SchemeResetOff& operator=(const SchemeResetOff&) = delete;
};

// A controller over the component's, released when the operation ends.
struct PluginControllerRef
{
    // The scope owns the reference that comes with new and gives back only that one. An object
    // that goes on using the wrapper after the call needs a reference of its own.
    explicit PluginControllerRef(FUnknown* controller) : controller(new UPluginController(controller)) {}
    ~PluginControllerRef() { controller->release(); }
    PluginControllerRef(const PluginControllerRef&) = delete;
    PluginControllerRef& operator=(const PluginControllerRef&) = delete;

    UPluginController* controller;
};

struct Registration
{
    Registration()
    {
        // The static object below only hands over a function during static initialization. The
        // addClass calls happen when the startup functions run.
        addStartupFunction([] {
            FHostClasses::addClass(IGuiDescription::iid, &UGuiDescription::create);
            FHostClasses::addClass(IGuiDescription2::iid, &UGuiDescription::create);
        });
    }
} registration;

}  // namespace

UGuiDescription::UGuiDescription() : wizard(new UIWizard)
{
    // The first builder made becomes the global one: the service's own
    // stays private.
    if (UIWizard::getGlobal() == wizard)
        UIWizard::exchangeGlobal(nullptr);
}

UGuiDescription::~UGuiDescription()
{
    // Each window leaves the list and loses its observer before it closes. Otherwise its
    // destruction could call update on a service being destroyed and change the list under this
    // loop.
    while (!windows.isEmpty())
    {
        auto* window = static_cast<UWindow*>(windows.removeFirst());
        window->removeDependent(this);
        window->close();
    }
    // The builder goes last, when the windows built from its description have been told to close.
    wizard->release();
}

// A service is not copied: its windows and its builder are its own.
CmObject* UGuiDescription::clone() const
{
    return nullptr;
}

FUnknown* UGuiDescription::create()
{
    return static_cast<IGuiDescription2*>(new UGuiDescription);
}

int32 UGuiDescription::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid)
        return -1;
    if (FUID().equals(iid))
    {
        *obj = wizard;
        return 0;
    }
    // Either identifier gets the same pointer. The cast to the interface matters because obj is
    // untyped and the interface part of the object can lie at another address than its CmObject
    // part.
    if (IGuiDescription::iid.equals(iid) || IGuiDescription2::iid.equals(iid))
    {
        addRef();
        *obj = static_cast<IGuiDescription2*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UGuiDescription::loadSkin(FUnknown* path)
{
    // The answers tell the failures apart: 2 when the object is no native path and nothing was
    // tried, 1 when the load itself failed, 0 on success.
    FNPath* native = asNativePath(path);
    if (!native)
        return 2;
    bool loaded = false;
    {
        // The inner block ends both scopes before showLoadError, so the error is shown with the
        // previous global builder and the reset flag back in place.
        const SchemeResetOff schemeKept;
        const GlobalWizardScope scope(wizard);
        loaded = wizard->loadSkin(native);
    }
    if (loaded)
        return 0;
    wizard->showLoadError();
    return 1;
}

int32 UGuiDescription::loadResource(const char* name, FUnknown* bundle, bool archive)
{
    // A null bundle is allowed and reaches UResource as a null path. A bundle that is given but is
    // no native path is refused before anything is loaded.
    FNPath* bundlePath = bundle ? asNativePath(bundle) : nullptr;
    if (bundle && !bundlePath)
        return 1;
    UResource resource(UResource::kData, name, bundlePath);
    bool loaded = false;
    {
        const SchemeResetOff schemeKept;
        const GlobalWizardScope scope(wizard);
        loaded = archive ? wizard->loadResourceArchive(resource) : wizard->loadResourceDescription(resource, false);
    }
    if (loaded)
        return 0;
    wizard->showLoadError();
    return 1;
}

int32 UGuiDescription::loadDescriptionResource(const char* name, FUnknown* bundle)
{
    return loadResource(name, bundle, false);
}

int32 UGuiDescription::loadSkinResource(const char* name, FUnknown* bundle)
{
    return loadResource(name, bundle, true);
}

int32 UGuiDescription::parseDescription(const char* text)
{
    const GlobalWizardScope scope(wizard);
    wizard->parseDescription(text);
    return 0;
}

int32 UGuiDescription::runDialog(const char* templateName, FUnknown* controller)
{
    if (!templateName || !wizard->getDescription()->findTemplate(templateName))
        return 1;
    // Locals die in reverse order: the previous global builder is restored first, then the
    // controller wrapper is released. buildView relies on the same order.
    const PluginControllerRef plug(controller);
    const GlobalWizardScope scope(wizard);
    UModalDialog::runTemplate(templateName, plug.controller, 0, nullptr, wizard);
    return 0;
}

UBaseView* UGuiDescription::buildView(const char* templateName, FUnknown* controller)
{
    // findTemplate answers only nodes with the template tag, which is what permits the cast. An
    // unknown or null name ends here, before a controller wrapper is made.
    auto* node = templateName ? static_cast<FTemplateNode*>(wizard->getDescription()->findTemplate(templateName))
                              : nullptr;
    if (!node)
        return nullptr;
    const PluginControllerRef plug(controller);
    const GlobalWizardScope scope(wizard);
    return wizard->buildTemplateView(node, plug.controller, nullptr);
}

int32 UGuiDescription::createWindow(const char* templateName, FUnknown* controller, int32 kind, IWindow** out)
{
    // The out pointer is cleared first, so a caller sees null after every failure.
    if (out)
        *out = nullptr;
    UBaseView* view = buildView(templateName, controller);
    if (!view)
        return 1;
    view->setName(templateName);
    UWindow* window = view->setWindowized(kind, true, false);
    if (!window)
    {
        // Without a window nobody has taken the view, so the reference from buildView is given
        // back here.
        view->release();
        return 1;
    }
    // The window holds the view now.
    windows.append(window);
    // Observing the window is what lets update drop it from the list when it is destroyed. A
    // listed window without this link would leave a dangling pointer for the destructor.
    window->addDependent(this);
    if (out)
    {
        // The caller gets a reference of its own, apart from the entry in the list. With a null
        // out the window is still made and stays open.
        window->addRef();
        *out = window->asIWindow();
    }
    return 0;
}

int32 UGuiDescription::createDocumentWindow(const char* templateName, FUnknown* controller, IWindow** window)
{
    return createWindow(templateName, controller, UBaseView::kDocumentWindow, window);
}

int32 UGuiDescription::createPanelWindow(const char* templateName, FUnknown* controller, IWindow** window)
{
    return createWindow(templateName, controller, UBaseView::kPanel, window);
}

int32 UGuiDescription::createView(const char* templateName, FUnknown* controller, UBaseView** out)
{
    if (out)
        *out = nullptr;
    UBaseView* view = buildView(templateName, controller);
    if (!view)
        return 1;
    // With nowhere to put the view, the call counts as failed and the built view is released.
    if (!out)
    {
        view->release();
        return 1;
    }
    *out = view;
    return 0;
}

int32 UGuiDescription::getBitmap(const char* name, FUnknown** out)
{
    if (!out)
        return 1;
    *out = nullptr;
    UBitmap* bitmap = name ? wizard->getDescription()->getBitmap(name) : nullptr;
    if (!bitmap)
        return 1;
    // The description lends its bitmap, so the caller's reference is added here.
    bitmap->addRef();
    *out = bitmap;
    return 0;
}

int32 UGuiDescription::createPlugView(const char* templateName, FUnknown* controller, IPlugView** out)
{
    if (out)
        *out = nullptr;
    // createView gets a local target, so a null out does not stop it. That case is handled below,
    // where the view is released again.
    UBaseView* view = nullptr;
    if (createView(templateName, controller, &view) != 0)
        return 1;
    if (!out)
    {
        view->release();
        return 1;
    }
    // The wrapper takes over the view's reference.
    *out = static_cast<IPlugView2*>(new UHostPlugView(view));
    return 0;
}

void UGuiDescription::update(CmObject* changedObject, int32 message)
{
    // Only the entry is removed. The window is already being destroyed, so it must be neither
    // closed nor released here.
    if (message == 2 && changedObject)
        windows.remove(changedObject);
    CmObject::update(changedObject, message);
}
