#pragma once
// Manipulations on the headless window system: a shown window holding a
// viewer of rectangles, and drags scripted on the event clock while a
// manipulator's tracking loop runs. Once the script has run out the button
// reads released, so no loop waits for ever.
#include <functional>
#include <vector>

#include "editing/RectangleViewer.h"
#include "frame/UController.h"
#include "gui/controls/ControlTestSupport.h"
#include "platform/window/EventCodes.h"

namespace editingtest {

namespace tp = tw::platform;

// Platform modifier bits of the scripted events.
inline constexpr uint32 kShift = tp::shiftKey;
inline constexpr uint32 kCommand = tp::cmdKey;

// One scripted step of a drag: the mouse moves to a point of the view with
// these modifier keys held; with escape the user-cancel key is pressed too.
struct DragStep
{
    UPoint at;
    uint32 modifiers = 0;
    bool escape = false;
};

class ManipulatorFixture : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
        viewer = new RectangleViewer(URect(0, 0, 300, 200));
        window->addSubView(viewer);  // the window holds the viewer
        deliver();
    }
    void TearDown() override
    {
        tp::HeadlessWindowing::postModifiers(0);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        ControlFixture::TearDown();
    }

    // Presses the button at press in view (with pressModifiers held), runs
    // the steps and releases it where the last step left the mouse, while
    // run (the tracking) goes on. Answers what run answered.
    bool drag(UView* view, const UPoint& press, const std::vector<DragStep>& steps, const std::function<bool()>& run,
              uint32 pressModifiers = 0)
    {
        auto global = [view](UPoint p) {
            view->localToGlobal(p);
            return controltest::Script::point(p.h, p.v);
        };
        tp::HeadlessWindowing::postModifiers(pressModifiers);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, global(press), 1, pressModifiers);
        tp::flushEventQueue();
        controltest::Script script;
        double at = 0.05;
        uint32 held = pressModifiers;
        tp::ShortPoint last = global(press);
        for (const DragStep& step : steps)
        {
            const tp::ShortPoint p = global(step.at);
            const bool changed = step.modifiers != held;
            script.at(at, [p, step, changed] {
                if (changed)
                    tp::HeadlessWindowing::postModifiers(step.modifiers);
                tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, p, 1, step.modifiers);
                if (step.escape)
                    tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, 53, 0x1B, step.modifiers);
            });
            held = step.modifiers;
            last = p;
            at += 0.05;
        }
        script.at(at, [last, held] { tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, last, 1, held); });
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        const bool answer = run();
        tp::HeadlessWindowing::postModifiers(0);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        return answer;
    }

    static std::vector<DragStep> path(const std::vector<UPoint>& points, uint32 modifiers = 0)
    {
        std::vector<DragStep> steps;
        for (const UPoint& p : points)
            steps.push_back(DragStep{p, modifiers, false});
        return steps;
    }

    DocWindow* window = nullptr;
    RectangleViewer* viewer = nullptr;
};

inline bool samePoint(const UPoint& a, const UPoint& b)
{
    return a.h == b.h && a.v == b.v;
}

}  // namespace editingtest
