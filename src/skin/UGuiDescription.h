#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "skin/IGuiDescription.h"

class UIWizard;
class UPluginController;
class UView;
class UWindow;

// The GUI-description service handed to a component: a view builder of its
// own (so the component's skin, templates and bitmaps stay apart from the
// application's skin) and the windows built through it, each observed so
// that one destroyed leaves the list; those still open close with the
// service. The component's controller is wrapped in a UPluginController for
// each build, and the service's builder is the global one meanwhile.
// Both service identifiers are registered with the host classes, a new
// service for every request. Main thread.
class UGuiDescription : public IGuiDescription2, public CmObject
{
    CM_CLASS(UGuiDescription, CmObject)

public:
    UGuiDescription();
    ~UGuiDescription() override;
    UGuiDescription(const UGuiDescription&) = delete;
    UGuiDescription& operator=(const UGuiDescription&) = delete;

    // The zero identifier gives the builder (lent); either service
    // identifier the service with a reference; others go to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 loadSkin(FUnknown* path) override;
    int32 loadDescriptionResource(const char* name, FUnknown* bundle) override;
    int32 loadSkinResource(const char* name, FUnknown* bundle) override;
    int32 parseDescription(const char* text) override;
    int32 runDialog(const char* templateName, FUnknown* controller) override;
    int32 createDocumentWindow(const char* templateName, FUnknown* controller, IWindow** window) override;
    int32 createPanelWindow(const char* templateName, FUnknown* controller, IWindow** window) override;
    int32 createView(const char* templateName, FUnknown* controller, UBaseView** view) override;
    int32 getBitmap(const char* name, FUnknown** bitmap) override;
    int32 createPlugView(const char* templateName, FUnknown* controller, IPlugView** view) override;

    // A window built here was destroyed (message 2): it leaves the list.
    void update(CmObject* changedObject, int32 message) override;

    UIWizard* getWizard() const { return wizard; }
    int32 countWindows() const { return windows.getCount(); }

    // The host-class provider: a new service with one reference.
    static FUnknown* create();

private:
    // The template's root view built with the component's controller while
    // the service's builder is the global one; the caller's reference.
    UBaseView* buildView(const char* templateName, FUnknown* controller);
    int32 createWindow(const char* templateName, FUnknown* controller, int32 kind, IWindow** window);
    // A resource of the bundle loaded by the builder with the scheme reset
    // left out; load is the builder's reader of that resource.
    int32 loadResource(const char* name, FUnknown* bundle, bool archive);

    UIWizard* wizard;
    CmLinkedList windows;
};
