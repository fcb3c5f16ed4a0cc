#pragma once
#include "gui/controls/UPopupWindow.h"
#include "gui/graphics/UPoint.h"
#include "gui/values/IController.h"

class UControl;
class UValue;

// A small window holding one slider, open for one press of the mouse button
// to edit a value with more resolution than the control that was clicked
// (a "popup" slider, a value box). It opens centred on a point next to the
// control and within the desktop, hides the pointer and puts it on the
// slider's handle, lets the slider drag until the release, closes, and puts
// the pointer back where it was. At most one is open. Main thread.
// The loaded skin's template "PopupSliderHorizontal" or "PopupSliderVertical"
// gives the window's content when it builds a view for an element named
// "popupSlider" (bound to the edited value); without one the window shows
// the scheme's slider inside a group-box frame.
class UPopupSlider : public UPopupWindow, public IController
{
public:
    // Style bit 0x1 opens a vertical popup; any other a horizontal one.
    static constexpr int32 kHorizontal = 8;
    static constexpr int32 kVertical = 1;
    static constexpr int32 kLongSide = 150;
    static constexpr int32 kShortSide = 20;

    // A component may supply the slider view (rectangle, value, style).
    using CreateSliderHook = UView* (*)(const URect& rect, UValue* value, int32 style);
    static void setCreateSliderHook(CreateSliderHook hook);

    UPopupSlider(UValue* value, int32 style);
    UPopupSlider(const UPopupSlider&) = delete;
    UPopupSlider& operator=(const UPopupSlider&) = delete;
    ~UPopupSlider() override;

    const char* getClassName() const override { return "UPopupSlider"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // Runs the whole popup; control may be null, point is global.
    static void popup(UControl* control, const UPoint& point, UValue* value, int32 style);

    // Saves the pointer's position and moves it onto the handle's centre.
    void moveMouseToHandle(int32 style);
    void update(CmObject* subject, int32 code) override;
    UValue* findValue(const char* name) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    // The window lives by its own count; its controller face, which the
    // views of its template keep, counts nothing, so they hold no cycle.
    using UPopupWindow::addRef;
    using UPopupWindow::release;
    int32 notify(FMessage* message) override { return UPopupWindow::notify(message); }
    CmObject* getObject() override { return this; }

    UView* getSliderView() const { return sliderView; }
    const UPoint& getSavedMouse() const { return savedMouse; }

private:
    UView* sliderView = nullptr;
    UValue* editedValue = nullptr;
    UPoint savedMouse;
};
