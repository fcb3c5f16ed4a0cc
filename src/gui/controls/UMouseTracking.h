#pragma once
#include "gui/graphics/UPoint.h"

// The mouse as the tracking loops of controls poll it while a button is
// held: the live button state and pointer (not the last event's), and one
// pause between polls that runs the controller's idle step and waits on the
// event clock, so timers (and scripted input on a virtual clock) move on.
// Main thread.
class UMouseTracking
{
public:
    static constexpr int32 kPollMilliseconds = 10;
    // How far the pointer may move with a button held for the release still
    // to end a click rather than a drag (pop-ups opened by a press tell the
    // two apart).
    static constexpr int32 kClickSlop = 4;

    // A mouse button is held now.
    static bool isButtonDown();
    // Whether the pointer went farther from `from` to `to` than a click allows.
    static bool isDrag(const UPoint& from, const UPoint& to);
    // The pointer now, in global coordinates.
    static UPoint getGlobalMouse();
    // One idle step, then kPollMilliseconds on the event clock.
    static void pause();
};
