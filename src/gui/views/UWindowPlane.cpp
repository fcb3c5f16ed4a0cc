/*
 * Keeps the windows of one layer in the inherited list, with the head as the front-most window.
 * Adding and bringing forward put a view at the head, sending back puts it at the tail, and each
 * of these changes ends in layoutChanged().
 */
#include "gui/views/UWindowPlane.h"

#include "containers/CmLinkedList.h"

UWindowPlane::UWindowPlane(const URect& frameRect) : UView(frameRect) {}

UWindowPlane::UWindowPlane() = default;

bool UWindowPlane::isA(const char* name) const
{
    return name && std::strcmp(name, "UWindowPlane") == 0;
}

bool UWindowPlane::isKindOf(const char* name) const
{
    return UWindowPlane::isA(name) || UView::isKindOf(name);
}

CmObject* UWindowPlane::clone() const
{
    return nullptr;
}

bool UWindowPlane::addSubView(UView* view)
{
    if (!view)
        return false;
    // The list is made by the first add, which is why the other methods test subViews for null.
    if (!subViews)
        subViews = new CmLinkedList;
    subViews->prepend(view);
    layoutChanged();
    return true;
}

bool UWindowPlane::removeSubView(UView* view)
{
    if (!subViews)
        return false;
    subViews->remove(view);
    layoutChanged();
    return true;
}

bool UWindowPlane::bringSubViewToFront(UView* view)
{
    if (!subViews)
        return false;
    // Only a view that was in the list is linked again. With A, B, C, bringing C forward gives C,
    // A, B.
    if (subViews->remove(view))
        subViews->prepend(view);
    layoutChanged();
    return true;
}

bool UWindowPlane::sendSubViewToBack(UView* view)
{
    if (!subViews)
        return false;
    if (subViews->remove(view))
        subViews->append(view);
    layoutChanged();
    return true;
}

bool UWindowPlane::hasSubView(UView* view) const
{
    return subViews && view && subViews->contains(view);
}

int32 UWindowPlane::countWindows() const
{
    return subViews ? subViews->getCount() : 0;
}

UView* UWindowPlane::getFirstWindow() const
{
    return subViews && !subViews->isEmpty() ? static_cast<UView*>(subViews->at(0)) : nullptr;
}

UView* UWindowPlane::getLastWindow() const
{
    // Without the isEmpty() test an empty list would be asked for index -1.
    return subViews && !subViews->isEmpty() ? static_cast<UView*>(subViews->at(subViews->getCount() - 1)) : nullptr;
}
