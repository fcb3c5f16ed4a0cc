#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "graphics" element (kind 81): a view drawn by the skin's "script"
// element named by "script"; valid only with a script name. Main thread.
class FGraphicsViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FGraphicsViewNode, FViewNode, 81)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !script.isEmpty(); }

    const char* getScript() const { return script.text(); }

private:
    FString script;
};
