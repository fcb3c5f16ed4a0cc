/*
 * Shows a value's text in a field, with an optional border, unit and title. The frame covers
 * everything, while the bounds are the field alone: syncBounds derives them from the frame, the
 * border and displayWidth. draw fills the field and writes the text; drawBackground works in frame
 * coordinates for the border and title around it. Brush and font follow the scheme until setBrush
 * or setFont marks its bit in setFlags. New text goes to the value and is read back from there for
 * drawing.
 */
#include "gui/controls/UTextDisplay.h"

#include "core/CmString.h"
#include "core/FMessage.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UFormatString.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

// Room between the field and the title.
constexpr int32 kTitleGap = 4;
// The width a titled field gets when nobody gave one.
constexpr int32 kAutomaticFieldWidth = 100;

// The font getFont answers: one for every display, overwritten by each call.
UFont& sharedDisplayFont()
{
    static auto* font = new UFont;
    return *font;
}

}  // namespace

UTextDisplay::UTextDisplay(const URect& frame, int32 style, UValue* value, const char* title, int32 width)
    : UControl(frame, title, value), displayWidth(width)
{
    UControl::setStyle(style);
    // getText, getFont and others use the value without a null test, so a display built here
    // without one gets a string value of its own. The creator's reference is dropped once setValue
    // has it.
    if (!value)
    {
        auto* text = new UStringValue;
        setValue(text);
        text->release();
    }
    applyInitialStyle();
}

UTextDisplay::UTextDisplay() = default;

UTextDisplay::~UTextDisplay() = default;

CmObject* UTextDisplay::clone() const
{
    auto* copy = new UTextDisplay(getFrame(), getStyle(), getValue(), getName().text(), displayWidth);
    copyDisplayTo(*copy);
    return copy;
}

// Runs after the copy's constructor and replaces what applyInitialStyle chose there. The bounds
// depend on displayWidth, so they are worked out last.
void UTextDisplay::copyDisplayTo(UTextDisplay& copy) const
{
    copy.font = font;
    copy.brush = brush;
    copy.alignment = alignment;
    copy.setFlags = setFlags;
    copy.displayWidth = displayWidth;
    copy.unitText = unitText;
    copy.syncBounds();
}

UScheme& UTextDisplay::currentScheme()
{
    if (UScheme* scheme = getScheme())
        return *scheme;
    // Built on first use and then kept for all displays without a scheme; the constructor already
    // needs fonts and metrics, before the display has a parent.
    static UScheme* fallback = [] {
        auto* scheme = new UScheme;
        scheme->loadColors();
        scheme->loadFonts();
        return scheme;
    }();
    return *fallback;
}

// Measuring and drawing the title both come through here, so the room kept matches the text drawn.
const UFont& UTextDisplay::titleFont()
{
    return currentScheme().getFont(getStyle() & kLed ? UScheme::kSmallLabelFont : UScheme::kLabelFont);
}

// The width the border takes from the frame, matching syncBounds: 1 for an LED field, otherwise
// both sides, so a border of 2 gives 4.
int32 UTextDisplay::borderAllowance()
{
    if (!(getStyle() & kBorder))
        return 0;
    return getStyle() & kLed ? 1 : 2 * currentScheme().getMetric(UScheme::kDataFieldBorder);
}

void UTextDisplay::applyInitialStyle()
{
    UScheme& scheme = currentScheme();
    const bool led = getStyle() & kLed;
    brush = scheme.getBrush(led ? UScheme::kDataFieldLedBack : UScheme::kDataFieldBack);
    font = scheme.getFont(led ? UScheme::kSmallLabelFont : UScheme::kSmallDataFont);
    font.setColor(scheme.getColor(UScheme::kDataFieldFore));
    font.setMode(1);
    // A negative displayWidth means that no width was given.
    if (hasTitle() && displayWidth < 0 && !(getStyle() & kNoTitle))
    {
        if (getStyle() & kSizeDisplay)
        {
            // A frame of 200 with a title of 46 and a border of 2 leaves 200 - 50 - 4 = 146 for
            // the field.
            const int32 titleWidth = UFont::getStringWidth(titleFont(), getName().text()) + kTitleGap;
            displayWidth = getFrame().getWidth() - titleWidth - borderAllowance();
        }
        else
            displayWidth = kAutomaticFieldWidth;
        // Keeps at least 20 pixels of the frame outside the field: in a frame of 110 the automatic
        // 100 becomes 90.
        if (getFrame().getWidth() - 20 < displayWidth)
            displayWidth = getFrame().getWidth() - 20;
        alignment = UDrawDevice::kAlignLeft;
    }
    syncBounds();
}

