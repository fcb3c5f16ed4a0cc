/*
 * Carries a view's window settings and moves the view into and out of windows of its own, and ties
 * a skin's window buttons to a window. setWindowized first takes the view out of the window it is
 * in, then builds a new one, copies the kept settings into it, adds the view and tells the
 * controller. From then on getContentWindow decides, call by call, whether an operation goes to
 * the window or to the view's own frame. The state key names the settings group in which the
 * window kind is remembered. UWindowController works in both directions: value changes act on its
 * owner's window, and window messages update its values.
 */
#include "gui/views/UBaseView.h"

#include <cstring>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UPanel.h"
#include "gui/views/UWindow.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString alwaysOnTopText("Always on Top");

// The settings group of a state key (id 0, made when missing); null when the
// pool is locked or the key is empty.
FDefaults* kindGroup(const FString& stateKey)
{
    FDefaultPool* pool = FDefaultPool::instance();
    return pool && !stateKey.isEmpty() ? pool->getGroup(stateKey.text(), 0, true) : nullptr;
}

// Accepts null and views that are not windows, answering null for both, so callers can pass
// getWindow() or parent straight in and test only the result.
UWindow* asWindow(UView* view)
{
    return view && view->isKindOf("UWindow") ? static_cast<UWindow*>(view) : nullptr;
}

}  // namespace

// ---- UBaseView ------------------------------------------------------------------------------

UBaseView::UBaseView(const URect& frameRect, uint32 style, const char* viewName)
    : UView(frameRect, viewName), windowStyle(style), sizeLimits(80, 20, 10000, 10000)
{
}

// Sub-views go while the controller is still held; the reference taken in setController is given
// back after that.
UBaseView::~UBaseView()
{
    removeAllSubViews();
    if (controller)
        controller->release();
    controller = nullptr;
}

CmObject* UBaseView::clone() const
{
    // Like any view, a copy starts outside every tree: frame, name and
    // window description only; no controller, no window.
    auto* copy = new UBaseView(frame, windowStyle, name.text());
    copy->stateKey = stateKey;
    copy->helpTopic = helpTopic;
    copy->shapeName = shapeName;
    copy->idealBounds = idealBounds;
    copy->sizeLimits = sizeLimits;
    copy->background = background;
    // A copy keeps the other flags but counts as never positioned, so opening it with the stored
    // kind moves it on screen.
    copy->baseFlags = baseFlags & ~kPositionSet;
    copy->scheme = scheme;
    return copy;
}

// Closes whatever window the view sits in, even when it shares that window with other sub-views;
// show and hide act on the window only for a sole content view.
void UBaseView::closeWindow()
{
    if (UWindow* window = asWindow(getWindow()))
        window->close();
}

// The topic is kept even without a window, because attached, setWindowized and the "SetActivePane"
// message hand it on later. Null clears it.
void UBaseView::setHelpTopic(const char* topic)
{
    helpTopic = topic ? topic : "";
    if (UWindow* window = getContentWindow())
        window->setHelpTopic(helpTopic.text());
}

// First and last sub-view both being this view proves it is the only one. A view nested deeper
// fails the test, since the window's sub-view is then one of its ancestors. The result changes as
// sub-views come and go, so it is asked for again on each use.
UWindow* UBaseView::getContentWindow()
{
    UWindow* window = asWindow(getWindow());
    return window && window->getFirstSubView() == this && window->getLastSubView() == this ? window : nullptr;
}

// A content view passes the request to its window only when the window's controller stands for
// some object other than this view. It answers true either way; without a content window the base
// class answers.
bool UBaseView::storeAttributes(FAttributes& attributes)
{
    if (UWindow* window = getContentWindow())
    {
        IController* windowController = window->getController();
        if (windowController && windowController->getObject() != this)
            window->storeAttributes(attributes);
        return true;
    }
    return CmObject::storeAttributes(attributes);
}

bool UBaseView::restoreAttributes(FAttributes& attributes)
{
    if (UWindow* window = getContentWindow())
    {
        IController* windowController = window->getController();
        if (windowController && windowController->getObject() != this)
            window->restoreAttributes(attributes);
        return true;
    }
    return CmObject::restoreAttributes(attributes);
}

// True when the controller speaks for something else than this view and the surrounding window
// does not already have the same controller. Outside a window, a controller with a different
// object is enough.
bool UBaseView::hasOtherController()
{
    if (!controller || controller->getObject() == this)
        return false;
    UWindow* window = asWindow(getWindow());
    return !window || window->getController() != controller;
}

