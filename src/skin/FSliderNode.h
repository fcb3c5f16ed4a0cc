#pragma once
#include "skin/FViewNode.h"

// The "slider" element of a skin (kind 58), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's slider, knob and scroll bar elements add its attributes, fields and record.
class FSliderNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSliderNode, FViewNode, 58)
};
