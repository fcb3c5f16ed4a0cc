/*
 * Draws a colour value as a small cell and reports clicks on it to the value's controller. Both
 * draw and redraw end in drawCell, which works from the outer edge inwards and shrinks one
 * rectangle as the style bits ask for a ring, bevel or outline. Start-up registration ties the
 * "colorcell" skin class to createColorCell, which finds or makes the value and builds the cell.
 * The selection background is a shared colour that registration may overwrite.
 */
#include "gui/dialogs/UColorCell.h"

#include <cstring>

#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FString.h"
#include "frame/UController.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UColorValue.h"
#include "skin/FControlNode.h"
#include "skin/FlagWords.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

const FInitializer colorCellRegistration(UColorCell::registerColorCell, "UColorCell", nullptr);

// In this order: the word parser reads the table top to bottom.
const FlagWord colorCellStyleWords[] = {
    {"offscreen", UColorCell::kOffscreen}, {"selection", UColorCell::kSelection},
    {"border", UColorCell::kBorder},       {"outline", UColorCell::kOutline},
    {"click", UColorCell::kClick},         {"dblclick", UColorCell::kDoubleClick},
    {"clickthrough", UColorCell::kClickThrough}, {nullptr, 0},
};

// Named colours of the drawing.
constexpr int kGray30 = 5;
constexpr int kGray40 = 6;
constexpr int kGray70 = 9;
constexpr int kGray90 = 11;

void strokePolyline(UDrawPort& port, int color, int32 h0, int32 v0, int32 h1, int32 v1, int32 h2, int32 v2)
{
    UPolygon line(3);
    line.setStart(FTypes::Point(h0, v0));
    line.addPoint(FTypes::Point(h1, v1));
    line.addPoint(FTypes::Point(h2, v2));
    port.setPen(UPen(color));
    port.drawPolyline(line);
}

// The light from the top left: dark on the top and left edges, light on
// the right and bottom ones.
void drawBevelRing(UDrawPort& port, const URect& r, int dark, int light)
{
    // The two lines share no pixel. For a rectangle 0, 0, 10, 10 the dark one runs (0,9), (0,0),
    // (8,0) and the light one (9,0), (9,9), (1,9), so the top right corner is light and the bottom
    // left one dark.
    strokePolyline(port, dark, r.left, r.bottom - 1, r.left, r.top, r.right - 2, r.top);
    strokePolyline(port, light, r.right - 1, r.top, r.right - 1, r.bottom - 1, r.left + 1, r.bottom - 1);
}

}  // namespace

UColorCell::UColorCell(const URect& frame, UValue* value, int32 style, int32 radius)
    : UControl(frame, nullptr, value), radius(radius)
{
    setStyle(style);
    setFocusable(true);
}

UColorCell::UColorCell(const URect& frame, const UColor& color, int32 style, int32 radius)
    : UColorCell(frame, nullptr, style, radius)
{
    // The new value starts with this function's reference. Releasing it after setValue leaves the
    // cell's own reference to keep the value alive.
    auto* own = new UColorValue;
    own->setColor(color);
    setValue(own);
    own->release();
}

UColorCell::~UColorCell() = default;

CmObject* UColorCell::clone() const
{
    // The copy is bound to the same value object, not to a duplicate, so a colour set through one
    // cell is the colour of both.
    auto* copy = new UColorCell(getFrame(), getValue(), getStyle(), radius);
    copy->name = name;
    copy->toolTip = toolTip;
    copy->selected = selected;
    return copy;
}

const UColor& UColorCell::getColor() const
{
    static UColor* shared = new UColor;
    // A value of another kind supplies its integer as the colour; setColor has no such fallback
    // and leaves that value unchanged.
    if (getValue()->isKindOf("UColorValue"))
        static_cast<UColorValue*>(getValue())->getColor(*shared);
    else
        *shared = UColor(static_cast<uint32>(getValue()->getValue()));
    return *shared;
}

void UColorCell::setColor(const UColor& color)
{
    if (getValue()->isKindOf("UColorValue"))
        static_cast<UColorValue*>(getValue())->setColor(color);
}

void UColorCell::setSelected(bool state)
{
    if (selected == state)
        return;
    selected = state;
    redrawVisible();
}

int32 UColorCell::notify(FMessage* message)
{
    // Answered before UControl sees the message, so its own wheel handling never runs for a cell.
    if (message && message->is("Wheel"))
        return -1;
    return UControl::notify(message);
}

bool UColorCell::draw(const URect&)
{
    UDrawPort port(this);
    drawCell(port);
    return true;
}

