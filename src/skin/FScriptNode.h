#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

class UIScript;

// A "script" entry of a skin (kind 28): script text kept from the element's
// content (the only element whose content is kept). Its record is the
// FTagNode record, then the text. Main thread.
// TODO: the skin's script elements keep the compiled script once the
// scripting layer can compile one (setText then drops it).
class FScriptNode : public FTagNode
{
    TW_SKIN_ELEMENT(FScriptNode, FTagNode, 28)

public:
    void setText(const char* text) override { script = text ? text : ""; }
    const char* getText() const override { return script.text(); }
    // Appends a run of content.
    void appendText(const char* text, int32 length);
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

private:
    FString script;
};
