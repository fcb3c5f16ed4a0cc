/*
 * Runs a line of text sideways by scrolling a container that holds the same text twice. A
 * definition object creates and measures the two text views, so the ticker does not depend on the
 * kind of font. Layout sets the distance between the copies, and this wrap period is what timer
 * steps and mouse drags count in. A timer message advances the scroll value and takes it back to 0
 * at the period. A new gap takes effect at the next layout, a new rate when the timer is next
 * created.
 */
#include "gui/controls/UScrollDisplay.h"

#include "core/FMessage.h"
#include "core/FString.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/controls/UBitmapTextDisplay.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UWindowRepaint.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

namespace {

constexpr int32 kTickerTransparentText = 0x200;
constexpr uint32 kTickerScrollStyle = UScrollView::kTransparent | UScrollView::kNoScreenCopy;
constexpr int32 kTickerHeaderHeight = 16;
// A single pass moves three steps per tick and its timer period is a tenth of the rate: with step
// 1 and rate 150 that is 3 pixels every 15 ms instead of 1 every 150 ms.
constexpr int32 kTickerSinglePassSpeed = 3;

}  // namespace

// ---- the definitions --------------------------------------------------------------------------

CmObject* UScrollDisplayDef::clone() const
{
    return new UScrollDisplayDef;
}

UView* UScrollDisplayDef::createTextView(const URect& frame, UValue* value)
{
    return new UFullTextDisplay(frame, kTickerTransparentText, value, nullptr, -1);
}

int32 UScrollDisplayDef::getTextWidth(UView* view)
{
    // The class test guards the cast below. A null view, one of another class or one without a
    // font measures 0, which layout treats like an empty text.
    if (!view || !view->isKindOf("UTextDisplay"))
        return 0;
    auto* display = static_cast<UTextDisplay*>(view);
    FString text;
    display->getText(text);
    UFont* font = display->getFont();
    return font ? UFont::getStringWidth(*font, text.text()) : 0;
}

// The null tests here and in the destructor keep the references paired when no font was given;
// text then measures 0.
UBitmapScrollDisplayDef::UBitmapScrollDisplayDef(UBitmapFont* font) : bitmapFont(font)
{
    if (bitmapFont)
        bitmapFont->addRef();
}

UBitmapScrollDisplayDef::~UBitmapScrollDisplayDef()
{
    if (bitmapFont)
        bitmapFont->release();
}

CmObject* UBitmapScrollDisplayDef::clone() const
{
    return new UBitmapScrollDisplayDef(bitmapFont);
}

UView* UBitmapScrollDisplayDef::createTextView(const URect& frame, UValue* value)
{
    return new UBitmapTextDisplay(frame, 0, value, bitmapFont, nullptr, -1);
}

int32 UBitmapScrollDisplayDef::getTextWidth(UView* view)
{
    if (!view || !view->isKindOf("UBitmapTextDisplay") || !bitmapFont)
        return 0;
    FString text;
    static_cast<UBitmapTextDisplay*>(view)->getText(text);
    return bitmapFont->getStringWidth(text.text());
}

// ---- the whole-text display -------------------------------------------------------------------

UFullTextDisplay::UFullTextDisplay(const URect& frame, int32 style, UValue* value, const char* name, int32 textExtent)
    : UTextDisplay(frame, style, value, name, textExtent)
{
}

UFullTextDisplay::~UFullTextDisplay() = default;

