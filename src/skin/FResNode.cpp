#include "skin/FResNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

FResNode::FResNode(const char* nodeName, const char* filePath) : FTagNode(nodeName)
{
    setPath(filePath);
}

void FResNode::setPath(const char* text)
{
    path = text ? text : "";
    path.replaceChar('\\', '/');
}

void FResNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    setPath(getAttributeText(attributes, "path"));
}

void FResNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    FString written(path);
    written.replaceChar('/', '\\');
    setAttribute(attributes, "path", written.text());
}

bool FResNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && path.readStream(stream);
}

bool FResNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && path.writeStream(stream);
}
