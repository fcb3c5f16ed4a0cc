/*
 * Keeps a side list of collapsible sections in step with the sub-views, and opens, closes, finds
 * and saves sections through that list. addSubView and removeSubView maintain it, and the methods
 * that set several sections loop over a copy, because a section that opens may change the list
 * under them. Stepping combines getFirstExpandedIndex with expandExclusive. Changes come back as
 * messages to notify, which passes them on to the bound value.
 */
#include "gui/layout/URackView.h"

#include <algorithm>

#include "archive/FAttributes.h"
#include "containers/CmBitSet.h"
#include "core/FMessage.h"
#include "gui/layout/UExpandView.h"
#include "gui/values/UValue.h"

URackView::URackView(const URect& frame, UValue* boundValue) : URowColumn(frame, kColumn), value(boundValue)
{
    if (value)
        value->addRef();
    setFlag(kPersistent, true);
}

URackView::~URackView()
{
    if (value)
        value->release();
}

CmObject* URackView::clone() const
{
    // The copy has no sub-views, so it tracks no sections: a copied list
    // would point at views the copy does not hold.
    auto* copy = new URackView(getFrame(), value);
    // Only the layout record is assigned, through its base class; whole racks cannot be assigned.
    static_cast<UViewLayouter&>(*copy) = *this;
    return copy;
}

bool URackView::storeAttributes(FAttributes& attributes)
{
    return storeExpandStates(&attributes);
}

bool URackView::restoreAttributes(FAttributes& attributes)
{
    return restoreExpandStates(&attributes);
}

int32 URackView::notify(FMessage* message)
{
    if (message && message->is("UExpandViewAware"))
        return 1;
    if (message && message->is("expandStateChanged"))
    {
        // The 0 signals a change and names no section; an observer has to ask the rack which one
        // is open.
        if (value)
            value->edit(0);
        return 1;
    }
    return URowColumn::notify(message);
}

bool URackView::addSubView(UView* view)
{
    // The base class decides first, so a view it refuses never enters the list.
    if (!URowColumn::addSubView(view))
        return false;
    if (view->isA("UExpandView"))
    {
        auto* section = static_cast<UExpandView*>(view);
        // The search keeps a section from being listed twice, which would make expandNext and
        // expandPrevious stop at it twice.
        if (std::find(expandViews.begin(), expandViews.end(), section) == expandViews.end())
            expandViews.push_back(section);
    }
    return true;
}

bool URackView::removeSubView(UView* view)
{
    // The list holds no references: a section that leaves must leave it
    // before anyone can release it.
    if (view && view->getParent() == this)
        std::erase_if(expandViews, [view](UExpandView* section) { return section == view; });
    return URowColumn::removeSubView(view);
}

UExpandView* URackView::getExpandView(int32 index) const
{
    return index >= 0 && index < countExpandViews() ? expandViews[size_t(index)] : nullptr;
}

bool URackView::storeExpandStates(FAttributes* attributes)
{
    if (!attributes)
        return false;
    for (UExpandView* section : expandViews)
        attributes->setInt(section->getId().text(), section->isExpanded() ? 1 : 0);
    return true;
}

bool URackView::restoreExpandStates(FAttributes* attributes)
{
    if (!attributes)
        return false;
    // A copy: opening a section may change the rack's sub-views.
    const std::vector<UExpandView*> sections = expandViews;
    for (UExpandView* section : sections)
    {
        int64 state = 0;
        const bool present = attributes->getInt(section->getId().text(), state);
        // A missing entry closes a section just as a stored 0 does: with an entry of 1 for the
        // first section and none for the second, the first opens and the second closes.
        section->setExpanded(present && state > 0);
    }
    return true;
}

void URackView::setExpandStates(const CmBitSet& bits)
{
    const std::vector<UExpandView*> sections = expandViews;
    // Bit i belongs to the section at index i, and sections beyond the last bit are closed. Two
    // bits 1 and 0 with three sections leave only the first open.
    for (size_t i = 0; i < sections.size(); i++)
        sections[i]->setExpanded(int32(i) < bits.getSize() && bits.test(int32(i)));
}

int32 URackView::getFirstExpandedIndex() const
{
    for (size_t i = 0; i < expandViews.size(); i++)
        if (expandViews[i]->isExpanded())
            return int32(i);
    return -1;
}

bool URackView::isAllCollapsed() const
{
    return getFirstExpandedIndex() < 0;
}

// Closing touches the given section alone. Opening sets each tracked section, so the others close
// in the same pass.
void URackView::expandExclusive(UExpandView* view, bool expand)
{
    if (!view)
        return;
    if (!expand)
    {
        view->setExpanded(false);
        return;
    }
    const std::vector<UExpandView*> sections = expandViews;
    for (UExpandView* section : sections)
        section->setExpanded(section == view);
}

void URackView::expandPrevious()
{
    if (expandViews.empty())
        return;
    const int32 first = getFirstExpandedIndex();
    // Both 0 and -1 (none open) wrap to the last section: of three sections, index 2 leads to 1,
    // and index 0 leads to 2.
    expandExclusive(first > 0 ? expandViews[size_t(first - 1)] : expandViews.back(), true);
}

void URackView::expandNext()
{
    if (expandViews.empty())
        return;
    const int32 first = getFirstExpandedIndex();
    // Of three sections, index 2 leads to (2 + 1) % 3 = 0, and none open also starts at 0.
    const size_t next = first < 0 ? 0 : (size_t(first) + 1) % expandViews.size();
    expandExclusive(expandViews[next], true);
}

void URackView::expandFirst()
{
    if (!expandViews.empty())
        expandExclusive(expandViews.front(), true);
}

void URackView::setAllExpanded(bool state)
{
    const std::vector<UExpandView*> sections = expandViews;
    for (UExpandView* section : sections)
        section->setExpanded(state);
}

UExpandView* URackView::findExpandView(const char* id) const
{
    const FString wanted(id ? id : "");
    // When two sections share an id, the one added first is found.
    for (UExpandView* section : expandViews)
        if (section->getId() == wanted)
            return section;
    return nullptr;
}

bool URackView::isExpanded(const char* id) const
{
    UExpandView* section = findExpandView(id);
    return section && section->isExpanded();
}

bool URackView::setExpanded(const char* id, bool state, bool exclusive)
{
    UExpandView* section = findExpandView(id);
    if (!section)
        return false;
    // False is returned only for an unknown id. With exclusive set and state false, just this
    // section closes, as expandExclusive leaves the others alone then.
    if (exclusive)
        expandExclusive(section, state);
    else
        section->setExpanded(state);
    return true;
}
