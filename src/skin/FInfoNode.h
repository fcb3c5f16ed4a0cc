#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// An "info" entry of a skin's header (kind 4): a key such as "Skin-Name"
// (the name) and its text ("value"). Main thread.
class FInfoNode : public FTagNode
{
    TW_SKIN_ELEMENT(FInfoNode, FTagNode, 4)

public:
    FInfoNode() = default;
    FInfoNode(const char* name, const char* value) : FTagNode(name), value(value ? value : "") {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    // The FTagNode record, then the value.
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getValue() const { return value.text(); }
    void setValue(const char* text) { value = text ? text : ""; }

private:
    FString value;
};
