#pragma once
#include "core/FString.h"
#include "devices/PPresetInformerBase.h"
#include "editing/GTreeEntry.h"

class GTreeViewerBase;
class PBrowsePreset;
class UValue;

// The tree of the preset browser: the banks and presets of one root bank
// for one device node, narrowed by the filter text that every browser of
// the program shares (it survives closing and reopening a browser). A
// single click on a preset recalls it at the next idle step, a double
// click recalls it and closes the browser; a click on a bank opens it.
// The informer hears the idle step while it lives. Main thread.
class PPresetChoiceInformer : public PPresetInformerBase
{
    CM_CLASS(PPresetChoiceInformer, PPresetInformerBase)

public:
    // Options 3: no renaming by click, no dragging.
    static constexpr uint32 kBrowserOptions = 0x3;
    // Option bit: a selection waits for the idle step.
    static constexpr uint32 kSelectionPending = 0x20;

    PPresetChoiceInformer(PPresetBank* root, PDeviceNode* node);
    ~PPresetChoiceInformer() override;

    PDeviceNode* getDeviceNode(GTreeEntry* entry) const override;
    bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon) override;
    bool canHaveChildren(CmObject* dataObject, CmObject* parentEntry) override;
    int32 hasChildren(CmObject* dataObject, bool foldersOnly) override;
    bool getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags) override;
    bool onEntryAction(GTreeEntry* entry, int32 position, int32 column, GTreeView* viewer, int32 flags) override;
    void selectionChanged(CmObject* viewer) override;
    // "WantFocus": the viewers take the focus; "Idle": the pending
    // selection is applied.
    int32 notify(FMessage* message) override;
    // The filter field's value changed: its text becomes the filter.
    void update(CmObject* changedObject, int32 message) override;

    // A preset entry: recalled (already active: the browser closes);
    // flags bit 0 closes the browser after a recall. Another entry opens
    // or closes. False when nothing could be done.
    bool onEntryActivated(GTreeEntry* entry, int32 flags);

    // ---- filtering ----
    static const FString& getFilterText();
    // Stores a new filter and shows the tree narrowed by it.
    void setFilter(const char* text);
    // A preset of the bank whose name, or the name of its bank or a bank
    // above it below the root, holds the filter text in any case.
    bool matches(PPresetBank* bank, const char* presetName) const;
    // The n-th matching preset of the bank (from 0), with the caller's
    // reference; null when there is none.
    PBrowsePreset* getFilteredPreset(PPresetBank* bank, int32 n) const;
    int32 countFilteredPresets(PPresetBank* bank) const;
    // The highest banks below root that match by name or hold a matching
    // preset, in tree order, each with one reference for the list.
    void collectFilteredBanks(PPresetBank* root, CmContainer* list) const;

    // Expands the whole tree (collapsing it back to the root without a
    // filter) and reveals and selects the active preset (else the root) in
    // every viewer; then asks for the focus.
    void revealActivePreset();
    // Every viewer redraws; with resize also recomputes its size.
    void redrawViewers(bool resize);

    // Filters by the text of this value (the browser's filter field) as it
    // changes; the informer keeps a reference to it while it follows it.
    void followFilterValue(UValue* value);

    // isActivePreset for entries of this tree. While the node's current
    // preset keeps its index the place of the active preset is looked up
    // once, not again for every entry (each costs a walk over the banks); a
    // reload of the tree and every redraw look again.
    bool isActiveChoice(GTreeEntry* entry);

    PDeviceNode* getNode() const { return node; }
    PPresetBank* getRootBank() const { return root; }

private:
    static bool containsFilter(const char* text);
    // The index in the bank of its n-th matching preset; -1 when none.
    int32 findFilteredPreset(PPresetBank* bank, int32 n) const;
    bool bankPathMatches(PPresetBank* bank) const;
    GTreeViewerBase* viewerAt(int32 index) const;

    PPresetBank* root;
    PDeviceNode* node;
    UValue* filterValue = nullptr;
    // Where the active preset was found: for this node, top bank and index;
    // and the node of the last preset's parent entry.
    struct ActivePlace
    {
        bool valid = false;
        GTreeEntry* parentEntry = nullptr;
        PDeviceNode* parentNode = nullptr;
        PPresetBank* presetBank = nullptr;
        PPresetBank* presetTop = nullptr;
        PDeviceNode* node = nullptr;
        PPresetBank* top = nullptr;
        int32 index = -1;
        PPresetBank* bank = nullptr;
        int32 local = -1;
    } active;
};

// Passes the active preset's entry.
class ActivePresetFilter : public GTreeFilter
{
public:
    explicit ActivePresetFilter(PPresetChoiceInformer* informer) : informer(informer) {}
    bool passes(GTreeEntry* entry) override { return informer->isActiveChoice(entry); }

private:
    PPresetChoiceInformer* informer;
};
