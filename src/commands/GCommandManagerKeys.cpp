// The key-command table of the command manager: one command per key,
// sorted by (category, name), the pending keys of commands not registered
// yet, key events, and the shortcuts the menus show.
#include <deque>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"

namespace {

// The virtual keys of the modifier keys themselves: alone they fire nothing.
constexpr uint8 kShiftKey = 54;
constexpr uint8 kCommandKey = 55;
constexpr uint8 kOptionKey = 56;

// Works on a copy, so the key in the table keeps its own character: a stored "s" stays "s" and
// shows as "S".
UKeyCode shownShortcut(const UKeyCode& key)
{
    UKeyCode shown = key;
    shown.character = FTypes::charToUpper(shown.character);
    return shown;
}

}  // namespace

GKeyCommand* GCommandManager::getKeyCommand(int32 index) const
{
    return static_cast<GKeyCommand*>(keyCommands.at(index));
}

// Walks the whole table, since it is sorted by category and name and its order says nothing about
// keys.
GKeyCommand* GCommandManager::findCompactKey(int32 compact) const
{
    for (int32 i = 0; i < keyCommands.getCount(); ++i)
        if (getKeyCommand(i)->getCompactKey() == compact)
            return getKeyCommand(i);
    return nullptr;
}

// Answers the start of the command's run of entries, on which the callers' loops rely. A negative
// index from the search skips the step back and is returned as it is.
int32 GCommandManager::firstKeyCommandIndex(const char* category, const char* name) const
{
    const GKeyCommand probe(category, name, UKeyCode());
    // The table's own binary search (the container interface would walk it).
    int32 index = const_cast<CmOrderedArray&>(keyCommands).indexOfEqual(&probe);
    // The search may land on any of the equal elements: back to the first.
    while (index > 0 && getKeyCommand(index - 1)->isEqual(&probe))
        --index;
    return index;
}

int32 GCommandManager::bindKey(const char* category, const char* name, const UKeyCode& key)
{
    if (isLocked())
        return 0;
    // Modifiers do not count as a key: one that has nothing but modifiers set ends here too,
    // before the table is searched.
    if (key.character == 0 && key.virtualKey == 0)
        return 1;
    if (findCompactKey(keyCompact(key)))
        return 0;  // a key that is taken is not taken over
    // The table takes the new object's reference. Menus are not touched here, so a caller that
    // wants the shortcut shown has to update them afterwards.
    keyCommands.add(new GKeyCommand(category, name, key));
    return 1;
}

GKeyCommand* GCommandManager::findKeyCommand(const UKeyCode& key) const
{
    return findCompactKey(keyCompact(key));
}

// Looks in the table alone; a key that still waits in the pending list is not found and gives
// false.
bool GCommandManager::removeKeyCommand(const UKeyCode& key)
{
    GKeyCommand* found = findKeyCommand(key);
    return found && keyCommands.removeObject(found);
}

// Adds to whatever the list already holds, in table order. The entries still belong to the table
// and get no reference here, so a caller that just looks at them passes a list set to kNotOwned,
// as storeKeys does.
bool GCommandManager::collectKeyCommands(const char* category, const char* name, CmContainer& list) const
{
    const int32 first = firstKeyCommandIndex(category, name);
    if (first < 0)
        return false;
    // Entries of one command are neighbours in the sorted table, so the first entry with other
    // names ends the walk.
    for (int32 i = first; i < keyCommands.getCount() && getKeyCommand(i)->names(category, name); ++i)
        list.add(getKeyCommand(i));
    return true;
}

// The text is replaced when there are keys and left untouched when the answer is false. Two keys A
// and B give "(A, B)", a single one "(A)".
bool GCommandManager::keyCommandsText(const char* category, const char* name, FString& text) const
{
    const int32 first = firstKeyCommandIndex(category, name);
    if (first < 0)
        return false;
    text.assign("(");
    for (int32 i = first; i < keyCommands.getCount() && getKeyCommand(i)->names(category, name); ++i) {
        if (i > first)
            text.append(", ");
        FString keyText;
        getKeyCommand(i)->getKey().toText(keyText, true);
        text.append(keyText.text());
    }
    text.append(")");
    return true;
}

bool GCommandManager::removeKeyCommandsOf(const char* category, const char* name)
{
    // The command's key commands stand together from the first one on.
    const int32 first = firstKeyCommandIndex(category, name);
    if (first < 0)
        return false;
    // The index stays put because each removal moves the following entry down to it: for entries
    // 4, 5 and 6 the loop removes index 4 three times.
    while (first < keyCommands.getCount() && getKeyCommand(first)->names(category, name))
        keyCommands.removeAt(first);
    return true;
}

// Shortcuts already shown in menus stay until updateMenuShortcuts runs.
int32 GCommandManager::clearKeyCommands()
{
    keyCommands.removeAll();
    pendingKeyCommands.removeAll();
    return 1;
}

int32 GCommandManager::resetKeyCommands()
{
    // Old entries have to go first: bindKey refuses a taken key, so a leftover would keep a
    // default from being bound.
    clearKeyCommands();
    // A key that several commands list goes to the first in category and
    // registration order.
    for (int32 c = 0; c < categories.getCount(); ++c) {
        GCommandCategory* category = getCategory(c);
        for (int32 i = 0; i < category->countCommands(); ++i) {
            GCommand* command = category->getCommand(i);
            for (int32 k = 0; k < command->countDefaultKeys(); ++k)
                bindKey(command->getCategory(), command->getName(), command->getDefaultKey(k));
        }
    }
    return 1;
}

