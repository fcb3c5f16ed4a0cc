#pragma once
#include "containers/CmArray.h"
#include "core/FString.h"
#include "gui/layout/UMatrixDef.h"

class AsioSetup;
class ToneWrightAudio;

// The routing table of the set-up dialog: one row per instrument output with
// its name, its speaker label and the driver output channel it goes to. A
// click in a row pops up the driver's output channels; choosing one reroutes
// the output, restarting the driver only when that channel is not yet
// active. Every cell of a row takes a background colour from the row's
// speaker label. Main thread.
class VstPlugRoutingDef : public UMatrixDef
{
    CM_CLASS(VstPlugRoutingDef, UMatrixDef)

public:
    static constexpr int32 kNameColumn = 0;
    static constexpr int32 kLabelColumn = 1;
    static constexpr int32 kChannelColumn = 2;

    // Reads the outputs of the processor's instrument and the driver's output
    // channel names; either may be null (no rows, or no channels).
    VstPlugRoutingDef(ToneWrightAudio* audio, AsioSetup* driver);
    VstPlugRoutingDef(const VstPlugRoutingDef& other);
    ~VstPlugRoutingDef() override;

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    // A click in a row: the pop-up of driver channels (see above).
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;

    // Reads the driver's output channel names again.
    void readDriverOutputs();

    int32 getRowCount() const { return outputNames.getCount(); }
    int32 getDriverOutputCount() const { return driverOutputs.getCount(); }
    // "" outside the table.
    const char* getOutputName(int32 row) const;
    const char* getSpeakerLabel(int32 row) const;
    const char* getDriverOutputName(int32 channel) const;
    // The text a cell shows ("%02d: %s" for the channel column; empty for a
    // channel the driver does not have).
    void formatCell(int32 column, int32 row, FString& text) const;
    // The named colour of a row's background for its speaker label.
    static int32 getLabelColour(const char* label);

    // Routes a row's output to a driver channel as the pop-up does: false
    // when nothing changed (same channel, a row or channel out of range).
    bool chooseChannel(int32 row, int32 channel);

    // Tests answer the pop-up: the hook gets the channel names and the
    // current channel and answers the chosen one (-1 for none).
    using PopupHook = int32 (*)(const VstPlugRoutingDef& def, int32 current, void* data);
    static void setPopupHook(PopupHook hook, void* data);

    // The processor went away (the player shuts its audio down first): the
    // table keeps its texts and changes nothing any more.
    void forgetAudio();

private:
    ToneWrightAudio* audio = nullptr;  // not owned
    AsioSetup* driver = nullptr;       // not owned
    CmArray outputNames;    // owned CmStrings, one per output
    CmArray speakerLabels;  // owned CmStrings, one per output
    CmArray driverOutputs;  // owned CmStrings, one per driver output channel
};
