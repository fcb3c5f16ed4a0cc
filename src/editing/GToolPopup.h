#pragma once
#include "gui/controls/UPopupWindow.h"

class CmContainer;
class GEditController;
class UBitmap;

// The floating window of tool buttons an editor opens for one choice of
// tool: a button per visible tool in rows of at least four, opened with the
// mouse over the first button. Pressing a button (or, opened by a right
// click that is still held, releasing the mouse over one) selects its tool
// through a "Select Tool" message posted to the editor; the pop-up closes
// itself on the release and when another window is activated. Without the
// skin bitmap "bmOnOffButtonToolBox" or an editor it stays empty and is not
// shown. The editor holds no reference to it. Main thread only.
class GToolPopup : public UPopupWindow
{
    CM_CLASS(GToolPopup, UPopupWindow)

public:
    // The bitmap of the pop-up's buttons.
    static constexpr const char* kButtonBitmap = "bmOnOffButtonToolBox";

    GToolPopup(GEditController* controller, bool pickOnRelease);
    // With the editor's visible tools given (GTool objects, not taken over).
    GToolPopup(GEditController* controller, bool pickOnRelease, CmContainer* tools);
    GToolPopup(const GToolPopup&) = delete;
    GToolPopup& operator=(const GToolPopup&) = delete;
    ~GToolPopup() override;

    // clone is refused (null): the buttons and their tools belong to one pop-up.

    GEditController* getController() const { return controller; }
    bool picksOnRelease() const { return pickOnRelease; }
    // Columns of the button grid for that many tools: half of them rounded
    // up, at least 4.
    static int32 getColumnCount(int32 toolCount);

    void update(CmObject* subject, int32 message) override;
    bool onMouseUp(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;

private:
    // The buttons of the tools in rows, then the window placed under the
    // mouse and shown.
    void build(UBitmap* bitmap, CmContainer* tools);
    // Highlights the buttons under point, and no other.
    void hiliteAt(const UPoint& point, bool any);

    GEditController* controller = nullptr;
    bool pickOnRelease = false;
};