CmObject* UFullTextDisplay::clone() const
{
    auto* copy = new UFullTextDisplay(getFrame(), getStyle(), getValue(), getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    return copy;
}

// Appends the display string after a space, unless it is empty or the value is disabled and the
// style hides it in that state. The text is passed on in full, with nothing measured against the
// rectangle.
void UFullTextDisplay::drawText(UDrawPort& port, const URect& rect)
{
    FString text;
    getText(text);
    if ((getValue()->isEnabled() || !(getStyle() & kHideInactive)) && !getDisplayString().isEmpty())
    {
        text.append(" ");
        text.append(getDisplayString().text());
    }
    applyBrush(port);
    applyFont(port);
    const int32 margin = (getAlignment() & 1) ? 3 : 1;
    // Ticker text is never underlined.
    if (port.getFont().getStyle() & UFont::kUnderline)
    {
        // The underline is taken off a copy, so the font that was applied keeps its style. This
        // has to come after applyFont, which decides the port's font.
        UFont plain(port.getFont());
        plain.setStyle(int16(plain.getStyle() & ~UFont::kUnderline));
        port.setFont(plain);
    }
    port.drawString(text.text(), rect, getAlignment(), margin);
}

// ---- the ticker -------------------------------------------------------------------------------

UScrollDisplay::UScrollDisplay(const URect& frame, UValue* textValue, uint32 style, UScrollDisplayDef* def,
                               UIntValue* mode, const char* name)
    : UControl(frame, name, textValue ? textValue : new UStringValue), modeValue(mode), definition(def),
      scrollStyle(style)
{
    // A string value made by the initializer still has its creation reference besides the one the
    // control took, so the extra one is dropped here.
    if (!textValue)
        getValue()->release();
    if (!definition)
        definition = new UScrollDisplayDef;
    if (modeValue)
        modeValue->addRef();
    else
        modeValue = new UIntValue(0, 1);
    // From here on mode changes arrive through update. The destructor has to undo this, because a
    // mode value shared with a clone can outlive the display.
    modeValue->addDependent(this);

    const URect r(0, 0, frame.getWidth(), frame.getHeight());
    firstText = definition->createTextView(r, getValue());
    secondText = definition->createTextView(r, getValue());
    container = new UView(r);
    container->addSubView(firstText);
    container->addSubView(secondText);
    scrollValue = new UIntValue(0, 0x7FFFFFFF);
    scrollView = new UScrollView(r, style | kTickerScrollStyle, 0, container, kTickerHeaderHeight);
    scrollView->setHorizontalScrollValue(scrollValue);
    addSubView(scrollView);
    // Layout measures the first text, so the views and the scroll value must exist by now. The
    // single-pass start comes last because it needs the range that layout gives the scroll value.
    layout();
    setRunning(true);
    if (getMode() == kSinglePass)
        startSinglePass();
}

UScrollDisplay::~UScrollDisplay()
{
    setRunning(false);
    definition->release();
    scrollValue->release();
    modeValue->removeDependent(this);
    modeValue->release();
}

CmObject* UScrollDisplay::clone() const
{
    // The copy builds text views, scroll view, timer and definition of its
    // own; the text and mode values are shared, each with its own reference.
    auto* copy = new UScrollDisplay(getFrame(), getValue(), scrollStyle, static_cast<UScrollDisplayDef*>(definition->clone()),
                                    modeValue, getName().text());
    // The constructor has already laid out with the default gap and started a timer at the default
    // rate, so both are done again once the copied numbers are in. The last call also carries over
    // a stopped state.
    copy->gap = gap;
    copy->step = step;
    copy->rate = rate;
    copy->layout();
    copy->setRunning(running);
    return copy;
}

int32 UScrollDisplay::getTimerPeriod() const
{
    // A rate of 150 gives 150 ms, or 15 ms in a single pass. A rate of 50 would give 5 ms in a
    // single pass and is raised to 10.
    const int32 period = getMode() == kSinglePass ? rate / 10 : rate;
    return period < kFloorPeriod ? kFloorPeriod : period;
}

// An existing timer is destroyed even if the display is already running, since its period is
// handed over at creation. Calling this with true therefore restarts the ticker at the current
// rate and mode. Without a controller the flag is set but no timer runs.
void UScrollDisplay::setRunning(bool on)
{
    running = on;
    UController* controller = UController::getController();
    if (timer)
    {
        if (controller)
            controller->destroyTimer(timer);
        timer = nullptr;
    }
    if (on && controller)
        timer = controller->createTimer(this, 0, uint32(getTimerPeriod()));
}

int32 UScrollDisplay::getMode() const
{
    return modeValue->getValue();
}

void UScrollDisplay::setMode(int32 mode)
{
    if (mode == getMode())
        return;
    modeValue->setValue(mode);
    if (timer)
    {
        setRunning(false);
        setRunning(true);
    }
}

void UScrollDisplay::setBackground(const UBrush& brush)
{
    scrollView->setClientBackground(brush);
    for (UView* text : {firstText, secondText})
        if (text->isKindOf("UTextDisplay"))
            static_cast<UTextDisplay*>(text)->setBrush(brush);
}

void UScrollDisplay::setFont(const UFont& font)
{
    for (UView* text : {firstText, secondText})
        if (text->isKindOf("UTextDisplay"))
            static_cast<UTextDisplay*>(text)->setFont(font);
    // Another font changes the text's width, and with it the place of the second copy and the
    // period.
    layout();
}

int32 UScrollDisplay::getPosition() const
{
    return scrollValue->getValue();
}

int32 UScrollDisplay::getWrapPeriod() const
{
    return secondText->getFrame().left;
}

void UScrollDisplay::setPosition(int32 position)
{
    scrollValue->setValue(position);
}

void UScrollDisplay::startSinglePass()
{
    // With a text 300 wide, a gap of 10 and a display 200 wide this gives 110. The second copy
    // starts at 310, exactly at the right edge, and the pass runs until it reaches the left edge.
    setPosition(definition->getTextWidth(firstText) + gap - getWidth());
}

void UScrollDisplay::layout()
{
    const int32 fw = getWidth();
    const int32 fh = getHeight();
    const int32 tw = definition->getTextWidth(firstText);
    firstText->setFrame(URect(0, 0, tw, fh), true);
    // The second copy starts after text and gap, or at the display's width if that is larger, so
    // it is out of sight at position 0. In a display 200 wide with gap 10, a text of 300 gives a
    // period of 310 and a strip of 610, a text of 50 gives 200 and 250.
    const int32 x2 = tw + gap > fw ? tw + gap : fw;
    secondText->setFrame(URect(x2, 0, x2 + tw, fh), true);
    container->setFrame(URect(0, 0, x2 + tw, fh), true);
    scrollValue->setMax(x2 + tw);
}

int32 UScrollDisplay::dragPosition(int32 start, int64 dx, int32 period)
{
    // An empty period has nowhere to wrap to.
    if (period <= 0)
        return 0;
    // Widened so that the sum does not overflow 32 bits. The remainder keeps the sign of the sum:
    // start 20 and dx -50 with period 310 give -30, which becomes 280.
    int64 b = int64(start) + dx;
    b %= period;
    if (b < 0)
        b += period;
    return int32(b);
}

// A change of text or mode also restarts a ticker that a click had stopped. New text is laid out
// before the position returns to 0, so the next tick already compares with the new period.
void UScrollDisplay::update(CmObject* subject, int32 code)
{
    if (code == 1 && subject == getValue())
    {
        layout();
        setPosition(0);
        setRunning(true);
    }
    else if (code == 1 && subject == modeValue)
    {
        if (getMode() == kSinglePass)
            startSinglePass();
        setRunning(true);
    }
    UControl::update(subject, code);
}

int32 UScrollDisplay::notify(FMessage* message)
{
    if (!message || !message->is("Timer"))
        return 0;
    const bool single = getMode() == kSinglePass;
    // Added in 64 bits so that a large step cannot overflow before the comparison. Whatever goes
    // beyond the period is dropped: 308 plus 4 with period 310 gives 0, not 2.
    const int64 pos = int64(getPosition()) + (single ? kTickerSinglePassSpeed * int64(step) : int64(step));
    if (pos < getWrapPeriod())
        setPosition(int32(pos));
    else
    {
        // At the period the strip looks exactly as at 0.
        setPosition(0);
        if (single)
            setRunning(false);
    }
    return 1;
}

bool UScrollDisplay::redraw(const URect& rect)
{
    return UWindowRepaint::redrawWithBackground(*this, rect, true);
}

// A plain click toggles the timer. A drag stops it, so that ticks do not move the text under the
// pointer, and brings back the former state at the release.
bool UScrollDisplay::onMouseDown(const UPoint& point)
{
    UController* controller = UController::getController();
    if (!controller || !controller->isDragStarted())
    {
        setRunning(!running);
        return true;
    }
    const bool wasRunning = running;
    setRunning(false);
    const int32 start = getPosition();
    const int32 period = getWrapPeriod();
    scrollValue->beginEdit();
    int32 last = start;
    UPoint mouse = point;
    for (;;)
    {
        // Measured from the press point in each pass, so no error adds up during the drag. Moving
        // the pointer left raises the position, which takes the text left with it.
        const int32 b = dragPosition(start, int64(point.h) - mouse.h, period);
        if (b != last)
        {
            scrollValue->edit(b);
            last = b;
        }
        getMousePosition(mouse);
        UController::updateModifiers();
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
    }
    scrollValue->endEdit();
    setRunning(wasRunning);
    return true;
}
