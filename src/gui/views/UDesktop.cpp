#include "gui/views/UDesktop.h"

#include <algorithm>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "editing/UDragPack.h"
#include "frame/UApplication.h"
#include "io/FPath.h"
#include "frame/UController.h"
#include "gui/dialogs/UAddedWindow.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UScreen.h"
#include "gui/values/IController.h"
#include "gui/values/IValue.h"
#include "gui/values/UValue.h"
#include "gui/values/UValueProxy.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

constinit const FUID IDesktop::iid(0x207C074C, 0x532441C3, 0x8979A6F7, 0x6DA5024D);
constinit const FUID IDesktop2::iid(0x50D9A9D9, 0xA5904D19, 0xA15F7CC8, 0x69D6FCF0);

namespace {

UDesktop* theDesktop = nullptr;

// Components ask the host-class table for IDesktop; the provider answers
// the desktop's face while a desktop exists.
FUnknown* provideDesktop()
{
    return theDesktop ? theDesktop->asIDesktop() : nullptr;
}

void registerDesktopClass()
{
    FHostClasses::addClass(IDesktop::iid, provideDesktop);
}

[[maybe_unused]] const bool desktopClassQueued = (addStartupFunction(registerDesktopClass), true);

URect toURect(const tp::IntRect& r)
{
    return URect(r.left, r.top, r.right, r.bottom);
}

// The windows of a plane as they are now, front to back.
std::vector<UWindow*> windowsOf(UWindowPlane* plane)
{
    std::vector<UWindow*> windows;
    CmLinkedList* list = plane ? plane->getWindowList() : nullptr;
    if (list)
        for (int32 i = 0; i < list->getCount(); ++i)
            windows.push_back(static_cast<UWindow*>(list->at(i)));
    return windows;
}

bool comparesToModel(UWindow* window, const char* attribute, CmObject* model)
{
    auto* message = new FMessage("ModelCompare");
    message->setObjectAttr(attribute, model, 0);
    const int32 answer = window->notify(message);
    message->release();
    return answer == 1;
}

}  // namespace

// ---- construction ---------------------------------------------------------------

UDesktop::UDesktop()
{
    updateScreenCount();
    setFrameRect(getDesktopRect());
    UView::syncBounds();
    theDesktop = this;
    for (int32 index = 0; index < kPlaneCount; ++index)
        UView::addSubView(new UWindowPlane(frame));
}

UDesktop::~UDesktop()
{
    if (theDesktop == this)
        theDesktop = nullptr;
}

UDesktop* UDesktop::getDesktop()
{
    return theDesktop;
}

bool UDesktop::isA(const char* name) const
{
    return name && std::strcmp(name, "UDesktop") == 0;
}

bool UDesktop::isKindOf(const char* name) const
{
    return UDesktop::isA(name) || UWindow::isKindOf(name);
}

int32 UDesktop::queryInterface(const uint8* iid, void** obj)
{
    if (obj && (IDesktop::iid.equals(iid) || IDesktop2::iid.equals(iid)))
    {
        addRef();
        *obj = static_cast<IDesktop2*>(&desktopInterface);
        return 0;
    }
    return UWindow::queryInterface(iid, obj);
}

int32 UDesktop::Interface::queryInterface(const uint8* iid, void** obj)
{
    return desktop.queryInterface(iid, obj);
}

// ---- planes and front windows ------------------------------------------------------

UWindowPlane* UDesktop::getPlane(int32 index) const
{
    if (!subViews || index < 0 || index >= subViews->getCount())
        return nullptr;
    return static_cast<UWindowPlane*>(subViews->at(index));
}

namespace {

// The front (or back) window of a plane; null without the plane or windows.
UWindow* windowAt(const UWindowPlane* plane, bool front)
{
    if (!plane)
        return nullptr;
    return static_cast<UWindow*>(front ? plane->getFirstWindow() : plane->getLastWindow());
}

}  // namespace

UWindow* UDesktop::getModalWindow() const
{
    return windowAt(getModalPlane(), true);
}

UWindow* UDesktop::getFrontPanel() const
{
    return windowAt(getPanelPlane(), true);
}

UWindow* UDesktop::getBackPanel() const
{
    return windowAt(getPanelPlane(), false);
}

UWindow* UDesktop::getFrontFullScreenWindow() const
{
    return windowAt(getFullScreenPlane(), true);
}

UWindow* UDesktop::getFrontDocumentWindow() const
{
    return windowAt(getDocumentPlane(), true);
}

