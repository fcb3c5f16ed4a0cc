#include "skin/FViewNode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/RectExpression.h"
#include "skin/SkinAttributes.h"

FViewNode::FViewNode(const char* nodeName, const URect& rect) : FTagNode(nodeName)
{
    setRect(rect);
}

void FViewNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    FTypes::Rect rect;
    if (getSizeAttribute(attributes, "size", position, width, height))
        rectExpression = "";
    else if (getRectAttribute(attributes, "rect", rect))
        setRect(rect);
    else
        rectExpression = getAttributeText(attributes, "size");
    readAttachAttribute(attributes, attach);
    getTranslatedAttribute(attributes, "title", title);
    getTranslatedAttribute(attributes, "tip", tip);
    cursor = getAttributeText(attributes, "cursor");
    const char* focus = getAttributeValue(attributes, "focus");
    noFocus = focus && std::strstr(focus, "no") != nullptr;
}

void FViewNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    if (position.h == 0 && position.v == 0 && width == 0 && height == 0)
        setAttribute(attributes, "size", "");
    else
        setSizeAttribute(attributes, "size", position, width, height);
    writeAttachAttribute(attributes, attach);
    setAttribute(attributes, "title", title.text());
    setAttribute(attributes, "tip", tip.text());
    setAttribute(attributes, "cursor", cursor.text());
    if (noFocus)
        setAttribute(attributes, "focus", "no");
}

void FViewNode::resolve()
{
    // Expressions name views of their template: one index of each serves
    // the whole pass.
    const RectResolveScope scope;
    evaluateRect(0);
    FTagNode::resolve();
}

bool FViewNode::readBinary(FStream& stream)
{
    int32 h = 0;
    int32 v = 0;
    if (!FTagNode::readBinary(stream) || !stream.readInt32(h) || !stream.readInt32(v) ||
        !stream.readInt32(width) || !stream.readInt32(height) || !stream.readInt32(attach))
        return false;
    position.set(h, v);
    // Neither travels in the record: geometry is final, and a view of a
    // compiled skin may always take the focus.
    rectExpression = "";
    noFocus = false;
    return title.readStream(stream) && tip.readStream(stream) && cursor.readStream(stream);
}

bool FViewNode::writeBinary(FStream& stream) const
{
    if (!FTagNode::writeBinary(stream))
        return false;
    stream.writeInt32(position.h);
    stream.writeInt32(position.v);
    stream.writeInt32(width);
    stream.writeInt32(height);
    stream.writeInt32(attach);
    return title.writeStream(stream) && tip.writeStream(stream) && cursor.writeStream(stream);
}

FViewNode* FViewNode::getTemplate() const
{
    FTagNode* parent = getParent();
    if (!parent)
        return nullptr;
    if (parent->getTagIndex() == kTemplate)
        return static_cast<FViewNode*>(parent);
    return static_cast<FViewNode*>(findAncestorOfKind(kTemplate));
}

bool FViewNode::evaluateRect(int32 depth)
{
    if (rectExpression.isEmpty())
        return true;
    if (depth > kMaxRectDepth)
        return false;
    // Evaluated from a copy: a view referring back to this one evaluates
    // this node again one level deeper, and that may succeed and clear the
    // expression while this evaluation still reads it.
    const FString expression(rectExpression);
    FTypes::Rect rect;
    if (evalRectExpression(this, expression.text(), rect, depth))
    {
        position.set(rect.left, rect.top);
        width = saturate32(int64(rect.right) - rect.left);
        height = saturate32(int64(rect.bottom) - rect.top);
        rectExpression = "";
    }
    return true;
}

URect FViewNode::getRect() const
{
    return URect(position.h, position.v, saturate32(int64(position.h) + width),
                 saturate32(int64(position.v) + height));
}

void FViewNode::setRect(const FTypes::Rect& rect)
{
    position.set(rect.left, rect.top);
    width = saturate32(int64(rect.right) - rect.left);
    height = saturate32(int64(rect.bottom) - rect.top);
}

URect FViewNode::getBounds() const
{
    const URect own = getRect();
    if (!own.isEmpty())
        return own;
    std::vector<FTagNode*> views;
    if (!collectViews(views))
        return own;
    bool first = true;
    URect bounds;
    for (FTagNode* node : views)
    {
        const URect child = static_cast<FViewNode*>(node)->getBounds();
        if (first)
            bounds = child;
        else
            bounds = URect(std::min(bounds.left, child.left), std::min(bounds.top, child.top),
                           std::max(bounds.right, child.right), std::max(bounds.bottom, child.bottom));
        first = false;
    }
    return bounds;
}

int32 FViewNode::getGeometryValue(const char* keyword) const
{
    if (!keyword)
        return 0;
    if (std::strcmp(keyword, "left") == 0)
        return position.h;
    if (std::strcmp(keyword, "top") == 0)
        return position.v;
    if (std::strcmp(keyword, "right") == 0)
        return saturate32(int64(position.h) + width);
    if (std::strcmp(keyword, "bottom") == 0)
        return saturate32(int64(position.v) + height);
    if (std::strcmp(keyword, "width") == 0)
        return width;
    if (std::strcmp(keyword, "height") == 0)
        return height;
    return 0;
}

int32 viewGeometryValue(const FViewNode* node, const char* keyword)
{
    return node ? node->getGeometryValue(keyword) : 0;
}
