#include "gui/bitmaps/UCursor.h"

#include "core/CmBuffer.h"
#include "platform/window/Cursors.h"

namespace tp = tw::platform;

UCursor::UCursor(uint16 theme, int32 tableIndex) : themeCursor(theme), index(tableIndex)
{
}

UCursor::UCursor(CmBuffer* data, int32 tableIndex) : themeCursor(kResourceCursor), index(tableIndex), resource(data)
{
    if (resource)
        resource->addRef();
}

UCursor::UCursor(const UCursor& other)
    : CmObject(other), themeCursor(other.themeCursor), index(other.index), resource(other.resource)
{
    if (resource)
        resource->addRef();
}

UCursor::~UCursor()
{
    if (resource)
        resource->release();
}

CmObject* UCursor::clone() const
{
    return new UCursor(*this);
}

UCursor* UCursor::getCursor(int32 tableIndex)
{
    if (tableIndex < 0 || tableIndex >= kTableSize)
        return nullptr;
    return new UCursor(uint16(tableIndex), tableIndex);
}

bool UCursor::show() const
{
    if (!isResourceCursor()) {
        tp::setThemeCursor(themeCursor);
        return true;
    }
    if (!resource || !resource->getData())
        return false;
    return tp::setResourceCursor(resource->getData(), int32(resource->getSize()));
}

void UCursor::showArrow()
{
    tp::setThemeCursor(tp::kThemeArrowCursor);
}

bool UCursor::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other || !other->isKindOf("UCursor"))
        return false;
    const auto* cursor = static_cast<const UCursor*>(other);
    return cursor->themeCursor == themeCursor && cursor->resource == resource;
}
