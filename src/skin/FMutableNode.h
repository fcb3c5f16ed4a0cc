#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// The "mutable" element (kind 45): while the view builder builds its
// children, each variable of "variable" (names separated by '|') is bound
// to the text at the same place in "setting". Neither text is part of the
// record, so a "mutable" read from one binds nothing. Main thread.
class FMutableNode : public FTagNode
{
    TW_SKIN_ELEMENT(FMutableNode, FTagNode, 45)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getVariables() const { return variables.text(); }
    const char* getSettings() const { return settings.text(); }

private:
    FString variables;
    FString settings;
};
