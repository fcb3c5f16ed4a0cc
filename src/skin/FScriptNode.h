#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

class UIScript;

// A "script" entry of a skin (kind 28): script text kept from the element's
// content (the only element whose content is kept) and the script compiled
// from it (one reference), which is dropped whenever the text can change:
// new text, reading the node again, and when the node goes. Its record is
// the FTagNode record, then the text. Main thread.
class FScriptNode : public FTagNode
{
    TW_SKIN_ELEMENT(FScriptNode, FTagNode, 28)

public:
    FScriptNode() = default;
    ~FScriptNode() override;

    void setText(const char* text) override;
    const char* getText() const override { return script.text(); }
    // Appends a run of content (and drops the compiled script).
    void appendText(const char* text, int32 length);
    void parseAttributes(const CmArray& attributes) override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    // The compiled script, lent; null until compiled.
    UIScript* getCompiled() const { return compiled; }
    // Keeps a reference to newScript (may be null) and releases the one held.
    void setCompiled(UIScript* newScript);

private:
    FString script;
    UIScript* compiled = nullptr;
};
