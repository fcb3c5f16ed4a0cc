#include "app/VstPlugEditorWind.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/VstPlug.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "gui/views/UKeyCode.h"
#include "io/FNPath.h"
#include "platform/vst/Vst2Interface.h"
#include "platform/window/EventCodes.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

UTranslatableString kTextQuitQuestion("Do you want to quit %s?");
UTranslatableString kTextQuit("Quit");
UTranslatableString kTextCancel("Cancel");

VstPlugEditorWind::QuitConfirmedQuery quitConfirmed = nullptr;

// The editor's view changed size: the window changes by the same amount,
// drawn once afterwards. The system's own handling goes on.
tp::EventStatus onEditorViewBounds(tp::EventHandlerCallRef, tp::EventRef event, void* data)
{
    auto* window = static_cast<VstPlugEditorWind*>(data);
    uint32 attributes = 0;
    tp::ShortRect current;
    tp::ShortRect previous;
    if (event->get(tp::kEventParamAttributes, tp::typeUInt32, attributes) != tp::noErr ||
        !(attributes & tp::kControlBoundsChangeSizeChanged) ||
        event->get(tp::kEventParamCurrentBounds, tp::typeQDRectangle, current) != tp::noErr ||
        event->get(tp::kEventParamPreviousBounds, tp::typeQDRectangle, previous) != tp::noErr)
        return tp::eventNotHandledErr;
    UPoint size;
    window->getSize(size);
    size.h += int32(current.width()) - int32(previous.width());
    size.v += int32(current.height()) - int32(previous.height());
    {
        UWindow::DrawingDeferrer deferred(window);
        window->setSize(size);
    }
    return tp::eventNotHandledErr;
}

// The native window's content view, in which the editor's view lies.
tp::NativeView* contentViewOf(VstPlugEditorWind* window)
{
    WindowRef native = window->getWindowRef();
    return native ? tp::findViewById(tp::getRootView(native), tp::kViewWindowContentId) : nullptr;
}

// The first foreign view of the window's content other than `leaving` (the
// window's own root control is never one): the editor's. Null with none.
tp::NativeView* findEditorView(VstPlugEditorWind* window, tp::NativeView* leaving)
{
    for (tp::NativeView* child : tp::getSubviews(contentViewOf(window)))
        if (child != leaving && child != window->getRootView() && tp::isForeignView(child))
            return child;
    return nullptr;
}

// A view joined the window's content or is about to leave it. The first
// foreign one is the editor's. An editor opened again takes its old view out
// and puts a new one in, in either order: the window lets go of the old one
// before it goes and follows the one that stays.
tp::EventStatus onContentSubview(tp::EventHandlerCallRef, tp::EventRef event, void* data)
{
    auto* window = static_cast<VstPlugEditorWind*>(data);
    tp::NativeView* child = nullptr;
    if (event->get(tp::kEventParamControlSubControl, tp::typeHIObjectRef, child) != tp::noErr || !child)
        return tp::eventNotHandledErr;
    if (event->getKind() == tp::kEventControlRemovingSubControl) {
        if (child == window->getEditorView())
            window->followEditorView(findEditorView(window, child));
    } else if (!window->getEditorView() && tp::isForeignView(child)) {
        window->followEditorView(child);
    }
    return tp::eventNotHandledErr;
}

}  // namespace

VstPlugEditorWind::VstPlugEditorWind(const URect& frame, VstPlug* plug, const char* title)
    : UDocWindow(frame, kEditorWindowStyle, title), plug(plug)
{
    setTitle(title ? title : "");
    setMouseTracking(true);
    if (UController* controller = UController::getController())
        controller->setIdleView(this, true);
    if (plug) {
        char product[256] = {};
        if (plug->dispatcher(effGetProductString, 0, 0, product, 0.0f) == 1) {
            product[sizeof(product) - 1] = 0;
            setName(product);
        }
    }
    // The bundle's icon: the bundle is the folder above "Contents".
    char contents[2048] = {};
    if (UController::getContentsFolder().getPosixPath(contents, int32(sizeof(contents)))) {
        std::string text(contents);
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        const size_t slash = text.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            FNPath bundle(text.substr(0, slash).c_str(), FPath::kFolder);
            setProxyPath(&bundle);
        }
    }
}

VstPlugEditorWind::~VstPlugEditorWind()
{
    // The handlers go with the native window; a valid one still has them.
    if (getWindowRef() && tp::isValidWindow(getWindowRef()))
        stopFollowing();
    editorView = nullptr;
    editorViewHandler = nullptr;
    contentHandler = nullptr;
    setMouseTracking(false);
    if (UController* controller = UController::getController())
        controller->setIdleView(this, false);
}

