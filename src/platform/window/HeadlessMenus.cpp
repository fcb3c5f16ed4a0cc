// The headless menu backend: every call of the menu layer is logged, the
// user's part (opening a menu, choosing an item, answering a pop-up) comes
// from tests.
#include "platform/window/MenuInternals.h"

namespace tw::platform {

namespace {

// A pop-up answer waiting to be used. `given` tells a waiting answer from none, and a null menu
// stands for whichever menu is popped up.
struct ScriptedAnswer
{
    bool given = false;
    MenuRef menu = nullptr;
    MenuItemIndex item = 0;
};

class HeadlessMenuBackend final : public MenuBackend
{
public:
    bool keepsLog() const override { return true; }

    int32 popUp(MenuRef menu, int16 top, int16 left, MenuItemIndex) override
    {
        // The place is recorded even when no answer is waiting.
        lastPopup = {top, left};
        if (!answer.given)
            return 0;
        // The answer is cleared before it is checked, so it serves one pop-up even if it turns out
        // to be unusable.
        const ScriptedAnswer given = answer;
        answer = {};
        MenuRef chosen = given.menu != nullptr ? given.menu : menu;
        if (given.item == 0 || !isValidMenu(chosen))
            return 0;
        // The menu ID goes in the high 16 bits and the item in the low 16: menu 3, item 5 gives
        // 0x00030005. A result of 0 means nothing was chosen.
        return (int32(getMenuID(chosen)) << 16) | int32(given.item);
    }

    void reset() override
    {
        calls.clear();
        answer = {};
        lastPopup = {};
    }

    std::vector<std::string> calls;
    ScriptedAnswer answer;
    ShortPoint lastPopup;
};

HeadlessMenuBackend& headless()
{
    static auto* backend = new HeadlessMenuBackend;  // lives as long as the process
    return *backend;
}

}  // namespace

MenuBackend& headlessMenuBackend()
{
    return headless();
}

void logMenuCall(const std::string& line)
{
    headless().calls.push_back(line);
}

void HeadlessMenus::reset()
{
    resetMenus();
}

const std::vector<std::string>& HeadlessMenus::log()
{
    // The reference follows the live log, so copy it to keep a state across further calls or
    // clearLog.
    return headless().calls;
}

void HeadlessMenus::clearLog()
{
    headless().calls.clear();
}

void HeadlessMenus::openMenu(MenuRef menu)
{
    sendMenuOpening(menu);
}

bool HeadlessMenus::chooseItem(MenuRef menu, MenuItemIndex item)
{
    if (!isValidMenu(menu))
        return false;
    // Separators and rows carrying a standard command are passed over even when their item number
    // matches. A disabled match ends the search with false and sends nothing.
    for (const MenuRow& row : menuRows(menu))
        if (row.item == item && row.standardCommand == 0 && !row.separator)
        {
            if (!row.enabled)
                return false;
            sendMenuCommand(menu, row);
            return true;
        }
    return false;
}

bool HeadlessMenus::chooseStandardCommand(uint32 command)
{
    // The first row with the command, in menu bar order, decides: if it is disabled the answer is
    // false, even when a later menu has an enabled one.
    for (MenuRef menu : getMenuBarMenus())
        for (const MenuRow& row : menuRows(menu))
            if (row.standardCommand == command)
            {
                if (!row.enabled)
                    return false;
                sendMenuCommand(menu, row);
                return true;
            }
    return false;
}

void HeadlessMenus::answerNextPopup(MenuRef menu, MenuItemIndex item)
{
    // A second call before the pop-up opens replaces the waiting answer; answers don't queue.
    headless().answer = {true, menu, item};
}

ShortPoint HeadlessMenus::lastPopupLocation()
{
    return headless().lastPopup;
}

}  // namespace tw::platform
