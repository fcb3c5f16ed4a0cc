/*
 * Builds a dialog in one constructor pass: the native window first, then its display through the
 * controller, and last the switch of the current scheme. One scheme pointer serves the whole
 * process and is read afresh at each request, so clearing it brings the default back. Activation
 * reorders the document plane only when another window is in front. A message climbs to the parent
 * once the window's own handling has returned 0.
 */
#include "gui/views/UDialog.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {
UScheme* dialogScheme = nullptr;
}

UScheme* UDialog::getDialogScheme()
{
    return dialogScheme ? dialogScheme : UScheme::getDefaultScheme();
}

void UDialog::setDialogScheme(UScheme* scheme)
{
    dialogScheme = scheme;
}

UDialog::UDialog(const URect& frameRect, uint32 styleFlags, const char* windowName)
    : UWindow(frameRect, styleFlags | kThemeBackground, windowName)
{
    createWindow();
    syncFrame();
    if (UController* app = UController::getController())
        app->showDialog(this);
    syncFrame();
    syncBounds();
    UScheme::setCurrentScheme(getDialogScheme());
}

UDialog::UDialog() = default;

UDialog::~UDialog()
{
    UView::detached(this);
    if (windowRef)
        tp::disposeWindow(windowRef);
    // The base destructors still run after this body and must not meet the disposed window.
    windowRef = nullptr;
}

bool UDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UDialog") == 0;
}

bool UDialog::isKindOf(const char* className) const
{
    // Both calls are qualified. A virtual isA would answer for a subclass's own name, and
    // "UDialog" would then no longer match for that subclass.
    return UDialog::isA(className) || UWindow::isKindOf(className);
}

UScheme* UDialog::getScheme()
{
    return getDialogScheme();
}

bool UDialog::activate()
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop && desktop->getFrontDocumentWindow() != this)
    {
        desktop->getDocumentPlane()->bringSubViewToFront(this);
        if (UController* app = UController::getController())
            app->activateWindow(this);
    }
    // The dialog's views are activated, the window itself is not: no
    // controller message, no following child windows, no active window.
    UView::onActivate(true);
    return true;
}

bool UDialog::deactivate()
{
    UView::onActivate(false);
    return true;
}

bool UDialog::createWindow()
{
    const bool created = UWindow::createWindow();
    syncFrame();
    return created;
}

int32 UDialog::notify(FMessage* message)
{
    if (int32 result = UWindow::notify(message))
        return result;
    // With another dialog as parent the message goes up step by step; a desktop as parent ends the
    // climb with 0.
    if (message && parentWindow && !parentWindow->isKindOf("UDesktop") && !message->is("ContextMenu"))
        return parentWindow->notify(message);
    return 0;
}
