#pragma once
#include "core/FString.h"
#include "skin/FBitmapNode.h"

// The "themebitmap" element of a skin (kind 11): a picture drawn in the
// colours of a colour-theme "group". Record after the FBitmapNode record:
// the group. Main thread.
class FThemeBitmapNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FThemeBitmapNode, FBitmapNode, 11)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getGroup() const { return group.text(); }

private:
    FString group;
};
