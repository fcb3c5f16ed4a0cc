/*
 * Shows scripts the bound view's name as "title" along with its size, and lets them rename it. The
 * view is tested at each access, and without one both reading and writing answer 1.
 */
#include "skin/script/USView.h"

#include "gui/views/UView.h"

namespace {

const FScriptPropertyRow kViewProperties[] = {{0, "title", 0}, {1, "width", 0}, {2, "height", 0}};
const FScriptMethodRow kViewNoMethods[] = {{kScriptNoMember, "", 0, 0}};
const FScriptClassDescription kViewDescription = {"View", nullptr, 3, kViewProperties, 1, kViewNoMethods};

}  // namespace

CmObject* USView::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USView::getClassDescription()
{
    return &kViewDescription;
}

int32 USView::getProperty(int32 id, FTaggedValue* value)
{
    if (!view)
        return 1;
    switch (id) {
    case 0:
        setText(value, view->getName().text());
        break;
    case 1:
        setInt(value, view->getWidth());
        break;
    case 2:
        setInt(value, view->getHeight());
        break;
    default:
        break;
    }
    return 0;
}

int32 USView::setProperty(int32 id, const FTaggedValue* value)
{
    if (!view)
        return 1;
    // Only the title can be written; other ids are passed over with 0. A value that is no text, or
    // none at all, empties the name.
    if (id == 0)
        view->setName(value && value->kind() == FTaggedValue::kText && value->text ? value->text : "");
    return 0;
}
