#pragma once
#include "gui/graphics/UBrush.h"
#include "gui/views/UView.h"

class FMessage;
class UScrollView;

// The clip view of a scroll view: its one sub-view is the content view,
// which the scroll view moves inside it. It fills its background around (or
// under) the content, tells the content of its size changes ("UpdateSize")
// and has the scroll view update its bars when the content resizes itself
// through placeSubView. Main thread.
class UScrollClient : public UView
{
    CM_CLASS(UScrollClient, UView)

public:
    // The background is the scheme's "workarea" brush (White without one).
    explicit UScrollClient(const URect& frame, UScheme* scheme);
    UScrollClient(const UScrollClient& other);
    ~UScrollClient() override;

    void setBackground(const UBrush& brush) { background = brush; }
    // "ContextMenu" on the empty area goes to the content view.
    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
    const UBrush& getBackColor() override { return background; }
    bool onSizeChanged(const URect& oldBounds) override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;

private:
    UScrollView* getScrollView() const;
    uint32 scrollStyle() const;

    UBrush background;
};
