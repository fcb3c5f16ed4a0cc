#pragma once
#include "gui/layout/UViewLayouter.h"
#include "gui/views/UView.h"

class IController;
class UCustomViewLayouts;
class UCustomViewSettings;

// The view that shows custom view settings: it hands itself, its layout
// record and the outer controller to the settings, loads the user's stored
// choices when it first reaches a window (so that the window exists for
// size and position work), lets the settings fill it, offers their context
// menu on a secondary click (extended settings: inside the window's context
// menu instead), and stores the choices when it goes, provided they were
// loaded. Holds one reference to its settings. Main thread.
class UCustomView : public UView, public UViewLayouter
{
    CM_CLASS(UCustomView, UView)

public:
    // State flags: the stored state is still to be loaded.
    static constexpr int16 kStateToLoad = 0x1;

    // Takes over the caller's reference to settings (may be null).
    UCustomView(UCustomViewSettings* settings, IController* controller, const URect& frame);
    UCustomView(const UCustomView&) = delete;
    UCustomView& operator=(const UCustomView&) = delete;
    ~UCustomView() override;

    int32 notify(FMessage* message) override;
    bool onMouseDown(const UPoint& point) override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;
    bool attached(UView* newParent) override;

    UCustomViewSettings* getSettings() const { return settings; }
    // Takes over the caller's reference to the new settings (may be null)
    // and drops the old one without saving it; the caller links them.
    void replaceSettings(UCustomViewSettings* newSettings);
    bool isStateToLoad() const { return (stateFlags & kStateToLoad) != 0; }
    void setStateToLoad(bool state);
    // View flag 0x8: the view takes secondary clicks itself.
    void setSecondaryClicks(bool state) { setFlag(kSecondaryClicks, state); }

protected:
    // The settings' context menu added to a "ContextMenu" message's menu
    // when they are extended and offer one.
    void addSettingsMenu(FMessage* message);

private:
    UCustomViewSettings* settings = nullptr;
    int16 stateFlags = 0;
};

// A custom view whose settings come from one of several layouts, which the
// user switches in the context menu. Holds one reference to its layouts.
class UExtCustomView : public UCustomView
{
    CM_CLASS(UExtCustomView, UCustomView)

public:
    // Takes over the caller's reference to layouts (may be null).
    UExtCustomView(UCustomViewLayouts* layouts, IController* controller, const URect& frame);
    UExtCustomView(const UExtCustomView&) = delete;
    UExtCustomView& operator=(const UExtCustomView&) = delete;
    // Lets the layouts store the current layout's name first.
    ~UExtCustomView() override;

    int32 notify(FMessage* message) override;

    UCustomViewLayouts* getLayouts() const { return layouts; }

private:
    UCustomViewLayouts* layouts = nullptr;
};
