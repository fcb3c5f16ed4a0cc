/*
 * Puts a component's command items into the application's menus and finds them again by a text tag
 * made from the owner id. Insertion looks up the menu by title, works out the index, registers the
 * command and then tags the new item. Removal formats the same tag and compares it with the items
 * of each menu, so both sides must go through formatOwner.
 */
#include "core/UHostMenuBar.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FHostClasses.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"

constinit const FUID IHostMenuBar::iid(0x231C02C4, 0x81A04725, 0x9C48705D, 0x5EDC66B3);

namespace {

struct Registration
{
    Registration()
    {
        addStartupFunction([] {
            FHostClasses::addClass(IHostMenuBar::iid,
                                   []() -> FUnknown* { return static_cast<IHostMenuBar*>(new UHostMenuBar); });
        });
    }
} gRegistration;

// The tag an owner's items carry in their data text: the id in decimal.
void formatOwner(char (&text)[24], uint32 ownerId)
{
    // Owner 42 becomes "42"; 24 bytes hold even the longest 64-bit number, 20 digits and the NUL.
    std::snprintf(text, sizeof text, "%" PRIu64, static_cast<uint64>(ownerId));
}

// The index of the separator with that position (0 = the first), or -1
// (append) when the menu has fewer separators.
int32 insertionIndex(const UMenu* menu, int32 separatorPosition)
{
    int32 separators = 0;
    for (int32 i = 0; i < menu->getItemCount(); ++i) {
        const UMenuItem* item = menu->getItem(i);
        if (!item || std::strcmp(item->getTitle(), UCommandMenuItem::kSeparator) != 0)
            continue;
        // Compares first, then counts. With separators at indexes 2 and 5, position 1 fails at 2
        // (0 against 1) and matches at 5, so the item goes before the second separator. A negative
        // position matches none and appends.
        if (separators++ == separatorPosition)
            return i;
    }
    return -1;
}

}  // namespace

CmObject* UHostMenuBar::clone() const
{
    return new UHostMenuBar(*this);
}

int32 UHostMenuBar::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IHostMenuBar::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IHostMenuBar*>(this);
        return 0;
    }
    // The application's own bar answers for its component face.
    if (obj && iid && IMenuBar::iid.equals(iid)) {
        *obj = nullptr;
        UMenuBar* bar = UController::getMenuBar();
        return bar ? bar->queryInterface(iid, obj) : -1;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UHostMenuBar::insertCommandItem(uint32 ownerId, const char* menuTitle, const char* itemTitle,
                                      int32 separatorPosition, const char* category, const char* commandName)
{
    GApplication* application = GApplication::getGApplication();
    UMenuBar* bar = UController::getMenuBar();
    if (!application || !bar)
        return 4;
    UMenu* menu = bar->findMenuByTitle(menuTitle);
    if (!menu)
        return 2;
    const int32 index = insertionIndex(menu, separatorPosition);
    // Clears the flag bit of value 2 and keeps the others; the item is inserted even when no
    // command comes back.
    if (GCommand* command = GCommandManager::instance()->registerCommand(category, commandName, nullptr))
        command->setFlags(command->getFlags() & ~2);
    if (UMenuItem* item = application->appendMenuItem(menu, category, commandName, itemTitle, index)) {
        char owner[24];
        formatOwner(owner, ownerId);
        // The tag goes into the item's name, apart from the title, and removeCommandItems compares
        // exactly this text.
        item->setName(owner);
    }
    return 0;
}

int32 UHostMenuBar::removeCommandItems(uint32 ownerId)
{
    // Once quitting has been requested the menus are left alone and the call counts as success.
    if (UController::isQuitRequested())
        return 0;
    UMenuBar* bar = UController::getMenuBar();
    if (!GApplication::getGApplication() || !bar)
        return 4;
    char owner[24];
    formatOwner(owner, ownerId);
    for (int32 m = 0; m < bar->getMenuCount(); ++m) {
        UMenu* menu = bar->getMenu(m);
        if (!menu)
            continue;
        // Runs from the end because a removal moves later items down: with matches at 3 and 4,
        // going upwards would remove 3 and then step over the other.
        for (int32 i = menu->getItemCount() - 1; i >= 0; --i) {
            UMenuItem* item = menu->getItem(i);
            if (item && std::strcmp(item->getName(), owner) == 0)
                menu->removeItem(item);
        }
    }
    return 0;
}
