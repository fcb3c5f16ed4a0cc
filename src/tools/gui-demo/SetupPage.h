#pragma once
#include "gui/layout/URowColumn.h"
#include "gui/values/UValueContainer.h"

class UMatrixView;
class UWindow;

// The player's set-up page laid out in code: the "AUDIO", "MIDI" and
// "TEMPO" group frames with their rows (option menus, the output routing
// table, the hybrid-mode check box, push switches, popup-slider value
// boxes), and the "Close" switch aligned at the bottom right, over a value
// table of its own (tags 1000 to 1008 by the names the controls bind to).
// The page owns its values; it is a column that fits itself to its
// content. Main thread.
class SetupPage : public URowColumn
{
public:
    SetupPage();
    SetupPage(const SetupPage&) = delete;
    SetupPage& operator=(const SetupPage&) = delete;
    ~SetupPage() override;

    // A new page added to the window's content, the window sized to it.
    static SetupPage* addTo(UWindow* window);

    UValueContainer& getValues() { return values; }
    // The page's group frames, top to bottom.
    UView* getAudioGroup() const { return audio; }
    UView* getMidiGroup() const { return midi; }
    UView* getTempoGroup() const { return tempo; }
    UView* getCloseRow() const { return closeRow; }
    // The output routing table in the AUDIO group.
    UMatrixView* getRoutingTable() const { return routingTable; }

private:
    void makeValues();
    UView* buildAudioGroup();
    UView* buildMidiGroup();
    UView* buildTempoGroup();
    UView* buildCloseRow();

    UValueContainer values;
    UView* audio = nullptr;
    UView* midi = nullptr;
    UView* tempo = nullptr;
    UView* closeRow = nullptr;
    UMatrixView* routingTable = nullptr;
};
