#pragma once
#include "skin/FTextDisplayNode.h"

// The "edit" element (kind 61): an editable text field; own words "immediate" 0x8000,
// "always-notify" 0x10000.
class FEditNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FEditNode, FTextDisplayNode, 61)

protected:
    const FlagWord* getOwnStyleWords() const override;
};
