#pragma once
#include "gui/graphics/FTypesGeometry.h"
#include "skin/FBitmapNode.h"

// The "section" element of a skin (kind 13): a rectangle of a picture
// file or of another bitmap entry ("rect" l,t,r,b with '*' for 2147483647,
// else "size" x,y,w,h; neither keeps the value). Valid with a path and a
// rectangle that is not empty. Record after the FBitmapNode record: the
// rectangle (four int32). Main thread.
class FSectionNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FSectionNode, FBitmapNode, 13)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return FBitmapNode::isValid() && !section.isEmpty(); }

    const FTypes::Rect& getSection() const { return section; }
    void setSection(const FTypes::Rect& rect) { section = rect; }

private:
    FTypes::Rect section;
};
