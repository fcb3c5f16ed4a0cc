// The window manager's "Workspaces" menus, the title of the Window menu, its
// commands and menu messages, and the dialogs it opens.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UNewLayoutDialog.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowManagerPanel.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"

namespace {

UTranslatableString textWorkspaces("Workspaces");
UTranslatableString textLock("Lock Active Workspace");
UTranslatableString textUnlock("Unlock Active Workspace");
UTranslatableString textNewWorkspace("New Workspace");
UTranslatableString textOrganize("Organize...");
UTranslatableString textMore("More...");
UTranslatableString textWindowTitle("Window");
UTranslatableString textLockedNumber("(%d.) - ");
UTranslatableString textNumber("(%d) - ");
UTranslatableString textLockedTitle(" (%d.)");
UTranslatableString textTitle(" (%d)");

// The printf conversions of a format, in order ("%%" is none).
std::string conversionsOf(const char* format)
{
    // The result lists the conversions with flags, width and length modifiers kept and a space
    // after each: "(%d.) - " gives "%d ", and "100%% of %5ld" gives "%5ld ". Since formatNumber
    // compares these strings whole, a translation with "%s" or "%ld" in place of "%d" does not
    // match. A null format counts as empty.
    std::string conversions;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char* start = p++;
        while (*p && !std::strchr("diouxXeEfFgGaAcspn", *p))
            ++p;
        if (!*p)
            return conversions + "!";  // a conversion left open is never used
        conversions.append(start, size_t(p - start + 1));
        conversions += ' ';
    }
    return conversions;
}

// Shows the key of the item's command in the "Workspaces" category, as a
// command-driven application's menus do.
void bindToCommand(UMenuItem* item, const char* name)
{
    // Items get a shortcut only under a GApplication; elsewhere, or when the item is null, nothing
    // changes. The name must be spelled as interpret compares it, or the key shown would not
    // belong to the command.
    UApplication* application = UApplication::getApplication();
    if (!item || !application || !application->isKindOf("GApplication"))
        return;
    const UKeyCode key = GCommandManager::instance()->menuShortcutOf("Workspaces", name);
    if (key.character || key.virtualKey)
        item->setShortcut(key);
}

}  // namespace

std::string UWindowManager::formatNumber(const char* english, const char* translated, int32 number)
{
    // A translation is used only when it asks for exactly the English key's
    // conversions; the text is built to its own length.
    const std::string expected = conversionsOf(english);
    const char* format = translated && conversionsOf(translated) == expected ? translated : english;
    // An English key that does not hold exactly one plain "%d" never reaches snprintf: its text
    // comes back as it stands, with the number left out. This keeps the single int argument in
    // step with the format.
    if (expected != "%d ")
        return format ? format : "";
#if defined(__clang__) || defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The first call only measures. The second needs room for the terminating zero, hence size() +
    // 1, which lands on the string's own terminator. A failed measurement (negative length) gives
    // an empty string.
    const int length = std::snprintf(nullptr, 0, format, number);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        std::snprintf(text.data(), text.size() + 1, format, number);
#if defined(__clang__) || defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return text;
}

std::string UWindowManager::formatTranslated(UTranslatableString& key, int32 number)
{
    return formatNumber(key.getEnglish(), key.getText(), number);
}

// ---- menus ---------------------------------------------------------------------------------

UMenu* UWindowManager::newWorkspacesMenu()
{
    // The menu joins the list of menus after it is filled, and from then on updateMenus empties
    // and refills it on every change. That ends when removeMenu takes it off the list.
    auto* menu = new UMenu(textWorkspaces.getText(), UMenuItem::kNoCondense);
    buildWorkspacesMenu(menu);
    menus.append(menu);
    return menu;
}

bool UWindowManager::removeMenu(UMenu* menu)
{
    return menu && menus.remove(menu);
}

