/*
 * Edits a value through a small slider window that lives for a single press. The static popup
 * drives everything: it builds the window, places it, hides the pointer and moves it onto the
 * handle, then hands the press to the slider view. Construction takes the slider from a skin
 * template, from the hook or from the scheme. A scope object undoes the borrowed state on every
 * way out, and the window's destructor puts the pointer back, so the order of releases matters.
 */
#include "gui/controls/UPopupSlider.h"

#include <cstring>

#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/USlider.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "platform/window/InputState.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

// Once set, it takes the place of the scheme's slider in every later popup that has no usable
// template.
UPopupSlider::CreateSliderHook gCreateSliderHook = nullptr;

constexpr int32 kPopupSliderMinimum = 20;
constexpr int32 kPopupSliderInset = 3;
constexpr int32 kSchemeSliderKind = 5;
constexpr int32 kPopupSliderTag = 1;

bool isVerticalPopup(int32 style)
{
    return (style & UPopupSlider::kVertical) != 0;
}

URect popupSliderFrame(int32 style)
{
    return isVerticalPopup(style) ? URect(0, 0, UPopupSlider::kShortSide, UPopupSlider::kLongSide)
                                  : URect(0, 0, UPopupSlider::kLongSide, UPopupSlider::kShortSide);
}

// Everything popup borrowed is given back however it ends: the pointer
// shown again, the window closed and released, the control's reference
// dropped.
class PopupSliderScope
{
public:
    // Takes a reference of its own, so the control outlives the drag even if its window drops it
    // meanwhile. Null is allowed.
    explicit PopupSliderScope(UControl* control) : control(control)
    {
        if (control)
            control->addRef();
    }
    ~PopupSliderScope()
    {
        if (pointerHidden)
            tw::platform::showPointer();
        if (window)
        {
            // Two references end here: close gives back the window's own and release the one popup
            // added. The last one to go runs the destructor, which moves the pointer back.
            window->close();
            window->release();
        }
        if (control)
            control->release();
    }
    PopupSliderScope(const PopupSliderScope&) = delete;
    PopupSliderScope& operator=(const PopupSliderScope&) = delete;

    void hidePointer()
    {
        tw::platform::hidePointer();
        pointerHidden = true;
    }

    UControl* control;
    UPopupSlider* window = nullptr;

private:
    bool pointerHidden = false;
};

}  // namespace

void UPopupSlider::setCreateSliderHook(CreateSliderHook hook)
{
    gCreateSliderHook = hook;
}

UPopupSlider::UPopupSlider(UValue* value, int32 style) : UPopupWindow(popupSliderFrame(style), 0, nullptr)
{
    editedValue = value;
    if (editedValue)
        editedValue->addRef();
    // Only left and top change; the other two limits keep what getSizeLimits answered. At 20 they
    // equal kShortSide, so a 150 by 20 window is within them.
    URect limits;
    getSizeLimits(limits);
    limits.left = kPopupSliderMinimum;
    limits.top = kPopupSliderMinimum;
    setSizeLimits(limits);

    const char* templateName = isVerticalPopup(style) ? "PopupSliderVertical" : "PopupSliderHorizontal";
    // The window passes itself as controller: while the views are built, onViewCreated fills
    // sliderView and findValue supplies the value. That is why sliderView is tested right after
    // this call.
    UView* content = UIWizard::instance() ? UIWizard::instance()->createTemplateView(templateName, this, nullptr)
                                          : nullptr;
    if (content && sliderView)
    {
        // The template decides the size; the 150 by 20 given to the base class was only a start.
        setFrame(URect(0, 0, content->getWidth(), content->getHeight()), true);
        addSubView(content);
        return;
    }
    if (content)
        content->release();  // without its slider the template is not used
    // The pointer may still name a view of the template just released, so it is cleared before
    // another slider is sought.
    sliderView = nullptr;
    if (!isVerticalPopup(style))
        style |= USlider::kNoReverse;
    // A horizontal slider gets (3, 3, 147, 17), which is 144 by 14; a vertical one gets the same
    // with the sides swapped.
    const URect rect = isVerticalPopup(style) ? URect(kPopupSliderInset, kPopupSliderInset, kShortSide - kPopupSliderInset,
                                                      kLongSide - kPopupSliderInset)
                                              : URect(kPopupSliderInset, kPopupSliderInset, kLongSide - kPopupSliderInset,
                                                      kShortSide - kPopupSliderInset);
    // A hook that answers null is final: the scheme is not asked then, and the window opens with
    // its frame alone.
    if (gCreateSliderHook)
        sliderView = gCreateSliderHook(rect, value, style);
    else if (UScheme* scheme = getScheme())
        sliderView = scheme->createControl(kSchemeSliderKind, rect, style, value, nullptr);
    if (sliderView)
        addSubView(sliderView);
    // The frame lies over the window's bounds; it passes clicks on and the
    // popup hands its press to the slider itself.
    addSubView(new UFrame(URect(0, 0, getWidth(), getHeight()), UFrame::kDialogFrame, nullptr));
}

UPopupSlider::~UPopupSlider()
{
    if (editedValue)
        editedValue->release();
    if (UController* controller = UController::getController())
        controller->setMousePosition(savedMouse);
}

bool UPopupSlider::isA(const char* name) const
{
    return name && std::strcmp(name, "UPopupSlider") == 0;
}

