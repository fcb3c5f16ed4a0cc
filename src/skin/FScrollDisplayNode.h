#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "scrolldisplay" element of a skin (kind 84): a control that scrolls a
// text, drawn in a font or with the skin's bitmap font "bitmapfont"; it
// moves "step" pixels every "rate" milliseconds, "distance" apart, and
// "modeval" names the value, found through the controller, that sets its
// mode. The numbers read '#' and hexadecimal digits or a decimal number,
// and anything else as 1 for the step and 0 for distance and rate. Record
// after the view record: step, distance, rate, mode value; the bitmap font
// lives only in the XML form. Main thread.
class FScrollDisplayNode : public FViewNode
{
    TW_SKIN_ELEMENT(FScrollDisplayNode, FViewNode, 84)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getBitmapFont() const { return bitmapFont.text(); }
    int32 getStep() const { return step; }
    int32 getDistance() const { return distance; }
    const char* getModeValue() const { return modeValue.text(); }
    // 150 until the node is read: an element without "rate" reads 0.
    int32 getRate() const { return rate; }

private:
    FString bitmapFont;
    int32 step = 1;
    int32 distance = 0;
    FString modeValue;
    int32 rate = 150;
};
