/*
 * Opens a menu or list for the bound value and edits the value with the pick. onMouseDown looks
 * through a proxy and takes one of three routes: popupMenuValue for a value with its own menu,
 * popupTemporaryMenu for a menu made from the value's range, popupList for a scrolling list.
 * syncBounds cuts the arrow area off the text field, and the drawing methods start from those
 * bounds. menuOpen is set around the popup and switches the arrow's look. Wheel and keys change
 * the value without a popup.
 */
#include "gui/controls/UOptionMenu.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UPopupSelector.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueProxy.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"

namespace {

constexpr uint32 kMenuNoAccessLetters = 0x400;
constexpr uint32 kMenuColumns = 4;
constexpr int32 kArrowDown = 3;
constexpr int32 kDefaultListHeight = 100;
// Menus built from a value's positions stop here, however wide its range.
constexpr int64 kMaxOptionEntries = kMaxValueMenuEntries;

// The value behind a proxy.
UValue* finalValue(UValue* value)
{
    // A proxy without a final target is returned as it is, so a non-null argument never turns into
    // null.
    if (value && value->isKindOf("UValueProxy"))
        if (UValue* target = static_cast<UValueProxy*>(value)->getFinalTarget())
            return target;
    return value;
}

UMenuValue* asMenuValue(UValue* value)
{
    return value && value->isKindOf("UMenuValue") ? static_cast<UMenuValue*>(value) : nullptr;
}

// Holds a reference for a scope.
class Held
{
public:
    explicit Held(CmObject* object) : object(object)
    {
        if (object)
            object->addRef();
    }
    ~Held()
    {
        if (object)
            object->release();
    }
    // A copy would release the object a second time without having added a reference.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CmObject* object;
};

}  // namespace

CmObject* UOptionMenu::clone() const
{
    // The clone is given the same value object, not a copy of it. State the constructor does not
    // take has to be carried over by hand, as popupSize is below.
    auto* copy = new UOptionMenu(getFrame(), getStyle(), getValue(), getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    copy->popupSize = popupSize;
    return copy;
}

UOptionMenu::UOptionMenu(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth)
    : UTextDisplay(frame, style, value, title, displayWidth)
{
    finishConstruction(title);
}

UOptionMenu::UOptionMenu(const URect& frame, int32 style, UMenu* menu, const char* title, int32 displayWidth,
                         bool useTags)
    : UTextDisplay(frame, style, nullptr, title, displayWidth)
{
    // The base starts without a value because the menu value is made only here. UMenuValue
    // references the given menu instead of copying it, so the column flag set below shows wherever
    // else that menu is used.
    auto* menuValue = new UMenuValue(menu, useTags);
    if (style & kMenuBreak)
        menuValue->getUMenu()->setItemFlags(menuValue->getUMenu()->getItemFlags() | kMenuColumns);
    setValue(menuValue);
    menuValue->release();
    finishConstruction(title);
}

UOptionMenu::~UOptionMenu() = default;

void UOptionMenu::finishConstruction(const char* title)
{
    setAlignment(UDrawDevice::kAlignLeft);
    syncBounds();
    // Only a control that shows a title is made focusable here. With kSizeDisplay it keeps the
    // frame it was given; otherwise the frame is fitted to field and title.
    if (title && *title && !(getStyle() & kNoTitle))
    {
        setFocusable(true);
        if (!(getStyle() & kSizeDisplay))
            sizeToContent(0, 0);
    }
}

UMenu* UOptionMenu::getMenuEntries()
{
    UMenuValue* menuValue = asMenuValue(finalValue(getValue()));
    return menuValue ? menuValue->getUMenu() : nullptr;
}

void UOptionMenu::setMenu(UMenu* menu)
{
    auto* menuValue = new UMenuValue(menu, false);
    // Controller and tag are read from the old value, so this must come before setValue replaces
    // it, and the control must already have a value. The new one starts in index mode.
    menuValue->setController(getValue()->getController(), getValue()->getTag(), false);
    setValue(menuValue);
    menuValue->release();
}

int32 UOptionMenu::getArrowWidth() const
{
    if (getStyle() & kNoDropDown)
        return 0;
    if (getStyle() & kLed)
        return 7;
    return getStyle() & kBorder ? 15 : 12;
}

void UOptionMenu::syncBounds()
{
    // These styles have no separate arrow strip: the whole frame is the field, and drawDropDown
    // puts a rollover's arrow inside it.
    if (getStyle() & (kRollover | kInvisible))
    {
        setBounds(URect(0, 0, getFrame().getWidth(), getFrame().getHeight()));
        return;
    }
    UTextDisplay::syncBounds();
    // With kBorder and without kLed, a field 100 wide from the base class becomes 85 wide, leaving
    // 15 for the arrow.
    URect field(getBounds());
    field.right -= getArrowWidth();
    setBounds(field);
}

void UOptionMenu::sizeToContent(int32, int32)
{
    if (!hasTitle() || (getStyle() & kNoTitle))
        return;
    syncBounds();
    const int32 style = getStyle();
    int32 allowance = 16;
    if (style & kLed)
        allowance = style & kBorder ? 12 : 11;
    else if (style & kBorder)
        allowance = 19 + 2 * currentScheme().getMetric(UScheme::kDataFieldBorder);
    // With kLed and no border, a field 80 wide and a title 40 wide give a frame of 80 + 40 + 11 =
    // 131.
    const int32 width = getBounds().getWidth() + UFont::getStringWidth(titleFont(), getName().text()) + allowance;
    URect frame(getFrame());
    if (frame.getWidth() == width)
        return;
    frame.right = frame.left + width;
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, true);
    else
        setFrame(frame, false);
}

