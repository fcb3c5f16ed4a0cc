// The menus on a display: a menu opens in a window of its own, drawn by us;
// while it is open the pointer and the keyboard belong to it (a grab), and
// the mouse and the keys pick an item: moving highlights, a release over an
// item chooses it, the arrows move between items and into or out of
// sub-menus (and between the strip's menus), Return chooses, Escape or a
// click elsewhere closes, a letter chooses the item of that mnemonic. The
// strip is drawn at the top of the window that shows the bar; a press on
// one of its titles opens that menu. A menu opened by a press (a strip's
// title, a pop-up button) takes the press's release as the end of a click
// when the pointer stayed where it was pressed: the menu stays open for the
// next click. Dragged away first, the release chooses the item under it, or
// closes the menu outside it, in one gesture. A stop signal closes the menus
// without a choice, so that the program's quit does not wait for the user to
// close them.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/system/StopSignals.h"
#include "platform/window/MenuInternals.h"
#include "platform/window/NativeWindows.h"

namespace tw::platform {

namespace {

// Mac virtual key codes of the keys the menus answer.
constexpr uint32 kReturnKey = 36;
constexpr uint32 kEnterKey = 76;
constexpr uint32 kEscapeKey = 53;
constexpr uint32 kLeftKey = 123;
constexpr uint32 kRightKey = 124;
constexpr uint32 kDownKey = 125;
constexpr uint32 kUpKey = 126;

// How long the menus wait for input at a time: the stop flag is looked at
// between waits.
constexpr EventTime kMenuWait = 0.05;

// How far the pointer may move, with the button that opened a menu held,
// for the release still to end a click rather than a drag.
constexpr int32 kClickSlop = 4;

bool choosable(const MenuRow& row)
{
    return !row.separator && row.enabled && row.subMenu == nullptr;
}

// Whether the press that opens a menu now is still on: its button is held,
// or its release waits in the queue, since a quick click is read whole
// before the program handles its press.
bool openingPressIsOn()
{
    if (windowBackend().buttonState() != 0)
        return true;
    static constexpr EventTypeSpec kRelease[] = {{kEventClassMouse, kEventMouseUp}};
    EventRef waiting = nullptr;
    return receiveNextEvent(kRelease, 0, EventPull::LeaveInQueue, &waiting) == noErr && waiting != nullptr;
}

// One run of the menus: the open menus from the first to the deepest.
class MenuTracker
{
public:
    struct Level
    {
        MenuRef menu = nullptr;
        WindowRef window = nullptr;
        ShortRect bounds;
        std::vector<MenuRow> rows;
        int32 highlighted = -1;
    };

    // Where a run ended: the menu and row chosen, or nothing.
    struct Choice
    {
        MenuRef menu = nullptr;
        MenuRow row;
        bool chosen = false;
    };

    ~MenuTracker() { closeFrom(0); }

    // Opens a menu in a window of its own, its top left at the point.
    void open(MenuRef menu, ShortPoint topLeft, int32 highlighted)
    {
        Level level;
        level.menu = menu;
        level.highlighted = highlighted;
        level.window = openMenuWindow(menu, topLeft, highlighted);
        level.rows = menuRows(menu);  // as the opening refresh left them
        if (level.window)
        {
            level.bounds = level.window->content;
            showWindow(level.window);
        }
        levels.push_back(level);
    }

    void closeFrom(size_t depth)
    {
        while (levels.size() > depth)
        {
            closeMenuWindow(levels.back().window);
            levels.pop_back();
        }
    }

    void highlight(size_t depth, int32 row)
    {
        Level& level = levels[depth];
        if (level.highlighted == row)
            return;
        level.highlighted = row;
        drawMenuWindow(level.window, level.menu, row);
    }

    // The deepest open menu that holds the point, -1 for none.
    int32 levelAt(ShortPoint point) const
    {
        for (size_t i = levels.size(); i-- > 0;)
            if (levels[i].bounds.contains(point))
                return int32(i);
        return -1;
    }