// Needs a controller: callers check with hasOtherController or test the pointer first.
int32 UBaseView::askOtherController(FMessage* message)
{
    if (CmObject* object = controller->getObject())
        return object->notify(message);
    return controller->notify(message);
}

int32 UBaseView::notify(FMessage* message)
{
    if (!message)
        return 0;
    UWindow* window = asWindow(getWindow());

    if (message->is("ContextMenu"))
    {
        int32 result = 0;
        // Only a view opened with kStoredKind and sitting directly in a window offers the switch.
        // The answer is then 2, even if the message brought no usable menu.
        if ((windowFlags & kKindRestorable) && asWindow(parent))
        {
            CmObject* menuObject = message->getObjectAttr("ContextMenu");
            if (menuObject && menuObject->isKindOf("UContextMenu"))
            {
                auto* menu = static_cast<UContextMenu*>(menuObject);
                UMenuItem* item = menu->appendItem(alwaysOnTopText.getText(), kAlwaysOnTopTag, this, nullptr, 0);
                if (item && windowKind == kPanel)
                    item->setChecked(true);
            }
            result = 2;
        }
        if (hasOtherController())
        {
            CmObject* object = controller->getObject();
            // A controller whose object is of this class is not asked about context menus; the
            // view's own result stands.
            if (object && object->isKindOf("GEditUnitController"))
                return result;
            // Any answer but 0 replaces the view's own result; with 0 the 2 or 0 worked out above
            // is returned.
            if (const int32 answer = askOtherController(message))
                return answer;
        }
        return result;
    }

    if (message->is("MenuSelect"))
    {
        // The other controller sees the choice first and can take it with a nonzero answer, even
        // when the tag is the view's own.
        if (hasOtherController())
            if (const int32 answer = askOtherController(message))
                return answer;
        if (message->getIntAttr("Tag") != kAlwaysOnTopTag)
            return 0;
        // The kind flips between 1 and 2. Passing false for moveOnScreen makes the new window open
        // where the old one was.
        if (windowKind == kDocumentWindow)
            setWindowized(kPanel, false, true);
        else if (windowKind == kPanel)
            setWindowized(kDocumentWindow, false, true);
        return 1;
    }

    if (message->is("SetActivePane"))
    {
        if (!helpTopic.isEmpty() && window)
            window->setHelpTopic(helpTopic.text());
        if (!controller)
            return 1;
        // A view that is its own controller's object answers for itself,
        // in a window or not: asking the object would ask this view again.
        if (controller->getObject() == this || (window && window->getController() == controller))
            return 1;
        const int32 answer = askOtherController(message);
        return answer != 0 ? answer : 1;
    }

    // Without a window, or as its window's sole content, the view leaves the message to the base
    // class; setWindowized has given such a window the same controller.
    if (!window || getContentWindow())
        return CmObject::notify(message);
    // A view that shares a window hands the message to the controller itself, not to the
    // controller's object as askOtherController would.
    if (controller && controller->getObject() != this)
        return controller->notify(message);
    return CmObject::notify(message);
}

bool UBaseView::show()
{
    const bool result = UView::show();
    if (UWindow* window = getContentWindow())
        window->show();
    return result;
}

bool UBaseView::hide()
{
    const bool result = UView::hide();
    if (UWindow* window = getContentWindow())
        window->hide();
    return result;
}

// The nearest scheme wins: the view's own, then whatever the chain of parents finds. The base
// class is asked only at the top of a tree.
UScheme* UBaseView::getScheme()
{
    if (scheme)
        return scheme;
    return parent ? parent->getScheme() : UView::getScheme();
}

bool UBaseView::onMouseDown(const UPoint& point)
{
    // The focus moves before the click is handled, so whatever the click sets off already finds
    // this controller in focus.
    if (controller && (baseFlags & kControllerFocus))
        if (UWindow* window = asWindow(getWindow()))
            window->setFocusController(controller);
    return UView::onMouseDown(point);
}

void UBaseView::setName(const char* text)
{
    UView::setName(text);
    if (UWindow* window = getContentWindow())
        window->setName(text);
}

// With a single sub-view the view shrinks or grows around it and asks its own parent to place the
// result, so a change can climb through several nested views. With more sub-views, or no parent,
// only the given sub-view gets its new frame.
bool UBaseView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    if (!view)
        return false;
    if (parent && countSubViews() == 1)
    {
        view->setFrame(rect, redraw);
        // Layout is held back while this view resizes, so that the frame just given to the
        // sub-view stays as requested.
        suspendSubViewLayout(true);
        sizeToContent(0, 0);
        suspendSubViewLayout(false);
        return parent->placeSubView(this, frame, redraw);
    }
    view->setFrame(rect, redraw);
    return true;
}

