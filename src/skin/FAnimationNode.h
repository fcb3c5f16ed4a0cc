#pragma once
#include <memory>

#include "containers/CmArray.h"
#include "skin/FTagNode.h"

// The "animation" element of a skin (kind 15): an animation over the film
// strip entry "bitmap". It keeps a copy of every attribute it was read with
// and writes them back as they came ("mode" too: the mode is never turned
// back into words). "mode": "once" 0, "repeat" 0x1, "forward" 0x10,
// "backward" 0x20, "interrupt" 0x40, "done-draw-nothing" 0x200,
// "done-draw-disable" 0x100. Record after the FTagNode record: the mode
// (int16), then the kept attributes (int32 count, then name and value of
// each). Main thread.
class FAnimationNode : public FTagNode
{
    TW_SKIN_ELEMENT(FAnimationNode, FTagNode, 15)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int16 getMode() const { return mode; }
    // The mode words of a text (as "mode" reads them); 0 for none.
    static int16 parseMode(const char* text);
    // The kept "bitmap" and "class" texts; "" when absent. A node that was
    // never read keeps no list and animates a film strip.
    const char* getBitmapName() const { return keptText("bitmap"); }
    const char* getClassName() const { return kept ? keptText("class") : "filmstrip"; }

private:
    const char* keptText(const char* attribute) const;

    int16 mode = 0;
    std::unique_ptr<CmArray> kept;
};
