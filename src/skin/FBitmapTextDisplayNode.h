#pragma once
#include "core/FString.h"
#include "skin/FTextDisplayNode.h"

// The "bitmaptext" element (kind 67): a text drawn with the bitmap font "bitmapfont";
// its own style word is one rotation (choice). Its record is the text
// record, then the font name.
class FBitmapTextDisplayNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FBitmapTextDisplayNode, FTextDisplayNode, 67)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getBitmapFont() const { return bitmapFont.text(); }

protected:
    int32 readOwnStyle(const char* text) const override;
    void writeOwnStyle(FString& text) const override;

private:
    FString bitmapFont;
};