    // Opens the sub-menu of the highlighted row of a level beside it, or
    // closes the levels below when that row has none.
    void followSubMenu(size_t depth)
    {
        const Level& level = levels[depth];
        const MenuRow* row = level.highlighted >= 0 ? &level.rows[size_t(level.highlighted)] : nullptr;
        MenuRef sub = row && row->enabled ? row->subMenu : nullptr;
        if (levels.size() > depth + 1 && levels[depth + 1].menu == sub)
            return;
        closeFrom(depth + 1);
        if (sub)
            open(sub, {int16(level.bounds.top + menuRowTop(level.menu, level.highlighted) - 1),
                       int16(level.bounds.right - 2)},
                 -1);
    }

    // The next row of a level that can be highlighted, moving by step.
    static int32 nextRow(const Level& level, int32 from, int32 step)
    {
        const auto count = int32(level.rows.size());
        for (int32 i = 1; i <= count; ++i)
        {
            const int32 row = ((from < 0 && step < 0 ? count : from) + step * i + count * 2) % count;
            if (!level.rows[size_t(row)].separator && level.rows[size_t(row)].enabled)
                return row;
        }
        return -1;
    }

    std::vector<Level> levels;
};

// The strip: where the titles are on the screen.
struct StripPlace
{
    WindowRef window = nullptr;
    ShortRect bounds;
};

StripPlace stripPlace()
{
    StripPlace place;
    place.window = getMenuBarWindow();
    if (!place.window || place.window->menuStrip <= 0)
        return {};
    const ShortRect& content = place.window->content;
    place.bounds = {int16(content.top - place.window->menuStrip), content.left, content.top, content.right};
    return place;
}

// The title of the strip at a global point, null for none.
MenuRef stripTitleAt(const StripPlace& place, ShortPoint point)
{
    if (!place.window || !place.bounds.contains(point))
        return nullptr;
    for (const StripTitle& title : stripTitles(place.bounds.width()))
        if (point.h >= place.bounds.left + title.left && point.h < place.bounds.left + title.left + title.width)
            return title.menu;
    return nullptr;
}

ShortPoint belowTitle(const StripPlace& place, MenuRef menu)
{
    for (const StripTitle& title : stripTitles(place.bounds.width()))
        if (title.menu == menu)
            return {place.bounds.bottom, int16(place.bounds.left + title.left)};
    return {place.bounds.bottom, place.bounds.left};
}

class X11MenuBackend final : public MenuBackend
{
public:
    bool keepsLog() const override { return false; }

    int32 popUp(MenuRef menu, int16 top, int16 left, MenuItemIndex popUpItem) override
    {
        MenuTracker tracker;
        int32 preselected = -1;
        const std::vector<MenuRow> rows = menuRows(menu);
        const MenuItemIndex wanted = menu->preselected != 0 ? menu->preselected : popUpItem;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].item == wanted && menu->preselected != 0)
                preselected = int32(i);
        const bool pressed = openingPressIsOn();
        tracker.open(menu, {top, left}, preselected);
        const MenuTracker::Choice choice = track(tracker, nullptr, pressed, windowBackend().globalMouse());
        if (!choice.chosen || choice.row.standardCommand != 0)
            return 0;
        return (int32(getMenuID(choice.menu)) << 16) | int32(choice.row.item);
    }

    void stripChanged() override
    {
        WindowRef window = getMenuBarWindow();
        const int16 height = getMenuStripHeight();
        if (shownOn != window && shownOn && isValidWindow(shownOn))
            setWindowMenuStrip(shownOn, 0);
        shownOn = window;
        if (window)
        {
            setWindowMenuStrip(window, height);
            paintStrip(nullptr);
        }
        installStripHandler();
    }

    void forgetWindow(WindowRef window) override
    {
        if (shownOn == window)
            shownOn = nullptr;
    }

    // A bar installed before any document window, or whose window went,
    // comes to the next document window shown (not to a menu or an alert
    // that shows first).
    bool stripWanted() const override
    {
        return shownOn == nullptr && getMenuBarWindow() != nullptr && getMenuStripHeight() > 0;
    }

    void windowResized(WindowRef window) override
    {
        if (window == shownOn && window == getMenuBarWindow())
            paintStrip(nullptr);
    }

private:
    // The strip's pixels, drawn again (with a title shown open).
    void paintStrip(MenuRef openMenu)
    {
        WindowRef window = getMenuBarWindow();
        if (!window || window->menuStrip <= 0)
            return;
        if (DrawContext* context = beginMenuStripContext(window))
        {
            drawMenuStrip(*context, window->content.width(), window->menuStrip, openMenu);
            endMenuStripContext(window, context);
        }
    }

