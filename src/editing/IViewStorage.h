#pragma once

class FAttributes;

// What keeps a controller's own view state with its window's stored
// attributes: the window writes its geometry and then lets its controller's
// view storage (IController::getViewStorage) add to the same attributes, and
// reads them back in the same order. Both answer true when they did their
// part. Main thread.
class IViewStorage
{
public:
    virtual ~IViewStorage() = default;
    virtual bool storeViewState(FAttributes& attributes) = 0;
    virtual bool restoreViewState(FAttributes& attributes) = 0;
};
