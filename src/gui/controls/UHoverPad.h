#pragma once
#include "gui/controls/UControl.h"

class UTimer;

// An invisible area that reports hovering: its value is 1 while it is the
// active hover pad and 0 otherwise. One pad in the application is active
// at a time, and only a pad in the active window can be. "hesitate" waits
// 75 ms after entering and needs the mouse still inside; "modified" reacts
// only while a key modifier is held. Leaving while the user types into a
// text field keeps the pad active until the field changes. Its sub-views
// draw and take clicks as usual. Main thread.
class UHoverPad : public UControl
{
    CM_REGISTERED_CLASS(UHoverPad, UControl)

public:
    static constexpr int32 kHesitate = 0x1;
    static constexpr int32 kModified = 0x2;
    static constexpr int32 kHesitateMilliseconds = 75;

    UHoverPad(const URect& frame, UValue* value, int32 options);
    UHoverPad() = default;
    ~UHoverPad() override;
    UHoverPad(const UHoverPad&) = delete;
    UHoverPad& operator=(const UHoverPad&) = delete;

    // Makes pad the active one (null: none); a pad outside the active
    // window only deactivates the current one.
    static void setActivePad(UHoverPad* pad);
    static UHoverPad* getActivePad() { return activePad; }
    static UView* getWatchedEditView() { return watchedEditView; }

    int32 getOptions() const { return options; }
    bool isHesitating() const { return hesitateTimer != nullptr; }

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;

private:
    void stopHesitating();
    // "modified": active while a modifier is held.
    void followModifiers();

    static inline UHoverPad* activePad = nullptr;
    static inline UView* watchedEditView = nullptr;

    int32 options = 0;
    UTimer* hesitateTimer = nullptr;
};
