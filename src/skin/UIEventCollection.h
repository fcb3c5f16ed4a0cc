#pragma once
#include <unordered_map>

#include "core/CmObject.h"

class FSwitchNode;
class UAnimatedBitmap;
class UIDescription;
class UIEventHandler;
class UPoint;
class UView;
class UWindow;

// The handlers of one view, by event number, each owned, and the one
// started last and not yet finished or replaced (not owned).
class UIEventEntry : public CmObject
{
    CM_CLASS(UIEventEntry, CmObject)

public:
    static constexpr int32 kEventCount = 6;

    UIEventEntry() = default;
    UIEventEntry(const UIEventEntry&) = delete;
    UIEventEntry& operator=(const UIEventEntry&) = delete;
    ~UIEventEntry() override;

    UIEventHandler* getHandler(int32 event) const;
    // Takes over the caller's reference; the old handler is released.
    void setHandler(int32 event, UIEventHandler* handler);
    UIEventHandler* getRunning() const { return running; }
    void setRunning(UIEventHandler* handler) { running = handler; }

    // Starts the event's handler, stopping another running one at once; an
    // event without a handler lets the running one end its cycle.
    void start(int32 event);

private:
    UIEventHandler* handlers[kEventCount] = {};
    UIEventHandler* running = nullptr;
};

// The handlers that skin switches attach to their events, by view. The
// event numbers are those of the switch's attributes: "onMouseover" 0,
// "onMouseout" 1, "onMousedown" 2, "onMouseup" 3, "onSwitchon" 4,
// "onSwitchoff" 5. A handler that starts pre-empts the one still running
// for the same view. Views are not retained: a view leaves the collection
// when it is destroyed (removeView). One instance for the whole run
// (instance); a collection made elsewhere (a test's) is independent. The
// window's mouse handlers reach it only while mouseDispatch is set, which
// nothing in ToneWright does: only the switch events (4 and 5) fire.
// Main thread only.
class UIEventCollection : public CmObject
{
    CM_CLASS(UIEventCollection, CmObject)

public:
    enum Event : int32
    {
        kOnMouseOver = 0,
        kOnMouseOut = 1,
        kOnMouseDown = 2,
        kOnMouseUp = 3,
        kOnSwitchOn = 4,
        kOnSwitchOff = 5
    };

    UIEventCollection() = default;
    UIEventCollection(const UIEventCollection&) = delete;
    UIEventCollection& operator=(const UIEventCollection&) = delete;
    ~UIEventCollection() override;

    static UIEventCollection instance;
    // The instance, or null once it is destroyed at exit.
    static UIEventCollection* getGlobal();

    // Stores handler (taking over the caller's reference) under the view and
    // event, replacing and releasing the one there; false (handler
    // released) for an event outside 0..5 or no view.
    bool addHandler(UView* view, int32 event, UIEventHandler* handler);
    // Drops the view's entry; clears the hovered view when it is this one.
    void removeView(UView* view);
    // Starts the view's handler for the event (see UIEventEntry::start);
    // false only when the view has no entry.
    bool fireEvent(UView* view, int32 event);
    bool fire(UView* view, int32 event) { return fireEvent(view, event); }
    // fireEvent on the global collection; false without one.
    static bool fireGlobal(UView* view, int32 event);

    // The window's mouse, the point in its coordinates; nothing while a
    // modal window other than this one is open.
    void onMouseDown(UWindow* window, const UPoint& point);
    void onMouseUp(UWindow* window, const UPoint& point);
    void onMouseMove(UWindow* window, const UPoint& point);
    // The entry of the back-most visible sub-view (searched deeply, view
    // itself never) that contains the point (in view's coordinates), or
    // null.
    UIEventEntry* findEntryAt(UView* view, const UPoint& point) const;
    UIEventEntry* getEntry(UView* view) const;

    UView* getCurrentView() const { return hoveredView; }
    void setCurrentView(UView* view) { hoveredView = view; }
    UIEventEntry* getHoveredEntry() const { return hoveredEntry; }

    // Turns the switch element's non-empty event texts into handlers of
    // switchView: "script:" and a script name of the description, "inline:"
    // and script source (both only while the user-interface script context
    // exists), else an animation name, only with an animated bitmap (the
    // switch's). A text that yields nothing attaches nothing. Answers the
    // number attached.
    int32 addSwitchHandlers(UView* switchView, const FSwitchNode* node, UIDescription* description,
                            UAnimatedBitmap* animated);
    // Whether the builder gives the switch handlers: it has an event text
    // and is no switch of the colour scheme (style 0x8000).
    static bool takesHandlers(const FSwitchNode* node);

    // Set by whoever wants the window's mouse events to fire handlers.
    bool mouseDispatch = false;

private:
    void onMouseButton(UWindow* window, const UPoint& point, int32 event);

    std::unordered_map<UView*, UIEventEntry*> entries;
    UView* hoveredView = nullptr;
    UIEventEntry* hoveredEntry = nullptr;
};
