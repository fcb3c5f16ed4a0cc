#pragma once
#include "core/CmObject.h"

class UTransparentWindow;
class UView;

// Which overlay window lies over which window, so that every rubber band of
// one window paints on the same overlay. A record is keyed by the window's
// native id, not by the window object: a window that is gone (closed, or
// replaced by another object at the same address) can never hand its
// overlay to a stranger, and its record is dropped the next time the list is
// asked. Neither the window nor the overlay is referenced by a record: the
// bands hold the overlay. Main thread only.
class TransWindowConnection : public CmObject
{
    CM_CLASS(TransWindowConnection, CmObject)

public:
    TransWindowConnection(UView* window, UTransparentWindow* overlay);
    TransWindowConnection(const TransWindowConnection&) = delete;
    TransWindowConnection& operator=(const TransWindowConnection&) = delete;

    UView* getWindow() const { return window; }
    UTransparentWindow* getOverlay() const { return overlay; }
    const void* getWindowId() const { return windowId; }

    // The overlay shared by the bands of a window, null when there is none
    // yet. Records of windows that no longer exist are dropped first.
    static UTransparentWindow* findOverlay(UView* window);
    static void add(UView* window, UTransparentWindow* overlay);
    // Drops the record of an overlay (its last band goes).
    static void removeOverlay(UTransparentWindow* overlay);
    static int32 countRecords();

private:
    // The native window id, null for a window not shown on the platform.
    static const void* idOf(UView* window);

    UView* window;
    UTransparentWindow* overlay;
    const void* windowId;
};