bool UOptionMenu::onSizeChanged(const URect& oldBounds)
{
    UControl::onSizeChanged(oldBounds);
    if (getBounds() != oldBounds)
    {
        syncBounds();
        invalidateFrame();
    }
    return true;
}

void UOptionMenu::getText(FString& out)
{
    if (getStyle() & kCommandMenu)
    {
        // A command menu shows a fixed label, the menu's title or else the control's name,
        // whatever the value is.
        UMenu* menu = getMenuEntries();
        out = menu ? menu->getTitle() : getName().text();
        return;
    }
    UTextDisplay::getText(out);
}

UFont* UOptionMenu::getFont()
{
    if (!(getStyle() & kRollover) || (isMouseOver() && !(getStyle() & kTransparent)))
        return UTextDisplay::getFont();
    // The rollover look writes a label over whatever lies beneath.
    UFont* shared = UTextDisplay::getFont();
    UScheme& scheme = currentScheme();
    *shared = scheme.getFont(UScheme::kLabelFont);
    // Colour and mode go into the font object the base class returned, not into a copy, and must
    // follow the assignment that overwrites it.
    shared->setColor(scheme.getColor(getValue()->isEnabled() ? UScheme::kLabelColor : UScheme::kLabelColorInactive));
    shared->setMode(0);
    return shared;
}

void UOptionMenu::drawArrow(UDrawPort& port, const URect& rect, int32 direction)
{
    static constexpr int8 kSegments[4][3][4] = {
        {{-1, 0, -1, -1}, {0, -2, 0, 1}, {1, -3, 1, 2}},
        {{-1, -3, -1, 2}, {0, -2, 0, 1}, {1, -1, 1, 0}},
        {{-3, 1, 2, 1}, {-2, 0, 1, 0}, {-1, -1, 0, -1}},
        {{-2, -1, 3, -1}, {-1, 0, 2, 0}, {0, 1, 1, 1}},
    };
    if (direction < 0 || direction > 3)
        return;
    // The table's offsets count from this centre, h before v, start before end. A rectangle from 0
    // to 12 across and 0 to 16 down has it at 5, 8.
    const int32 h = rect.left + (rect.right - rect.left) / 2 - 1;
    const int32 v = rect.top + (rect.bottom - rect.top) / 2;
    for (const auto& segment : kSegments[direction])
    {
        port.moveTo(UPoint(h + segment[0], v + segment[1]));
        port.lineTo(UPoint(h + segment[2], v + segment[3]));
    }
}

