/*
 * Turns presses and the Return key into edits of a value, and paints the result as one frame of a
 * vertical film strip. The base class decides when to act: most modes first follow the mouse to
 * its release, while others act on the press, and the mode then selects which edits are made. The
 * same value, together with the highlight and hover flags, yields the frame index that the derived
 * switch uses both for drawing and for hit-testing shaped images. Style and image must be in place
 * before the derived constructor sizes the control, because frame height depends on both.
 */
#include "gui/controls/USwitch.h"

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "skin/UIEventCollection.h"

namespace {

constexpr int32 kOnSwitchOn = 4;
constexpr int32 kOnSwitchOff = 5;

UBitmap* asBitmap(CmObject* object)
{
    return object && object->isKindOf("UBitmap") ? static_cast<UBitmap*>(object) : nullptr;
}

}  // namespace

// ---- the switch base --------------------------------------------------------------------------

UBitmap* USwitchBase::bitmapOf(CmObject* object)
{
    return asBitmap(object);
}

CmObject* USwitchBase::clone() const
{
    // The copy is built on the same value pointer and takes its own reference on the image. The
    // command is rebuilt from its category and name, since each switch releases its own GAction
    // when destroyed.
    auto* copy = new USwitchBase(getFrame(), getValue(), image, getStyle());
    if (command)
        copy->setCommand(command->getCategory(), command->getName());
    return copy;
}

USwitchBase::USwitchBase(const URect& frame, CmObject* switchImage, int32 style)
    : USwitchBase(frame, nullptr, switchImage, style)
{
}

USwitchBase::USwitchBase(const URect& frame, UValue* value, CmObject* switchImage, int32 style)
    : UControl(frame, nullptr, value ? value : nullptr), image(switchImage)
{
    // Later code uses getValue() without a null test, so a switch built without a value gets one
    // here. The release drops the creation reference once the control has been given the value.
    if (!value)
    {
        // A plain switch value of the switch's own.
        auto* own = new UValue;
        setValue(own);
        own->release();
    }
    UControl::setStyle(style);
    if (image)
        image->addRef();
}

USwitchBase::~USwitchBase()
{
    if (image)
        image->release();
    if (command)
        command->release();
}

void USwitchBase::setImage(CmObject* newImage)
{
    // The new image is retained before the old one is released; setting the same image again could
    // otherwise destroy it in between.
    if (newImage)
        newImage->addRef();
    if (image)
        image->release();
    image = newImage;
    invalidateAll();
}

void USwitchBase::setCommand(const char* category, const char* name)
{
    // The first call creates the action; later calls rename that same object, so a pointer
    // obtained from getCommand stays good.
    if (!command)
    {
        command = new GAction(category, name);
        return;
    }
    command->setCategory(category);
    command->setName(name);
}

int32 USwitchBase::getStateCount() const
{
    switch (getMode())
    {
        case kOnOff:
        case kOn:
        case kMenu:
        case kCommandMenu: return 2;
        // A multiple switch without states is drawn as one state.
        case kMultiple: return getValue()->getMax() > 0 ? getValue()->getMax() : 1;
        default: return 1;
    }
}

int32 USwitchBase::getFramesPerState() const
{
    return getStyle() & kRollover ? 3 : 2;
}

int32 USwitchBase::getFrameHeight() const
{
    UBitmap* bitmap = asBitmap(image);
    if (!bitmap)
        return getHeight();
    // The strip stacks every frame of every state. A bitmap 240 high in mode kOnOff with kRollover
    // has 2 * 3 = 6 frames of 40. The division drops a remainder, and its divisor is at least 2.
    return bitmap->getHeight() / (getStateCount() * getFramesPerState());
}

int32 USwitchBase::getPressedFrame() const
{
    // The order sets the priority: a held press wins over hover, and hover wins over the look
    // derived from the value. The hover frame exists only with kRollover, where each state has
    // three frames instead of two.
    if (isHilited())
        return 1;
    if ((getStyle() & kRollover) && isMouseOver())
        return 2;
    UValue* value = getValue();
    const int32 mode = getMode();
    if ((mode == kPush || mode == kButton || mode == kRepeat) && value->getValue() != value->getMin())
        return 1;
    if (mode == kMenu && value->getValue() > value->getMin())
        return 1;
    return 0;
}

int32 USwitchBase::getStateIndex() const
{
    UValue* value = getValue();
    // A disabled switch shows its first state, whatever its value holds.
    if (!value->isEnabled())
        return 0;
    switch (getMode())
    {
        case kOnOff:
        case kOn: return value->getValue() != value->getMin() ? 1 : 0;
        case kMultiple: return value->getValue();
        default: return 0;
    }
}

