#pragma once
#include "core/FUnknown.h"

class UView;

// A container view that decides itself where the keyboard focus goes next
// (a table's cells, a rack of strips): the controller asks each ancestor of
// the focus view for this interface before it walks the views itself.
// Main thread.
class IFocusNavigator : public FUnknown
{
public:
    // The view that gets the focus after (forward) or before the current
    // focus view, or null to leave the choice to the controller.
    virtual UView* getNextFocusView(UView* current, bool forward) = 0;

    static const FUID iid;

protected:
    ~IFocusNavigator() = default;
};
