#pragma once
#include "skin/FResNode.h"

// The "preset" element of a skin (kind 20): a preset file that
// UIDescription::loadPresets stores, under the node's name, in the preset
// list that "data" names; "flags" "temporary" (0x1). Record after the
// FResNode record: the flags. Main thread.
class FPresetNode : public FResNode
{
    TW_SKIN_ELEMENT(FPresetNode, FResNode, 20)

public:
    static constexpr int32 kTemporary = 0x1;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getFlags() const { return flags; }

private:
    int32 flags = 0;
};
