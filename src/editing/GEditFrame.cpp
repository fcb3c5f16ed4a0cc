#include "editing/GEditFrame.h"

#include "core/FMessage.h"
#include "editing/GEditUnitController.h"

GEditFrame::GEditFrame(const URect& frame, GEditUnitController* unit) : UView(frame), unit(unit)
{
    if (unit)
        unit->setFrame(this);
}

GEditFrame::~GEditFrame()
{
    if (unit && unit->getFrame() == this)
        unit->setFrame(nullptr);
}

CmObject* GEditFrame::clone() const
{
    // The view part as UView copies it, without sub-views; the same unit,
    // which keeps its own frame.
    auto* copy = new GEditFrame(frame);
    copy->flags = flags;
    copy->bounds = bounds;
    copy->toolTip = toolTip;
    copy->name = name;
    copy->unit = unit;
    return copy;
}

bool GEditFrame::onMouseDown(const UPoint& point)
{
    if (unit)
        unit->activate();
    return UView::onMouseDown(point);
}

int32 GEditFrame::notify(FMessage* message)
{
    if (unit && message && message->is("ContextMenu"))
        unit->activate();
    return CmObject::notify(message);
}

GEditController* GEditFrame::getEditor() const
{
    return unit ? unit->getEditor() : nullptr;
}