void UColorCell::drawCell(UDrawPort& port)
{
    // Each step leaves r as the area still free. A 20 by 20 cell with selection, border and
    // outline goes to 18 after the ring, 14 after the two bevel rings and 12 after the outline,
    // and the colour fills that 12 by 12 rest.
    URect r(getBounds());
    const int32 style = getStyle();
    if (style & kSelection)
    {
        // The background is painted even when the cell is not selected, which erases a ring left
        // by an earlier selection.
        port.setBrush(UBrush(getDialogBackColor()));
        port.fillRect(r);
        if (selected)
        {
            port.setPen(UPen(UColor::kBlack));
            port.drawRect(r);
        }
        r.inset(1, 1);
    }
    if (style & kBorder)
    {
        drawBevelRing(port, r, kGray70, UColor::kWhite);
        r.inset(1, 1);
        drawBevelRing(port, r, kGray90, kGray30);
        r.inset(1, 1);
    }
    else if (radius == 0)
    {
        // With the selection style the rectangle is inset once more before the colour is filled,
        // so a one pixel rim of this grey stays visible. Rounded cells skip it, since it would
        // show in their corners.
        port.setBrush(UBrush(kGray40));
        port.fillRect(r);
    }
    if (style & kOutline)
    {
        port.setPen(UPen(UColor::kBlack));
        port.drawRect(r);
        r.inset(1, 1);
    }
    if ((style & kSelection) && !(style & kBorder))
        r.inset(1, 1);
    port.setBrush(UBrush(getColor()));
    if (radius != 0)
        port.fillRoundRect(r, radius);
    else
        port.fillRect(r);
}

bool UColorCell::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    // Deferred drawing only marks the area; the cell is then painted by a later update instead of
    // at once.
    if (isDrawingDeferred())
        return invalidate(rect);
    if (getStyle() & kOffscreen)
    {
        auto* offscreen = new UOffscreen(this, rect);
        {
            // The inner block ends the port's life before the offscreen it draws into is released.
            UDrawPort port(this, offscreen, nullptr, 0);
            drawCell(port);
        }
        offscreen->release();
    }
    else
        draw(rect);
    return true;
}

bool UColorCell::onMouseDown(const UPoint&)
{
    // False leaves the click unhandled. A cell whose value has no controller still returns true
    // below, so the click is used up without any effect.
    if (getStyle() & kClickThrough)
        return false;
    CmObject* owner = getValue()->getController();
    if (!owner)
        return true;
    // The message lives on the stack, so the owner has to take what it needs from it before notify
    // returns.
    FMessage message("ColorCell Selected");
    message.setObjectAttr("ColorCell", this, 0);
    // The point must be converted from the cell's coordinates because the receiver expects a
    // screen position.
    UPoint corner(getBounds().left, getBounds().top);
    localToGlobal(corner);
    message.setObjectAttr("where", new UPoint(corner), 1);
    if (getStyle() & kDoubleClick)
    {
        UController* controller = UController::getController();
        message.setIntAttr("Dbl Click", controller && controller->isDoubleClick() ? 1 : 0);
    }
    owner->notify(&message);
    return true;
}

UColor& UColorCell::getDialogBackColor()
{
    // Lives to the end of the program: cells may draw while it shuts down.
    static UColor* color = new UColor(UColor::kBlack);
    return *color;
}

bool UColorCell::registerColorCell()
{
    UIWizard::registerControlClass("colorcell", createColorCell);
    if (UIWizard* wizard = UIWizard::getGlobal())
    {
        // The shared colour is replaced only when the description really has the entry; otherwise
        // it stays black.
        UColor back;
        if (UIDescription* description = wizard->getDescription(); description && description->getColor("dialogback", back))
            getDialogBackColor() = back;
    }
    return true;
}

UView* UColorCell::createColorCell(FControlNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    const char* name = node->getName() ? node->getName() : "";
    FString styleText;
    node->copyAttribute("style", styleText);
    UValue* value = nullptr;
    UColorValue* ownValue = nullptr;
    // Searched in the raw text because this word is not in the style table and so has no bit of
    // its own.
    if (std::strstr(styleText.text(), "schemelookup"))
    {
        UColor color;
        UScheme* scheme = UScheme::getDefaultScheme();
        if (!scheme || !scheme->findSkinColor(name, color))
            return nullptr;
        ownValue = new UColorValue;
        ownValue->setColor(color);
        value = ownValue;
    }
    else
    {
        value = controller ? controller->findValue(name) : nullptr;
        // The kind is checked here because a cell made from a skin must show a colour value; a
        // missing or different value gives no view at all.
        if (!value || !value->isKindOf("UColorValue"))
            return nullptr;
    }
    const int32 style = parseFlagWords(styleText.text(), colorCellStyleWords);
    int32 radius = 0;
    // Without the property the radius stays 0, which selects the square drawing.
    if (const char* text = node->getProperty("radius"))
        radius = static_cast<int32>(FTypes::String(text).getInt64());
    auto* cell = new UColorCell(node->getRect(), value, style, radius);
    // Only the value made here is released, after the cell has taken its reference; one found
    // through the controller was never ours.
    if (ownValue)
        ownValue->release();
    return cell;
}
