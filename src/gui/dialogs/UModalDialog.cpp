/*
 * Builds dialog windows, runs them in the controller's nested loop and keeps the current colour
 * scheme right while they live. The constructor settles the style, creates the window and enters
 * the dialog in the scheme chain; the destructor leaves the chain again. runModal puts the dialog
 * on the modal plane and waits; keys and buttons lead to close, which ends that loop. runTemplate
 * and runView wrap a view in a UStandardDialog, run it and read the answer before releasing it.
 * Content is sized before addStandardButtons or addHelpButton, since both place their controls
 * from the dialog's current height.
 */
#include "gui/dialogs/UModalDialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UAlignView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace tp = tw::platform;

namespace {
UTranslatableString textOK("OK");
UTranslatableString textCancel("Cancel");

// The living dialogs that made the dialog scheme current, oldest first.
// Only the newest restores the current scheme when it dies; an older one
// hands its saved scheme to the dialog made after it.
std::vector<UModalDialog*>& schemeChain()
{
    static std::vector<UModalDialog*> chain;
    return chain;
}

UModalDialog::BeginHook& beginHook()
{
    static UModalDialog::BeginHook hook;
    return hook;
}

int32 metricOf(UScheme* scheme, const char* name, int32 fallback)
{
    // The fallback serves only when there is no scheme; a metric of 0 from a scheme is used as it
    // is.
    return scheme ? scheme->getMetric(UScheme::getMetricId(name)) : fallback;
}

// The test findControlWithTag passes to findSubView; argument points to the int32 tag wanted. A
// control without a value never matches.
bool hasValueTag(UView* view, void* argument)
{
    if (!view->isKindOf("UControl"))
        return false;
    UValue* value = static_cast<UControl*>(view)->getValue();
    return value && value->getTag() == *static_cast<int32*>(argument);
}

// Tests a sub-view before going into its children, and finishes one branch before the next
// sibling. The starting view itself is not tested.
UControl* findControlIn(UView* view, int32 tag)
{
    for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub)) {
        if (sub->isKindOf("UControl") && static_cast<UControl*>(sub)->getTag() == tag)
            return static_cast<UControl*>(sub);
        if (sub->getFirstSubView())
            if (UControl* found = findControlIn(sub, tag))
                return found;
    }
    return nullptr;
}
}  // namespace

UModalDialog::UModalDialog(const URect& frameRect, uint32 styleFlags, const char* title)
    : UWindow(frameRect, styleFlags | kDialogStyle, title)
{
    // The base class received the dialog bits, so the frame bits are taken out here: 0x10000000
    // becomes 0x100400F2 and then 0x10040002.
    if (styleFlags & kNoFrame)
        style &= ~uint32(0xF0);
    // Must follow the test above: -2 has nearly all bits set, kNoFrame among them, so that branch
    // runs as well. In the other order 0x40040 would lose its 0x40 bit.
    if (styleFlags == kPlainStyle)
        style = kPlainStoredStyle;
    createWindow();
    syncFrame();
    syncBounds();
    // Has to be read before the dialog scheme replaces it below.
    savedScheme = UScheme::getCurrentScheme();
    schemeReplaced = true;
    schemeChain().push_back(this);
    UScheme::setCurrentScheme(UDialog::getDialogScheme());
}

UModalDialog::UModalDialog() = default;

UModalDialog::~UModalDialog()
{
    UView::detached(this);
    // Gives back the reference held on the default button.
    setDefaultButton(nullptr);
    if (windowRef)
        tp::disposeWindow(windowRef);
    windowRef = nullptr;
    // Whatever the messenger still holds for this object must go before the object does.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    forgetScheme();
}

// Takes this dialog out of the chain without disturbing the others. Say A saved scheme S and B,
// made later, saved the dialog scheme D. If A dies first, B's saved scheme becomes S and D stays
// current; when B dies, S comes back. If B dies first, it restores D, and A restores S later.
void UModalDialog::forgetScheme()
{
    if (!schemeReplaced)
        return;
    schemeReplaced = false;
    auto& chain = schemeChain();
    const auto at = std::find(chain.begin(), chain.end(), this);
    if (at == chain.end())
        return;
    if (std::next(at) == chain.end())
        UScheme::setCurrentScheme(savedScheme);
    else
        (*std::next(at))->savedScheme = savedScheme;
    // Comes last, because erasing invalidates the iterator used above.
    chain.erase(at);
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
    // The copy takes its own reference to the same button control; the sub-views are not copied.
    copy->setDefaultButton(defaultButton);
    return copy;
}

