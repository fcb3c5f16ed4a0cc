#include "skin/UIEventCollection.h"

namespace {

UIEventCollection* globalCollection = nullptr;

}  // namespace

UIEventCollection::UIEventCollection()
{
    if (!globalCollection)
        globalCollection = this;
}

UIEventCollection::~UIEventCollection()
{
    if (globalCollection == this)
        globalCollection = nullptr;
}

CmObject* UIEventCollection::clone() const
{
    // One collection per process: it is not copied.
    return nullptr;
}

UIEventCollection* UIEventCollection::getGlobal()
{
    return globalCollection;
}

void UIEventCollection::removeView(UView* view)
{
    if (view && view == currentView)
        currentView = nullptr;
}

bool UIEventCollection::fire(UView*, int32)
{
    // No view has handlers until skin loading adds them.
    return false;
}

bool UIEventCollection::fireGlobal(UView* view, int32 event)
{
    UIEventCollection* global = getGlobal();
    return global && global->fire(view, event);
}
