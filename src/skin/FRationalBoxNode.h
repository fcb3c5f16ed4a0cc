#pragma once
#include "skin/FTextDisplayNode.h"

// The "rationalbox" element (kind 63): a value box for rational numbers; a text element
// in every other respect.
class FRationalBoxNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FRationalBoxNode, FTextDisplayNode, 63)
};
