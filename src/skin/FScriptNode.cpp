#include "skin/FScriptNode.h"

#include "skin/FElementWords.h"
#include "skin/UIScript.h"

FScriptNode::~FScriptNode()
{
    setCompiled(nullptr);
}

void FScriptNode::setCompiled(UIScript* newScript)
{
    if (newScript)
        newScript->addRef();
    replaceHeld(compiled, newScript);
}

void FScriptNode::setText(const char* text)
{
    setCompiled(nullptr);
    script = text ? text : "";
}

void FScriptNode::appendText(const char* text, int32 length)
{
    setCompiled(nullptr);
    if (text && length > 0)
        script.append(text, length);
}

void FScriptNode::parseAttributes(const CmArray& attributes)
{
    setCompiled(nullptr);
    FTagNode::parseAttributes(attributes);
}

bool FScriptNode::readBinary(FStream& stream)
{
    setCompiled(nullptr);
    return FTagNode::readBinary(stream) && script.readStream(stream);
}

bool FScriptNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && script.writeStream(stream);
}