bool UPopupSlider::isKindOf(const char* name) const
{
    // The qualified isA keeps an override in a subclass from changing this test.
    return UPopupSlider::isA(name) || UPopupWindow::isKindOf(name);
}

CmObject* UPopupSlider::clone() const
{
    return nullptr;
}

// Needs the window at its final position, because the target is worked out in window coordinates
// and then made global.
void UPopupSlider::moveMouseToHandle(int32 style)
{
    // Saved ahead of the early return, since the destructor moves the pointer to this point even
    // when there was no handle to aim at.
    savedMouse = UMouseTracking::getGlobalMouse();
    if (!sliderView || !editedValue)
        return;
    float v = editedValue->getNormalized();
    int32 s = 0;
    // Another kind of view leaves s at 0, so the value spans its full length.
    if (sliderView->isKindOf("USlider"))
    {
        auto* slider = static_cast<USlider*>(sliderView);
        s = slider->getHandleSize();
        // A reversed slider mirrors the value, 0.25 becoming 0.75, unless its style forbids
        // reversing.
        if (slider->isReversed() && !(slider->getSliderStyle() & USlider::kNoReverse))
            v = 1.0f - v;
    }
    const URect& f = sliderView->getFrame();
    UPoint target;
    if (isVerticalPopup(style))
    {
        target.h = getWidth() / 2;
        // Vertical values grow upwards from the bottom edge. With bottom 147, height 144, handle
        // 10 and value 0.5 the result is 147 - (5 + 67) - 1 = 74.
        target.v = f.bottom - (s / 2 + int32(float(f.getHeight() - s) * v)) - 1;
    }
    else
    {
        target.v = getHeight() / 2;
        // The handle's centre travels the width less one handle. With left 3, width 144 and handle
        // 10, value 0 gives 7 and value 1 gives 141.
        target.h = f.left + s / 2 + int32(float(f.getWidth() - s) * v) - 1;
    }
    localToGlobal(target);
    if (UController* controller = UController::getController())
        controller->setMousePosition(target);
}

void UPopupSlider::update(CmObject* subject, int32 code)
{
    // Only a UValue with tag 1 ends the popup. Dependants are told before the window closes, and
    // the base class does not see this message.
    if (subject && subject->isKindOf("UValue") && static_cast<UValue*>(subject)->getTag() == kPopupSliderTag)
    {
        changed(2);
        close();
        return;
    }
    UPopupWindow::update(subject, code);
}

UValue* UPopupSlider::findValue(const char* name)
{
    return name && std::strcmp(name, "popupSlider") == 0 ? editedValue : nullptr;
}

UView* UPopupSlider::onViewCreated(UView* view, FViewNode* node)
{
    // The template's view for the element named "popupSlider" (the view
    // itself may be named after its title).
    if (view && node && std::strcmp(node->getName(), "popupSlider") == 0)
        sliderView = view;
    return IController::onViewCreated(view, node);
}

void UPopupSlider::popup(UControl* control, const UPoint& point, UValue* value, int32 style)
{
    // Built before the null test, so that early return drops the control's reference too.
    PopupSliderScope scope(control);
    if (!value)
        return;
    if (UDesktop* desktop = UDesktop::getDesktop())
        if (UWindow* open = desktop->findWindowForModel("UPopupSlider", nullptr))
            open->close();
    // Closing gives back the window's own reference; the scope's keeps it
    // until the popup ends, so the pointer is back when popup returns.
    scope.window = new UPopupSlider(value, style);
    UPopupSlider* window = scope.window;
    window->addRef();
    UPoint corner;
    const URect& desktopRect = UDesktop::getDesktopRect();
    if (isVerticalPopup(style))
    {
        corner = UPoint(point.h, point.v - window->getHeight() / 2);
        // On a desktop 1080 high, a window 150 high centred on 1050 would start at 975 and end at
        // 1125, so it is moved up to 930.
        if (corner.v + window->getHeight() > desktopRect.getHeight())
            corner.v = desktopRect.getHeight() - window->getHeight();
        else if (corner.v < desktopRect.top)
            corner.v = 0;
    }
    else
    {
        corner = UPoint(point.h - window->getWidth() / 2, point.v);
        if (corner.h + window->getWidth() > desktopRect.getWidth())
            corner.h = desktopRect.getWidth() - window->getWidth();
        else if (corner.h < desktopRect.left)
            corner.h = 0;
    }
    // Hidden before the jump to the handle, so the user does not see the pointer move. The
    // position must be set before moveMouseToHandle converts its target.
    scope.hidePointer();
    window->setPosition(corner);
    window->moveMouseToHandle(style);
    window->show();
    UController::updateModifiers();
    if (UView* slider = window->getSliderView())
    {
        // The position is read after the pointer has moved, so the press lands on the handle.
        UPoint where;
        slider->getMousePosition(where);
        slider->onMouseDown(where);
    }
    if (control)
        if (UView* owner = control->getWindow(); owner && owner->isKindOf("UWindow"))
        {
            auto* controlWindow = static_cast<UWindow*>(owner);
            // Focus is taken away only if this control still holds it; focus that has moved
            // elsewhere stays.
            if (controlWindow->getFocusView() == control)
                controlWindow->setFocusView(nullptr);
        }
}