// A window must not keep pointing at the controller of a view that leaves it. Focus held by a
// different controller is left alone.
bool UBaseView::detached(UView* oldParent)
{
    if (controller && (baseFlags & kControllerFocus))
        if (UWindow* window = asWindow(getWindow()))
            if (window->getFocusController() == controller)
                window->setFocusController(nullptr);
    return UView::detached(oldParent);
}

// The window receives the view's help topic and shape before the base class goes on with
// attaching. An empty topic or a missing shape leaves the window's own in place.
bool UBaseView::attached(UView* newParent)
{
    if (UWindow* window = asWindow(getWindow()))
    {
        if (!helpTopic.isEmpty())
            window->setHelpTopic(helpTopic.text());
        if (IWindowShape* shape = getShape())
            window->setShape(shape);
    }
    return UView::attached(newParent);
}

IWindowShape* UBaseView::getShape()
{
    // The shape named for the view, else the one its template keeps (the
    // template of the view's state name).
    UIWizard* wizard = UIWizard::getGlobal();
    if (!wizard)
        return nullptr;
    UIDescription* description = wizard->getDescription();
    if (!shapeName.isEmpty())
        if (IWindowShape* shape = description->getShape(shapeName.text()))
            return shape;
    if (stateKey.isEmpty())
        return nullptr;
    // The name may belong to another sort of node, so the tag index is checked before the cast to
    // a template.
    FTagNode* node = description->findTemplate(stateKey.text());
    return node && node->getTagIndex() == FTagNode::kTemplate ? static_cast<FTemplateNode*>(node)->getShape()
                                                              : nullptr;
}

// Besides moving, this marks the position as chosen, which stops a later kStoredKind call from
// forcing the window on screen. For a content view the position is the window's; its own frame is
// local to that window.
void UBaseView::setPosition(const UPoint& position)
{
    baseFlags |= kPositionSet;
    if (UWindow* window = getContentWindow())
    {
        window->setPosition(position);
        return;
    }
    URect moved(frame);
    moved.moveTo(position);
    setFrame(moved, false);
}

void UBaseView::getPosition(UPoint& position)
{
    if (UWindow* window = getContentWindow())
    {
        window->getPosition(position);
        return;
    }
    position = UPoint(frame.left, frame.top);
}

void UBaseView::setSize(const UPoint& size)
{
    if (UWindow* window = getContentWindow())
    {
        window->setSize(size);
        return;
    }
    // The top left corner stays put: a frame from 10 to 60 across given a width of 200 ends at
    // 210.
    URect sized(frame);
    sized.right = sized.left + size.h;
    sized.bottom = sized.top + size.v;
    setFrame(sized, false);
}

void UBaseView::getSize(UPoint& size)
{
    if (UWindow* window = getContentWindow())
    {
        window->getSize(size);
        return;
    }
    size = UPoint(frame.getWidth(), frame.getHeight());
}

// Kept as well as passed on, so that a window made later by setWindowized starts with the same
// limits.
void UBaseView::setSizeLimits(const URect& limits)
{
    sizeLimits = limits;
    if (UWindow* window = getContentWindow())
        window->setSizeLimits(limits);
}

void UBaseView::setIdealBounds(const URect& rect)
{
    idealBounds = rect;
    if (UWindow* window = getContentWindow())
        window->setIdealBounds(rect);
}

void UBaseView::setWindowStateRestored(bool state)
{
    if (UWindow* window = getContentWindow())
        window->setStateRestored(state);
}

void UBaseView::bringWindowToFront()
{
    if (UWindow* window = getContentWindow())
        window->bringToFront();
}

void UBaseView::setBackground(const UBrush& brush)
{
    background = brush;
    baseFlags |= kBackgroundValid;
}

// The new controller gains a reference and the old one loses its own; null simply lets go. Setting
// the same controller again changes nothing.
void UBaseView::setController(IController* newController)
{
    if (newController == controller)
        return;
    if (controller)
        controller->release();
    controller = newController;
    if (controller)
        controller->addRef();
    // A plain UBaseView has no telling class name, so its empty state key is taken from the
    // controller's object. Subclasses get theirs in fillStateKey, and a key set earlier is kept.
    if (stateKey.isEmpty() && isA("UBaseView") && controller)
        if (CmObject* object = controller->getObject())
            stateKey = object->getClassName();
}

// True means the view has a controller that wants focus, even if there was no window to give it
// to.
bool UBaseView::takeControllerFocus()
{
    if (!controller || !(baseFlags & kControllerFocus))
        return false;
    if (UWindow* window = asWindow(getWindow()))
        window->setFocusController(controller);
    return true;
}