int32 USwitchBase::getFrameIndex() const
{
    // Frames are grouped by state. An on/off switch that is on and hovered under kRollover gives 2
    // + 1 * 3 = 5, the last of six frames; without kRollover, on and pressed gives 1 + 1 * 2 = 3.
    return getPressedFrame() + getStateIndex() * getFramesPerState();
}

bool USwitchBase::sendSwitchMouseDown()
{
    UValue* value = getValue();
    CmObject* owner = value->getController();
    // Without a controller to hear it, or with the value disabled, nothing is sent and the answer
    // is false.
    if (!owner || !value->isEnabled())
        return false;
    auto* message = new FMessage("Switch Mouse Down");
    message->setIntAttr("Tag", value->getTag());
    message->setObjectAttr("Control", this, 0);
    const int32 answer = owner->notify(message);
    message->release();
    return answer != 0;
}

void USwitchBase::update(CmObject* subject, int32 code)
{
    // The command runs only for code 1 coming from the switch's own value, and before the base
    // class handles the update. Other subjects and codes go straight to the base.
    if (command && (getStyle() & kAction) && code == 1 && subject == getValue())
        if (GCommandManager* manager = GCommandManager::instance())
            manager->interpret(command);
    UControl::update(subject, code);
}

void USwitchBase::redrawWhole()
{
    redraw(URect(0, 0, getWidth(), getHeight()));
}

void USwitchBase::setPressed(bool on)
{
    setHilite(on);
    redrawWhole();
}

bool USwitchBase::track()
{
    // The pressed look follows the pointer in and out while the button is held, repainting only
    // when it crosses the edge.
    setPressed(true);
    while (UMouseTracking::isButtonDown())
    {
        UPoint where = UMouseTracking::getGlobalMouse();
        globalToLocal(where);
        const bool inside = containsPoint(where);
        if (inside != isHilited())
            setPressed(inside);
        UMouseTracking::pause();
    }
    // The position is read again after the release, as the pointer may have moved since the last
    // pass. On success the highlight is cleared without a repaint, which is left to the caller's
    // edit or redraw; a release outside repaints here and cancels the click.
    UPoint where = UMouseTracking::getGlobalMouse();
    globalToLocal(where);
    setHilite(false);
    if (!containsPoint(where))
    {
        redrawWhole();
        return false;
    }
    return true;
}

void USwitchBase::waitForRelease(bool repeat)
{
    int64 last = UController::getCurrentTicks();
    int32 interval = kFirstRepeat;
    while (UMouseTracking::isButtonDown())
    {
        UMouseTracking::pause();
        if (!repeat)
            continue;
        const int64 now = UController::getCurrentTicks();
        // The caller has already made the first edit. With a wait starting at tick 1000, the next
        // edit comes on the first pass at or after 1650, and then at least 50 ticks after each
        // edit. Time is counted from the actual edit, so a slow pass delays later ones rather than
        // causing a burst.
        if (now - last >= interval)
        {
            getValue()->edit(getValue()->getMax());
            last = now;
            interval = kRepeatInterval;
        }
    }
}

