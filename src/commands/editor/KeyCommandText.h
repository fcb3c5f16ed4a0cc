#pragma once
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

class GCommandManager;

// The short key text the key commands editors show and parse back: the
// translated modifier and key names, as in menus ("Ctrl+Shift+A").
void shortKeyText(const UKeyCode& key, FString& text);
UKeyCode keyFromShortText(const char* text);

// "<category> - <title>" of the command that holds the key, the category
// translated; empty when no key command holds it or its command is gone.
void keyHolderText(GCommandManager* manager, const UKeyCode& key, FString& text);
