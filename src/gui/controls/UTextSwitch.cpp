/*
 * A switch that draws its name as a label and keeps that text in a string value, which it can let
 * the user edit in place. A double click lays a text field bound to the same value over the
 * switch. The field's updates come back through update, which posts a message to the switch, and
 * notify then removes the field and takes the edited text as the name. Name and value are kept in
 * step by setName, while draw picks the face and the label colour from style, mode and state.
 */
#include "gui/controls/UTextSwitch.h"

#include <cstring>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kTextSwitchPadding = 25;

}  // namespace

CmObject* UTextSwitch::clone() const
{
    return nullptr;
}

UTextSwitch::UTextSwitch(const URect& frame, CmObject* switchImage, int32 style, UValue* value, UStringValue* text)
    : USwitch(frame, value, switchImage, style), textValue(text ? text : new UStringValue(""))
{
    // Either way the switch ends up with one reference of its own: one added to a given value, or
    // the creation reference of a new one.
    if (text)
        textValue->addRef();
    FString shown;
    textValue->getText(shown);
    // The class's own setName is passed by, as it would write the text back into the value and ask
    // for a redraw.
    UView::setName(shown.text());
    if (UScheme* scheme = UScheme::getScheme())
        font = scheme->getFont(UScheme::kLabelFont);
}

UTextSwitch::UTextSwitch(const URect& frame, CmObject* switchImage, const char* text, int32 style, UValue* value)
    : UTextSwitch(frame, switchImage, style, value, new UStringValue(text))
{
    textValue->release();  // the creation reference is the one the switch keeps
    // Here value is the parameter: the label colour is used only when the caller gave no value and
    // one of the two lowest style bits is set.
    if (UScheme* scheme = UScheme::getScheme(); scheme && !value && (style & 3))
        font.setColor(scheme->getColor(UScheme::kLabelColor));
}

UTextSwitch::UTextSwitch(const URect& frame, int32, UValue* value, const char* name, int32 switchStyle)
    : UTextSwitch(frame, nullptr, name, switchStyle, value)
{
}

UTextSwitch::~UTextSwitch()
{
    // A field still open goes with the sub-views; a close still pending
    // must not reach the switch once it is gone.
    if (editField)
    {
        editField->removeDependent(this);
        if (FMessenger* messenger = FMessenger::instance())
            messenger->removeMessages(this, nullptr);
    }
    if (textValue)
        textValue->release();
}

bool UTextSwitch::isLit() const
{
    UValue* value = getValue();
    const bool atMaximum = value->getValue() == value->getMax();
    const int32 mode = getMode();
    // In these modes pressing previews the other state: at maximum and hilited it shows unlit,
    // below maximum and hilited it shows lit. In the other modes pressing can only light it.
    if (mode == kOnOff || mode == kOn)
        return atMaximum != isHilited();
    return atMaximum || isHilited();
}

void UTextSwitch::update(CmObject* subject, int32 code)
{
    if (editField && subject == editField)
    {
        if (code == 2)
            editField = nullptr;  // destroyed with the window: nothing to close
        else if (FMessenger* messenger = FMessenger::instance())
            messenger->post(this, new FMessage("Remove EditControl"), true);
        return;
    }
    USwitch::update(subject, code);
}

bool UTextSwitch::onMouseDown(const UPoint& where)
{
    // A disabled switch still consumes the click.
    if (!getValue()->isEnabled())
        return true;
    UController* controller = UController::getController();
    if ((getStyle() & kClickThrough) && !editField && textValue && controller && controller->isDoubleClick())
    {
        editField = new UTextEdit(URect(0, 0, getWidth(), getHeight()), 0x20, textValue, nullptr, 0);
        editField->setFont(font);
        editField->setBrush(UBrush(UColor(UColor::kWhite)));
        editField->setAlignment(1);
        // This is what brings the field's updates to update; it has to be undone before the field
        // is released.
        editField->addDependent(this);
        addSubView(editField);
        controller->setFocusView(editField);
        return true;
    }
    return USwitch::onMouseDown(where);
}

