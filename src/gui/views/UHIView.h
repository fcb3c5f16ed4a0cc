#pragma once
#include <string>

#include "core/CmObject.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"

class FMessage;
class UTimer;
class UWindow;

// The root native view of a framework window: one instance per native root
// view, made by the view class's construct event and deleted by its destruct
// event. The framework's own view tree lives entirely inside it; the platform
// sees only this view. Its class handler (onHIObjectEvent) is also installed
// on the window's event target, so the same function receives the window,
// mouse and key events of the window (UWindowEventHandler) and the control
// events of the view (drawing, hit testing, bounds changes, click activation,
// drag and drop). During a drag over the window a 10 ms timer keeps sending
// drag-over at the last mouse position. Main thread only.
class UHIView : public CmObject
{
    CM_CLASS(UHIView, CmObject)

public:
    UHIView() = default;
    explicit UHIView(tw::platform::NativeView* instance) : view(instance) {}
    ~UHIView() override;
    UHIView(const UHIView&) = delete;
    UHIView& operator=(const UHIView&) = delete;

    // Registers the root-view class when needed and creates a root view
    // for the window (its initialisation installs the window handler).
    static tw::platform::EventStatus createRootView(tw::platform::NativeView*& out, UWindow* window);
    // The handler of the class and of the window target.
    static tw::platform::EventStatus onHIObjectEvent(tw::platform::EventHandlerCallRef next,
                                                     tw::platform::EventRef event, void* userData);
    // The initialisation step: takes the window from the event's "STUW"
    // parameter and installs the window handler on its target.
    void initialize(tw::platform::EventRef event);
    // "Timer" during a drag: drag-over again at the last mouse position (1).
    int32 notify(FMessage* message) override;

    tw::platform::NativeView* getView() const { return view; }
    UWindow* getWindow() const { return window; }
    UTimer* getDragTimer() const { return dragTimer; }
    bool isDragInside() const { return dragInside; }
    tw::platform::EventHandlerRef getWindowHandler() const { return windowHandler; }

    // The drag-and-drop control events (enter, within, leave, receive).
    tw::platform::EventStatus onDragEvent(tw::platform::EventRef event);

private:
    void stopDragTimer();

    tw::platform::NativeView* view = nullptr;
    UWindow* window = nullptr;
    UTimer* dragTimer = nullptr;
    tw::platform::EventHandlerRef windowHandler = nullptr;
    bool dragInside = false;
};

// Owns the registration of the root-view class for the process: registers
// it on first use under an identifier made of a fixed prefix, ".rootview."
// and the registering object's address, and unregisters it at exit.
class HIClassRegisterer : public CmObject
{
    CM_CLASS(HIClassRegisterer, CmObject)

public:
    HIClassRegisterer();
    ~HIClassRegisterer() override;
    HIClassRegisterer(const HIClassRegisterer&) = delete;
    HIClassRegisterer& operator=(const HIClassRegisterer&) = delete;

    // The process's registerer.
    static HIClassRegisterer& instance();
    // Registers the class with the handler when not yet registered.
    bool ensureRegistered();
    bool isRegistered() const { return viewClass != nullptr; }
    // Registers once more when the window system no longer knows the class;
    // false when it still does (the identifier is taken) or cannot.
    bool registerAgain();
    const std::string& getClassId() const { return classId; }

private:
    tw::platform::NativeViewClassRef viewClass = nullptr;
    std::string classId;
};
