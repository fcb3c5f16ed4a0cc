#pragma once
#include "gui/values/FController.h"
#include "gui/values/UValueContainer.h"

class UIWizard;
class UMatrixView;
class UWindow;
class VstPlugRouting;
class VstPlugRoutingDef;

// The controller of the set-up dialog: it owns the values the
// "ToneWrightSetup" template binds to by name and carries out their changes:
// the audio driver and its control panel, the routing table, the MIDI input
// and "Reset MIDI", tempo and time signature (they reach the instrument's
// transport record at once and are stored when the controller goes) and the
// hybrid ReWire switch (stored at once, used at the next start). In ReWire
// slave mode the audio part is absent. Main thread.
class ToneWrightSetup : public FController
{
public:
    enum Tag : int32
    {
        kDriverTag = 1000,
        kControlPanelTag = 1001,
        kMidiInputTag = 1002,
        kMidiResetTag = 1003,
        kTempoTag = 1004,
        kNumeratorTag = 1005,
        kDenominatorTag = 1006,
        kCloseTag = 1007,
        kHybridTag = 1008
    };

    static constexpr const char* kTemplateName = "ToneWrightSetup";
    static constexpr const char* kSettingsGroup = "Tonewright";
    static constexpr int32 kMinTempo = 20;
    static constexpr int32 kMaxTempo = 240;
    static constexpr int32 kMinSignature = 2;
    static constexpr int32 kMaxSignature = 16;

    // Stand-alone unless this run is a ReWire slave.
    ToneWrightSetup();
    ToneWrightSetup(const ToneWrightSetup&) = delete;
    ToneWrightSetup& operator=(const ToneWrightSetup&) = delete;
    // Stores tempo and signature, stops listening to the routing.
    ~ToneWrightSetup() override;

    const char* getClassName() const override { return "ToneWrightSetup"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // IController
    UValue* findValue(const char* name) override;
    // "asioMode" in stand-alone mode.
    bool checkCondition(const char* name) override;
    // The routing table for "routingMatrix" (once); null for every other node.
    UView* createView(FViewNode* node, UIDescription* description) override;

    // Changed values (by tag) and the routing.
    void update(CmObject* subject, int32 message) override;

    void fillDriverList();
    void refreshMatrix();
    void selectDriver(int32 index);

    void setDialog(UWindow* window) { dialog = window; }
    UWindow* getDialog() const { return dialog; }
    bool isStandAlone() const { return standAlone; }
    UValueContainer& getValues() { return values; }
    UMatrixView* getMatrixView() const { return matrixView; }
    VstPlugRoutingDef* getRoutingDef() const { return routingDef; }

    // The tempo and signature the dialog remembers for the process (120, 4
    // and 4 at first); they follow every change of the values.
    static int32 getRememberedTempo();
    static int32 getRememberedNumerator();
    static int32 getRememberedDenominator();

    // The stored tempo and signature ("Tonewright"/"Tempo", "SigNumerator",
    // "SigDenominator"; the remembered ones where a key is absent). A tempo
    // outside 20 .. 240 reads as 120, a signature with a part outside
    // 2 .. 16 as 4/4. The remembered values follow what was read.
    static void readStoredTempo(int32& tempo, int32& numerator, int32& denominator);

    // Merges the "ToneWrightSetup" template into the wizard's description
    // (the start-up's initializer does it for the global wizard).
    static bool addTemplate(UIWizard* wizard);

private:
    // Hands the tempo and signature to the instrument's transport record.
    void sendTimeInfo();
    void stopFollowingRouting();

    UWindow* dialog = nullptr;  // not owned
    VstPlugRouting* routing = nullptr;  // followed while it lives
    UValueContainer values;
    UMatrixView* matrixView = nullptr;        // owned by its parent view
    VstPlugRoutingDef* routingDef = nullptr;  // held by the matrix view
    bool standAlone = true;
};