bool VstPlugEditorWind::isA(const char* name) const
{
    return name && std::strcmp(name, "VstPlugEditorWind") == 0;
}

bool VstPlugEditorWind::isKindOf(const char* name) const
{
    return VstPlugEditorWind::isA(name) || UDocWindow::isKindOf(name);
}

int32 VstPlugEditorWind::toVstModifiers(uint8 frameModifiers)
{
    int32 bits = 0;
    if (frameModifiers & UKeyCode::kShift)
        bits |= 1;
    if (frameModifiers & UKeyCode::kOption)
        bits |= 2;
    if (frameModifiers & UKeyCode::kControl)
        bits |= 4;
    if (frameModifiers & UKeyCode::kCommand)
        bits |= 8;
    return bits;
}

void VstPlugEditorWind::setQuitConfirmedQuery(QuitConfirmedQuery query)
{
    quitConfirmed = query;
}

int32 VstPlugEditorWind::notify(FMessage* message)
{
    if (plug && message && message->is("Wheel") && message->hasAttr("Distance")) {
        const float distance = float(message->getIntAttr("Distance"));
        try {
            plug->dispatcher(effVendorSpecific, kWheelIndex, kWheelValue, nullptr, distance);
            return 1;
        } catch (...) {
            // The window's own handling takes the wheel instead.
        }
    }
    return UDocWindow::notify(message);
}

bool VstPlugEditorWind::onKeyDown(const UKeyCode& key)
{
    if (!plug || !plug->isInstrumentEditorOpen())
        return false;
    try {
        return plug->dispatcher(effEditKeyDown, int32(static_cast<signed char>(key.character)),
                                intptr_t(key.virtualKey), nullptr, float(toVstModifiers(key.modifiers))) > 0;
    } catch (...) {
        return false;
    }
}

void VstPlugEditorWind::onIdle(int64)
{
    if (plug && plug->isInstrumentEditorOpen())
        plug->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
}

bool VstPlugEditorWind::show()
{
    tp::NativeView* content = contentViewOf(this);
    // On a display the editor's window is announced after it was made (the
    // view joins the content later), and an editor opened again puts a new
    // view in place of the old one.
    if (content && !contentHandler) {
        const tp::EventTypeSpec changes[] = {{tp::kEventClassControl, tp::kEventControlAddedSubControl},
                                             {tp::kEventClassControl, tp::kEventControlRemovingSubControl}};
        tp::installEventHandler(tp::getViewEventTarget(content), onContentSubview, changes, this, &contentHandler);
    }
    if (!editorView)
        followEditorView(findEditorView(this, nullptr));
    return UDocWindow::show();
}

void VstPlugEditorWind::followEditorView(tp::NativeView* view)
{
    if (view == editorView)
        return;
    if (editorViewHandler)
        tp::removeEventHandler(editorViewHandler);
    editorViewHandler = nullptr;
    editorView = view;
    if (!view)
        return;
    const tp::EventTypeSpec bounds[] = {{tp::kEventClassControl, tp::kEventControlBoundsChanged}};
    tp::installEventHandler(tp::getViewEventTarget(view), onEditorViewBounds, bounds, this, &editorViewHandler);
}

void VstPlugEditorWind::stopFollowing()
{
    followEditorView(nullptr);
    if (contentHandler)
        tp::removeEventHandler(contentHandler);
    contentHandler = nullptr;
}

bool VstPlugEditorWind::canClose()
{
    if (!UDocWindow::canClose())
        return false;
    // Quitting already agreed, or every window closing for it: no second question.
    if ((quitConfirmed && quitConfirmed()) || UController::isClosingAllWindows())
        return true;
    FString title;
    getTitle(title);
    char question[512];
    std::snprintf(question, sizeof(question), kTextQuitQuestion.getText(), title.text());
    return UAlert::askSaveChanges(question, kTextQuit.getText(), kTextCancel.getText()) == 1;
}

void VstPlugEditorWind::close()
{
    if (plug && plug->getEditorWindow() == this) {
        plug->closeInstrumentEditor();
        plug->forgetEditorWindow();
    }
    plug = nullptr;
    stopFollowing();
    setMouseTracking(false);
    if (UController* controller = UController::getController())
        controller->setIdleView(this, false);
    UDocWindow::close();
    if (UController* controller = UController::getController())
        controller->requestQuit();
}

bool VstPlugEditorWind::drawWindow(const URect&)
{
    setStateBits(kDrawn, true);
    return true;
}
