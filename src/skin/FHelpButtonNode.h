#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "helpbutton" element of a skin (kind 52): a button that opens the help
// "locator". Record after the FViewNode record: the locator. Main thread.
class FHelpButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FHelpButtonNode, FViewNode, 52)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getLocator() const { return locator.text(); }

private:
    FString locator;
};
