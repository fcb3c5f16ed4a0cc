#pragma once
#include "core/CmObject.h"

class FAttributes;
class UWindow;

// One kind of window that the window manager may capture, close, recreate
// and place again. Constructing a factory registers it with the window
// manager (made when there is none yet), whose list holds a reference of its
// own; a subclass unregisters itself (UWindowManager::removeFactory) before it
// goes. The context integer is passed through unchanged from the caller of a
// capture or an apply. Main thread.
class UWindowFactory : public CmObject
{
    CM_CLASS(UWindowFactory, CmObject)

public:
    UWindowFactory();
    UWindowFactory(const UWindowFactory& other);
    UWindowFactory& operator=(const UWindowFactory&) = delete;
    ~UWindowFactory() override;

    // The identifier stored in window states; null for none.
    virtual const char* getFactoryID() = 0;
    virtual bool isFactoryOf(UWindow* window) = 0;
    // The window is captured, and closed when a layout is applied.
    virtual bool isLayoutWindow(UWindow* window, int32 context) = 0;
    // A window of this kind, new or (for a single-window kind) the existing one.
    virtual UWindow* createWindow(int32 context);
    // Creates a window, lets it read the state, marks it placed and shows it.
    virtual UWindow* restoreWindow(FAttributes& state, int32 context);
    // The window's own storeAttributes into the state.
    virtual bool saveWindowState(UWindow* window, FAttributes& state, int32 context);
};