template <typename Visit>
UWindow* UDesktop::eachWindow(Visit visit)
{
    for (int32 index = 0; index < kPlaneCount; ++index)
    {
        UWindowPlane* plane = getPlane(index);
        for (UWindow* window : windowsOf(plane))
            if (plane->hasSubView(window) && visit(window))
                return window;
    }
    return nullptr;
}

// ---- screens ---------------------------------------------------------------------------

int32 UDesktop::updateScreenCount()
{
    screenCount = int32(tp::getDisplayCount());
    return screenCount;
}

const URect& UDesktop::getDesktopRect()
{
    static URect rect;
    if (theDesktop)
    {
        theDesktop->syncFrame();
        rect = theDesktop->getFrame();
        return rect;
    }
    // Before the desktop exists: the union of the displays.
    URect joined;
    bool first = true;
    for (uint32 i = 0; i < tp::getDisplayCount(); ++i)
    {
        tp::IntRect bounds;
        if (!tp::getDisplayBounds(i, bounds))
            continue;
        if (first)
            joined = toURect(bounds);
        else
            joined.join(toURect(bounds));
        first = false;
    }
    rect = joined;
    return rect;
}

void UDesktop::syncFrame()
{
    const uint32 count = uint32(updateScreenCount());
    URect joined(frame);
    bool any = false;
    for (uint32 i = 0; i < count; ++i)
    {
        tp::IntRect bounds;
        if (!tp::getDisplayBounds(i, bounds))
            continue;
        if (!any && frame.isEmpty())
            joined = toURect(bounds);
        else
            joined.join(toURect(bounds));
        any = true;
    }
    if (any)
        setFrameRect(joined);
}

bool UDesktop::getScreenRect(int32 index, URect& rect, bool usable)
{
    if (index < 0 || index >= updateScreenCount())
        return false;
    tp::IntRect bounds;
    if (!(usable ? tp::getDisplayUsableBounds(uint32(index), bounds) : tp::getDisplayBounds(uint32(index), bounds)))
        return false;
    rect = toURect(bounds);
    return true;
}

const URect& UDesktop::getMainScreenRect()
{
    static URect rect;
    tp::IntRect bounds;
    if (tp::getDisplayUsableBounds(0, bounds))
        rect = toURect(bounds);
    return rect;
}

int32 UDesktop::getScreenIndexAt(const UPoint& point)
{
    const int32 count = updateScreenCount();
    if (count <= 1)
        return 0;
    for (int32 i = 0; i < count; ++i)
    {
        tp::IntRect bounds;
        if (tp::getDisplayBounds(uint32(i), bounds) && toURect(bounds).pointInside(point))
            return i;
    }
    return 0;
}

URect& UDesktop::fitRectToScreen(URect& rect)
{
    URect area;
    if (updateScreenCount() <= 1 || !getScreenRect(0, area, false))
        area = getMainScreenRect();
    rect.center(area);
    return rect;
}

bool UDesktop::moveRectOntoScreen(const UPoint& anchor, URect& rect, int32 margin)
{
    const int32 count = updateScreenCount();
    for (int32 i = 0; i < count; ++i)
    {
        tp::IntRect bounds;
        if (!tp::getDisplayBounds(uint32(i), bounds))
            continue;
        URect display = toURect(bounds);
        if (!display.pointInside(anchor))
            continue;
        display.inset(margin);
        rect.moveInside(display);
        return true;
    }
    return false;
}

// ---- searches --------------------------------------------------------------------------------

UWindow* UDesktop::findWindowWith(WindowPredicate predicate, void* argument)
{
    if (!predicate)
        return nullptr;
    return eachWindow([&](UWindow* window) { return (window->*predicate)(argument); });
}

UWindow* UDesktop::findWindowByRef(WindowRef window)
{
    if (!window)
        return nullptr;
    return eachWindow([&](UWindow* candidate) { return candidate->ownsWindowRef(window); });
}

UWindow* UDesktop::findWindowByName(const FString& name)
{
    const char* text = name.isEmpty() ? "" : name.text();
    return eachWindow([&](UWindow* candidate) { return candidate->isNamed(text); });
}

UWindow* UDesktop::findWindowAt(const UPoint& global)
{
    auto edge = [](int32 value) { return int16(std::clamp<int32>(value, INT16_MIN, INT16_MAX)); };
    WindowRef found = nullptr;
    const tp::WindowPartCode part = tp::findWindow(tp::ShortPoint{edge(global.v), edge(global.h)}, &found);
    if (part < 2 || !found)
        return nullptr;
    // The view inside the file dialog's window answers for that window.
    if (UAddedWindow* added = UAddedWindow::getCurrent(); added && added->getWindowRef() == found)
        return added;
    return findWindowByRef(found);
}