void UBaseView::fillStateKey()
{
    if (stateKey.isEmpty() && !isA("UBaseView"))
        stateKey = getClassName();
}

bool UBaseView::storeWindowKind(int32 kind, bool overwrite)
{
    fillStateKey();
    FDefaults* group = kindGroup(stateKey);
    if (!group)
        return false;
    int32 stored = 0;
    // Without overwrite an existing entry wins and the answer is false; the kind serves only as a
    // first default.
    if (!overwrite && group->getInt("State", stored))
        return false;
    return group->setInt("State", kind);
}

// Returns the new window, or null for kNoWindow, an unknown kind or a view that stays embedded
// elsewhere. The view itself lives on through every change of window; only the window around it is
// replaced.
UWindow* UBaseView::setWindowized(int32 kind, bool moveOnScreen, bool show)
{
    fillStateKey();

    if (kind == kStoredKind)
    {
        windowFlags |= kKindRestorable;
        int32 stored = kDocumentWindow;
        if (FDefaults* group = kindGroup(stateKey))
            if (!group->getInt("State", stored))
                stored = kDocumentWindow;
        // A damaged stored kind opens the default document window.
        kind = (stored == kDocumentWindow || stored == kPanel || stored == kDialog) ? stored : kDocumentWindow;
        // With no position chosen there is no place worth keeping, so the window is brought on
        // screen.
        if (!(baseFlags & kPositionSet))
            moveOnScreen = true;
    }

    if (kind == kNoWindow)
    {
        if (UWindow* window = asWindow(parent))
        {
            // The frame inside a window is local, so the window's position is read before the view
            // leaves and is written into the frame afterwards. That is how the next window finds
            // the old place.
            URect rect(frame);
            UPoint position;
            getPosition(position);
            rect.moveTo(position);
            // The window's reference to the view comes back to the view's
            // owner, the one who takes it out.
            window->removeSubView(this);
            window->close();
            setFrame(rect, true);
        }
        windowKind = kNoWindow;
        // The window just closed is not handed out: its last reference may
        // be gone already.
        return nullptr;
    }

    if (kind != kDocumentWindow && kind != kPanel && kind != kPopupWindow && kind != kDialog)
        return nullptr;

    // Read before the old window closes, so that the replacement can join the same parent window.
    UWindow* oldParentWindow = nullptr;
    if (UWindow* current = asWindow(getWindow()))
        oldParentWindow = current->getParentWindow();
    // Leaving the old window clears the parent and puts the window's position into the frame,
    // which the lines below build on.
    setWindowized(kNoWindow, true, true);
    // A view embedded in another view's tree stays where it is: it cannot be
    // in two trees at once.
    if (parent)
        return nullptr;
    const UPoint oldPosition(frame.left, frame.top);

    UWindow* window = nullptr;
    switch (kind)
    {
        case kDocumentWindow: window = new UDocWindow(frame, windowStyle, name.text()); break;
        case kPanel: window = new UPanel(frame, windowStyle, name.text()); break;
        case kPopupWindow: window = new UPopupWindow(frame, windowStyle, name.text()); break;
        default: window = new UDialog(frame, windowStyle, name.text()); break;
    }

    // Each window made is remembered, whichever kind was asked for. A pop-up leaves 3 here, which
    // a later kStoredKind call does not accept and opens as a document window (1).
    if (FDefaults* group = kindGroup(stateKey))
        group->setInt("State", kind);

    window->setName(name.text());
    window->setController(controller);
    window->setStateKey(stateKey.text());
    window->setSizeLimits(sizeLimits);
    window->setIdealBounds(idealBounds);
    if (baseFlags & kBackgroundValid)
        window->setBackground(background);
    if (!helpTopic.isEmpty())
        window->setHelpTopic(helpTopic.text());

    // The view now fills the window: its frame becomes the window's local rectangle and its edges
    // are attached before it is added.
    URect local;
    window->getLocalRect(local);
    setFrame(local, false);
    setSizeMode(kAttachAll);
    window->addSubView(this);

    // Runs after the view was added, because setPosition reaches the window only while the view is
    // its content. Restoring the old place also marks the position as chosen.
    if (moveOnScreen)
        window->moveOnScreen();
    else
        setPosition(oldPosition);

    if (oldParentWindow)
        oldParentWindow->addChildWindow(window);
    if (show)
        window->show();

    // The controller hears of the window once it is complete and, if asked for, shown. During this
    // call windowKind still reads kNoWindow.
    if (controller)
    {
        auto* message = new FMessage("Windowized");
        message->setObjectAttr("Window", window, 0);
        controller->notify(message);
        message->release();
    }
    windowKind = kind;
    return window;
}

