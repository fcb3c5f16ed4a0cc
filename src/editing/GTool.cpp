#include "editing/GTool.h"

#include "editing/GManipulator.h"

CmObject* GTool::clone() const
{
    auto* copy = new GTool(flags, selectionKinds);
    copy->modifiers = modifiers;
    return copy;  // a copy works in no viewer until it is given one
}

GManipulator* GTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UCursor* GTool::getCursor(const UPoint&)
{
    return nullptr;
}

void GTool::onHover(const UPoint&, bool) {}

bool GTool::finish(GManipulator* manipulator)
{
    return manipulator && manipulator->finish();
}
