#pragma once
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

class GCommandManager;

// What both key commands editors share.

// The short key text the editors show and parse back: the translated
// modifier and key names, as in menus ("Ctrl+Shift+A").
void shortKeyText(const UKeyCode& key, FString& text);
UKeyCode keyFromShortText(const char* text);

// The text in the user's language; the text itself without a translation
// ("" for null).
const char* translatedText(const char* text);

// Who holds the key, for the line under the key input: the translated
// category, " - " and the command's title (byName: the translated command
// name); empty when no key command holds the key or, for the title, when
// its command is gone.
void keyHolderText(GCommandManager* manager, const UKeyCode& key, bool byName, FString& text);

// Whether the category "Macro" has a macro without steps (a new macro is
// then not made: the user is still filling that one).
bool hasMacroWithoutSteps(GCommandManager* manager);