    void installStripHandler()
    {
        if (handlerInstalled)
            return;
        static constexpr EventTypeSpec kPresses[] = {{kEventClassMouse, kEventMouseDown}};
        installEventHandler(getEventDispatcherTarget(), onPress, kPresses, this, nullptr);
        handlerInstalled = true;
    }

    static EventStatus onPress(EventHandlerCallRef, EventRef event, void* self)
    {
        FloatPoint where;
        if (event->get(kEventParamMouseLocation, typeHIPoint, where) != noErr)
            return eventNotHandledErr;
        const ShortPoint point{int16(where.y), int16(where.x)};
        const StripPlace place = stripPlace();
        // A window in front of the strip (a dialog over the editor) takes
        // the presses on it itself.
        WindowRef hit = nullptr;
        if (!place.window || findWindow(point, &hit) != inMenuBar || hit != place.window)
            return eventNotHandledErr;
        MenuRef menu = stripTitleAt(place, point);
        if (!menu || !menu->enabled)
            return noErr;
        static_cast<X11MenuBackend*>(self)->trackStrip(menu, place, point);
        return noErr;
    }

    void trackStrip(MenuRef menu, const StripPlace& place, ShortPoint pressedAt)
    {
        MenuTracker tracker;
        tracker.open(menu, belowTitle(place, menu), -1);
        paintStrip(menu);
        const MenuTracker::Choice choice = track(tracker, &place, true, pressedAt);
        tracker.closeFrom(0);
        paintStrip(nullptr);
        if (choice.chosen)
            sendMenuCommand(choice.menu, choice.row);
    }

    // Runs the open menus until an item is chosen or they are closed;
    // pressed: the button that opened them is held, pressed at pressedAt.
    MenuTracker::Choice track(MenuTracker& tracker, const StripPlace* strip, bool pressed, ShortPoint pressedAt)
    {
        static constexpr EventTypeSpec kInput[] = {
            {kEventClassMouse, kEventMouseDown},     {kEventClassMouse, kEventMouseUp},
            {kEventClassMouse, kEventMouseMoved},    {kEventClassMouse, kEventMouseDragged},
            {kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyRepeat},
        };
        MenuTracker::Choice choice;
        if (tracker.levels.empty() || !tracker.levels.front().window)
            return choice;
        windowBackend().grabInput(tracker.levels.front().window);
        bool dragged = false;  // beyond the slop since the press that opened the menu
        bool done = false;
        while (!done && !tracker.levels.empty() && !stopRequested())
        {
            EventRef event = nullptr;
            if (receiveNextEvent(kInput, kMenuWait, EventPull::Remove, &event) != noErr || !event)
                continue;
            if (event->getClass() == kEventClassMouse)
            {
                FloatPoint where;
                event->get(kEventParamMouseLocation, typeHIPoint, where);
                const ShortPoint point{int16(where.y), int16(where.x)};
                const EventKind kind = event->getKind();
                const int32 depth = tracker.levelAt(point);
                if (kind == kEventMouseMoved || kind == kEventMouseDragged)
                {
                    if (pressed && (std::abs(point.h - pressedAt.h) > kClickSlop ||
                                    std::abs(point.v - pressedAt.v) > kClickSlop))
                        dragged = true;
                    if (depth >= 0)
                    {
                        MenuTracker::Level& level = tracker.levels[size_t(depth)];
                        tracker.highlight(size_t(depth), menuRowAt(level.menu, point.v - level.bounds.top));
                        tracker.followSubMenu(size_t(depth));
                    }
                    else if (MenuRef other = strip ? stripTitleAt(*strip, point) : nullptr;
                             other && other != tracker.levels.front().menu && other->enabled)
                    {
                        tracker.closeFrom(0);
                        tracker.open(other, belowTitle(*strip, other), -1);
                        paintStrip(other);
                    }
                }
                else if (kind == kEventMouseDown && depth < 0)
                {
                    // A press outside the menus closes them (a press on the
                    // open title too).
                    done = true;
                }
                else if (kind == kEventMouseUp && pressed && !dragged)
                {
                    // The end of the click that opened the menus: they stay
                    // open for the next click.
                    pressed = false;
                }
                else if (kind == kEventMouseUp)
                {
                    if (depth >= 0)
                    {
                        MenuTracker::Level& level = tracker.levels[size_t(depth)];
                        const int32 row = menuRowAt(level.menu, point.v - level.bounds.top);
                        if (row >= 0 && choosable(level.rows[size_t(row)]))
                        {
                            choice = {level.menu, level.rows[size_t(row)], true};
                            done = true;
                        }
                    }
                    else
                    {
                        done = !(strip && strip->bounds.contains(point));
                    }
                    pressed = false;
                }
            }
            else
            {
                uint32 key = 0;
                char character = 0;
                event->get(kEventParamKeyCode, typeUInt32, key);
                event->get(kEventParamKeyMacCharCodes, typeChar, character);
                done = onKey(tracker, strip, key, character, choice);
            }
            event->release();
        }
        windowBackend().grabInput(nullptr);
        return choice;
    }

