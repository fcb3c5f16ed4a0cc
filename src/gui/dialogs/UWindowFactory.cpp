#include "gui/dialogs/UWindowFactory.h"

#include "archive/FAttributes.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/views/UWindow.h"

UWindowFactory::UWindowFactory()
{
    UWindowManager::instance()->addFactory(this);
}

UWindowFactory::UWindowFactory(const UWindowFactory& other) : CmObject(other)
{
    UWindowManager::instance()->addFactory(this);
}

UWindowFactory::~UWindowFactory() = default;

CmObject* UWindowFactory::clone() const
{
    return nullptr;
}

UWindow* UWindowFactory::createWindow(int32)
{
    return nullptr;
}

UWindow* UWindowFactory::restoreWindow(FAttributes& state, int32 context)
{
    UWindow* window = createWindow(context);
    if (!window)
        return nullptr;
    {
        // Drawn once, after the window has read its place and size.
        UWindow::DrawingDeferrer deferred(window);
        window->restoreAttributes(state);
        // Placed: the window keeps the position it was given when it shows.
        window->setStateRestored(true);
    }
    window->show();
    return window;
}

bool UWindowFactory::saveWindowState(UWindow* window, FAttributes& state, int32)
{
    return window && window->storeAttributes(state);
}