void UTextDisplay::setFont(const UFont& newFont)
{
    font = newFont;
    font.setMode(1);
    // Bit 0x2 makes getFont use this font instead of the scheme's; bit 0x1 does the same for the
    // brush.
    setFlags |= 0x2;
    if (getStyle() & kLedMixMap)
        font.setColor(currentScheme().getColor(UScheme::kDataFieldFore));
}

void UTextDisplay::setAlignment(int32 newAlignment)
{
    alignment = uint8(newAlignment & 0xFF);
}

void UTextDisplay::setBrush(const UBrush& newBrush)
{
    brush = newBrush;
    setFlags |= 0x1;
}

void UTextDisplay::setStyle(int32 newStyle)
{
    UControl::setStyle(newStyle);
}

int32 UTextDisplay::getStyle() const
{
    return UControl::getStyle();
}

// A width of 250 in a frame of 200 becomes 200. To syncBounds, zero or less means no fixed width,
// and the field then takes the room there is.
void UTextDisplay::setTextExtent(int32 width)
{
    displayWidth = width < getFrame().getWidth() ? width : getFrame().getWidth();
    syncBounds();
}

void UTextDisplay::getText(FString& out)
{
    if (!getValue()->isEnabled() && (getStyle() & kHideInactive))
    {
        out = "";
        return;
    }
    getValue()->getText(out);
}

// While the value is disabled the call is ignored and the old text stays.
void UTextDisplay::setText(const char* text)
{
    if (getValue()->isEnabled())
        getValue()->setText(text);
}

void UTextDisplay::setDisplayString(const char* text)
{
    unitText = text ? text : "";
}

UBrush* UTextDisplay::getBackgroundBrush()
{
    if (setFlags & 0x1)
        return &brush;
    return &currentScheme().getBrush(getStyle() & kLed ? UScheme::kDataFieldLedBack : UScheme::kDataFieldBack);
}

void UTextDisplay::applyBrush(UDrawPort& port)
{
    port.setBrush(*getBackgroundBrush());
}

void UTextDisplay::applyFont(UDrawPort& port)
{
    port.setFont(*getFont());
}

// A transparent field without a border has no edge to keep clear of, so its text gets no margin.
int32 UTextDisplay::getTextMargin() const
{
    if ((getStyle() & kTransparent) && !(getStyle() & kBorder))
        return 0;
    return alignment & 1 ? 3 : 1;
}

UColor& UTextDisplay::getLedGadgetColor()
{
    static auto* color = new UColor("datafieldledgadget", 0);
    return *color;
}

UColor& UTextDisplay::getDefaultTextColor()
{
    static auto* color = new UColor("datafielddefault", 0);
    return *color;
}

// The result lives in the one shared font and holds only until the next call for any display, so
// copy it to keep it. The steps go from general to special: own or scheme font by enabled state,
// then the transparent mode, and last the default colour, which wins even over the inactive one.
UFont* UTextDisplay::getFont()
{
    UFont& shared = sharedDisplayFont();
    UScheme& scheme = currentScheme();
    const bool own = (setFlags & 0x2) || (getStyle() & kLed);
    UValue* value = getValue();
    if (value->isEnabled())
    {
        if (own)
            shared = font;
        else
        {
            shared = scheme.getFont(UScheme::kSmallDataFont);
            shared.setColor(scheme.getColor(getStyle() & kTransparent ? UScheme::kLabelColor : UScheme::kDataFieldFore));
            shared.setMode(1);
        }
    }
    else
    {
        shared = own ? font : scheme.getFont(UScheme::kSmallDataFont);
        shared.setColor(scheme.getColor(UScheme::kDataFieldForeInactive));
        shared.setMode(1);
    }
    if (getStyle() & kTransparent)
        shared.setMode(0);
    int32 defaultValue = 0;
    if ((getStyle() & kShowDefault) && value->getDefault(defaultValue) && value->getValue() == defaultValue)
        shared.setColor(getDefaultTextColor());
    return &shared;
}

void UTextDisplay::abbreviate(FString& text, int32 width, const UFont& font)
{
    UFormatString::truncate(font, text, width, UFormatString::kTruncateMiddle);
}

void UTextDisplay::getShownText(FString& text)
{
    getText(text);
    // The unit follows the text after a space: "12" with the unit "ms" gives "12 ms". It is left
    // out when getText has hidden the text, or the unit would stand alone.
    if ((getValue()->isEnabled() || !(getStyle() & kHideInactive)) && !unitText.isEmpty())
    {
        text.append(" ");
        text.append(unitText.text());
    }
}

