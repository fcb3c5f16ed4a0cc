#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"

// The "knob" element of a skin description: the film strip ("bitmap"), or
// the face ("background", shown from "offset") and its "handle", the knob
// option words of "style" and the process-wide drag mode of "knobmode".
// Main thread.
// TODO: the skin's slider, knob and scroll bar elements read these attributes
// and the view factory builds the knob from them.
class FKnobNode : public FViewNode
{
    TW_SKIN_ELEMENT(FKnobNode, FViewNode, 59)

public:
    FKnobNode() = default;
    FKnobNode(const char* name, const URect& rect) : FViewNode(name, rect) {}

    void setBitmap(const char* text) { bitmap = text ? text : ""; }
    const char* getBitmap() const { return bitmap.text(); }
    void setHandle(const char* text) { handle = text ? text : ""; }
    const char* getHandle() const { return handle.text(); }
    void setBackground(const char* text) { background = text ? text : ""; }
    const char* getBackground() const { return background.text(); }
    // "x,y"; anything else is (0, 0).
    void setOffset(const char* text);
    const UPoint& getOffset() const { return offset; }
    // The knob option bits of the words found whole in text.
    void setStyle(const char* text);
    int32 getKnobStyle() const { return knobStyle; }
    // The first mode word found whole in text becomes every knob's mode;
    // text without one leaves the mode alone.
    void setKnobMode(const char* text);

    // Whether word stands in text as a whole word (blank or comma separated).
    static bool hasWord(const char* text, const char* word);

private:
    FString bitmap;
    FString handle;
    FString background;
    UPoint offset;
    int32 knobStyle = 0;
};
