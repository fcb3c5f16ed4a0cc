#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class FString;
class GManipulator;
class UView;

// Observes one manipulation and draws feedback that is not the
// manipulator's own. The manipulator owns its hooks and calls onManipulation
// with itself and the current point whenever it reports a state (1 begin,
// 2 moving, 3 end); a hook is never called outside a manipulation. Main
// thread only.
class GManipulationHook : public CmObject
{
    CM_CLASS(GManipulationHook, CmObject)

public:
    GManipulationHook() = default;
    virtual void onManipulation(GManipulator* manipulator, const UPoint& point);
};

// Where a text hook's text comes from: true with the text to show at a point
// of a view, false for none.
class GStringFeedbackSource
{
public:
    GStringFeedbackSource() = default;
    GStringFeedbackSource(const GStringFeedbackSource&) = default;
    GStringFeedbackSource& operator=(const GStringFeedbackSource&) = default;
    virtual ~GStringFeedbackSource();
    virtual bool getText(UView* view, const UPoint& point, FString& text) = 0;
};

// A text box next to the mouse: 15 pixels right of it, its top 2 pixels plus
// one text height below it, black text on white with a black frame, drawn on
// the manipulator's overlay over the view's window. Moves and the end erase
// the box drawn last; the end draws nothing new.
class GStringFeedbackManipHook : public GManipulationHook
{
    CM_CLASS(GStringFeedbackManipHook, GManipulationHook)

public:
    // With owned the hook deletes the source when it dies.
    GStringFeedbackManipHook(GStringFeedbackSource* source, bool owned);
    ~GStringFeedbackManipHook() override;
    GStringFeedbackManipHook& operator=(const GStringFeedbackManipHook&) = delete;

    void onManipulation(GManipulator* manipulator, const UPoint& point) override;

    GStringFeedbackSource* getSource() const { return source; }
    bool ownsSource() const { return owned; }
    // The box drawn last, window coordinates; empty when nothing is shown.
    const URect& getBox() const { return box; }

protected:
    // The copy refers to the same source without owning it.
    GStringFeedbackManipHook(const GStringFeedbackManipHook& other);

private:
    GStringFeedbackSource* source = nullptr;
    bool owned = false;
    URect box{0, 0, 0, 0};
};

// Shows the viewer's cross-hair cursor while the manipulation runs: in the
// enclosing viewer, at the converted point, when the manipulator's viewer is
// nested in another.
class GCrossHairCursorManipHook : public GManipulationHook
{
    CM_CLASS(GCrossHairCursorManipHook, GManipulationHook)

public:
    GCrossHairCursorManipHook() = default;
    void onManipulation(GManipulator* manipulator, const UPoint& point) override;
};
