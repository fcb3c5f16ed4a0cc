#pragma once
#include "skin/FViewNode.h"

// The "bitmapradiobutton" element (kind 80): a radio button drawn from
// bitmaps; a view of its own, not a kind of "radiobutton". Main thread.
class FBitmapRadioButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapRadioButtonNode, FViewNode, 80)
};