void UOptionMenu::drawDropDown(UDrawPort& port)
{
    const int32 style = getStyle();
    UScheme& scheme = currentScheme();
    URect rect;
    if (style & kRollover)
    {
        rect = URect(0, 2, getWidth(), getHeight() - 1);
        // The arrow takes the right end of the frame: in a rollover 100 wide without kLed it spans
        // 87 to 99.
        rect.left = rect.right - (style & kLed ? 8 : 13);
        rect.right -= 1;
    }
    else
    {
        rect = getBounds();
        rect.left = rect.right;
        rect.right += getArrowWidth();
        if ((style & kBorder) && !(style & kLed))
        {
            // The strip grows on every side by one pixel less than the border metric, 2 for a
            // metric of 3. That pushes its left edge into the field, so the edge is set again
            // afterwards.
            const int32 grow = scheme.getMetric(UScheme::kDataFieldBorder) - 1;
            rect.inset(-grow, -grow);
            rect.left = getBounds().right + 3;
        }
    }
    if (!(style & kLed))
    {
        // menuOpen picks the element, which is why onMouseDown redraws once before the popup and
        // once after it.
        scheme.drawElement(port, rect, menuOpen ? 10 : 9, nullptr);
        if (!menuOpen)
            rect.right -= 1;
        port.setPen(getValue()->isEnabled() ? UPen(UColor(0)) : scheme.getPen(UScheme::kLabelColorInactive));
    }
    else
    {
        if (!(style & (kTransparent | kRollover)))
        {
            port.setBrush(*getBackgroundBrush());
            port.fillRect(rect);
        }
        port.setPen(UPen(getLedGadgetColor()));
    }
    drawArrow(port, rect, kArrowDown);
}

bool UOptionMenu::drawBackground(const URect&)
{
    const int32 style = getStyle();
    if (style & kInvisible)
        return true;
    if ((style & kNoDropDown) && !(style & kBorder) && !hasTitle())
        return true;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    UScheme& scheme = currentScheme();
    if (style & kRollover)
    {
        if (isMouseOver() && getValue()->isEnabled())
        {
            if (style & kTransparent)
                scheme.drawListBoxFrame(port, getBounds(), false);
            else
                scheme.drawElement(port, getBounds(), 7, nullptr);
        }
        return true;
    }
    URect field(getBounds());
    // syncBounds took these 7 off for the arrow; with them back, border and title are laid out
    // around field and arrow together.
    if ((style & kLed) && !(style & kNoDropDown))
        field.right += 7;
    if (style & kBorder)
    {
        if (!(style & kLed))
        {
            const int32 border = scheme.getMetric(UScheme::kDataFieldBorder);
            URect outer(field);
            outer.inset(-border, -border);
            if (style & kTransparent)
                scheme.drawListBoxFrame(port, outer, false);
            else
                scheme.drawElement(port, outer, getValue()->isEnabled() ? 7 : 8, nullptr);
        }
        else
        {
            port.setPen(UPen(UTextDisplay::getFont()->getColor()));
            port.drawRect(field);
        }
    }
    if (!(style & kNoDropDown) || ((style & kTransparent) && (style & kBorder)))
        drawDropDown(port);
    // The title follows the arrow area.
    if (!(style & kNoDropDown) && !(style & kLed))
        field.right += 15;
    drawTitle(port, field);
    return true;
}

bool UOptionMenu::draw(const URect& rect)
{
    const int32 style = getStyle();
    if (style & kInvisible)
        return true;
    UValue* value = getValue();
    // With kHideFirst the lowest value shows as an empty control. A transparent one paints
    // nothing, so what lies beneath stays visible.
    if ((style & kHideFirst) && value->getValue() == value->getMin())
    {
        if (!(style & kTransparent))
        {
            UDrawPort port(this);
            port.setBrush(*getBackgroundBrush());
            port.fillRect(URect(0, 0, getWidth(), getHeight()));
        }
        return true;
    }
    if (!(style & kRollover))
        return UTextDisplay::draw(rect);
    UDrawPort port(this);
    if (isMouseOver() && value->isEnabled())
        drawDropDown(port);
    drawText(port, URect(3, 0, getWidth(), getHeight()));
    return true;
}