void UTextDisplay::drawText(UDrawPort& port, const URect& rect)
{
    FString text;
    getShownText(text);
    applyBrush(port);
    // Copied, because the mode is changed below and the next getFont call overwrites the shared
    // font.
    UFont drawn(*getFont());
    const int32 margin = getTextMargin();
    // The unit is already part of the text and is shortened along with it. A field 100 wide with a
    // margin of 3 leaves 97.
    if (getStyle() & kFitString)
        abbreviate(text, rect.getWidth() - margin, drawn);
    drawn.setMode(0);
    port.setFont(drawn);
    port.drawString(text.text(), rect, alignment, margin);
}

bool UTextDisplay::isEditable() const
{
    return false;
}

int32 UTextDisplay::notify(FMessage* message)
{
    if (message && message->is("Wheel"))
        return 0;
    return UControl::notify(message);
}

bool UTextDisplay::draw(const URect&)
{
    if (getStyle() & kNoDraw)
        return true;
    UDrawPort port(this);
    const URect field(0, 0, getWidth(), getHeight());
    if (!(getStyle() & kTransparent))
    {
        port.setBrush(*getBackgroundBrush());
        port.fillRect(field);
    }
    drawText(port, field);
    return true;
}

bool UTextDisplay::drawBackground(const URect&)
{
    UDrawPort port(this);
    port.enterFrameCoordinates();
    UScheme& scheme = currentScheme();
    const int32 style = getStyle();
    URect field(getBounds());
    const int32 border = scheme.getMetric(UScheme::kDataFieldBorder);
    if (style & kBorder)
    {
        if (style & kLed)
        {
            port.setPen(UPen(font.getColor()));
            port.drawRect(field);
        }
        else
        {
            URect outer(field);
            // Undoes the inset from syncBounds: with a border of 2, a field of (2, 2, 98, 18)
            // gives back the frame's (0, 0, 100, 20).
            outer.inset(-border, -border);
            if (style & kTransparent)
                scheme.drawListBoxFrame(port, outer, false);
            else
                scheme.drawElement(port, outer, getValue()->isEnabled() ? 7 : 8, nullptr);
        }
    }
    drawTitle(port, field);
    return true;
}

void UTextDisplay::drawTitle(UDrawPort& port, const URect& field)
{
    if (!hasTitle())
        return;
    UScheme& scheme = currentScheme();
    const int32 style = getStyle();
    const int32 border = scheme.getMetric(UScheme::kDataFieldBorder);
    UFont title(titleFont());
    if (style & kLed)
    {
        UColor color;
        if (!scheme.findSkinColor("ledLabelColor", color))
            color = UColor(3);
        title.setColor(color);
    }
    else
        title.setColor(scheme.getColor(getValue()->isEnabled() ? UScheme::kLabelColor : UScheme::kLabelColorInactive));
    title.setMode(0);
    port.setFont(title);
    const int32 width = port.getStringWidth(getName().text());
    if (style & kTitleRight)
    {
        // kTitleRight puts the title to the left of the field, aligned to its own right end:
        // field.left 60 and border 2 give 59, so a title 40 wide runs from 19 to 59.
        const int32 right = field.left + border - 3;
        port.drawString(getName().text(), URect(right - width, 0, right, field.getHeight()), UDrawDevice::kAlignRight,
                        0);
    }
    else
        port.drawString(getName().text(), URect(field.right, 0, field.right + width + 3, field.getHeight()),
                        UDrawDevice::kAlignLeft, 3);
}

bool UTextDisplay::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    invalidate(rect);
    if (!isDrawingDeferred())
        if (UWindow* window = getControlWindow())
            window->redrawWindow(true);
    return true;
}

const UBrush& UTextDisplay::getBackColor()
{
    return brush;
}

bool UTextDisplay::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    UValue* value = getValue();
    CmObject* owner = value->getController();
    if (!owner || !value->isEnabled())
        return false;
    // The message is on the stack, so the receiver may use it only during notify.
    FMessage message("TD Mouse Down");
    message.setIntAttr("Tag", value->getTag());
    message.setObjectAttr("Control", this, 0);
    return owner->notify(&message) != 0;
}

bool UTextDisplay::onMouseEnter()
{
    if (getStyle() & kAutoToolTip)
    {
        // Set anew on each entry, so the tip has the current text in full even where the field
        // shortens it; the unit is not included.
        FString text;
        getText(text);
        setToolTip(text.text());
    }
    return UControl::onMouseEnter();
}

void UTextDisplay::drawFocus(bool) {}

// With kDropString a dragged string becomes the text; the copy arrow shows
// while one is over the display.
bool UTextDisplay::onDragEnter(const UPoint&, UDragPack* drag)
{
    if (!(getStyle() & kDropString))
        return false;
    if (drag && drag->canGetItemAs(0, "CmString"))
        if (UController* controller = UController::getController())
            controller->setCursor(UCursor::createThemeCursor(11), this);
    return true;
}

