#pragma once
// The player's set-up dialog ("Preferences") and its driver control panel as
// the screen shows them: the points a test clicks are the dialog's own
// layout (its template sizes its controls), relative to the window's content.
// WithSetupDialog picks a buffer size in the panel as a user does.
#include "X11PlayerSession.h"

#include <algorithm>
#include <iterator>

namespace tw::test {

inline const char* const kDialogTitle = "Preferences";
inline const char* const kPanelTitle = "ASIO Control Panel";

// Places in the set-up dialog.
inline constexpr int kDriverMenuX = 100, kDriverMenuY = 22;
inline constexpr int kDriverMenuLeft = 4, kDriverMenuTop = 14, kDriverMenuRight = 186, kDriverMenuBottom = 31;
inline constexpr int kControlPanelX = 65, kControlPanelY = 150;
// The routing table: the driver channel column of the second output's row,
// and the rectangle of both rows.
inline constexpr int kSecondRouteX = 200, kSecondRouteY = 75, kRowHeight = 13;
inline constexpr int kRoutesLeft = 4, kRoutesTop = 56, kRoutesRight = 270, kRoutesBottom = 82;
inline constexpr int kTempoUpX = 80, kTempoUpY = 274;
inline constexpr int kMidiMenuX = 100, kMidiMenuY = 211;
// An empty place of the dialog, beside the control panel's button.
inline constexpr int kEmptyX = 250, kEmptyY = 141;
// The height of a row of a pop-up menu, inside its frame of 1.
inline constexpr int kMenuRowHeight = 20;
inline constexpr int kCloseX = 258, kCloseY = 311;
// Places in the control panel: its buffer-size menu and OK.
inline constexpr int kSizeMenuX = 50, kSizeMenuY = 18;
inline constexpr int kOkX = 180, kOkY = 44;
// The sizes the control panel offers, in its order.
inline constexpr int kPanelSizes[] = {64, 128, 192, 256, 384, 512, 768, 1024, 2048, 4096};

// A player session on a display (X11PlayerSession) that works the set-up
// dialog: chooseInTheControlPanel opens the control panel from the open
// dialog, picks the size in its pop-up and presses OK; true once the panel
// has gone.
template <class Session>
class WithSetupDialog : public Session
{
protected:
    bool chooseInTheControlPanel(Window dialog, int frames)
    {
        const auto* found = std::find(std::begin(kPanelSizes), std::end(kPanelSizes), frames);
        if (found == std::end(kPanelSizes))
            return false;
        this->clickContent(dialog, kControlPanelX, kControlPanelY);
        const Window panel = this->waitForWindow(kPanelTitle);
        if (!panel || !this->waitForDrawn(panel))
            return false;
        if (!this->pickFromPopUp(panel, kSizeMenuX, kSizeMenuY, int(found - kPanelSizes), int(std::size(kPanelSizes))))
            return false;
        this->clickContent(panel, kOkX, kOkY);
        return this->waitForWindowGone(panel);
    }
};

}  // namespace tw::test
