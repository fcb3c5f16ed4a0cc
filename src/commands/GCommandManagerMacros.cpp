// The macros of the command manager: the "Macro" category and the menus
// that list it.
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GMacroCommand.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"

namespace {
UTranslatableString textMacros("Macros");
// Macro titles are the user's own: no mnemonics are given to them.
constexpr uint32 kNoMnemonics = 0x400;
}  // namespace

// Case counts here, unlike in the registry's lookups that follow the global case mode:
// "Edit"/"Undo" is refused, while "edit"/"Undo" passes.
bool isAllowedInMacro(const char* category, const char* name)
{
    const FString categoryText(category);
    const FString nameText(name);
    if (categoryText.compare("Edit", 1) != 0)
        return true;
    return nameText.compare("Undo", 1) != 0 && nameText.compare("Redo", 1) != 0;
}

// A name already in use gives the existing macro and ignores the title, or null when the command
// there is not a macro.
GMacroCommand* GCommandManager::createMacro(const char* name, const char* title)
{
    if (isLocked() || !areMacrosEnabled())
        return nullptr;
    if (GCommand* existing = findCommand("Macro", name))
        return existing->isKindOf("GMacroCommand") ? static_cast<GMacroCommand*>(existing) : nullptr;
    // No release is needed on failure, because insertCommand takes over the reference either way.
    auto* macro = static_cast<GMacroCommand*>(insertCommand(new GMacroCommand(name, title)));
    if (macro)
        rebuildMacroMenus();
    return macro;
}

GMacroCommand* GCommandManager::createMacroWithKey(const char* name, const UKeyCode& key)
{
    if (isLocked() || !areMacrosEnabled())
        return nullptr;
    if (GCommand* existing = findCommand("Macro", name)) {
        if (existing->addDefaultKey(key))
            bindKey("Macro", name, key);
        return existing->isKindOf("GMacroCommand") ? static_cast<GMacroCommand*>(existing) : nullptr;
    }
    // When the key is taken, bindKey leaves it with its holder and the macro is returned without
    // it. The menus are rebuilt after the binding so that the new item can show its key.
    auto* macro = static_cast<GMacroCommand*>(insertCommand(new GMacroCommand(name, key)));
    if (macro)
        bindKey("Macro", name, key);
    rebuildMacroMenus();
    return macro;
}

UMenu* GCommandManager::createMacroMenu()
{
    if (!areMacrosEnabled())
        return nullptr;
    auto* menu = new UMenu(textMacros.getText(), kNoMnemonics);
    // rebuildMacroMenus fills the menu through this pointer, so removeMacroMenu has to be called
    // before the menu goes away.
    macroMenus.add(menu);
    fillMacroMenu(menu);
    return menu;
}

bool GCommandManager::removeMacroMenu(CmObject* menu)
{
    return menu && macroMenus.remove(menu);
}

void GCommandManager::fillMacroMenu(UMenu* menu)
{
    if (!menu)
        return;
    // Emptied before the check, so a menu filled earlier ends up empty once macros are off.
    menu->removeAllItems();
    if (!areMacrosEnabled())
        return;
    GCommandCategory* macros = findCategory("Macro");
    for (int32 i = 0; macros && i < macros->countCommands(); ++i) {
        GCommand* command = macros->getCommand(i);
        // The command is the item's target, by which updateMenuShortcuts and setMenuShortcut find
        // the item later.
        if (UMenuItem* item = menu->appendItem(command->getTitle(), 0, command, nullptr, 0))
            item->setShortcut(menuShortcutOf(command->getCategory(), command->getName()));
    }
}

void GCommandManager::rebuildMacroMenus()
{
    if (!areMacrosEnabled())
        return;
    for (int32 i = 0; i < macroMenus.getCount(); ++i)
        fillMacroMenu(static_cast<UMenu*>(macroMenus.at(i)));
}
