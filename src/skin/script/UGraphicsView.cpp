/*
 * Lets a skin script paint a view's background: build looks the script up, the view retains it,
 * and draw runs it ahead of the base class.
 */
#include "skin/script/UGraphicsView.h"

#include "skin/UIDescription.h"
#include "skin/UIScript.h"

UGraphicsView::UGraphicsView(const URect& frame, const char* name, UIScript* drawing)
    : UView(frame, name), script(drawing)
{
    if (script)
        script->addRef();
}

UGraphicsView::~UGraphicsView()
{
    if (script)
        script->release();
}

UGraphicsView* UGraphicsView::build(const URect& frame, const char* name, const char* scriptName,
                                    UIDescription* description)
{
    UIScript* script = description ? description->getScript(scriptName) : nullptr;
    return script ? new UGraphicsView(frame, name, script) : nullptr;
}

CmObject* UGraphicsView::clone() const
{
    // A view with its script is made by the view builder, not copied.
    return nullptr;
}

bool UGraphicsView::draw(const URect& updateRect)
{
    // The constructor accepts a null script, and such a view draws only as its base does. A failed
    // script run does not change the returned result either.
    if (script)
        script->run(this);
    return UView::draw(updateRect);
}
