#include "editing/GSizeManipulator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "commands/GAction.h"
#include "core/FMessage.h"
#include "editing/GEditModifiers.h"
#include "editing/GInterpreter.h"
#include "editing/GManipulationHook.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "editing/URubberBand.h"
#include "frame/UController.h"

namespace {

// The "Size Objects" combination of an entry is held now (never for a
// combination of 0 or a missing entry).
bool sizeModifierHeld(const char* entry)
{
    GEditModifiers* category = GEditModifierPool::instance().findCategory("Size Objects");
    const int32 modifiers = category ? category->getModifiers(entry) : 0;
    return modifiers != 0 && modifiers == UController::getKeyModifiers();
}

struct BandRelease
{
    void operator()(URubberBand* band) const
    {
        band->hide();
        band->release();
    }
};

// One rectangle being sized: its band and how far its moving horizontal
// edge lies from the sized object's.
struct SizeBand
{
    std::unique_ptr<URubberBand, BandRelease> band;
    int32 horizontalOffset = 0;
};

}  // namespace

GSizeManipulator::GSizeManipulator(GViewer* view, const UPoint& point, int32 flags, const URect& rect,
                                   const URect& limit, CmObject* object)
    : GManipulator(view, point, nullptr), flags(flags), ownStart(point), oldRect(rect), limit(limit),
      commonLimit(limit), object(object)
{
    if (GViewer::isCrossHairEnabled())
        addHook(new GCrossHairCursorManipHook);
}

GSizeManipulator::GSizeManipulator(const GSizeManipulator& other)
    : GManipulator(other), flags(other.flags), offset(other.offset), ownStart(other.ownStart),
      oldRect(other.oldRect), newRect(other.newRect), limit(other.limit), commonLimit(other.commonLimit),
      object(other.object)
{
    for (int32 i = 0; i < other.additionalObjects.getCount(); ++i)
        additionalObjects.add(other.additionalObjects.at(i));
}

CmObject* GSizeManipulator::clone() const
{
    return new GSizeManipulator(*this);
}

void GSizeManipulator::getRect(URect& rect) const
{
    rect = newRect;
}

void GSizeManipulator::getOldRect(URect& rect) const
{
    rect = oldRect;
}

void GSizeManipulator::addAdditionalObject(CmObject* added)
{
    if (added)
        additionalObjects.add(added);
}

int32 GSizeManipulator::getHorizontalDelta() const
{
    if (flags & kLeftEdge)
        return newRect.left - oldRect.left;
    if (flags & kRightEdge)
        return newRect.right - oldRect.right;
    return 0;
}

int32 GSizeManipulator::getVerticalDelta() const
{
    if (flags & kTopEdge)
        return newRect.top - oldRect.top;
    if (flags & kBottomEdge)
        return newRect.bottom - oldRect.bottom;
    return 0;
}

bool GSizeManipulator::isCommonPositionActive()
{
    return sizeModifierHeld("Common Position");
}

bool GSizeManipulator::snapEnabled()
{
    if (flags & kNeverSnap)
        return false;
    return !sizeModifierHeld("Disable Snapping");
}

