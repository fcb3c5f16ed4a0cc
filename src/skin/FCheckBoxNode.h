#pragma once
#include "core/FString.h"
#include "skin/FStyledViewNode.h"

// The "checkbox" element (kind 54): a check box, its style the mode "cross"
// (0x1) OR the flags "radio" 0x2, "usefont" 0x4, "push" 0x8, drawn from the
// scheme or from "bitmap". Main thread.
class FCheckBoxNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FCheckBoxNode, FStyledViewNode, 54)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const char* getBitmap() const { return bitmap.text(); }

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;

private:
    FString bitmap;
};
