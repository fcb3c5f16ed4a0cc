#pragma once
#include "archive/FAttributeList.h"
#include "core/CmObject.h"
#include "gui/graphics/UOverlayDrawing.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class CmArray;
class GInterpreter;
class GManipulationHook;
class GViewer;
class UDrawPort;
class UView;

// One mouse manipulation inside an editing viewer, made by the viewer's tool
// at a mouse press for the clicked point. The viewer calls track, which runs
// the manipulation's own mouse loop until the button is released, drawing
// feedback and reporting each state (1 begin, 2 moving, 3 end) to its hooks
// and the viewer; when track answers true the manipulation is finished:
// its interpreter answers for it, or finish turns the result into an "Edit"
// action sent to the viewer as "Interpret". A manipulator lives from the
// mouse press to the end of finishing and is not reused. Points are in the
// coordinates of the manipulator's view. Main thread only.
class GManipulator : public CmObject
{
    CM_CLASS(GManipulator, CmObject)

public:
    // Option: while tracking runs the viewer tells its editor that a
    // manipulation is in progress.
    static constexpr int32 kBracket = 0x1;

    // The states reported through notifyHooks.
    static constexpr int32 kBegin = 1;
    static constexpr int32 kMoving = 2;
    static constexpr int32 kEnd = 3;

    // No view, interpreter or context; state 0 and no options.
    GManipulator();
    // A manipulation in view starting at point (view coordinates); state 1
    // and the bracket option. The context is the creating tool's (the select
    // tool passes the viewer's selection); it is neither counted nor read.
    GManipulator(GViewer* view, const UPoint& point, CmObject* context);
    // A manipulation in view with the options given and state 0.
    GManipulator(GViewer* view, int32 options);
    // Ends the overlay drawing, releases its hooks and attributes and deletes
    // an interpreter it owns.
    ~GManipulator() override;
    GManipulator& operator=(const GManipulator&) = delete;

    virtual bool track();
    // The interpreter's answer when there is one, else false.
    virtual bool finish();
    virtual GViewer* getView() const;
    virtual void setView(GViewer* newView);
    virtual bool snapEnabled();

    // Appends a hook, taking over the caller's reference.
    void addHook(GManipulationHook* hook);
    int32 countHooks() const;
    GManipulationHook* getHook(int32 index) const;
    // Stores the state; with toViewer the viewer's onManipulatorState hears
    // it (the state as its data); then every hook's onManipulation in order.
    void notifyHooks(const UPoint& point, int32 newState, bool toViewer);
    // Takes text feedback away (visible false) or draws it again: calls the
    // text hooks only, as a move (visible) or an end, then restores the state.
    void updateStringFeedback(bool visible, const UPoint& point);
    // A port drawing on the overlay over view (null: the manipulator's view);
    // the caller releases it. Null without a view.
    UDrawPort* getOverlayPort(UView* onView);
    // Erases a rectangle drawn through the overlay from view (null: the
    // manipulator's view).
    void eraseOverlay(const URect& rect, UView* onView);

    GInterpreter* getInterpreter() const { return interpreter; }
    // With owned the manipulator deletes the interpreter when it dies (or
    // when another replaces it); without, the caller keeps it alive.
    void setInterpreter(GInterpreter* newInterpreter, bool owned = true);
    CmObject* getContext() const { return context; }
    const UPoint& getStartPoint() const { return startPoint; }
    int32 getState() const { return state; }
    int32 getOptions() const { return options; }
    void setOptions(int32 bits) { options = int16(bits); }
    UOverlayDrawing& getOverlay() { return overlay; }
    // Named attributes, sorted by name.
    FAttributeList& getAttributes() { return attributes; }
    const FAttributeList& getAttributes() const { return attributes; }

protected:
    // What clone copies: the settings and state as they are, the attribute
    // entries and the same hooks (each hook counts every manipulator that
    // lists it, so none is released twice); the overlay drawing keeps the
    // mode but gets no overlay window of its own. An interpreter the
    // original owns is only referred to by the copy.
    GManipulator(const GManipulator& other);

    // The common mouse loop's condition: a button is held (the live state,
    // not the last event's), after one idle step that also reads the
    // modifier keys again and a short wait on the event clock.
    static bool stillTracking();
    // The mouse now, in the coordinates of the manipulator's view.
    UPoint mousePoint();

private:
    FAttributeList attributes;
    GViewer* view = nullptr;
    GInterpreter* interpreter = nullptr;
    bool ownsInterpreter = false;
    CmObject* context = nullptr;
    UPoint startPoint;
    CmArray* hooks = nullptr;
    int32 state = 0;
    int16 options = 0;
    UOverlayDrawing overlay;
};