void GCommandManager::addPendingKeyCommand(GKeyCommand* keyCommand)
{
    if (keyCommand)
        pendingKeyCommands.append(keyCommand);
}

int32 GCommandManager::handleKey(const UKeyCode& key)
{
    if (key.virtualKey == kShiftKey || key.virtualKey == kCommandKey || key.virtualKey == kOptionKey)
        return 0;
    GKeyCommand* keyCommand = findKeyCommand(key);
    if (!keyCommand)
        return 0;
    GCommand* command = findCommand(keyCommand->getCategory(), keyCommand->getName());
    if (!command)
        return 1;  // a stored key of a command that is not there: consumed, nothing runs
    // Both 1 (done) and -1 (refused) become 1, so a refused command still consumes its key; 0 lets
    // the key go on to others.
    return command->execute(key.toInt()) != 0 ? 1 : 0;
}

UKeyCode GCommandManager::menuShortcutOf(const char* category, const char* name) const
{
    const int32 first = firstKeyCommandIndex(category, name);
    if (first < 0)
        return UKeyCode();
    // Moves on to the end of the command's run: with entries at 3, 4 and 5 the shortcut comes from
    // 5.
    int32 last = first;
    while (last + 1 < keyCommands.getCount() && getKeyCommand(last + 1)->names(category, name))
        ++last;
    return shownShortcut(getKeyCommand(last)->getKey());
}

// Goes breadth first through a queue. An item that opens a sub-menu is not passed to visit itself;
// its menu is queued instead. The template's body stands in this source file, so other files
// cannot instantiate it.
template <typename Visit>
void GCommandManager::eachMenuItem(Visit visit)
{
    std::deque<UMenu*> queue;
    // May queue null menus; the loop below skips them.
    auto enqueueBar = [&queue](UMenuBar* bar) {
        if (bar)
            for (int32 i = 0; i < bar->getMenuCount(); ++i)
                queue.push_back(bar->getMenu(i));
    };
    enqueueBar(UController::getMenuBar());
    if (UDesktop* desktop = UDesktop::getDesktop()) {
        CmLinkedList windows;
        windows.setOwnership(CmContainer::kNotOwned);
        desktop->collectWindows("UWindow", windows);
        for (int32 i = 0; i < windows.getCount(); ++i) {
            UMenuBar* own = static_cast<UWindow*>(windows.at(i))->getMenuBar();
            // A window may answer the application's bar as its own; that one is queued already and
            // would be visited twice.
            if (own && own != UController::getMenuBar())
                enqueueBar(own);
        }
    }
    while (!queue.empty()) {
        UMenu* menu = queue.front();
        queue.pop_front();
        if (!menu)
            continue;
        for (int32 i = 0; i < menu->getItemCount(); ++i) {
            UMenuItem* item = menu->getItem(i);
            if (UMenu* sub = item->getSubMenu())
                queue.push_back(sub);
            else
                visit(item);
        }
    }
}

// Items whose target is not a command keep their shortcut. A command without keys gets the empty
// key, which replaces a shortcut left from before.
void GCommandManager::updateMenuShortcuts()
{
    eachMenuItem([this](UMenuItem* item) {
        CmObject* target = item->getTarget();
        if (target && target->isKindOf("GCommand")) {
            auto* command = static_cast<GCommand*>(target);
            item->setShortcut(menuShortcutOf(command->getCategory(), command->getName()));
        }
    });
}

void GCommandManager::setMenuShortcut(GCommand* command, const UKeyCode& key)
{
    // Needed beyond plain caution: a null command would match the items that have no target and
    // give them the shortcut. readArchive passes the result of findCommand on unchecked.
    if (!command)
        return;
    const UKeyCode shown = shownShortcut(key);
    eachMenuItem([command, &shown](UMenuItem* item) {
        if (item->getTarget() == command)
            item->setShortcut(shown);
    });
}

void GCommandManager::renameCommand(const char* category, const char* oldName, const char* newName)
{
    GCommand* command = findCommand(category, oldName);
    if (!command || !newName)
        return;
    command->setName(newName);
    command->setTitle(newName);
    // The command's key commands move to their place under the new name.
    CmLinkedList moved;
    moved.setOwnership(CmContainer::kOwned);
    // Each entry leaves the table before its name changes, as renaming it in place would break the
    // order the binary search depends on. The entries wait in a separate list until the search
    // finds no more; added back at once, they would be found again without end if both names were
    // equal.
    for (int32 i = firstKeyCommandIndex(category, oldName); i >= 0; i = firstKeyCommandIndex(category, oldName)) {
        GKeyCommand* keyCommand = getKeyCommand(i);
        // removeAt drops the table's reference; this one keeps the entry alive, passes to the list
        // and from there back to the table.
        keyCommand->addRef();
        keyCommands.removeAt(i);
        keyCommand->setName(newName);
        moved.append(keyCommand);
    }
    while (CmObject* keyCommand = moved.removeFirst())
        keyCommands.add(keyCommand);
    setMenuShortcut(command, menuShortcutOf(category, newName));
}
