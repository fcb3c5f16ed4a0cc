/*
 * Links a panel maker to the view that shows its panel. The view pointer changes only in setView,
 * so registering as a dependent and unregistering stay paired; update, close and the copy
 * constructor go through it. A view that goes away reports to update, which tells the studio,
 * while close and the destructor drop the view first and then close its window.
 */
#include "devices/PPanelMaker.h"

#include "devices/PStudio.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

CmObject* PPanelMaker::clone() const { return new PPanelMaker(*this); }

PPanelMaker::PPanelMaker(const char* panelName, int32 panelCookie, Creator panelCreator, int32 isTranslated)
    : name(panelName), cookie(panelCookie), creator(panelCreator), translated(isTranslated)
{
}

PPanelMaker::PPanelMaker(const PPanelMaker& other)
    : UWindowFactory(other), name(other.name), cookie(other.cookie), creator(other.creator),
      translated(other.translated)
{
    setView(other.view);
}

PPanelMaker::~PPanelMaker()
{
    close();
}

int32 PPanelMaker::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("PPanelMaker"))
        return CmObject::compare(other);
    const int32 order = name.compareString(static_cast<const PPanelMaker*>(other)->name, 0);
    return order == 0 ? 0 : order > 0 ? 1 : -1;
}

void PPanelMaker::update(CmObject* changedObject, int32 code)
{
    if (!view || changedObject != static_cast<CmObject*>(view) || code != 2)
        return;
    setView(nullptr);
    if (PStudio* studio = PStudio::getStudio())
        studio->notifyPanelClosed(this);
}

UWindow* PPanelMaker::getWindow() const
{
    UView* root = view ? view->getWindow() : nullptr;
    return root && root->isKindOf("UWindow") ? static_cast<UWindow*>(root) : nullptr;
}

void PPanelMaker::setView(UView* newView)
{
    if (newView == view)
        return;
    if (view)
        view->removeDependent(this);
    view = newView;
    if (view)
        view->addDependent(this);
}

void PPanelMaker::close()
{
    // Fetched before setView(nullptr), because getWindow starts from the view and would return
    // null afterwards.
    UWindow* window = getWindow();
    setView(nullptr);
    if (window)
        window->close();
}

bool PPanelMaker::isFactoryOf(UWindow* window)
{
    if (!window || !view)
        return false;
    // The view can be the window itself or sit in it as its first subview.
    return static_cast<UView*>(window) == view || window->getFirstSubView() == view;
}

UWindow* PPanelMaker::createWindow(int32)
{
    // An open panel is not made twice; the result is null if its view is in no UWindow.
    if (view)
        return getWindow();
    PStudio* studio = PStudio::getStudio();
    return studio ? studio->openPanel(this, false) : nullptr;
}