UWindow* UDesktop::findWindowByController(IController* wanted)
{
    if (!wanted)
        return nullptr;
    return eachWindow([&](UWindow* candidate) { return candidate->getController() == wanted; });
}

UWindow* UDesktop::findWindowForModel(const char* className, CmObject* model)
{
    if (!model)
        return className ? eachWindow([&](UWindow* candidate) { return candidate->isOrContainsKindOf(className); })
                         : nullptr;
    return eachWindow([&](UWindow* candidate) {
        return (!className || candidate->isOrContainsKindOf(className)) && comparesToModel(candidate, "Model", model);
    });
}

UWindow* UDesktop::findWindowForModels(const char* className, CmLinkedList* models)
{
    if (!models)
        return className ? eachWindow([&](UWindow* candidate) { return candidate->isOrContainsKindOf(className); })
                         : nullptr;
    return eachWindow([&](UWindow* candidate) {
        return (!className || candidate->isOrContainsKindOf(className)) && comparesToModel(candidate, "Models", models);
    });
}

UWindow* UDesktop::findWindowForStateKey(const char* stateKey, CmObject* model)
{
    if (!stateKey)
        return nullptr;
    return eachWindow([&](UWindow* candidate) {
        return candidate->getStateKey().compare(stateKey) == 0 && (!model || comparesToModel(candidate, "Model", model));
    });
}

void UDesktop::collectWindows(const char* className, CmContainer& list)
{
    eachWindow([&](UWindow* candidate) {
        if (!className || candidate->isKindOf(className))
            list.add(candidate);
        return false;
    });
}

void UDesktop::collectWindowsForModel(const char* className, CmContainer& list, CmObject* model)
{
    if (!model)
        return;
    eachWindow([&](UWindow* candidate) {
        if ((!className || candidate->isOrContainsKindOf(className)) && comparesToModel(candidate, "Model", model))
            list.add(candidate);
        return false;
    });
}

void UDesktop::collectWindowsForModels(const char* className, CmContainer& list, CmLinkedList* models)
{
    if (!models)
        return;
    eachWindow([&](UWindow* candidate) {
        if ((!className || candidate->isOrContainsKindOf(className)) && comparesToModel(candidate, "Models", models))
            list.add(candidate);
        return false;
    });
}

void UDesktop::collectControlledWindows(const char* className, CmContainer& list)
{
    eachWindow([&](UWindow* candidate) {
        IController* owner = candidate->getController();
        CmObject* object = owner ? owner->getObject() : nullptr;
        if (object && (!className || object->isKindOf(className)))
            list.add(candidate);
        return false;
    });
}

int32 UDesktop::countWindows()
{
    int32 count = 0;
    for (int32 index = 0; index < kPlaneCount; ++index)
        if (UWindowPlane* plane = getPlane(index))
            count += plane->countWindows();
    return count;
}

void UDesktop::findSubViewsOfClass(const char* className, CmContainer& list, bool deep)
{
    eachWindow([&](UWindow* window) {
        window->findSubViewsOfClass(className, list, deep);
        return false;
    });
}

// ---- the whole desktop -------------------------------------------------------------------------

int32 UDesktop::notify(FMessage* message)
{
    if (!message)
        return 1;
    // Windows may close while the message goes round: each plane's list is
    // copied first and a window that left its plane meanwhile is skipped.
    eachWindow([&](UWindow* window) {
        window->notify(message);
        return false;
    });
    return 1;
}

bool UDesktop::closeWindowsOfClass(const char* className)
{
    bool closedAny = false;
    UWindow* previous = nullptr;
    for (int32 round = 0; round < 1000; ++round)
    {
        UWindow* window = eachWindow([&](UWindow* candidate) { return candidate->isOrContainsKindOf(className); });
        // A window that stays on its plane after its close would be found
        // again and again: stop there instead of closing it a thousand times.
        if (!window || window == previous)
            break;
        window->close();
        closedAny = true;
        previous = window;
    }
    return closedAny;
}

bool UDesktop::closeAllWindows()
{
    if (!requestClose())
        return false;
    // Front to back through each plane. A window that stays on its plane
    // after its close is passed over rather than closed again and again.
    for (int32 index = 0; index < kPlaneCount; ++index)
    {
        UWindowPlane* plane = getPlane(index);
        std::vector<UWindow*> tried;
        while (true)
        {
            UWindow* next = nullptr;
            for (UWindow* window : windowsOf(plane))
                if (std::find(tried.begin(), tried.end(), window) == tried.end())
                {
                    next = window;
                    break;
                }
            if (!next)
                break;
            tried.push_back(next);
            next->close();
        }
    }
    return true;
}

