#pragma once
#include "skin/FTagNode.h"

// The "resources" section of a skin (kind 6), directly below the root: its
// children are bitmaps and their derivatives, collections, cursors, animations, bitmap fonts, shapes, presets and custom settings.
// It adds nothing to FTagNode. Main thread.
class FResourcesNode : public FTagNode
{
    TW_SKIN_ELEMENT(FResourcesNode, FTagNode, 6)
};
