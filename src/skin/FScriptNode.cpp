#include "skin/FScriptNode.h"

void FScriptNode::appendText(const char* text, int32 length)
{
    if (text && length > 0)
        script.append(text, length);
}

bool FScriptNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && script.readStream(stream);
}

bool FScriptNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && script.writeStream(stream);
}