void UDesktop::arrangeChildWindows(bool horizontal, CmLinkedList* windows)
{
    UWindow::arrangeChildWindows(horizontal, windows ? windows : getDocumentPlane()->getWindowList());
}

void UDesktop::cascadeChildWindows(CmLinkedList* windows, CmLinkedList* excluded)
{
    UWindow::cascadeChildWindows(windows ? windows : getDocumentPlane()->getWindowList(), excluded);
}

UDrawDevice* UDesktop::getDrawDevice(UPoint&)
{
    return new UScreen(static_cast<UView*>(this));
}

void UDesktop::close()
{
    // The desktop cannot be closed.
}

bool UDesktop::onDragEnter(const UPoint&, UDragPack*)
{
    return true;
}

bool UDesktop::onDragLeave(const UPoint&, UDragPack*)
{
    return true;
}

namespace {

// Calls open with each dragged document the application opens; true when
// one of the calls answered true (open stops at the first when asked to).
template <typename Open>
bool forEachDocument(UDragPack* drag, Open open)
{
    UApplication* application = UApplication::getApplication();
    if (!drag || !application)
        return false;
    bool any = false;
    for (int32 index = 0; index < drag->getCount(); ++index)
    {
        auto* path = static_cast<FPath*>(drag->getItemAs(index, "FPath"));
        if (!path)
            continue;
        if (application->isDocumentFile(path) && open(application, path))
            any = true;
        path->release();
    }
    return any;
}

}  // namespace

bool UDesktop::onDragOver(const UPoint&, UDragPack* drag)
{
    return forEachDocument(drag, [](UApplication*, FPath*) { return true; });
}

int32 UDesktop::onDrop(const UPoint&, UDragPack* drag)
{
    const bool opened =
        forEachDocument(drag, [](UApplication* application, FPath* path) { return application->openDocument(path, nullptr); });
    return opened ? 2 : 0;
}

// ---- values under the mouse ---------------------------------------------------------------------

bool UDesktop::findControlAt(UValue*& value, FString& name, bool editableOnly)
{
    value = nullptr;
    UPoint position;
    UController::getMouseLocation(position);
    UWindow* window = findWindowAt(position);
    if (!window)
        return false;
    window->globalToLocal(position);
    CmLinkedList views;
    views.setOwnership(CmContainer::kNotOwned);
    window->collectViewsAt(position, views, true);
    UControl* control = nullptr;
    for (int32 i = views.getCount() - 1; i >= 0; --i)
    {
        auto* view = static_cast<UView*>(views.at(i));
        if (!view->isKindOf("UControl"))
            continue;
        control = static_cast<UControl*>(view);
        break;
    }
    if (!control)
        return false;
    // A control that only shows its value, or whose value is disabled,
    // cannot be edited from outside either.
    if (editableOnly && (!control->isEditable() || !control->isEnabled()))
        return false;
    value = control->getValue();
    name = control->getName();
    if (value && name.isEmpty() && value->getController())
    {
        auto* message = new FMessage("Get Value Name");
        message->setObjectAttr("Value", value, 0);
        message->setPointerAttr("String", &name);
        value->getController()->notify(message);
        message->release();
    }
    if (name.isEmpty())
    {
        UPoint local(position);
        control->windowToLocal(local);
        control->getToolTip(name);
    }
    return value != nullptr;
}

// A component keeps what it is handed: a guard that follows the control's
// value, so that the value may go while the component holds on.
static IValue* guardedValueFace(UValue* value)
{
    auto* guard = new UValueGuard(value);
    IValue* face = toIValue(guard);
    guard->release();
    return face;
}

IValue* UDesktop::getFocusValue()
{
    UValue* value = nullptr;
    FString name;
    if (!findControlAt(value, name, true) || !value)
        return nullptr;
    return guardedValueFace(value);
}

int32 UDesktop::findValue(IValue** value, ITextReceiver* receiver)
{
    if (value)
        *value = nullptr;
    UValue* found = nullptr;
    FString name;
    if (!findControlAt(found, name, true) || !found)
        return 1;
    if (value)
        *value = guardedValueFace(found);
    if (receiver)
        receiver->setText(name.text());
    return 0;
}

IWindow* UDesktop::getActiveWindow()
{
    UWindow* window = getFrontDocumentWindow();
    return window ? window->asIWindow() : nullptr;
}

IWindow* UDesktop::getActivePanel()
{
    UWindow* window = getFrontPanel();
    return window ? window->asIWindow() : nullptr;
}
