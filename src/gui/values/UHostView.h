#pragma once
#include "gui/values/IHostView.h"
#include "gui/views/UView.h"

// The view a component's own view object draws in, inside the host's view
// tree: drawing goes to the component through a draw context made for each
// draw (UDrawContext over the view's draw port), mouse-downs not taken by a
// sub-view, keys, focus, idle time, size and attachment are passed on
// (IHostedView, IPlugView and IPlugView2 of the hosted object), and the
// component is offered invalidation, redrawing, the mouse, coordinate
// conversion and the colour scheme's colours, metrics and fonts (IScheme).
// Right clicks reach the component as mouse-downs. The host-class table
// makes one for the IHostView identifier. Main thread.
class UHostView : public UView, public IHostView, public IHostView2, public IScheme
{
    CM_CLASS(UHostView, UView)

public:
    UHostView();
    explicit UHostView(const URect& frame);
    ~UHostView() override;

    // IHostView, IHostView2 and IScheme give their face with a reference;
    // every face counts the view.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return UView::addRef(); }
    int32 release() override { return UView::release(); }

    // IHostView
    void setPlugView(FUnknown* view) override;
    void invalidateRect(const int32* rect) override;
    void redrawRect(const int32* rect) override;
    int32 getMouseButtons(int32* out) override;
    void getMousePosition(int32* x, int32* y) override;
    void getScheme(IScheme** out) override;
    // IHostView2
    int32 localToWindow(int32* point) override;
    int32 localToGlobal(int32* point) override;
    // IScheme
    int32 getColor(const char* name, int32* rgb) override;
    int32 getMetric(const char* name, int32* out) override;
    int32 getFont(const char* name, FUnknown** out) override;

    using UView::getMousePosition;
    using UView::getMouseButtons;
    using UView::getScheme;
    using UView::localToGlobal;
    using UView::localToWindow;

    // UView
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    int32 notify(FMessage* message) override;
    bool onMouseDown(const UPoint& point) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onIdle(int64 ticks) override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool detached(UView* oldParent) override;
    bool attached(UView* newParent) override;

    FUnknown* getHostedView() const { return hostedView; }

    // The host-class provider: a new host view's IHostView face.
    static FUnknown* create();

private:
    // The hosted object's interface of that identifier, with a reference.
    template <typename Interface>
    Interface* hostedAs() const;
    void tellFocus(bool gained);

    FUnknown* hostedView = nullptr;
};
