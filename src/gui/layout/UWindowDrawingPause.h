#pragma once

class UView;
class UWindow;

// Holds back the drawing of a view's window for the life of the object (a
// change made in several steps shows once): the window's deferred-drawing
// state is restored at the end, and a window that was not deferring before
// is redrawn. Nothing for a view outside a window. Main thread.
class UWindowDrawingPause
{
public:
    explicit UWindowDrawingPause(UView* view);
    UWindowDrawingPause(const UWindowDrawingPause&) = delete;
    UWindowDrawingPause& operator=(const UWindowDrawingPause&) = delete;
    ~UWindowDrawingPause();

    // The view's window, when it is in one.
    static UWindow* windowOf(UView* view);
    UWindow* getWindow() const { return window; }

private:
    UWindow* window = nullptr;
    bool wasDeferred = false;
};

// Sets a view's sub-view-layout suspension (view flag 0x20) for the life of
// the object, so that a size change of the view leaves its sub-views as
// they are; the previous state comes back at the end.
class USubViewLayoutHold
{
public:
    explicit USubViewLayoutHold(UView* view);
    USubViewLayoutHold(const USubViewLayoutHold&) = delete;
    USubViewLayoutHold& operator=(const USubViewLayoutHold&) = delete;
    ~USubViewLayoutHold();

private:
    UView* view;
    bool wasHeld;
};
