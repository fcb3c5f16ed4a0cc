/*
 * Builds the editor's text link; the constructor goes through setAddress, so a null target becomes
 * an empty address, for which createView answers null instead of a view.
 */
#include "frame/GPrefLink.h"

#include "frame/ULinkView.h"

CM_REGISTER_CLASS(GPrefLink, GPreference, 1);

CmObject* GPrefLink::clone() const
{
    return nullptr;  // a preference is bound to one place in one tree
}

GPrefLink::GPrefLink() = default;

GPrefLink::GPrefLink(const char* name, const char* target) : GPreference(name)
{
    setAddress(target);
}

UView* GPrefLink::createView(const URect& frame)
{
    if (getName().isEmpty() || address.isEmpty())
        return nullptr;
    return ULinkView::createTextLink(frame, getName().text(), address.text());
}

bool GPrefLink::isLeaf() const
{
    return true;
}