// Only appends, so a menu that already has items must be emptied first, as updateMenus does. Items
// carry this manager and a tag, which notify receives in "MenuSelect" and selectTag decodes.
void UWindowManager::buildWorkspacesMenu(UMenu* menu)
{
    if (!menu)
        return;
    const bool locked = activeWorkspace && activeWorkspace->isLocked();
    UMenuItem* lock = menu->appendItem(locked ? textUnlock.getText() : textLock.getText(), kTagLock, this, nullptr,
                                       UMenuItem::kEnabled);
    // With no active workspace there is nothing to lock, so the item stays visible but disabled,
    // under the "Lock" wording.
    if (lock && !activeWorkspace)
        lock->setEnabled(false);
    bindToCommand(lock, "Lock/Unlock Active Workspace");
    bindToCommand(menu->appendItem(textNewWorkspace.getText(), kTagNewWorkspace, this, nullptr, UMenuItem::kEnabled),
                  "New");
    bindToCommand(menu->appendItem(textOrganize.getText(), kTagOrganize, this, nullptr, UMenuItem::kEnabled),
                  "Organize");
    menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    for (int32 i = 0; i < workspaces.getCount() && i < kMenuWorkspaces; ++i) {
        UWindowLayout* workspace = getWorkspace(i);
        // The title numbers the position from 1, whether or not layout IDs are in use; a dot after
        // the number marks a locked workspace, so the second one reads "(2.) - " before its name
        // in English.
        std::string title = formatTranslated(workspace->isLocked() ? textLockedNumber : textNumber, i + 1);
        title += workspace->getName().text();
        uint32 itemFlags = UMenuItem::kEnabled;
        if (workspace == activeWorkspace)
            itemFlags |= UMenuItem::kChecked;
        UMenuItem* item = menu->appendItem(title.c_str(), kTagFirstWorkspace + i, this, nullptr, itemFlags);
        // The shortcut follows the same number that interpret will resolve: the ID when layout IDs
        // are in use, otherwise the position. With IDs on, a third workspace with ID 7 is titled
        // "(3) - " but shows the key of "Workspace 7". IDs outside 1 to 9 get no shortcut.
        const int32 number = usesLayoutIDs() ? workspace->getID() : i + 1;
        if (number >= 1 && number <= 9)
            bindToCommand(item, ("Workspace " + std::to_string(number)).c_str());
    }
    // Workspaces past the ninth have no item of their own; "More..." shares the organiser's tag,
    // so it opens the same panel.
    if (workspaces.getCount() > kMenuWorkspaces)
        menu->appendItem(textMore.getText(), kTagOrganize, this, nullptr, UMenuItem::kEnabled);
}

std::string UWindowManager::windowMenuTitle()
{
    std::string title = textWindowTitle.getText();
    // The number appears only while the menus are on and a workspace is active. With the second
    // workspace active the English title is "Window (2)", or "Window (2.)" when it is locked.
    if (activeWorkspace && (flags & kMenusOn))
        title += formatTranslated(activeWorkspace->isLocked() ? textLockedTitle : textTitle,
                                  getActiveWorkspaceIndex() + 1);
    return title;
}

// Brings menus, titles and dependents in line with the manager's state. It rebuilds from scratch,
// so pointers to the old menu items must not be kept across a call.
void UWindowManager::updateMenus()
{
    if (!isEnabled())
        return;
    for (int32 i = 0; i < menus.getCount(); ++i) {
        auto* menu = static_cast<UMenu*>(menus.at(i));
        // Emptied in both cases: with the menus off, the menu stays in place but is blank and
        // disabled.
        menu->removeAllItems();
        if (flags & kMenusOn) {
            menu->setEnabled(true);
            buildWorkspacesMenu(menu);
        } else {
            menu->setEnabled(false);
        }
    }
    const std::string title = windowMenuTitle();
    // Takes a null bar or a bar without a Window menu, and leaves a title alone when it already
    // reads the same.
    auto retitle = [&title](UMenuBar* bar) {
        if (UMenu* windowMenu = bar ? bar->getWindowMenu() : nullptr;
            windowMenu && std::strcmp(windowMenu->getTitle(), title.c_str()) != 0)
            windowMenu->setTitle(title.c_str());
    };
    if (UMenuBar* bar = UController::getMenuBar()) {
        retitle(bar);
    } else if (UDesktop* desktop = UDesktop::getDesktop()) {
        // Without an application bar, each document window with a bar of its own.
        CmLinkedList* documents = desktop->getDocumentPlane()->getWindowList();
        for (int32 i = 0; documents && i < documents->getCount(); ++i)
            retitle(static_cast<UWindow*>(documents->at(i))->getMenuBar());
    }
    // Comes last, so dependents see menus that are already rebuilt. The organiser panel answers it
    // by refreshing its tables.
    changed(0);
}

// ---- messages ------------------------------------------------------------------------------

namespace {

// The number after a command name's prefix and one separating character:
// read only from the name's own characters; false when there is none.
bool numberAfter(const char* name, size_t prefixLength, int32& number)
{
    // "Layout 12" with prefix length 6 skips the space and reads 12. "Layout" and "Layout " are
    // too short and give false, so nothing past the terminating zero is read.
    const size_t length = std::strlen(name);
    if (length <= prefixLength + 1)
        return false;
    const char* digits = name + prefixLength + 1;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    // Rejects text without digits, and values that would change when narrowed to int32. The output
    // is written only on success, so the caller's number keeps its earlier value otherwise.
    if (end == digits || value < INT32_MIN || value > INT32_MAX)
        return false;
    number = int32(value);
    return true;
}

}  // namespace