bool UTextDisplay::onDragLeave(const UPoint&, UDragPack*)
{
    if (!(getStyle() & kDropString))
        return false;
    // Resets the cursor only while this display owns it, so one set for another owner in the
    // meantime stays.
    if (UController* controller = UController::getController(); controller && controller->getCursorOwner() == this)
        controller->setCursor(nullptr, this);
    return true;
}

bool UTextDisplay::onDragOver(const UPoint&, UDragPack*)
{
    return (getStyle() & kDropString) != 0;
}

int32 UTextDisplay::onDrop(const UPoint&, UDragPack* drag)
{
    if (!(getStyle() & kDropString))
        return 0;
    auto* string = drag ? static_cast<CmString*>(drag->getItemAs(0, "CmString")) : nullptr;
    setText(string ? string->text() : "");
    if (string)
        string->release();
    invalidateAll();
    return 2;
}

void UTextDisplay::setViewEnabled(bool on)
{
    const bool was = UView::isEnabled();
    UControl::setViewEnabled(on);
    // The title lies outside the bounds, so the whole frame is invalidated and not just the field.
    if (was != on && isVisible() && hasTitle())
        invalidateFrame();
}

void UTextDisplay::setName(const char* text)
{
    // Once for the area of the old title and, after the change, once for the new one.
    if (hasTitle())
        invalidateFrame();
    UControl::setName(text);
    if (hasTitle())
        invalidateFrame();
}

bool UTextDisplay::setFrame(const URect& rect, bool redraw)
{
    // The field takes the whole change and the title keeps its room: a frame going from 200 to 230
    // turns 146 into 176. This must come before the base call, while getFrame still answers the
    // old frame.
    if (getStyle() & kSizeDisplay)
        displayWidth += rect.getWidth() - getFrame().getWidth();
    return UControl::setFrame(rect, redraw);
}

bool UTextDisplay::onSizeChanged(const URect& oldBounds)
{
    UControl::onSizeChanged(oldBounds);
    const URect& now = getBounds();
    if (now == oldBounds)
        return true;
    if (getStyle() & kSizeDisplay)
    {
        invalidateFrame();
        return true;
    }
    const bool widthChanged = now.getWidth() != oldBounds.getWidth();
    const bool heightChanged = now.getHeight() != oldBounds.getHeight();
    // A redraw is needed only when the new size moves or reshapes the text. kFitString counts
    // because shortening depends on the width; alignment 0 redraws on either change.
    const bool horizontal = (alignment & 2) || alignment == 0x10 || alignment == 0x20 || (getStyle() & kFitString);
    const bool vertical = (alignment & 0x20) || alignment == 1 || alignment == 2;
    if ((widthChanged && horizontal) || (heightChanged && vertical) || alignment == 0)
        invalidateAll();
    return true;
}

void UTextDisplay::sizeToContent(int32, int32)
{
    if (!hasTitle())
        return;
    syncBounds();
    const URect& field = getBounds();
    // A field of 100, a title of 46, the gap of 4 and a border of 2 need 154.
    const int32 needed =
        field.right - field.left + UFont::getStringWidth(titleFont(), getName().text()) + kTitleGap + borderAllowance();
    URect frame(getFrame());
    if (frame.getWidth() == needed)
        return;
    // The edge on the field's side stays put and the title's side moves.
    if (getStyle() & kTitleRight)
        frame.left = frame.right - needed;
    else
        frame.right = frame.left + needed;
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, true);
    else
        UControl::setFrame(frame, false);
}

void UTextDisplay::syncBounds()
{
    const URect& frame = getFrame();
    URect field(0, 0, frame.getWidth(), frame.getHeight());
    const int32 style = getStyle();
    if (style & kBorder)
    {
        if (style & kLed)
        {
            field.right -= 1;
            field.bottom -= 1;
        }
        else
        {
            const int32 border = currentScheme().getMetric(UScheme::kDataFieldBorder);
            field.inset(border, border);
        }
    }
    // In a frame of 200 by 20 with a border of 2 the field is (2, 2, 198, 18) so far; a
    // displayWidth of 100 makes it run from 2 to 102, or from 98 to 198 with kTitleRight. Without
    // a fixed width, a title on the left takes its measured width plus the gap.
    if (displayWidth > 0)
    {
        if (style & kTitleRight)
            field.left = field.right - displayWidth;
        else
            field.right = field.left + displayWidth;
    }
    else if (style & kTitleRight)
        field.left += UFont::getStringWidth(titleFont(), getName().text()) + kTitleGap;
    setBounds(field);
}
