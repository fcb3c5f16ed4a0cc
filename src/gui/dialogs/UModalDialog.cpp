#include "gui/dialogs/UModalDialog.h"

#include <cctype>
#include <cstring>

#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {
UTranslatableString textOK("OK");
UTranslatableString textCancel("Cancel");

bool hasValueTag(UView* view, void* argument)
{
    if (!view->isKindOf("UControl"))
        return false;
    UValue* value = static_cast<UControl*>(view)->getValue();
    return value && value->getTag() == *static_cast<int32*>(argument);
}
}  // namespace

UModalDialog::UModalDialog(const URect& frameRect, uint32 styleFlags, const char* title)
    : UWindow(frameRect, styleFlags, title)
{
    savedScheme = UScheme::getCurrentScheme();
    schemeReplaced = true;
    UScheme::setCurrentScheme(UDialog::getDialogScheme());
    createWindow();
    syncFrame();
    syncBounds();
}

UModalDialog::UModalDialog() = default;

UModalDialog::~UModalDialog()
{
    if (defaultButton)
        defaultButton->release();
    defaultButton = nullptr;
    if (schemeReplaced)
        UScheme::setCurrentScheme(savedScheme);
    UView::detached(this);
    if (windowRef)
        tp::disposeWindow(windowRef);
    windowRef = nullptr;
}

bool UModalDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UModalDialog") == 0;
}

bool UModalDialog::isKindOf(const char* className) const
{
    return UModalDialog::isA(className) || UWindow::isKindOf(className);
}

CmObject* UModalDialog::clone() const
{
    auto* copy = new UModalDialog(getFrame(), style, name.text());
    copy->modalResult = modalResult;
    copy->setDefaultButton(defaultButton);
    return copy;
}

UScheme* UModalDialog::getScheme()
{
    return UDialog::getDialogScheme();
}

bool UModalDialog::onKeyDown(const UKeyCode& keyCode)
{
    if (key(keyCode))
        return true;
    return UWindow::onKeyDown(keyCode);
}

bool UModalDialog::key(const UKeyCode& keyCode)
{
    if (keyCode.virtualKey == kReturnKey || keyCode.virtualKey == kEnterKey)
        return defaultButton ? pressControl(defaultButton) : false;
    const char c = char(std::tolower(static_cast<unsigned char>(keyCode.character)));
    const bool command = (keyCode.modifiers & UKeyCode::kCommand) != 0;
    if (keyCode.virtualKey == kEscapeKey || (command && (c == '.' || c == 'w')))
    {
        close();
        return true;
    }
    // TODO: the dialogs layer presses the control whose shortcut is the key.
    return false;
}

void UModalDialog::close()
{
    // The loop ends at its next pass; an unopened dialog simply closes.
    UWindow::close();
}

bool UModalDialog::onModalPass()
{
    return true;
}

int32 UModalDialog::runModal()
{
    if (modalRunning || closed)
        return modalResult;
    UController* app = UController::getController();
    // The reference that closing gives back.
    addRef();
    if (!app || !windowRef)
    {
        close();
        return modalResult;
    }
    // The modal plane holds the closing reference while the dialog is up.
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->getModalPlane()->addSubView(this);
    modalRunning = true;
    addRef();  // the loop's own reference: closing must not delete us mid-pass
    if (defaultButton)
        setFocusView(defaultButton);
    // The controller's nested loop: events, timers and deferred work run
    // inside until the window closes (or a pass says so).
    app->runModal(this);
    if (!closed)
        close();
    modalRunning = false;
    UToolTipCollection::hideToolTip();
    const int32 answer = modalResult;
    release();
    return answer;
}

void UModalDialog::setDefaultButton(UControl* control)
{
    if (control == defaultButton)
        return;
    if (control)
        control->addRef();
    if (defaultButton)
        defaultButton->release();
    defaultButton = control;
}

void UModalDialog::addStandardButtons(int32 okTag, int32 cancelTag)
{
    UScheme* scheme = getScheme();
    const int32 m = scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 8;
    const int32 bh = scheme ? scheme->getMetric(UScheme::getMetricId("buttonheight")) : 20;
    int32 bw = scheme ? scheme->getMetric(UScheme::getMetricId("buttonwidth")) : 80;
    if (bw <= 0)
        bw = 80;
    const int32 w = getWidth();
    const int32 h = getHeight();
    URect okRect(w - 2 * m - bw, h - 2 * m - bh, w - 2 * m, h - 2 * m);
    auto* ok = new UTextButton(okRect, 1, nullptr, textOK.getText());
    ok->getValue()->setController(this, okTag);
    ok->setSizeMode(kAttachRight | kAttachBottom);
    addSubView(ok);
    setDefaultButton(ok);
    if (cancelTag != -2)
    {
        URect cancelRect(okRect.left - 2 * m - bw, okRect.top, okRect.left - 2 * m, okRect.bottom);
        auto* cancel = new UTextButton(cancelRect, 1, nullptr, textCancel.getText());
        cancel->getValue()->setController(this, cancelTag);
        cancel->setSizeMode(kAttachRight | kAttachBottom);
        addSubView(cancel);
    }
}

bool UModalDialog::pressControl(UControl* control)
{
    if (!control || !control->getValue())
        return false;
    control->getValue()->edit(1);
    return true;
}

UControl* UModalDialog::findControlWithTag(int32 tag)
{
    return static_cast<UControl*>(findSubView(hasValueTag, &tag, true));
}
