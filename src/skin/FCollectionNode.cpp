#include "skin/FCollectionNode.h"

#include "gui/bitmaps/UBitmapCollection.h"
#include "skin/FElementWords.h"

FCollectionNode::~FCollectionNode()
{
    setCollection(nullptr);
}

void FCollectionNode::setCollection(UBitmapCollection* newCollection)
{
    if (newCollection)
        newCollection->addRef();
    replaceHeld(collection, newCollection);
}
