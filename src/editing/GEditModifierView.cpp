#include "editing/GEditModifierView.h"

#include "editing/GEditModifiers.h"

CM_REGISTER_CLASS(GEditModifierView, UView, 1);

CmObject* GEditModifierView::clone() const
{
    return nullptr;
}

GEditModifierView::GEditModifierView() = default;

GEditModifierView::GEditModifierView(const URect& frame, GEditModifierPool* edited) : UView(frame), pool(edited) {}

GEditModifierView::~GEditModifierView() = default;

void GEditModifierView::update(CmObject* subject, int32 message)
{
    UView::update(subject, message);
}

void GEditModifierView::onIdle(int64 ticks)
{
    UView::onIdle(ticks);
}

bool GEditModifierView::attached(UView* newParent)
{
    return UView::attached(newParent);
}

bool GEditModifierView::detached(UView* oldParent)
{
    return UView::detached(oldParent);
}

GEditModifiers* GEditModifierView::getShownCategory() const
{
    return nullptr;
}

void GEditModifierView::showCategory(int32) {}

void GEditModifierView::assignHeldModifiers() {}