// Answers -1 for an object that is not a GAction, 0 for a category or name it does not know, and 1
// for a command it recognised, even when the command then had no effect.
int32 UWindowManager::interpret(CmObject* object)
{
    if (!object || !object->isKindOf("GAction"))
        return -1;
    auto* action = static_cast<GAction*>(object);
    const char* category = action->getCategory();
    const char* name = action->getName();
    if (std::strcmp(category, "Window Layout") == 0) {
        if (std::strcmp(name, "New") == 0) {
            newLayout(true);
        } else if (std::strcmp(name, "Recapture") == 0) {
            recaptureLayout();
        } else if (std::strcmp(name, "Organize") == 0) {
            showOrganizer();
        } else if (std::strncmp(name, "Layout", 6) == 0) {
            int32 number = 0;
            // "Layout 3" restores index 2, or the layout with ID 3 when layout IDs are in use.
            // Without a number of at least 1 nothing is restored, yet the command still counts as
            // handled.
            if (numberAfter(name, 6, number) && number >= 1)
                restoreLayout(usesLayoutIDs() ? indexOfID(number, false) : number - 1);
        } else {
            return 0;
        }
        return 1;
    }
    if (std::strcmp(category, "Workspaces") == 0) {
        if (std::strcmp(name, "New") == 0) {
            newWorkspace(true);
        } else if (std::strcmp(name, "Organize") == 0) {
            showOrganizer();
        } else if (std::strcmp(name, "Lock/Unlock Active Workspace") == 0) {
            toggleWorkspaceLock(getActiveWorkspaceIndex());
        } else if (std::strncmp(name, "Workspace", 9) == 0) {
            int32 number = 0;
            if (!numberAfter(name, 9, number))
                number = 0;
            // Numbers from 1 up are turned into an index, so "Workspace 3" gives 2 without IDs. A
            // missing number stays 0 and is passed on as index 0.
            int32 index = number;
            if (number >= 1)
                index = usesLayoutIDs() ? indexOfID(number, true) : number - 1;
            activateWorkspace(index);
        } else {
            return 0;
        }
        return 1;
    }
    return 0;
}

// The tag ranges do not overlap: 4 to 1023 are layouts and 1026 to 2045 are workspaces, so 1028
// activates index 2. The single commands lie outside both ranges, and a new tag must do so too.
// Unknown tags do nothing.
void UWindowManager::selectTag(int32 tag)
{
    if (tag == kTagLock)
        toggleWorkspaceLock(getActiveWorkspaceIndex());
    else if (tag == kTagNewWorkspace)
        newWorkspace(true);
    else if (tag == kTagOrganize || tag == kTagOrganizeLayouts)
        showOrganizer();
    else if (tag >= kTagFirstWorkspace && tag < kTagOrganize)
        activateWorkspace(tag - kTagFirstWorkspace);
    else if (tag == kTagNewLayout)
        newLayout(true);
    else if (tag == kTagRecapture)
        recaptureLayout();
    else if (tag >= kTagFirstLayout && tag < kTagRecapture)
        restoreLayout(tag - kTagFirstLayout);
}

int32 UWindowManager::notify(FMessage* message)
{
    if (!isEnabled())
        return -1;
    if (!message)
        return 0;
    if (message->is("Interpret")) {
        // Being enabled is not enough: while the menus are off, commands answer 0 and menu
        // selections -1, and neither changes anything.
        if (!(flags & kMenusOn))
            return 0;
        return interpret(message->getObjectAttr("Action"));
    }
    if (message->is("MenuSelect")) {
        if (!(flags & kMenusOn))
            return -1;
        const int64 tag = message->getIntAttr("Tag");
        // The attribute is 64 bits wide; a value that does not fit int32 is dropped rather than
        // cut down to some other item's tag.
        if (tag >= INT32_MIN && tag <= INT32_MAX)
            selectTag(int32(tag));
        return 1;
    }
    return 0;
}

// ---- dialogs -------------------------------------------------------------------------------

bool UWindowManager::askLayoutName(UWindowLayout* layout, const char* title)
{
    auto* dialog = new UNewLayoutDialog(layout, title);
    dialog->runModal();
    // The answer must be read before release, which may end the dialog's life.
    const bool accepted = dialog->isAccepted();
    dialog->release();
    return accepted;
}

void UWindowManager::showOrganizer()
{
    UDesktop* desktop = UDesktop::getDesktop();
    // An organiser already on the desktop is raised instead of making a second one. Without a
    // desktop there is nothing to search, and a new panel is made.
    if (desktop)
        if (UWindow* open = desktop->findWindowForModel("UWindowManagerPanel", nullptr)) {
            open->bringToFront();
            return;
        }
    auto* panel = new UWindowManagerPanel;
    panel->show();
    if (desktop)
        desktop->addChildWindow(panel);
    if (UController* controller = UController::getController())
        controller->activateWindow(panel);
}
