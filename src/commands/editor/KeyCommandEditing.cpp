/*
 * Turns keys into shown text and back, and finds out from the manager who holds a key. Nothing is
 * stored here, and a null manager or text gives an empty result instead of a failure.
 */
#include "commands/editor/KeyCommandEditing.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/GMacroCommand.h"
#include "frame/UTranslator.h"

void shortKeyText(const UKeyCode& key, FString& text)
{
    key.toText(text, true);
}

UKeyCode keyFromShortText(const char* text)
{
    UKeyCode key;
    if (text && *text)
        key.fromText(text, true);
    return key;
}

const char* translatedText(const char* text)
{
    UTranslator* translator = UTranslator::instance();
    const char* shown = translator && text ? translator->lookup(text) : nullptr;
    // The result may be the argument itself, so it is valid no longer than that text.
    return shown ? shown : (text ? text : "");
}

void keyHolderText(GCommandManager* manager, const UKeyCode& key, bool byName, FString& text)
{
    text.assign("");
    FString keyText;
    shortKeyText(key, keyText);
    GKeyCommand* holder = manager && !keyText.isEmpty() ? manager->findKeyCommand(key) : nullptr;
    if (!holder)
        return;
    GCommand* command = manager->findCommand(holder->getCategory(), holder->getName());
    // A key command names its command by category and name and can be there without it. Only the
    // title needs the command itself.
    if (!byName && !command)
        return;
    text.assign(translatedText(holder->getCategory()));
    text.append(" - ");
    text.append(byName ? translatedText(holder->getName()) : command->getTitle());
}

bool hasMacroWithoutSteps(GCommandManager* manager)
{
    GCommandCategory* macros = manager ? manager->findCategory("Macro") : nullptr;
    // The null test in the loop condition makes a missing category count as having no such macro.
    for (int32 i = 0; macros && i < macros->countCommands(); ++i) {
        GCommand* command = macros->getCommand(i);
        if (command->isKindOf("GMacroCommand") && static_cast<GMacroCommand*>(command)->countSteps() == 0)
            return true;
    }
    return false;
}
