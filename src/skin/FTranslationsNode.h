#pragma once
#include "skin/FIncludeNode.h"

// A "translations" entry of a skin's header (kind 26): a translation file of
// the skin ("file"), read whatever its condition says. Main thread.
class FTranslationsNode : public FIncludeNode
{
    TW_SKIN_ELEMENT(FTranslationsNode, FIncludeNode, 26)
};