// ---- UWindowController ------------------------------------------------------------------------

UWindowController::UWindowController()
    : minimizeValue(new UValue), maximizeValue(new UValue), closeValue(new UValue), titleValue(new UStringValue),
      opacityValue(new UIntValue(0, 100))
{
    // The title is left out: it is written from the window's name, and changes to it are not
    // applied to the window.
    minimizeValue->addDependent(this);
    maximizeValue->addDependent(this);
    closeValue->addDependent(this);
    opacityValue->addDependent(this);
}

UWindowController::~UWindowController()
{
    // Others may still hold these values, so the links back go first; a later change would
    // otherwise call a destroyed controller.
    minimizeValue->removeDependent(this);
    maximizeValue->removeDependent(this);
    closeValue->removeDependent(this);
    opacityValue->removeDependent(this);
    minimizeValue->release();
    maximizeValue->release();
    closeValue->release();
    titleValue->release();
    opacityValue->release();
}

CmObject* UWindowController::clone() const
{
    // A controller belongs to its owner; a copy would have none.
    return nullptr;
}

// The returned value stays owned by this controller; no reference is added for the caller. Unknown
// names and null give null.
UValue* UWindowController::findValue(const char* valueName)
{
    if (!valueName)
        return nullptr;
    if (std::strcmp(valueName, "window.minimize") == 0)
        return minimizeValue;
    if (std::strcmp(valueName, "window.maximize") == 0)
        return maximizeValue;
    if (std::strcmp(valueName, "window.close") == 0)
        return closeValue;
    if (std::strcmp(valueName, "window.title") == 0)
        return titleValue;
    if (std::strcmp(valueName, "window.opacity") == 0)
        return opacityValue;
    return nullptr;
}

int32 UWindowController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MsgWindowMaximized"))
    {
        // The value follows the window here. A change it reports comes back through update and
        // applyValue, which then ask for the state the window already has.
        maximizeValue->setValue(int32(message->getIntAttr("state")));
        return 1;
    }
    if (message->is("MsgWindowSized"))
    {
        CmObject* object = message->getObjectAttr("Window");
        if (object && object->isKindOf("UWindow"))
            maximizeValue->setValue(static_cast<UWindow*>(object)->isMaximized() ? 1 : 0);
        return 1;
    }
    if (message->is("MsgWindowTitle"))
    {
        if (UWindow* window = getWindow())
            titleValue->setText(window->getName().text());
        return 1;
    }
    return 0;
}

// Looked up afresh on every call, so a window that closed or was replaced is never remembered
// here.
UWindow* UWindowController::getWindow()
{
    if (!ownerController)
        return nullptr;
    UDesktop* desktop = UDesktop::getDesktop();
    return desktop ? desktop->findWindowByController(ownerController) : nullptr;
}

// Message 1 from one of the four watched values is applied to the window; everything else goes to
// the base class.
void UWindowController::update(CmObject* changedObject, int32 message)
{
    if (message == 1 && changedObject)
        if (changedObject == minimizeValue || changedObject == maximizeValue || changedObject == closeValue
            || changedObject == opacityValue)
        {
            applyValue(static_cast<UValue*>(changedObject));
            return;
        }
    FController::update(changedObject, message);
}

void UWindowController::applyValue(UValue* value)
{
    UWindow* window = getWindow();
    if (!window || !value)
        return;
    const uint32 style = window->getStyle();
    if (value == minimizeValue)
    {
        // Acts on the value 0, not 1: a button that sets 1 when pressed and 0 when let go
        // minimizes on release. Windows without a collapse box ignore it.
        if (value->getValue() == 0 && (style & UWindow::kCollapseBox))
            window->setMinimized(true);
    }
    else if (value == maximizeValue)
    {
        // A window that cannot zoom puts the value back to 0. That change arrives here again,
        // finds 0 and stops.
        if (!(style & UWindow::kZoomBox))
        {
            if (value->getValue() != 0)
                value->setValue(0);
        }
        else
            window->setMaximized(value->getValue() != 0);
    }
    else if (value == closeValue)
    {
        // Like minimizing, closing happens when the value returns to 0.
        if (value->getValue() == 0)
            UWindow::postClose(window);
    }
    else if (value == opacityValue)
    {
        // Only windows with this style bit follow the value; its 0 to 100 range is passed on in
        // normalized form.
        if (style & UWindow::kStoreOpacityHigh)
            window->setOpacity(value->getNormalized());
    }
}
