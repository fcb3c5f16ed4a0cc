/*
 * Converts between keys and their short text, and goes from a key through its key command to the
 * command that holds it.
 */
#include "commands/editor/KeyCommandText.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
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

void keyHolderText(GCommandManager* manager, const UKeyCode& key, FString& text)
{
    // Cleared first, so that each early return leaves an empty text and not the caller's old one.
    text.assign("");
    FString keyText;
    shortKeyText(key, keyText);
    if (!manager || keyText.isEmpty())
        return;
    GKeyCommand* holder = manager->findKeyCommand(key);
    GCommand* command = holder ? manager->findCommand(holder->getCategory(), holder->getName()) : nullptr;
    if (!command)
        return;
    UTranslator* translator = UTranslator::instance();
    const char* category = translator ? translator->lookup(command->getCategory()) : command->getCategory();
    // A category without a translation is shown as it is.
    text.assign(category ? category : command->getCategory());
    text.append(" - ");
    text.append(command->getTitle());
}
