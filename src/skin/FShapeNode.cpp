#include "skin/FShapeNode.h"

#include "gui/bitmaps/IWindowShape.h"
#include "skin/FElementWords.h"

FShapeNode::~FShapeNode()
{
    setShape(nullptr);
}

void FShapeNode::setShape(IWindowShape* newShape)
{
    if (newShape)
        newShape->addRef();
    replaceHeld(shape, newShape);
}