bool UOptionMenu::redraw(const URect& rect)
{
    if (getStyle() & kInvisible)
        return true;
    return UTextDisplay::redraw(rect);
}

UPoint UOptionMenu::menuAnchor()
{
    // The menu opens just below the control: a control 20 high with its corner at 300, 200 gives
    // 300, 220.
    UPoint anchor(0, 0);
    localToGlobal(anchor);
    anchor.v += getFrame().getHeight();
    return anchor;
}

void UOptionMenu::popupMenuValue(UMenuValue* menuValue)
{
    const int32 style = getStyle();
    UMenu* menu = menuValue->getUMenu();
    // Keeps the menu and its marked entry alive across the popup, whatever happens to the value's
    // own hold; the value itself is held by onMouseDown.
    Held heldMenu(menu);
    menuValue->buildMenu();
    if (style & kUpdateStates)
        menu->canSelect();  // recomputes the entries' enabled states
    UMenuItem* marked = nullptr;
    int32 currentTag = UMenu::kNoPreselect;
    if (!(style & kCommandMenu))
    {
        // buildMenu may have changed the entries, and in index mode an outdated range could clamp
        // the pick, so the range is renewed before the edit.
        menuValue->updateRange();
        marked = menuValue->getCurrentItem();
        if (marked)
            marked->setChecked(true);
        if (menuValue->isUseTags())
            currentTag = menuValue->getValue();
    }
    int32 tag = 0;
    UMenuItem* chosen = nullptr;
    const int32 position = menu->popup(menuAnchor(), -1, &tag, currentTag, &chosen);
    if (marked)
        marked->setChecked(false);
    if (position >= 0)
    {
        UValue* bound = getValue();
        bound->beginEdit();
        // The edit goes to the control's own value, which is the proxy if there is one.
        bound->edit(menuValue->isUseTags() ? tag : position);
        bound->endEdit();
    }
    menuValue->releaseMenu();
}

void UOptionMenu::popupTemporaryMenu(UValue* value)
{
    const int32 style = getStyle();
    const bool command = (style & kCommandMenu) != 0;
    auto* menu = new UMenu("", kMenuNoAccessLetters | ((style & kMenuBreak) ? kMenuColumns : 0));
    Held heldOwner(value->getController());
    const int32 current = value->getValue();
    // The range as a menu built by stepping would see it: with changes off,
    // which some values answer without their "none" position.
    const bool changesOff = (value->getFlags() & UValue::kChangesOff) != 0;
    value->enableChanges(false);
    const int64 low = value->getMin();
    int64 high = value->getMax();
    value->enableChanges(!changesOff);
    // The 64-bit limits keep a full int32 range from overflowing here.
    if (high - low >= kMaxOptionEntries)
        high = low + kMaxOptionEntries - 1;
    int32 currentTag = UMenu::kNoPreselect;
    FString title;
    for (int64 v = low; v <= high; ++v)
    {
        // The entry's text as the value would show it; the live value
        // stays where it is.
        value->formatValue(int32(v), title);
        // Tags start at 1 because 0 marks command entries. They serve the preselection only, as
        // the pick comes back as a position: with minimum 5, value 7 has tag 3 and position 2, and
        // 5 + 2 is 7 again.
        const int32 tag = command ? 0 : int32(v - low + 1);
        UMenuItem* item = menu->appendItem(title.text(), tag, nullptr, nullptr, 0);
        if (!command && v == current && item)
        {
            item->setChecked(true);
            currentTag = tag;
        }
    }
    const int32 position = menu->popup(menuAnchor(), -1, nullptr, currentTag, nullptr);
    if (position >= 0)
    {
        value->beginEdit();
        const int32 picked = int32(low + position);
        // Picking the current value again is no change, but a command has to fire on every pick.
        if (picked != current || command)
            value->edit(picked);
        value->endEdit();
    }
    menu->release();
}

