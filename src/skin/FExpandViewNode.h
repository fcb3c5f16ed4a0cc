#pragma once
#include "core/FString.h"
#include "skin/FStyledViewNode.h"

// The "expandable" element (kind 71): a view that expands into the template
// "expandtemplate"; its style the Expand words ("exchange" 0x2, "title" 0x1,
// "static-expand" 0x8, "title-expand" 0x10, "start-expand" 0x4), and an id.
// Main thread.
class FExpandViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FExpandViewNode, FStyledViewNode, 71)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const char* getExpandTemplate() const { return expandTemplate.text(); }
    const char* getId() const { return id.text(); }

protected:
    const FlagWord* getStyleWords() const override;

private:
    FString expandTemplate;
    FString id;
};
