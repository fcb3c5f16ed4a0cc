#pragma once
#include "core/CmObject.h"
#include "gui/values/UMultiController.h"
#include "gui/views/UBaseView.h"

class UExtCustomViewSettings;
class UFloatingItemController;
class UWindow;

// The window controller ("floating") offered to a floating item's content:
// its window commands act on the floating item's window.
class UFloatingWindowController : public UWindowController
{
    CM_CLASS(UFloatingWindowController, UWindowController)

public:
    explicit UFloatingWindowController(UFloatingItemController* itemController);

    // The window whose controller is the item controller; null without one.
    UWindow* getWindow() override;
    void forgetItemController() { itemController = nullptr; }

private:
    UFloatingItemController* itemController;
};

// The controller of a floating item's window content: the content reaches
// the settings (and through them the outer controller), the condition
// "isFloatingItem" holds, the sub-controller "floating" is the window's own
// controller, and the window closes when the settings die. A dependent of
// the settings (not referenced); owns its window controller. Main thread.
class UFloatingItemController : public CmObject, public UDelegatingController
{
    CM_CLASS(UFloatingItemController, CmObject)

public:
    explicit UFloatingItemController(UExtCustomViewSettings* settings);
    UFloatingItemController(const UFloatingItemController&) = delete;
    UFloatingItemController& operator=(const UFloatingItemController&) = delete;
    ~UFloatingItemController() override;

    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    // The settings' death (code 2): lets them go and posts a close to the
    // window.
    void update(CmObject* subject, int32 code) override;
    bool checkCondition(const char* name) override;
    IController* getController(const char* name) override;
    // Adds the layouts' and the settings' menus to a "ContextMenu", then
    // asks the settings.
    int32 notify(FMessage* message) override;

    UWindow* getWindow();
    UExtCustomViewSettings* getSettings() const { return settings; }
    UFloatingWindowController* getWindowController() const { return windowController; }

private:
    UExtCustomViewSettings* settings = nullptr;
    UFloatingWindowController* windowController = nullptr;
};