bool GSizeManipulator::track()
{
    GViewer* viewer = getView();
    if (!viewer)
        return false;
    const bool left = flags & kLeftEdge;
    const bool right = !left && (flags & kRightEdge);
    const bool top = flags & kTopEdge;
    const bool bottom = !top && (flags & kBottomEdge);
    const bool horizontal = left || right;
    const bool vertical = top || bottom;
    const bool corner = horizontal && vertical;
    const int32 mode = (left ? URubberBand::kLeftEdge : 0) | (right ? URubberBand::kRightEdge : 0) |
                       (top ? URubberBand::kTopEdge : 0) | (bottom ? URubberBand::kBottomEdge : 0);

    ownStart.h += offset.h;
    ownStart.v += offset.v;
    std::vector<SizeBand> bands;
    bands.reserve(5);
    auto addBand = [&](const URect& rect, int32 horizontalOffset) {
        SizeBand added;
        added.band.reset(new URubberBand(viewer, rect, ownStart, mode));
        added.horizontalOffset = horizontalOffset;
        bands.push_back(std::move(added));
    };
    if (flags & kSizeSelection)
    {
        GSelection* selection = viewer->getSelection();
        if (selection && !selection->isEmpty())
        {
            if (object)
                addBand(oldRect, 0);
            CmIterator* items = selection->newIterator();
            while (CmObject* selected = items ? items->next() : nullptr)
            {
                URect rect;
                if (selected == object || !viewer->getObjectBounds(selected, rect))
                    continue;
                addBand(rect, left ? rect.left - oldRect.left : right ? rect.right - oldRect.right : 0);
            }
            delete items;
        }
    }
    else
        addBand(oldRect, 0);
    if (!bands.empty())
        bands.front().band->getRect(newRect);

    // Moves the moving edges of the new rectangle to the point; an edge
    // stops at the opposite one, as the bands' do.
    auto placeEdges = [&](const UPoint& at) {
        if (left)
            newRect.left = std::min(at.h, newRect.right);
        else if (right)
            newRect.right = std::max(at.h, newRect.left);
        if (top)
            newRect.top = std::min(at.v, newRect.bottom);
        else if (bottom)
            newRect.bottom = std::max(at.v, newRect.top);
    };
    auto showAll = [&](bool shown) {
        for (SizeBand& each : bands)
            shown ? each.band->show() : each.band->hide();
    };

    const UPoint base(getStartPoint().h + offset.h, getStartPoint().v + offset.v);
    UPoint point(base);
    UPoint last(point);
    URect visible;
    viewer->getVisibleRect(visible);
    showAll(true);
    notifyHooks(point, kBegin, true);
    bool common = false;
    bool scrollAllowed = true;
    bool cancelled = false;
    UPoint snapped(0, 0);
    while (stillTracking())
    {
        point = mousePoint();
        point.h += offset.h;
        point.v += offset.v;
        const bool want = isCommonPositionActive();
        const bool changed = want != common;
        common = want;
        if ((flags & kCancelable) && UController::isUserCancel())
        {
            cancelled = true;
            break;
        }
        if (!corner)
        {
            if (horizontal)
                point.v = base.v;
            else if (vertical)
                point.h = base.h;
        }
        URect probe(point.h - 10, point.v - 10, point.h + 10, point.v + 10);
        if (scrollAllowed && (probe.left < visible.left || probe.top < visible.top || probe.right > visible.right ||
                              probe.bottom > visible.bottom))
        {
            updateStringFeedback(false, point);
            showAll(false);
            if (viewer->scrollRectIntoView(probe))
                viewer->getVisibleRect(visible);
            else
                scrollAllowed = false;
            showAll(true);
            updateStringFeedback(true, point);
        }
        if (!(flags & kEdgesAfterSnap))
            placeEdges(point);
        snapped.h = point.h;
        if (vertical)
            snapped.v = point.v;
        if (snapEnabled())
            viewer->snapPoint(snapped, this);
        point.h = snapped.h;
        if (vertical)
            point.v = snapped.v;
        // A limit that holds nothing limits nothing.
        const URect& inForce = common ? commonLimit : limit;
        if (!inForce.isEmpty())
            point.h = std::clamp(point.h, inForce.left, inForce.right);
        if (flags & kEdgesAfterSnap)
            placeEdges(point);
        if (point.h == last.h && point.v == last.v && !changed)
            continue;
        showAll(false);
        notifyHooks(point, kMoving, true);
        for (size_t i = 0; i < bands.size(); ++i)
        {
            const bool first = i == 0;
            bands[i].band->moveTo(first || common ? point : UPoint(point.h + bands[i].horizontalOffset, point.v));
        }
        last = point;
        scrollAllowed = true;
    }
    showAll(false);
    notifyHooks(point, kEnd, true);
    bands.clear();
    return !cancelled;
}

bool GSizeManipulator::finish()
{
    if (GInterpreter* interpreter = getInterpreter(); interpreter && interpreter->interpret(this))
        return true;
    GViewer* viewer = getView();
    auto* sized = new URect;
    auto* old = new URect;
    getRect(*sized);
    getOldRect(*old);
    if (!viewer || *sized == *old)
    {
        sized->release();
        old->release();
        return true;
    }
    const bool commonPosition = isCommonPositionActive();
    auto* action = new GAction("Edit", "Size");
    action->setObject("NewSize", sized, true);
    action->setObject("OldSize", old, true);
    if (flags & kAlternative)
        action->setInt("Alternative", 1);
    if (!snapEnabled())
        action->setInt("No Snapping", 1);
    if (commonPosition)
        action->setInt("Common Position", 1);
    if (object)
        action->setObject("Object", object, false);
    if (additionalObjects.getCount() > 0)
        action->setObject("Additional Objects", &additionalObjects, false);
    if (flags & kSizeSelection)
        action->setInt("SizeSelection", 1);
    const URect& inForce = commonPosition ? commonLimit : limit;
    if (!inForce.isEmpty())
        action->setObject("MaxSize", new URect(inForce), true);
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    viewer->notify(&message);
    // The list belongs to the manipulator, which goes after finishing.
    action->removeAttribute("Additional Objects");
    action->release();
    return true;
}