void UOptionMenu::popupList(UValue* value, UMenuValue* menuValue)
{
    if (menuValue)
    {
        void* face = nullptr;
        // A successful query hands out a reference, which the release below gives back. No edit
        // follows, since the selector has done it.
        if (menuValue->queryInterface(IMenuPopupSelector::iid.bytes(), &face) == 0 && face)
        {
            auto* selector = static_cast<IMenuPopupSelector*>(face);
            UPoint anchor = menuAnchor();
            selector->popup(&anchor);
            selector->release();
            return;
        }
        menuValue->updateRange();
    }
    int32 width = popupSize.getWidth();
    // The width falls back from popupSize to the display width to the frame width, and the scroll
    // bar comes on top: display width 80 and a bar of 16 give 96.
    if (width <= 0)
        width = getDisplayWidth() > 0 ? getDisplayWidth() : getFrame().getWidth();
    width += currentScheme().getMetric(UScheme::kScrollBarWidth);
    const int32 height = popupSize.getHeight() > 0 ? popupSize.getHeight() : kDefaultListHeight;

    auto* list = new UStringList(URect(0, 0, width, height), UStringList::kPopupListStyle, 0, 0, nullptr);
    int32 selected = 0;
    const bool tagged = menuValue && menuValue->isUseTags();
    const int32 low = value->getMin();
    if (tagged)
    {
        // The first row with the value's tag, row 0 among them.
        UMenu* menu = menuValue->getUMenu();
        bool found = false;
        for (int32 i = 0; i < menu->getItemCount(); ++i)
        {
            UMenuItem* item = menu->getItem(i);
            // A null item still gets a row, so that row numbers keep matching getItem when the
            // pick is looked up below.
            list->addString(item ? item->getTitle() : "");
            if (item && item->getTag() == value->getValue() && !found)
            {
                selected = i;
                found = true;
            }
        }
    }
    else
    {
        FString title;
        const int64 high = int64(value->getMax()) - low >= kMaxOptionEntries ? low + kMaxOptionEntries - 1 : value->getMax();
        for (int64 v = low; v <= high; ++v)
        {
            value->formatValue(int32(v), title);
            list->addString(title.text());
        }
        selected = value->getValue() - low;
    }
    list->selectRow(selected);
    list->showCell(0, selected);
    UPoint anchor(0, getHeight());
    localToGlobal(anchor);
    // popupSize carries an offset as well as a size: its left and top shift the list away from the
    // spot below the control.
    anchor.h += popupSize.left;
    anchor.v += popupSize.top;
    UMatrixPopupSelector selector(list);
    int32 row = -1;
    int32 column = -1;
    const bool picked = selector.popup(anchor, &row, &column, 0);
    list->release();
    if (!picked)
        return;
    UValue* bound = getValue();
    bound->beginEdit();
    if (tagged)
    {
        if (UMenuItem* item = menuValue->getUMenu()->getItem(row))
            bound->edit(item->getTag());
    }
    else
        bound->edit(low + row);
    bound->endEdit();
}

bool UOptionMenu::onMouseDown(const UPoint&)
{
    UValue* bound = getValue();
    if (!bound || !bound->isEnabled())
        return true;
    // The popup and the edit can run code that closes the window or drops this control. The holds
    // keep the object valid for the lines after them, which still write menuOpen and ask for the
    // parent.
    Held heldControl(this);
    Held heldWindow(getWindow());
    const int32 style = getStyle();
    menuOpen = true;
    const bool pressedLook = !(style & (kNoDropDown | kTransparent)) || (style & kRollover);
    if (pressedLook)
        redraw(URect(0, 0, getWidth(), getHeight()));
    UValue* value = finalValue(bound);
    UMenuValue* menuValue = asMenuValue(value);
    Held heldValue(value);
    // kPopupSelect asks for the list, but on a menu value kCommandMenu or kUpdateStates overrides
    // it, since popupList acts on neither.
    if (menuValue && (!(style & kPopupSelect) || (style & (kCommandMenu | kUpdateStates))))
        popupMenuValue(menuValue);
    else if (!(style & kPopupSelect))
        popupTemporaryMenu(value);
    else
        popupList(value, menuValue);
    menuOpen = false;
    if (getParent() && (pressedLook || ((style & kRollover) && isMouseOver())))
        redraw(URect(0, 0, getWidth(), getHeight()));
    return true;
}