UScheme* UModalDialog::getScheme()
{
    return UDialog::getDialogScheme();
}

void UModalDialog::update(CmObject* changedObject, int32 code)
{
    // Without a controller, or with one that has no object, the change goes no further.
    if (controller)
        if (CmObject* owner = controller->getObject())
            owner->update(changedObject, code);
}

bool UModalDialog::onKeyDown(const UKeyCode& keyCode)
{
    if (key(keyCode))
        return true;
    return UWindow::onKeyDown(keyCode);
}

void UModalDialog::collectControls(std::vector<UControl*>& controls)
{
    CmArray found(10);
    findSubViewsOfClass("UControl", found, true);
    for (int32 i = 0; i < found.getCount(); ++i)
        controls.push_back(static_cast<UControl*>(found.at(i)));
}

// The tests run in order of priority: default button, closing keys, then shortcuts. Return and
// Enter reach the shortcuts only when there is no default button.
bool UModalDialog::key(const UKeyCode& keyCode)
{
    if (defaultButton && (keyCode.virtualKey == kReturnKey || keyCode.virtualKey == kEnterKey)) {
        pressControl(defaultButton);
        return true;
    }
    if (keyCode.virtualKey == kEscapeKey) {
        requestClose();
        return true;
    }
    // The modifiers must equal kCommand exactly; with a further modifier the key goes on to the
    // shortcut search.
    if ((keyCode.character == '.' || keyCode.character == 'w') && keyCode.modifiers == UKeyCode::kCommand) {
        requestClose();
        return true;
    }
    std::vector<UControl*> controls;
    collectControls(controls);
    for (UControl* control : controls) {
        UKeyCode shortcut;
        if (!control->getShortcut(shortcut) || !shortcut.isEqual(keyCode))
            continue;
        if (UValue* value = control->getValue()) {
            // The edit reports the press, then the value returns to its minimum so that the
            // control isn't left in its pressed state.
            value->edit(value->getMax());
            value->setValue(value->getMin());
        }
        // The first matching control uses up the key, even when it has no value to edit.
        return true;
    }
    return false;
}

void UModalDialog::close()
{
    // The window stays alive and shown until the dialog is destroyed: its
    // creator reads the results and releases it, or runs it again.
    if (closed)
        return;
    // Set before the steps below, since ending an edit can run handlers that call close again;
    // such a call then returns at once.
    closed = true;
    // A field still being edited ends its edit: the text typed reaches the
    // value that the creator reads after the run.
    if (UView* edited = UController::getEditView(); edited && edited->isDescendantOf(this))
        edited->onFocusLost();
    storeState();
    closeChildWindows();
    // A dialog closed outside runModal has no loop to end.
    if (modalRunning)
        if (UController* app = UController::getController())
            app->endModal(this);
}

bool UModalDialog::onModalPass()
{
    return true;
}

void UModalDialog::setBeginHook(BeginHook hook)
{
    beginHook() = std::move(hook);
}

int32 UModalDialog::runModal()
{
    // A second call during the loop returns without nesting another one.
    if (modalRunning)
        return 1;
    // A dialog closed before runs again.
    closed = false;
    UController* app = UController::getController();
    if (!app || !windowRef) {
        close();
        return 1;
    }
    if (!(state & kStateRestored))
        moveOnScreen();
    if (UDesktop* desktop = UDesktop::getDesktop(); desktop && !desktop->getModalPlane()->hasSubView(this))
        desktop->getModalPlane()->addSubView(this);
    modalRunning = true;
    addRef();  // the loop's own reference: a handler's release must not delete us mid-pass
    // A dialog that chose its focus view (a text field) keeps it.
    if (defaultButton && !getFocusView())
        setFocusView(defaultButton);
    // The hook may close the dialog, which is why closed is tested again before the loop is
    // entered.
    if (beginHook()) {
        // The hook runs at the loop's first pass, with the window shown.
        show();
        beginHook()(this);
    }
    // The controller's nested loop: events, timers and deferred work run
    // inside until the window closes (or a pass says so).
    if (!closed)
        app->runModal(this);
    // The loop can end with the window still open, as when onModalPass answers false; the state is
    // stored and the edit ended here instead.
    if (!closed)
        close();
    // Off the modal plane however the loop ended (a close before it began
    // included); the window itself stays until the creator lets it go.
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->getModalPlane()->removeSubView(this);
    modalRunning = false;
    UToolTipCollection::hideToolTip();
    // May drop the last reference, so no member is touched after it.
    release();
    return 1;
}