bool USwitchBase::onMouseDown(const UPoint&)
{
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    const int32 style = getStyle();
    // An unmodified click is turned down before any tracking or change of look.
    if ((style & kModifiedClick) && UController::getKeyModifiers() == 0)
        return false;
    const int32 mode = getMode();
    const bool notifyOnEdit = value->isNotifyOnEdit();
    // These styles and modes act on the press itself. The rest must first pass track, so a release
    // outside the switch leaves the value untouched.
    const bool immediate = (style & (kImmediate | kClickThrough)) || notifyOnEdit || mode == kMenu ||
                           mode == kCommandMenu || mode == kRepeat || mode == kNotify;
    bool tracked = false;
    if (!immediate)
    {
        if (!track())
            return true;
        tracked = true;
    }
    // The owner may let go of the value or the window of the switch while
    // it hears of the click.
    addRef();
    value->addRef();
    switch (mode)
    {
        case kOnOff:
            sendModifierClick();
            if (notifyOnEdit)
                value->beginEdit();
            // Only the minimum counts as off: with a range of 0 to 3, a value of 0 goes to 3,
            // while 1, 2 or 3 goes to 0.
            if (value->getValue() == value->getMin())
            {
                UIEventCollection::fireGlobal(this, kOnSwitchOn);
                value->edit(value->getMax());
            }
            else
            {
                UIEventCollection::fireGlobal(this, kOnSwitchOff);
                value->edit(value->getMin());
            }
            // With notify-on-edit the edit stays open for as long as the button is held, so
            // endEdit marks the release. The repaint shows the new state during that wait.
            if (notifyOnEdit)
            {
                redrawWhole();
                waitForRelease(false);
                value->endEdit();
            }
            break;
        case kOn:
            sendModifierClick();
            UIEventCollection::fireGlobal(this, kOnSwitchOn);
            value->edit(value->getMax());
            // Needed even if the value was already at its maximum, because track cleared the
            // highlight without painting.
            redrawWhole();
            break;
        case kOff:
            sendModifierClick();
            UIEventCollection::fireGlobal(this, kOnSwitchOff);
            value->edit(value->getMin());
            redrawWhole();
            break;
        case kMenu:
        case kCommandMenu:
        {
            setPressed(true);
            sendModifierClick();
            // The menu opens at the switch's lower left corner, converted to global coordinates.
            UPoint corner(0, getHeight());
            localToGlobal(corner);
            popupValueMenu(corner, value, true, mode == kCommandMenu);
            redrawWhole();
            // A command menu keeps no selection: its value returns to 0 once the popup call is
            // over.
            if (mode == kCommandMenu)
                value->setValue(0);
            setPressed(false);
            break;
        }
        // This mode leaves the value alone; the owner gets the message at the press, and the
        // pressed look lasts until the release.
        case kNotify:
            setPressed(true);
            sendModifierClick();
            sendSwitchMouseDown();
            waitForRelease(false);
            setPressed(false);
            break;
        default:
            setPressed(true);
            sendModifierClick();
            if (notifyOnEdit)
                value->beginEdit();
            value->edit(value->getMax());
            // If track ran, the button is already up and the two edits follow each other directly.
            // Otherwise the value stays at its maximum until the release, with repeated edits in
            // mode kRepeat.
            if (!tracked)
                waitForRelease(mode == kRepeat);
            if (mode == kButton)
                value->setValue(value->getMin());
            else
                value->edit(value->getMin());
            if (notifyOnEdit)
                value->endEdit();
            setPressed(false);
            break;
    }
    value->release();
    release();
    // Uses the local copy of the style, since the release above may have destroyed the switch.
    return !(style & kClickThrough);
}

bool USwitchBase::onMouseEnter()
{
    if (!(getStyle() & kRollover))
        return false;
    setMouseOver(true);
    return true;
}

bool USwitchBase::onMouseLeave()
{
    if (getStyle() & kRollover)
        setMouseOver(false);
    return true;
}

bool USwitchBase::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey != UVirtualKeys::kReturn)
        return false;
    // A disabled switch still answers true to Return, but changes nothing.
    if (!isEnabled())
        return true;
    UValue* value = getValue();
    const bool notifyOnEdit = value->isNotifyOnEdit();
    addRef();
    value->addRef();
    switch (getMode())
    {
        case kPush:
        case kOn:
        case kButton:
        case kRepeat:
            setPressed(true);
            if (notifyOnEdit)
                value->beginEdit();
            value->edit(value->getMax());
            // A key press has no release to wait for here, so a fixed hold keeps the pressed look
            // visible.
            UController::sleep(kReturnHold);
            if (notifyOnEdit)
                value->endEdit();
            if (getMode() == kButton)
                value->setValue(value->getMin());
            else
                value->edit(value->getMin());
            setPressed(false);
            break;
        case kOnOff:
            sendModifierClick();
            if (notifyOnEdit)
                value->beginEdit();
            value->edit(value->getValue() == value->getMin() ? value->getMax() : value->getMin());
            if (notifyOnEdit)
            {
                redrawWhole();
                UController::sleep(kReturnHold);
                value->endEdit();
            }
            break;
        case kNotify:
        {
            setPressed(true);
            const int64 start = UController::getCurrentTicks();
            sendSwitchMouseDown();
            // The time the owner spent handling the message counts towards the hold: after 50
            // ticks the switch sleeps for 80 more, and after 200 it does not sleep at all.
            const int64 spent = int64(UController::getCurrentTicks()) - start;
            if (spent < kReturnHold)
                UController::sleep(int32(kReturnHold - spent));
            setPressed(false);
            break;
        }
        // kOff, the two menu modes and kMultiple do nothing on Return, though the key is still
        // answered with true.
        default: break;
    }
    value->release();
    release();
    return true;
}

void USwitchBase::drawFocus(bool on)
{
    if (!isEnabled())
        return;
    // The ring is painted over the image, so removing it means drawing the whole switch again.
    // That draw puts the ring back if hasFocus still answers true.
    if (!on)
    {
        draw(URect(0, 0, getWidth(), getHeight()));
        return;
    }
    UDrawPort port(this);
    URect ring(3, 3, getWidth() - 4, getHeight() - 4);
    // The ring shifts by one pixel along with the pressed look. On an 82 by 26 switch it moves
    // from (3, 3, 78, 22) to (4, 4, 79, 23). The test is against 0, not the value's minimum.
    if (isHilited() || getValue()->getValue() != 0)
        ring.offset(1, 1);
    drawDottedFrame(port, ring, false);
}