bool UOptionMenu::onMouseDownOutsideBounds(const UPoint& where)
{
    // A rollover's bounds cover its frame, so a press outside them is not its own. For other
    // styles the arrow lies outside the bounds, and a press there has to open the menu.
    if (getStyle() & kRollover)
        return false;
    if (getValue()->isEnabled())
        onMouseDown(where);
    return true;
}

void UOptionMenu::step(int32 direction)
{
    UValue* value = getValue();
    if (direction < 0)
        value->decrement();
    else
        value->increment();
    FString text;
    // Comparing the text rather than a menu entry lets the test work through proxies and for
    // values without a menu.
    value->getText(text);
    // A separator is no choice: one more step past it.
    if (std::strcmp(text.text(), UScheme::kSeparatorTitle) == 0)
    {
        if (direction < 0)
            value->decrement();
        else
            value->increment();
    }
}

int32 UOptionMenu::notify(FMessage* message)
{
    if (!message || !message->is("Wheel"))
        return UTextDisplay::notify(message);
    UValue* value = getValue();
    if (message->getIntAttr("Axis") == 2 || !value->isEnabled() || (getStyle() & kCommandMenu))
        return 1;
    int64 distance = message->getIntAttr("Distance");
    // The sign turns for values that are not choice lists: distance 120 increments a choice list
    // and decrements the others. Only the sign counts, so a large distance moves no farther than a
    // small one.
    if (value->getKind() != UValue::kChoiceListKind)
        distance = -distance;
    Held heldControl(this);
    Held heldWindow(getWindow());
    step(distance < 0 ? -1 : 1);
    return 1;
}

bool UOptionMenu::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValue();
    if ((getStyle() & kCommandMenu) || !value->isEnabled() || key.modifiers != 0)
        return false;
    const int32 current = value->getValue();
    int32 wanted = current;
    switch (key.virtualKey)
    {
        case UVirtualKeys::kEnd: wanted = value->getMax(); break;
        case UVirtualKeys::kHome: wanted = value->getMin(); break;
        case UVirtualKeys::kUp:
        case UVirtualKeys::kPageUp:
        case UVirtualKeys::kPadMinus: wanted = current > value->getMin() ? current - 1 : current; break;
        case UVirtualKeys::kDown:
        case UVirtualKeys::kPageDown:
        case UVirtualKeys::kPadPlus: wanted = current < value->getMax() ? current + 1 : current; break;
        default: return false;
    }
    // At a maximum of 7, Down leaves wanted at 7: nothing is edited, yet the key counts as
    // handled.
    if (wanted != current)
        value->edit(wanted);
    return true;
}

void UOptionMenu::onFocusLost()
{
    UTextDisplay::onFocusLost();
    UView* window = getWindow();
    if (!window)
        return;
    // drawFocus paints the ring outside the frame, so redrawing the control alone would leave it
    // standing. The window is invalidated with a margin of 10: a control 100 by 20 at 30, 40 gives
    // 20, 30 to 140, 70.
    UPoint offset(0, 0);
    getWindowOffset(offset);
    URect ring(0, 0, getWidth(), getHeight());
    ring.offset(offset.h, offset.v);
    ring.inset(-10, -10);
    window->invalidate(ring);
}

void UOptionMenu::drawFocus(bool on)
{
    if (!on || !(getStyle() & kBorder))
        return;
    UDrawPort port(this);
    port.setPen(UPen(currentScheme().getColor(UScheme::kFocus)));
    URect ring(0, 0, getWidth(), getHeight());
    ring.inset(-1, -1);
    port.drawRect(ring);
}

bool UOptionMenu::onMouseMove(const UPoint&)
{
    return true;
}

bool UOptionMenu::onMouseEnter()
{
    // Only rollovers record the mouse here, since their frame, arrow and font depend on it.
    if (!(getStyle() & kRollover))
        return false;
    setMouseOver(true);
    return true;
}

bool UOptionMenu::onMouseLeave()
{
    if (getStyle() & kRollover)
        setMouseOver(false);
    return true;
}
