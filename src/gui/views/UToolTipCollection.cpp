#include "gui/views/UToolTipCollection.h"

UToolTipCollection::~UToolTipCollection() = default;

CmObject* UToolTipCollection::clone() const
{
    // TODO: the tool-tip issue copies the state and the display list.
    return nullptr;
}

UToolTipCollection& UToolTipCollection::instance()
{
    static UToolTipCollection collection;
    return collection;
}

void UToolTipCollection::viewRemoved(UView* view)
{
    UToolTipCollection& collection = instance();
    if (collection.candidate == view)
        collection.candidate = nullptr;
    if (view && view == collection.tagView)
        collection.hide();
}

void UToolTipCollection::hide()
{
    // TODO: the tool-tip issue leaves the idle handlers (state 1) and hides
    // the platform's help tag.
    state = 0;
    tagView = nullptr;
}
