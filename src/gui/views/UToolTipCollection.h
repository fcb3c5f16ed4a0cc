#pragma once
#include "containers/CmTLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class FMessage;
class UPoint;
class UView;
class UWindow;

// What shows a tool tip besides the platform's help tag: told when the mouse
// comes onto a view with a tip and when the tip goes away.
class IToolTipDisplay
{
public:
    virtual void showToolTip(UView* window, const UPoint& point, UView* view) = 0;
    virtual void hideToolTip(UView* window, UView* view) = 0;

protected:
    ~IToolTipDisplay() = default;
};

// Tracks the mouse for tool tips: the controller hands it every mouse move
// over a window (mouseMoved); it finds the deepest view with a tip under the
// mouse, waits the delay (600 ms) on the controller's idle step and shows the
// view's text in a help tag (a small pop-up window of the platform), which
// stays while the mouse stays on that view. Clicks, keys, window changes and
// the removal of the view (viewRemoved) hide it. It also drives the
// registered tool-tip displays. One static collection per process. Main
// thread.
class UToolTipCollection : public CmObject
{
    CM_CLASS(UToolTipCollection, CmObject)

public:
    // States.
    enum State : int32
    {
        kIdle = 0,
        kWaiting = 1,
        kShown = 2,
    };
    // Option bits: show help tags; forward mouse moves to the displays.
    static constexpr uint32 kShowHelpTags = 0x1;
    static constexpr uint32 kForwardToDisplays = 0x2;
    static constexpr int32 kDelay = 600;
    static constexpr int32 kShortDelay = 125;

    UToolTipCollection() = default;
    UToolTipCollection(const UToolTipCollection&) = delete;
    UToolTipCollection& operator=(const UToolTipCollection&) = delete;
    ~UToolTipCollection() override;

    // The process's collection.
    static UToolTipCollection& instance();

    // A mouse move over the window at the point (window coordinates); 1.
    static int32 mouseMoved(UView* window, const UPoint& point);
    // Hides a shown tag and cancels a pending one; 1.
    static int32 hideToolTip();
    // Forgets the view as candidate and hides its tag when it shows one.
    static void viewRemoved(UView* view);
    // "Idle": ends the delay.
    int32 notify(FMessage* message) override;

    // The deepest view with a tip under the point (root's coordinates).
    static UView* findToolTipView(UView* root, const UPoint& point);
    // The view's tip text at a point in window coordinates.
    static void getToolTipText(UView* view, const UPoint& point, FString& text);
    // Shows on every display the tip under the mouse inside the view.
    static void updateDisplays(UView* view);

    void addDisplay(IToolTipDisplay* display);
    void removeDisplay(IToolTipDisplay* display);
    int32 countDisplays() const { return displays.getCount(); }

    UView* getTagView() const { return tagView; }
    UView* getCandidate() const { return candidate; }
    int32 getState() const { return state; }
    uint32 getOptions() const { return options; }
    void setOptions(uint32 bits) { options = bits; }
    int32 getDelay() const { return delay; }
    // The text of the help tag on screen, "" when none.
    const FString& getShownText() const { return shownText; }

private:
    void hide();
    void showTag();

    UView* tagView = nullptr;
    int32 state = kIdle;
    uint32 options = kShowHelpTags | kForwardToDisplays;
    CmTLinkedList<IToolTipDisplay*> displays;
    UView* candidate = nullptr;
    int32 delay = kDelay;
    int64 candidateTime = 0;
    int64 hideTime = 0;
    FString shownText;
};
