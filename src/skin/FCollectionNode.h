#pragma once
#include "skin/FTagNode.h"

class UBitmapCollection;

// The "collection" element of a skin (kind 12): its bitmap children (kind
// 8 and derived) make one bitmap collection on first use
// (UIDescription::getCollection), kept here, one reference, until the node
// goes; reading the node again keeps it. Record: the FTagNode record.
// Main thread.
class FCollectionNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCollectionNode, FTagNode, 12)

public:
    ~FCollectionNode() override;

    // The kept collection, lent; null until made.
    UBitmapCollection* getCollection() const { return collection; }
    // Keeps a reference to newCollection and releases the one held.
    void setCollection(UBitmapCollection* newCollection);

private:
    UBitmapCollection* collection = nullptr;
};
