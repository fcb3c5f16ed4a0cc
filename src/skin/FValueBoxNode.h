#pragma once
#include "skin/FTextDisplayNode.h"

// The "valuebox" element (kind 62): a value box; own words "no-updown" 0x8000 ...
// "close-after-change" 0x400000.
class FValueBoxNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FValueBoxNode, FTextDisplayNode, 62)

protected:
    const FlagWord* getOwnStyleWords() const override;
};
