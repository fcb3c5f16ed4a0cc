#pragma once
#include "frame/GPreference.h"
#include "gui/graphics/UPoint.h"
#include "gui/values/IController.h"

class CCursorWidthValue;
class FMessage;
class UColorValue;
class UIntValue;

// The user's cross-hair preference: a node of the preference tree with a
// page of its own (the skin template "CrossHairCursorPreference", whose
// controls bind to the values "enabled", "maskWidth", "maskColor",
// "lineColor" and "lineStyle"), its storage in the settings group
// "UCrossHairCursor" and in presets, and the command "Preferences" /
// "Tools - Use Cross Hair Cursor" that switches the cross-hair on and off.
// The state itself lives in UCrossHairCursor's class-wide settings; the
// values, made on first lookup, are the page's working copy until apply.
// Settings read from files or presets are checked: a value outside what
// the cross-hair can draw leaves the setting as it was. Main thread only.
class UCrossHairPreference : public GPreference, public IController
{
    CM_CLASS(UCrossHairPreference, GPreference)

public:
    static constexpr const char* kCommandCategory = "Preferences";
    static constexpr const char* kCommandName = "Tools - Use Cross Hair Cursor";
    static constexpr const char* kTemplateName = "CrossHairCursorPreference";
    static constexpr const char* kSettingsGroup = "UCrossHairCursor";

    UCrossHairPreference();
    UCrossHairPreference(const UCrossHairPreference&) = delete;
    UCrossHairPreference& operator=(const UCrossHairPreference&) = delete;
    ~UCrossHairPreference() override;

    // Counted through the CmObject face only.
    using CmObject::addRef;
    using CmObject::release;

    // Registers the command and files a new preference under the path (a
    // null-terminated list of category names); false when there is no
    // preference manager or the preference cannot be placed.
    static bool install(const char* const* categoryPath);

    // IController: the values by name, made on first lookup; null for any
    // other name.
    UValue* findValue(const char* name) override;
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override;

    bool getStorageKey(FString& key) const;
    bool hasSettingsPage() const { return true; }
    // The page built from the skin template with this preference as its
    // controller, showing the current settings, its top-left corner at the
    // position; null when the skin has no such template.
    UView* createEditor(const UPoint& position);

    // GPreference
    using IController::createView;
    bool getIdentifier(FString& identifier) const override;
    UView* createView(const URect& frame) override;
    void resetToDefault() override;
    void apply() override;
    void storeToDefaults() override { save(); }
    void restoreFromDefaults() override { load(); }
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The settings group "UCrossHairCursor".
    void save();
    void load();

    // The class-wide settings into the values that exist.
    void copySettingsToValues();

private:
    UValue* enabled = nullptr;
    CCursorWidthValue* maskWidth = nullptr;
    UColorValue* maskColor = nullptr;
    UColorValue* lineColor = nullptr;
    UIntValue* lineStyle = nullptr;
};
