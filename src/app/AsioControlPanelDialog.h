#pragma once
#include "core/FTypes.h"

// The audio driver's control panel ("ASIO Control Panel"): a modal dialog
// with the block-size pop-up (sizes the driver cannot run now greyed), OK
// and Cancel. The driver layer runs it through the runner the start-up
// hands it (setAsioControlPanelRunner). Main thread.
class AsioControlPanelDialog
{
public:
    // Shows the sizes, starting on chosen (-1: the first); true with chosen
    // set when OK was pressed on an enabled size.
    static bool run(const int32* sizes, const bool* enabled, int32 count, int32& chosen);
    // Hands run to the driver layer (the start-up's initializer does it).
    static bool install();
};
