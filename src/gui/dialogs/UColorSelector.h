#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UColor.h"

// Lets the user choose a colour: construct it on a colour, run it, read
// getColor back. run shows the program's colour dialog (UColorSelectorDialog)
// or, with the system picker flag, the platform's modal chooser, which here
// is the same dialog on a private selector whose colour is taken only when
// OK ended it. Every change of the colour is announced to the dependents at
// once (changed(1)), so a dependent sees each "Apply" while the dialog is
// still open. run answers whether a colour was chosen (OK, or an Apply before
// the dialog closed). Main thread.
class UColorSelector : public CmObject
{
    CM_CLASS(UColorSelector, CmObject)

public:
    explicit UColorSelector(bool useSystemPicker);
    UColorSelector(const UColor& color, bool useSystemPicker);
    UColorSelector(const UColorSelector& other);
    UColorSelector& operator=(const UColorSelector&) = delete;
    ~UColorSelector() override;

    const UColor& getColor() const { return color; }
    // Copies palette index and channels and announces the change.
    void setColor(const UColor& newColor);
    bool usesSystemPicker() const { return useSystemPicker; }

    bool run();
    // The dialog for the frame (0, 0, 400, 310); false when Cancel or the
    // cancel keys ended it and no Apply came before.
    bool runDialog();
    // The modal chooser; false when it was cancelled (the colour stays).
    bool runSystemPicker();

    // Enters the "UColorSelector" settings group's "Window Location" when
    // the group is empty; runs at start-up.
    static bool enterDefaults();

private:
    UColor color;
    bool useSystemPicker = false;
};
