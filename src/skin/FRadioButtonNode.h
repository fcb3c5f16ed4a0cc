#pragma once
#include "skin/FViewNode.h"

// The "radiobutton" element (kind 55): one choice of a radio group; the
// common view attributes describe it completely. Main thread.
class FRadioButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRadioButtonNode, FViewNode, 55)
};
