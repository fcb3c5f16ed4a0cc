#pragma once
#include "core/CmObject.h"

class UView;

// The skin's collection of event handlers attached to views. There is one
// instance at most: the first one made becomes the global one and its
// destructor clears the global pointer. Views leave it when they die
// (removeView). Main thread.
// TODO: skin loading adds the handlers, the has-handlers flag and the mouse
// operations that run them; until then the collection only tracks the view
// the mouse is over.
class UIEventCollection : public CmObject
{
    CM_CLASS(UIEventCollection, CmObject)

public:
    UIEventCollection();
    UIEventCollection(const UIEventCollection&) = delete;
    UIEventCollection& operator=(const UIEventCollection&) = delete;
    ~UIEventCollection() override;

    // The global collection or null.
    static UIEventCollection* getGlobal();

    // Drops what the collection keeps for the view and clears the current
    // view when it is this one.
    void removeView(UView* view);
    UView* getCurrentView() const { return currentView; }
    // Runs the handler the skin attached to the view for the event
    // ("onMouseover" 0 ... "onSwitchoff" 5), stopping the one that ran
    // before on that view; false when the view has no entry.
    bool fire(UView* view, int32 event);
    // fire on the global collection; false without one.
    static bool fireGlobal(UView* view, int32 event);
    void setCurrentView(UView* view) { currentView = view; }

private:
    UView* currentView = nullptr;
};
