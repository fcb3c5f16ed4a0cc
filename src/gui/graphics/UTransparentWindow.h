#pragma once
#include "gui/views/UWindow.h"

class UDrawPort;

// A frameless, see-through window laid over a view (its target) or over a
// rectangle of the desktop, for feedback that follows the mouse: draw on it
// through a UDrawPort, erase with clearRect (pixels back to fully
// transparent); the views below are never redrawn for it. Over a target it
// joins one native window group with the target's window (its host), shared
// by every overlay of that host, so it moves, layers, hides and shows with
// the host; clicks go through it and it never becomes active. It follows the
// target's visible area as the target or its scroll view change size (both
// observed). Construct, show, draw, release: the last release ends it and,
// with the last overlay of a host, puts the host back into its old group.
// A target or host that dies first is let go (the overlay stays, empty of
// them). Main thread only.
class UTransparentWindow : public UWindow
{
public:
    // The posted message that repeats the size check after pending events.
    static constexpr const char* kSizeCheckMessage = "TransparentWindow needs size check";

    // Over a view: covers the view's visible part (all of a window's content
    // when the target is a window). `unused` is kept for callers (always 1).
    UTransparentWindow(UView* target, uint32 style, int32 unused = 1);
    // Over a rectangle in global coordinates, without target.
    UTransparentWindow(const URect& globalFrame, uint32 style, bool transparent);
    ~UTransparentWindow() override;

    const char* getClassName() const override { return "UTransparentWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    bool drawBackground(const URect& rect) override;
    bool invalidate(const URect& rect) override;
    bool validate(const URect& rect) override;
    bool show() override;
    bool createWindow() override;

    // Brings the frame to the target's visible area in global coordinates;
    // with moveGroup the host is kept from moving along.
    virtual void checkSize(bool moveGroup);
    // Clears a rectangle (port coordinates) to full transparency.
    virtual void clearRect(UDrawPort& port, const URect& rect);

    // Joins the host's shared overlay group; false while the target is in no window.
    bool attachToHost();

    UView* getTarget() const { return target; }
    UWindow* getHost() const { return host; }
    bool isTransparent() const { return transparent; }
    tw::platform::NativeWindowGroup* getGroup() const { return group; }
    bool isWaitingForHost() const { return waitingForHost; }

private:
    void forgetTarget();
    void forgetHost();
    void leaveHostGroup();

    UView* target = nullptr;
    bool transparent = true;
    tw::platform::NativeWindowGroup* group = nullptr;
    // Kept from the attachment on, so that the overlay never asks a dying
    // target for its window.
    UWindow* host = nullptr;
    UView* scrollView = nullptr;
    tw::platform::NativeWindow* hostNative = nullptr;
    tw::platform::EventHandlerRecord* hostHandler = nullptr;
    bool waitingForHost = false;
};
