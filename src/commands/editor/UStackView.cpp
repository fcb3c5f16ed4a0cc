/*
 * Translates keys and clicks into moves of the history position, which the definition keeps; the
 * view itself stores nothing. Each handler fetches the definition through getStackDef and does
 * without the move when there is none.
 */
#include "commands/editor/UStackView.h"

#include "commands/editor/GActionStackDef.h"
#include "gui/views/UKeyCode.h"
#include "gui/controls/UVirtualKeys.h"

namespace {

constexpr int32 kPageRows = 10;

}  // namespace

UStackView::UStackView(const URect& frame, uint64 style, GActionStackDef* definition, UColumnList* columns,
                       int32 headerHeight)
    : UMatrixView(frame, style, definition, columns, headerHeight, 0)
{
}

CmObject* UStackView::clone() const
{
    return nullptr;  // a table over one processor's running history is not copied
}

GActionStackDef* UStackView::getStackDef() const
{
    UMatrixDef* definition = getMatrixDef();
    // The kind test guards the cast: a definition of another kind gives null.
    return definition && definition->isKindOf("GActionStackDef") ? static_cast<GActionStackDef*>(definition)
                                                                 : nullptr;
}

bool UStackView::moveLineByKey(const UKeyCode& key)
{
    GActionStackDef* definition = getStackDef();
    if (!definition)
        return false;
    using namespace UVirtualKeys;
    const int32 position = definition->getPosition();
    switch (key.virtualKey) {
    case kEnd:
        // Rows count from 0, so -1 is the place above the first. In an empty table End asks for 0
        // - 1 = -1, the same as Home.
        definition->moveTo(getRowCount() - 1);
        return true;
    case kHome:
        definition->moveTo(-1);
        return true;
    case kUp:
        definition->moveTo(position - 1);
        return true;
    case kDown:
        definition->moveTo(position + 1);
        return true;
    case kPageUp:
        // The target is passed on as computed: from position 4, PgUp asks for -6 and PgDown for
        // 14.
        definition->moveTo(position - kPageRows);
        return true;
    case kPageDown:
        definition->moveTo(position + kPageRows);
        return true;
    default:
        return false;
    }
}

bool UStackView::onMouseDown(const UPoint& where)
{
    URect content;
    getContentRect(content);
    // Clicks outside the content go straight to UView, bypassing UMatrixView's handler.
    if (!content.pointInside(where))
        return UView::onMouseDown(where);
    // With no rows there is nothing to track, but the click still counts as handled.
    if (getRowCount() > 0)
        if (GActionStackDef* definition = getStackDef())
            definition->track();
    return true;
}

bool UStackView::onKeyDown(const UKeyCode& key)
{
    return moveLineByKey(key);
}
