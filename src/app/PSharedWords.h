#pragma once
#include "core/FTypes.h"
#include "frame/UTranslatableString.h"

// Words the whole system shares for its user interface: 82 translatable
// records filled by static initialisation and translated on first use, in
// the order of the table in PSharedWords.cpp. The device layer shows two of
// them: kTextName (the prompt for a folder name of its preset-bank editor)
// and kTextUndo (a button of that editor). Main thread, like every
// translatable text.
inline constexpr int32 kSharedWordCount = 82;
extern UTranslatableString kSharedWords[kSharedWordCount];
extern UTranslatableString& kTextName;
extern UTranslatableString& kTextUndo;
