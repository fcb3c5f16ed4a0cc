/*
 * Draws a line of text and, with kSizeToText, keeps the frame fitted to it. Construction and
 * changes of text or font lead to sizeToContent, which measures with the current font and
 * therefore has to run after the new value is stored. The blinking label builds on this by
 * registering with the controller and switching its visibility on idle messages; the registration
 * has to end before the label does.
 */
#include "gui/bitmaps/ULabel.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"

CmObject* ULabel::clone() const
{
    // Built without kSizeToText so that the constructor does not refit the frame with the scheme's
    // font. The flags and the real font are then stored directly, which keeps the original's
    // frame.
    auto* copy = new ULabel(getFrame(), getName().text(), alignment, labelFlags & ~kSizeToText);
    copy->labelFlags = labelFlags;
    copy->font = font;
    return copy;
}

ULabel::ULabel() = default;

ULabel::ULabel(const URect& frame, const char* text, int32 textAlignment, int32 flags)
    : UView(frame, text), alignment(textAlignment), labelFlags(flags)
{
    if (UScheme* scheme = UScheme::getScheme())
    {
        font = scheme->getFont(UScheme::kLabelFont);
        font.setColor(scheme->getColor(UScheme::kLabelColor));
    }
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
}

ULabel::~ULabel() = default;

void ULabel::setFont(const UFont& newFont)
{
    font = newFont;
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
}

void ULabel::setName(const char* text)
{
    // Null counts as empty text. Leaving early spares the refit and redraw when the text is the
    // same.
    if (std::strcmp(getName().text(), text ? text : "") == 0)
        return;
    UView::setName(text);
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
    invalidateAll();
}

namespace {

// One side of a label's frame made size long: kept at its start, its end,
// or centred on the old span.
void fitSpanToText(int32& start, int32& end, int32 size, bool keepStart, bool keepEnd)
{
    // For the span 10..50 and size 20: keeping the start gives 10..30, keeping the end 30..50, and
    // centring 20..40. The start wins when both are asked for.
    if (keepStart)
        end = start + size;
    else if (keepEnd)
        start = end - size;
    else
    {
        start = (start + end - size) / 2;
        end = start + size;
    }
}

}  // namespace

void ULabel::sizeToContent(int32, int32)
{
    if (getName().isEmpty())
        return;
    FTypes::Rect extent;
    UFont::getStringRect(font, getName().text(), extent);
    // The two extra pixels match draw, which insets the text area by one on the left and right.
    const int32 width = extent.getWidth() + 2;
    const int32 height = extent.getHeight();
    URect frame = getFrame();
    if (frame.getWidth() == width && frame.getHeight() == height)
        return;
    fitSpanToText(frame.left, frame.right, width, alignment & 0x1, alignment & 0x2);
    fitSpanToText(frame.top, frame.bottom, height, alignment & 0x10, alignment & 0x20);
    // With a parent the move goes through placeSubView, passing the present visibility so that a
    // hidden label stays hidden.
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, isVisible());
    else
        setFrame(frame, false);
}

bool ULabel::onSizeChanged(const URect& oldBounds)
{
    // Alignment 0x10 has no left or right bit, so the text is centred across and moves with the
    // width. With 0x11 it sticks to the left and top, and nothing is invalidated here.
    const bool widthChanged = getWidth() != oldBounds.getWidth();
    const bool heightChanged = getHeight() != oldBounds.getHeight();
    // The text moves with a size change unless it sticks to the edges that
    // stay: left and top.
    if (widthChanged && ((alignment & 0x2) || alignment == 0x10 || alignment == 0x20))
        invalidateAll();
    else if (heightChanged && ((alignment & 0x20) || alignment == 1 || alignment == 2))
        invalidateAll();
    else if (alignment == 0)
        invalidateAll();
    return UView::onSizeChanged(oldBounds);
}

bool ULabel::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(1, 0, getWidth() - 1, getHeight());
    port.setFont(font);
    if (font.getMode() == 1)
        port.setBrush(getBackColor());
    port.drawString(getName().text(), area, alignment, 0);
    return true;
}

// ---- blinking ---------------------------------------------------------------

UBlinkLabel::UBlinkLabel(const URect& frame, const char* text, int32 textAlignment, int32 flags)
    : ULabel(frame, text, textAlignment, flags)
{
}

UBlinkLabel::~UBlinkLabel()
{
    // The controller must not be left with a handler that no longer exists.
    if (blinking)
        if (UController* controller = UController::getController())
            controller->removeIdleHandler(this);
}

void UBlinkLabel::setBlinking(bool on)
{
    // Keeps additions and removals paired: repeating the same state never registers the label
    // twice.
    if (on == blinking)
        return;
    blinking = on;
    UController* controller = UController::getController();
    if (on)
    {
        if (controller)
            controller->addIdleHandler(this);
        return;
    }
    if (controller)
        controller->removeIdleHandler(this);
    // The last idle message may have left the label hidden.
    show();
}

int32 UBlinkLabel::notify(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return ULabel::notify(message);
    const uint32 ticks = UController::getCurrentTicks();
    // With a period of 500, remainders 0..250 hide the label and 251..499 show it. The phase comes
    // from the common clock, so labels with equal periods blink together.
    if (uint32(period / 2) < ticks % uint32(period))
        show();
    else
        hide();
    return 1;
}
