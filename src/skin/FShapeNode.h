#pragma once
#include "skin/FTagNode.h"

class IWindowShape;

// The "shape" element of a skin (kind 18): a window shape made of its
// "area" children on first use (UIDescription::getShape), kept here, one
// reference, until the node goes. Record: the FTagNode record. Main thread.
class FShapeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FShapeNode, FTagNode, 18)

public:
    ~FShapeNode() override;

    // The kept shape, lent; null until made.
    IWindowShape* getShape() const { return shape; }
    // Keeps a reference to newShape and releases the one held.
    void setShape(IWindowShape* newShape);

private:
    IWindowShape* shape = nullptr;
};
