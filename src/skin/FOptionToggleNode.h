#pragma once
#include "skin/FTextDisplayNode.h"

// The "opttoggle" element (kind 66): an option toggle; a text element in every other
// respect.
class FOptionToggleNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FOptionToggleNode, FTextDisplayNode, 66)
};
