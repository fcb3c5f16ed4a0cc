/*
 * Supplies the box part of check boxes and radio buttons in three looks: the theme's, a square
 * with a cross drawn by the scheme, and frames cut from a bitmap. Each look reports its width in
 * getBoxWidth() and paints in drawBox() at the view's left edge, centred vertically, from the
 * state UCheckBoxBase keeps. The radio kinds set the kRadio flag in their constructors. The bitmap
 * look also replaces redraw(), because transparent pixels need the background painted again first.
 */
#include "gui/controls/UCustomCheckBox.h"

#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/UThemeButtonDrawing.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UWindow.h"

namespace {

namespace tp = tw::platform;

constexpr int32 kCheckBoxWidthMetric = 50;
constexpr int32 kCheckBoxHeightMetric = 2;
constexpr int32 kRadioButtonWidthMetric = 52;
constexpr int32 kThemeBoxFallback = 14;
constexpr int32 kCrossInset = 3;
// The frames lie one below the other in equal heights. A bitmap 84 pixels high gives 14 for each;
// at 85 it is still 14, and the last row is not used.
constexpr int32 kBitmapFrameCount = 6;
constexpr int16 kBitmapBoxTransferMode = 4;

// The theme box of the kind, w by h, centred vertically in the view.
void drawThemeBox(UCheckBoxBase& box, UDrawPort& port, tp::ThemeButtonKind kind, int32 state, int32 w, int32 h)
{
    // A view 20 high with a box of 14 starts it at 3. In a view lower than the box the result is
    // negative, and the box sticks out above and below.
    const int32 y = (box.getHeight() - h) / 2;
    tp::ThemeButtonInfo info;
    info.kind = kind;
    info.state = tp::ThemeState(state);
    // The theme gets only on or off, so a control value of 5 counts as 1.
    info.value = box.getControlValue() != 0 ? 1 : 0;
    info.adornment = box.hasFocus() ? tp::kThemeAdornmentFocus : tp::kThemeAdornmentNone;
    drawThemeButtonInPort(port, URect(0, y, w, y + h), info);
}

}  // namespace

// ---- the theme's check box ---------------------------------------------------------------------

CmObject* UCustomCheckBox::clone() const
{
    // Built on the same value, so the copy and the original switch together.
    return copySettingsInto(new UCustomCheckBox(getFrame(), getValue(), getTitle()));
}

UCustomCheckBox::UCustomCheckBox(const URect& frame, UValue* value, const char* title)
    : UCheckBoxBase(frame, value, title)
{
}

int32 UCustomCheckBox::getBoxWidth()
{
    return getThemeMetricOr(kCheckBoxWidthMetric, kThemeBoxFallback);
}

void UCustomCheckBox::drawBox(UDrawPort& port)
{
    drawThemeBox(*this, port, tp::ThemeButtonKind::CheckBox, getThemeState(), getBoxWidth(),
                 getThemeMetricOr(kCheckBoxHeightMetric, kThemeBoxFallback));
}

// ---- the theme's radio button ------------------------------------------------------------------

CmObject* UCustomRadioButton::clone() const
{
    return copySettingsInto(new UCustomRadioButton(getFrame(), getValue(), getTitle()));
}

UCustomRadioButton::UCustomRadioButton(const URect& frame, UValue* value, const char* title)
    : UCheckBoxBase(frame, value, title)
{
    // Added to the flags already there, so that those set by the base constructor survive.
    setFlags(getFlags() | kRadio);
}

int32 UCustomRadioButton::getBoxWidth()
{
    return getThemeMetricOr(kRadioButtonWidthMetric, kThemeBoxFallback);
}

void UCustomRadioButton::drawBox(UDrawPort& port)
{
    // The width metric serves for both sides, which keeps the button's area square.
    const int32 side = getBoxWidth();
    drawThemeBox(*this, port, tp::ThemeButtonKind::RadioButton, getThemeState(), side, side);
}

// ---- the cross box -----------------------------------------------------------------------------

UCrossBox::UCrossBox(const URect& frame, UValue* value, const char* title) : UCheckBoxBase(frame, value, title) {}

int32 UCrossBox::getBoxWidth()
{
    return kCrossBoxSize;
}

void UCrossBox::drawBox(UDrawPort& port)
{
    // The view's own scheme goes before the general one; with neither, nothing is drawn.
    UScheme* scheme = getScheme() ? getScheme() : UScheme::getScheme();
    if (!scheme)
        return;
    const int32 y = (getHeight() - kCrossBoxSize) / 2;
    URect square(0, y, kCrossBoxSize, y + kCrossBoxSize);
    // Disabled and highlighted share element 8, so the two states look alike here.
    scheme->drawElement(port, square, !isEnabled() || isHilited() ? 8 : 7, nullptr);
    if (isChecked())
    {
        // Shrinks the same rectangle the square was drawn with, so the square has to be drawn
        // first.
        square.inset(kCrossInset, kCrossInset);
        scheme->drawCross(port, square, scheme->getColor(UScheme::kDataFieldFore));
    }
}

// ---- the bitmap box ----------------------------------------------------------------------------

UBitmapCheckBox::UBitmapCheckBox(const URect& frame, UValue* value, const char* title, UBitmap* boxBitmap)
    : UCheckBoxBase(frame, value, title), bitmap(boxBitmap)
{
    // The bitmap is shared and may be null; the box then has width 0 and drawBox() paints nothing.
    if (bitmap)
        bitmap->addRef();
}

UBitmapCheckBox::~UBitmapCheckBox()
{
    if (bitmap)
        bitmap->release();
}

int32 UBitmapCheckBox::getBoxWidth()
{
    return bitmap ? bitmap->getWidth() : 0;
}

int32 UBitmapCheckBox::getFrameIndex() const
{
    // Off takes frames 0 to 2 and on 3 to 5, each in the order normal, highlighted, disabled.
    // Disabled wins over highlighted: a checked, disabled box is 3 + 2 = 5 either way.
    const int32 on = isChecked() ? 3 : 0;
    if (!isEnabled())
        return on + 2;
    return on + (isHilited() ? 1 : 0);
}

void UBitmapCheckBox::drawBox(UDrawPort& port)
{
    if (!bitmap)
        return;
    const int32 frameHeight = bitmap->getHeight() / kBitmapFrameCount;
    const int32 y = (getHeight() - frameHeight) / 2;
    const int32 index = getFrameIndex();
    // With frames 14 high, index 4 copies the bitmap's rows from 56 to 70.
    port.drawBitmapRect(bitmap, URect(0, index * frameHeight, bitmap->getWidth(), index * frameHeight + frameHeight),
                        URect(0, y, bitmap->getWidth(), y + frameHeight), kBitmapBoxTransferMode);
}

bool UBitmapCheckBox::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        return invalidate(rect);
    // Drawn directly, the new frame would let the previous one show through its transparent
    // pixels. The area is invalidated instead and the window asked to redraw, so that what lies
    // behind is painted too.
    if (bitmap && bitmap->hasTransparentColor())
    {
        invalidate(rect);
        if (UView* window = getWindow(); window && window->isKindOf("UWindow"))
            static_cast<UWindow*>(window)->redrawWindow(true);
        return true;
    }
    // Names the base's draw(), so an override of draw() in a subclass is not reached from here.
    UCheckBoxBase::draw(rect);
    return true;
}

UBitmapRadioButton::UBitmapRadioButton(const URect& frame, UValue* value, const char* title, UBitmap* boxBitmap)
    : UBitmapCheckBox(frame, value, title, boxBitmap)
{
    setFlags(getFlags() | kRadio);
}