int32 UTextSwitch::notify(FMessage* message)
{
    if (message && message->is("Wheel"))
        return 0;
    if (message && message->is("Remove EditControl"))
    {
        if (UTextEdit* field = editField)
        {
            // Cleared first, so that an update the field sends while it is being removed is no
            // longer taken as a request to close it.
            editField = nullptr;
            field->removeDependent(this);
            removeSubView(field);
            field->release();
            FString text;
            textValue->getText(text);
            setName(text.text());
        }
        return 1;
    }
    return UControl::notify(message);
}

// Null counts as "". An unchanged name neither writes the value nor redraws.
void UTextSwitch::setName(const char* text)
{
    const char* now = text ? text : "";
    if (std::strcmp(now, getName().text()) == 0)
        return;
    USwitch::setName(now);
    if (textValue)
        textValue->setText(now);
    redraw(URect(0, 0, getWidth(), getHeight()));
}

bool UTextSwitch::draw(const URect& rect)
{
    UScheme* scheme = getScheme();
    const bool lit = isLit();
    const int32 mode = getMode();
    const int32 style = getStyle();
    UColor faceText(0);
    if (getImage())
        USwitch::draw(rect);
    else
    {
        UDrawPort port(this);
        URect local(0, 0, getWidth(), getHeight());
        if (style & kRollover)
        {
            // A rollover switch that is neither lit nor under the mouse paints no face; its label
            // then lies on whatever is behind it and takes the scheme's label colour.
            if (isMouseOver() || lit)
            {
                UColor face;
                if (!(scheme && scheme->findSkinColor("rolloverButton", face)))
                    face = scheme ? scheme->getColor(UScheme::kButtonFace) : UColor(1);
                port.setBrush(UBrush(face));
                port.fillRect(local);
                local.right -= 1;
                local.bottom -= 1;
                if (scheme)
                    scheme->drawButtonBorder(port, local, lit);
            }
            else if (scheme)
                faceText = scheme->getColor(UScheme::kLabelColor);
        }
        else if (!(style & kNoDraw) && scheme)
        {
            // A lit switch gets 6 in kOnOff mode and 5 in the others, except kOff, which shows 4
            // whether lit or not.
            int32 element = lit ? 5 : 4;
            if (mode == kOnOff)
                element = lit ? 6 : 4;
            else if (mode == kOff)
                element = 4;
            scheme->drawElement(port, getBounds(), element, nullptr);
            if (hasFocus())
                drawFocus(true);
        }
    }
    UValue* value = getValue();
    if ((!value->isEnabled() && (style & kNoTextWhenDisabled)) || getName().isEmpty())
        return true;
    UDrawPort port(this);
    URect textRect(0, 0, getWidth(), getHeight());
    textRect.offset(textOffset.h, textOffset.v);
    if (style & kRollover)
        textRect.left += 3;
    if ((mode == kPush || mode == kButton) && lit)
        textRect.offset(1, 1);
    // Works on a copy so that the switch's font keeps its colour. When enabled, a font colour
    // other than UColor(0) wins over the face's; when disabled, the inactive colour replaces both.
    UFont shown(font);
    if (value->isEnabled())
    {
        if (font.getColor() == UColor(0))
            shown.setColor(faceText);
    }
    else if (scheme)
        shown.setColor(scheme->getColor(UScheme::kLabelColorInactive));
    shown.setMode(0);
    port.setFont(shown);
    if (textOffset.h != 0)
        alignment |= 1;
    if (textOffset.v != 0)
        alignment |= 0x10;
    port.drawString(getName().text(), textRect, alignment, 0);
    return true;
}

bool UTextSwitch::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (!(getStyle() & kRollover))
        return USwitch::redraw(rect);
    // A rollover switch may paint no background, so the window has to repaint what lies behind it
    // or the old face would remain. While drawing is deferred the area is only marked.
    invalidate(rect);
    if (UWindow* window = getControlWindow(); window && !isDrawingDeferred())
        window->redrawWindow(true);
    return true;
}

// Both arguments are ignored. A label 60 pixels wide asks for 60 + 25 = 85; a switch with an image
// or without a name is left as it is.
void UTextSwitch::sizeToContent(int32, int32)
{
    if (getImage() || getName().isEmpty())
        return;
    widenFrameTo(UFont::getStringWidth(font, getName().text()) + kTextSwitchPadding);
}