// The new button is retained before the old one is released, so it survives even if the old one's
// release would have taken it along.
void UModalDialog::setDefaultButton(UControl* control)
{
    if (control == defaultButton)
        return;
    if (control)
        control->addRef();
    if (defaultButton) {
        defaultButton->setDefaultButton(false);
        defaultButton->release();
    }
    defaultButton = control;
    if (defaultButton)
        defaultButton->setDefaultButton(true);
}

void UModalDialog::addStandardButtons(int32 okTag, int32 cancelTag, UPoint* firstButton)
{
    if (controller && controller->checkCondition("hasOwnButtons"))
        return;
    UScheme* scheme = getScheme();
    const int32 m = metricOf(scheme, "margin", 8);
    const int32 bh = metricOf(scheme, "buttonheight", 20);
    const int32 w = getWidth();
    const int32 h = getHeight();
    // With margin 8, button height 20 and a dialog of 300 by 200 the row area is left 16, top 164,
    // right 284, bottom 200.
    URect rowRect(2 * m, h - bh - 2 * m, w - 2 * m, h);
    if (getStyle() & kGrowBox)
        rowRect.right -= metricOf(scheme, "scrollbarwidth", 16);
    // One common bit is enough, and kSkinStyle includes the kNoFrame bit, so a frameless dialog
    // also gets the skinned spacing.
    const bool skinned = (style & kSkinStyle) != 0;
    if (skinned)
        rowRect.offset(0, 2);

    auto* row = new URowColumn(URect(), 1);
    row->setMargins(0, 0, skinned ? -2 : m, 0);
    UValue* okValue = controller ? controller->findValue("ok") : nullptr;
    UValue* cancelValue = controller ? controller->findValue("cancel") : nullptr;

    auto makeButton = [&](UValue* value, const char* text, int32 tag) {
        UControl* button = scheme ? scheme->createControl(UScheme::kTextButton, URect(), 1, value, text)
                                  : nullptr;
        // Without a scheme (or one that makes no buttons) the dialog still
        // needs its buttons: a modal dialog nobody can end would hang.
        if (!button)
            button = new UTextButton(URect(), 1, value, text);
        button->sizeToContent(0, 0);
        // Only a button without a value from the controller is bound to this dialog; a supplied
        // value keeps the binding it came with.
        if (!value)
            button->setController(this, tag);
        return button;
    };
    UControl* ok = makeButton(okValue, textOK.getText(), okTag);
    if (cancelTag != -2)
        if (UControl* cancel = makeButton(cancelValue, textCancel.getText(), cancelTag)) {
            // Added before OK, so when there is a Cancel button it is the one firstButton reports.
            row->addSubView(cancel);
        }
    if (ok) {
        setDefaultButton(ok);
        row->addSubView(ok);
    }
    row->sizeToContent(0, 0);

    auto* align = new UAlignView(rowRect, UAlignView::kRight);
    align->setSizeMode(kAttachLeft | kAttachRight | kAttachBottom);
    align->addSubView(row);
    addSubView(align);
    // With margin 8, 32 units must stay free. An area 268 wide holding a row of 250 leaves 18, so
    // the dialog grows by 14; the area is attached left and right and follows.
    const int32 missing = 4 * m - (align->getWidth() - row->getWidth());
    if (missing > 0) {
        URect widened = getFrame();
        widened.right += missing;
        setFrame(widened, true);
    }
    if (firstButton && row->getFirstSubView()) {
        const URect& button = row->getFirstSubView()->getFrame();
        // Each frame is relative to its parent, so the offsets of button, row and area are added
        // up. This is done after the widening, when the positions are final.
        firstButton->h = button.left + row->getFrame().left + align->getFrame().left;
        firstButton->v = button.top + row->getFrame().top + align->getFrame().top;
    }
}

void UModalDialog::addHelpButton(const char* topic)
{
    if (!UOnlineHelp::getOnlineHelp())
        return;
    UScheme* scheme = getScheme();
    if (!scheme)
        return;
    const int32 m = metricOf(scheme, "margin", 8);
    const int32 bw = metricOf(scheme, "buttonwidth", 80);
    const int32 bh = metricOf(scheme, "buttonheight", 20);
    const int32 h = getHeight();
    // For a dialog 200 high with margin 8, button width 80 and height 20, this gives left 8, top
    // 172, right 88, bottom 192.
    UControl* help = scheme->createControl(UScheme::kHelpButton, URect(m, h - m - bh, m + bw, h - m), 1, nullptr,
                                           topic ? topic : "");
    if (!help)
        return;
    help->setSizeMode(kAttachBottom);
    addSubView(help);
}

