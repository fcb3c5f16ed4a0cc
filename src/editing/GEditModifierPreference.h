#pragma once
#include "frame/GPreference.h"

class GEditModifierPool;
class GEditModifierView;

// The preference "Tool Modifiers": loads, stores and edits the program-wide
// edit-modifier table. Its page (GEditModifierView) edits a working copy of
// the table that apply puts into effect; the defaults are a copy of the
// table taken at the first restore, after the program registered its
// categories. The table is kept in the settings file "Edit Modifiers"
// (save, load) and under the identifier "Edit Modifiers" in preference
// presets. Main thread.
class GEditModifierPreference : public GPreference
{
    CM_REGISTERED_CLASS(GEditModifierPreference, GPreference)

public:
    // The settings file and its root element.
    static constexpr const char* kFileName = "Edit Modifiers";
    static constexpr const char* kRootName = "EditModifiers";

    GEditModifierPreference();
    GEditModifierPreference(const GEditModifierPreference&) = delete;
    GEditModifierPreference& operator=(const GEditModifierPreference&) = delete;
    ~GEditModifierPreference() override;

    // The working copy while the page is open, else the program-wide pool.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    void resetToDefault() override;
    void apply() override;
    // The page, at least 350 pixels wide; owned by the caller.
    UView* createEditor(const URect& frame);
    // The page is closed: the working copy goes.
    void endEditing();
    // The key of the preference's attributes in presets: "Edit Modifiers".
    bool getStorageKey(FString& key) const;
    // The settings file; load leaves everything as it is when the file is
    // missing or unreadable.
    bool save();
    bool load();

    // The preference manager's names for the same operations.
    UView* createView(const URect& frame) override;
    void closeView() override;
    bool isLeaf() const override;
    bool getIdentifier(FString& identifier) const override;
    void storeToDefaults() override;
    void restoreFromDefaults() override;

    GEditModifierPool* getWorkingCopy() const { return workingCopy; }
    GEditModifierView* getView() const { return view; }
    // The copy of the table taken at the first restore, or null before it.
    static GEditModifierPool* getDefaults();

private:
    GEditModifierPool* workingCopy = nullptr;
    GEditModifierView* view = nullptr;
};
