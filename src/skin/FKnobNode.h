#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"

// The "knob" element of a skin (kind 59): the film strip ("bitmap"), or
// when there is none the face ("background", shown from "offset") and its
// "handle"; the knob flags of "style" ("popup-slider" 0x200,
// "rotate-handle" 0x1000, "alphaDial" 0x400, "showvalue" 0x2000); and
// "knobmode", which sets every knob's drag mode and is never written.
// Record after the FViewNode record: style, handle, background, bitmap,
// offset (two int32). Main thread.
class FKnobNode : public FViewNode
{
    TW_SKIN_ELEMENT(FKnobNode, FViewNode, 59)

public:
    FKnobNode() = default;
    FKnobNode(const char* name, const URect& rect) : FViewNode(name, rect) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    void setBitmap(const char* text) { bitmap = text ? text : ""; }
    const char* getBitmap() const { return bitmap.text(); }
    void setHandle(const char* text) { handle = text ? text : ""; }
    const char* getHandle() const { return handle.text(); }
    void setBackground(const char* text) { background = text ? text : ""; }
    const char* getBackground() const { return background.text(); }
    // "x,y"; anything else is (0, 0).
    void setOffset(const char* text);
    const UPoint& getOffset() const { return offset; }
    // The knob flags of the words found whole in text.
    void setStyle(const char* text);
    int32 getKnobStyle() const { return knobStyle; }
    // The mode word found whole in text becomes every knob's mode; text
    // without one leaves the mode alone.
    void setKnobMode(const char* text);

private:
    FString bitmap;
    FString handle;
    FString background;
    UPoint offset;
    int32 knobStyle = 0;
};