bool UModalDialog::pressControl(UControl* control)
{
    if (!control || !control->getValue())
        return false;
    UValue* value = control->getValue();
    // Asks for at least 1, so a value whose maximum is 0 still receives a nonzero edit.
    value->edit(std::max<int32>(value->getMax(), 1));
    return true;
}

// Compares the tag of the control's value, whereas findControl compares the tag of the control
// itself.
UControl* UModalDialog::findControlWithTag(int32 tag)
{
    return static_cast<UControl*>(findSubView(hasValueTag, &tag, true));
}

UControl* UModalDialog::findControl(UView* view, int32 tag)
{
    return view ? findControlIn(view, tag) : nullptr;
}

bool UModalDialog::runTemplate(const char* templateName, IController* controller, uint32 dialogStyle,
                               const char* title, UIWizard* wizard, const char* stateKey, UScheme* scheme)
{
    if (!wizard)
        wizard = UIWizard::instance();
    if (!scheme)
        scheme = UDialog::getDialogScheme();
    UScheme* remembered = UScheme::getCurrentScheme();
    // Made current before the view is created, so that controls built from the template find this
    // scheme. Each way out below puts the remembered one back.
    UScheme::setCurrentScheme(scheme);
    UView* view = wizard ? wizard->createTemplateView(templateName, controller, nullptr) : nullptr;
    if (!view) {
        UScheme::setCurrentScheme(remembered);
        return false;
    }
    bool hasCancel = false;
    FString helpTopic;
    FString dialogTitle(title ? title : "");
    const FTemplateNode* node = nullptr;
    // The wizard can't be null here, since without one there would be no view.
    if (UIDescription* description = wizard->getDescription()) {
        // The description answers only template elements here.
        node = static_cast<const FTemplateNode*>(description->findTemplate(templateName));
    }
    if (node) {
        hasCancel = (node->getButtons() & FTemplateNode::kCancelButton) != 0;
        if (node->getHelp() && *node->getHelp())
            helpTopic = node->getHelp();
        // The title is the first of these that isn't empty: the argument, the template's title,
        // the view's name, the template's name.
        if (dialogTitle.isEmpty() && node->getTitle())
            dialogTitle = node->getTitle();
        // A style of 0 means that the caller leaves the choice to the template.
        if (dialogStyle == 0)
            dialogStyle = uint32(node->getWindowStyle());
    }
    if (dialogTitle.isEmpty())
        dialogTitle = view->getName();
    if (dialogTitle.isEmpty())
        dialogTitle = templateName ? templateName : "";

    auto* dialog = new UStandardDialog(view, dialogStyle, hasCancel, dialogTitle.text(),
                                       helpTopic.isEmpty() ? nullptr : helpTopic.text(), controller);
    // Gives up the reference from creation; from here the dialog keeps the view alive.
    view->release();
    dialog->setStateKey(stateKey ? stateKey : templateName);
    if (!dialog->getDefaultButton()) {
        std::vector<UControl*> controls;
        dialog->collectControls(controls);
        // The first control marked as default wins, in sub-view order.
        for (UControl* control : controls)
            if (control->isDefaultButton()) {
                dialog->setDefaultButton(control);
                break;
            }
    }
    if (node) {
        const URect& limits = node->getSizeLimit();
        // A rectangle of four zeros means that the template sets no limits.
        if (limits.left != 0 || limits.top != 0 || limits.right != 0 || limits.bottom != 0)
            dialog->setSizeLimits(limits);
    }
    dialog->runModal();
    // Without a Cancel button any ending counts as confirmed, Escape included. The answer is read
    // while the dialog still exists.
    const bool answer = hasCancel ? !dialog->isCancelled() : true;
    dialog->release();
    // Follows the release, because the dying dialog may itself set the scheme that was current
    // when it was made.
    UScheme::setCurrentScheme(remembered);
    return answer;
}

bool UModalDialog::runView(UView* content, uint32 dialogStyle, bool hasCancel, const char* title)
{
    if (!content)
        return false;
    // Runs without help topic and controller. Unlike in runTemplate, the view came from the
    // caller, so its reference is not released here.
    auto* dialog = new UStandardDialog(content, dialogStyle, hasCancel, title, nullptr, nullptr);
    dialog->runModal();
    const bool answer = hasCancel ? !dialog->isCancelled() : true;
    dialog->release();
    return answer;
}
