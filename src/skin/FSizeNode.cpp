/*
 * Reads and writes a named integer as the "value" attribute or as an int32 after the tag record,
 * with a colour scheme metric standing in when the attribute is absent.
 */
#include "skin/FSizeNode.h"

#include "containers/CmArray.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FSizeNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    if (getIntAttribute(attributes, "value", value))
        return;
    // The default scheme's metric, not the active scheme's.
    const int32 id = UScheme::getMetricId(getName());
    // A negative id or a missing default scheme leaves value as it was, which is 0 on a new node.
    if (id >= 0 && UScheme::getDefaultScheme())
        value = UScheme::getDefaultScheme()->getMetric(id);
}

void FSizeNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setIntAttribute(attributes, "value", value);
}

bool FSizeNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(value);
}

// Reads in the order writeBinary writes; a failed tag record leaves value untouched.
bool FSizeNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && stream.readInt32(value);
}
