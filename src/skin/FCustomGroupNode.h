#pragma once
#include "skin/FTagNode.h"

// The "customgroup" element of a skin (kind 33): a group the items of a
// custom view may belong to, inside the group named by "parent". "style"
// holds "vertical"; "attach" is "all" or the edge words "left", "top",
// "right", "bottom" (0x100 to 0x800) and stays as it was when absent.
// Record after name and data: style, parent; the attach value is not stored
// there. Main thread.
class FCustomGroupNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomGroupNode, FTagNode, 33)

public:
    static constexpr int32 kAttachAll = 0xF00;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const FString& getParentName() const { return parentName; }
    int32 getAttach() const { return attach; }

private:
    FString parentName;
    int32 style = 0;
    int32 attach = 0;
};
