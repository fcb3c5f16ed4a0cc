#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "a" element (kind 82): a link to "href", translated while read when
// the model translates texts and written back as held. Valid with a link or
// a name. Main thread.
class FLinkViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FLinkViewNode, FViewNode, 82)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !link.isEmpty() || *getName() != 0; }

    const char* getLink() const { return link.text(); }

private:
    FString link;
};
