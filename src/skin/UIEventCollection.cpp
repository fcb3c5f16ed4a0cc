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
