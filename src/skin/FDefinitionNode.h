#pragma once
#include "skin/FTagNode.h"

// A "define" entry of a skin (kind 30): a named integer ("value", decimal or
// '#' hexadecimal; 0 when no number) that rect expressions name as
// "def.<name>". Its record is the FTagNode record, then the value. Main
// thread.
class FDefinitionNode : public FTagNode
{
    TW_SKIN_ELEMENT(FDefinitionNode, FTagNode, 30)

public:
    // The kind of the section that holds definitions.
    static constexpr int32 kSectionKind = 29;

    FDefinitionNode() = default;
    FDefinitionNode(const char* name, int32 value) : FTagNode(name), value(value) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getValue() const { return value; }
    void setValue(int32 number) { value = number; }

private:
    int32 value = 0;
};
