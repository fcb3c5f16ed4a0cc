#pragma once
#include "core/CmObject.h"

class UWindow;

// Moves windows with the mouse where the system does not: windows without
// a title bar (the splash, borderless skin windows). drag follows the held
// primary button until it is released, moving the window by the pointer's
// travel. One mover serves the application (getMover); the application
// object makes it at start-up and deletes it at shut-down. Main thread.
// TODO: the window layer's mover adds snapping to the screen edges and the
// drags of windows of style 0x8000 from their own clicks.
class UWindowMover : public CmObject
{
    CM_CLASS(UWindowMover, CmObject)

public:
    UWindowMover();
    ~UWindowMover() override;
    UWindowMover(const UWindowMover&) = delete;
    UWindowMover& operator=(const UWindowMover&) = delete;

    // The application's mover, or null; set replaces it (no reference).
    static UWindowMover* getMover();
    static void setMover(UWindowMover* mover);

    // Moves the window until the button goes up; false when no drag ran.
    virtual bool drag(UWindow* window);
    // The longest drag (seconds) when no button-up arrives.
    static constexpr double kLongestDrag = 30.0;
};
