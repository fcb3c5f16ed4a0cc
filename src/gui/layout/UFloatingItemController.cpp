/*
 * Lets the content of a floating item's window reach the item's settings and its window through
 * one controller. Queries and messages that are not answered here go to the base class, whose
 * inner controller is the settings. Window commands take the other way, through a small window
 * controller that points back to the item controller. Neither back link holds a reference, so both
 * must be cut in time: the settings' in the destructor or on their death, the window controller's
 * in the destructor.
 */
#include "gui/layout/UFloatingItemController.h"

#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"

// ---- UFloatingWindowController ----------------------------------------------------------

UFloatingWindowController::UFloatingWindowController(UFloatingItemController* owner) : itemController(owner) {}

CmObject* UFloatingWindowController::clone() const
{
    return new UFloatingWindowController(itemController);
}

UWindow* UFloatingWindowController::getWindow()
{
    return itemController ? itemController->getWindow() : nullptr;
}

// ---- UFloatingItemController --------------------------------------------------------------

UFloatingItemController::UFloatingItemController(UExtCustomViewSettings* shown)
    : settings(shown), windowController(new UFloatingWindowController(this))
{
    // Without settings there is nothing to watch or delegate to; cloning a controller whose
    // settings have died ends here too.
    if (!settings)
        return;
    settings->addDependent(this);
    setInner(settings->asController());
}

UFloatingItemController::~UFloatingItemController()
{
    if (settings)
        settings->removeDependent(this);
    // Others may still hold the window controller after this release. With its back link cleared,
    // its getWindow answers null instead of using a destroyed object.
    windowController->forgetItemController();
    windowController->release();
}

CmObject* UFloatingItemController::clone() const
{
    return new UFloatingItemController(settings);
}

UWindow* UFloatingItemController::getWindow()
{
    UDesktop* desktop = UDesktop::getDesktop();
    // Searched anew on each call, so no window pointer is kept that could go stale.
    return desktop ? desktop->findWindowByController(this) : nullptr;
}

void UFloatingItemController::update(CmObject* subject, int32 code)
{
    if (!settings || subject != settings || code != 2)
        return;
    // Once the pointer is null, the destructor does not remove the dependent again.
    settings->removeDependent(this);
    settings = nullptr;
    // The close is only posted, so the window can still ask this controller meanwhile; the inner
    // link must be gone before that.
    setInner(nullptr);
    if (UWindow* window = getWindow())
        UWindow::postClose(window);
}

bool UFloatingItemController::checkCondition(const char* name)
{
    if (name && std::strcmp(name, "isFloatingItem") == 0)
        return true;
    return UDelegatingController::checkCondition(name);
}

IController* UFloatingItemController::getController(const char* name)
{
    if (name && std::strcmp(name, "floating") == 0)
        return windowController;
    return UDelegatingController::getController(name);
}

int32 UFloatingItemController::notify(FMessage* message)
{
    if (message && message->is("ContextMenu") && settings)
    {
        CmObject* menuObject = message->getObjectAttr("ContextMenu");
        if (menuObject && menuObject->isKindOf("UContextMenu"))
        {
            auto* menu = static_cast<UContextMenu*>(menuObject);
            if (UCustomViewLayouts* layouts = settings->getLayouts())
                menu->addItem(layouts->buildLayoutMenu());
            menu->addItem(settings->buildContextMenu());
        }
    }
    return UDelegatingController::notify(message);
}