// ---- the film-strip switch --------------------------------------------------------------------

CmObject* USwitch::clone() const
{
    auto* copy = new USwitch(getFrame(), getValue(), getImage(), getStyle());
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

USwitch::USwitch(const URect& frame, CmObject* switchImage, int32 style)
    : USwitch(frame, nullptr, switchImage, style)
{
}

USwitch::USwitch(const URect& frame, UValue* value, CmObject* switchImage, int32 style)
    : USwitchBase(frame, value, switchImage, style)
{
    // Runs after the base constructor because the frame height needs the image and the style's
    // mode and rollover flag.
    sizeToFrame();
}

void USwitch::sizeToFrame()
{
    URect frame(getFrame());
    // A bitmap overrides the size passed in but keeps the top left corner: a strip 60 wide and 240
    // high with six frames makes the switch 60 by 40. Without a bitmap, a frame that is not empty
    // is kept as given, and an empty one gets the button size at (0, 0).
    if (UBitmap* bitmap = asBitmap(getImage()))
    {
        frame.right = frame.left + bitmap->getWidth();
        frame.bottom = frame.top + getFrameHeight();
        setFrameRect(frame);
        syncBounds();
        return;
    }
    if (frame.isEmpty())
    {
        UScheme* scheme = UScheme::getScheme();
        const int32 w = scheme ? scheme->getMetric(UScheme::kButtonWidth) : 82;
        const int32 h = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 26;
        setFrame(URect(0, 0, w, h), true);
    }
}

void USwitch::drawFrame(UDrawPort& port, int16 mode)
{
    UBitmap* bitmap = asBitmap(getImage());
    if (!bitmap)
        return;
    // Frame 5 at a height of 40 starts at row 200. The source rectangle has the view's size, so
    // the copy covers exactly one frame only while the view keeps the size set by sizeToFrame.
    const int32 top = getFrameIndex() * getFrameHeight();
    port.drawBitmapRect(bitmap, URect(0, top, getWidth(), top + getHeight()), URect(0, 0, getWidth(), getHeight()),
                        mode);
}

int32 USwitch::notify(FMessage* message)
{
    // Wheel messages stop here with answer 0 and do not reach UControl.
    if (message && message->is("Wheel"))
        return 0;
    return UControl::notify(message);
}

bool USwitch::draw(const URect&)
{
    UDrawPort port(this);
    const bool enabled = getValue()->isEnabled();
    drawFrame(port, enabled ? 4 : 5);
    if (enabled && hasFocus())
        drawFocus(true);
    return true;
}

bool USwitch::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    // While drawing is deferred, the area is only marked and painted later.
    if (isDrawingDeferred())
    {
        invalidate(rect);
        return true;
    }
    UBitmap* bitmap = asBitmap(getImage());
    // An opaque, enabled image covers its old pixels and can be drawn directly. A transparent or
    // disabled one goes through the window, so that what lies behind it is painted again first.
    if ((!bitmap || !bitmap->hasTransparentColor()) && getValue()->isEnabled())
        return draw(rect);
    invalidate(rect);
    if (UWindow* window = getControlWindow())
        window->redrawWindow(true);
    return true;
}

bool USwitch::onMouseDown(const UPoint& where)
{
    UBitmap* bitmap = asBitmap(getImage());
    if ((getStyle() & kShaped) && bitmap && bitmap->hasTransparentColor() && bitmap->isKindOf("UDIBitmap"))
    {
        auto* pixels = static_cast<UDIBitmap*>(bitmap);
        // The click is looked up in the frame now showing: row 12 of frame 5, at height 40, is
        // strip row 212.
        const int32 row = where.v + getFrameIndex() * getFrameHeight();
        // The bounds and depth tests guard the pixel read below, which assumes four bytes per
        // pixel. When they fail, the click is handled as on an unshaped switch.
        if (where.h >= 0 && where.h < pixels->getWidth() && row >= 0 && row < pixels->getHeight() &&
            pixels->getDepth() == 32)
        {
            const uint8* bits = pixels->getBits();
            const uint8* pixel = bits + size_t(row) * pixels->getRowBytes() + size_t(where.h) * 4;
            // A first byte of 0 puts the point outside the shape, so the click is refused before
            // the value or the look changes.
            if (pixel[0] == 0)
                return false;
        }
    }
    return USwitchBase::onMouseDown(where);
}