    // One key while the menus are open; true when they close.
    bool onKey(MenuTracker& tracker, const StripPlace* strip, uint32 key, char character, MenuTracker::Choice& choice)
    {
        const size_t depth = tracker.levels.size() - 1;
        MenuTracker::Level& level = tracker.levels[depth];
        switch (key)
        {
        case kEscapeKey:
            return true;
        case kUpKey:
        case kDownKey:
            tracker.highlight(depth, MenuTracker::nextRow(level, level.highlighted, key == kUpKey ? -1 : 1));
            return false;
        case kRightKey:
            if (level.highlighted >= 0 && level.rows[size_t(level.highlighted)].subMenu)
            {
                tracker.followSubMenu(depth);
                if (tracker.levels.size() > depth + 1)
                    tracker.highlight(depth + 1, MenuTracker::nextRow(tracker.levels[depth + 1], -1, 1));
            }
            else if (strip)
                switchStripMenu(tracker, *strip, 1);
            return false;
        case kLeftKey:
            if (depth > 0)
                tracker.closeFrom(depth);
            else if (strip)
                switchStripMenu(tracker, *strip, -1);
            return false;
        case kReturnKey:
        case kEnterKey:
            if (level.highlighted >= 0 && choosable(level.rows[size_t(level.highlighted)]))
            {
                choice = {level.menu, level.rows[size_t(level.highlighted)], true};
                return true;
            }
            tracker.followSubMenu(depth);
            return false;
        default:
            break;
        }
        // A letter: the item whose mnemonic it is.
        const int wanted = std::toupper(static_cast<unsigned char>(character));
        for (size_t i = 0; wanted != 0 && i < level.rows.size(); ++i)
        {
            const MenuRow& row = level.rows[i];
            if (row.mnemonic == 0 || std::toupper(int(row.mnemonic)) != wanted || row.separator || !row.enabled)
                continue;
            tracker.highlight(depth, int32(i));
            if (row.subMenu)
            {
                tracker.followSubMenu(depth);
                return false;
            }
            choice = {level.menu, row, true};
            return true;
        }
        return false;
    }

    void switchStripMenu(MenuTracker& tracker, const StripPlace& strip, int32 step)
    {
        const std::vector<StripTitle> titles = stripTitles(strip.bounds.width());
        const MenuRef current = tracker.levels.front().menu;
        auto at = std::find_if(titles.begin(), titles.end(), [current](const StripTitle& t) { return t.menu == current; });
        if (at == titles.end() || titles.empty())
            return;
        const auto count = int32(titles.size());
        int32 index = int32(at - titles.begin());
        for (int32 i = 0; i < count; ++i)
        {
            index = (index + step + count) % count;
            if (titles[size_t(index)].menu->enabled)
                break;
        }
        MenuRef next = titles[size_t(index)].menu;
        tracker.closeFrom(0);
        tracker.open(next, belowTitle(strip, next), -1);
        paintStrip(next);
    }

private:
    WindowRef shownOn = nullptr;
    bool handlerInstalled = false;  // on the dispatcher, until its handlers are reset

public:
    void reset() override
    {
        shownOn = nullptr;
        handlerInstalled = false;
    }
};

X11MenuBackend& x11()
{
    static auto* backend = new X11MenuBackend;  // lives as long as the process
    return *backend;
}

}  // namespace

MenuBackend& x11MenuBackend()
{
    return x11();
}

}  // namespace tw::platform
