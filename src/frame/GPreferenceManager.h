#pragma once
#include <functional>

#include "core/CmObject.h"
#include "core/FString.h"

class CmContainer;
class GPreference;
class GPreferenceValue;
class GTree;
class GTreeEntry;

// Owns the application's one tree of preferences. Code anywhere files its
// preferences under a category path (a null-terminated list of texts in the
// user's language) with addValue; the settings pool's load and save hooks
// restore and store them all; storeAttributes and restoreAttributes are the
// content of a preference preset (by identifier); with commands enabled
// every on/off and choice preference is also a command of the category
// "Preferences" that steps it and shows what it did. showEditor opens the
// preferences editor. There is one global manager (instance()), set by
// whoever creates one and cleared when it goes; registering code checks
// that it exists. Main thread only.
class GPreferenceManager : public CmObject
{
    CM_REGISTERED_CLASS(GPreferenceManager, CmObject)

public:
    // The command category of the preference commands.
    static constexpr const char* kCommandCategory = "Preferences";

    // The first manager made becomes the global one.
    GPreferenceManager();
    GPreferenceManager(const GPreferenceManager&) = delete;
    GPreferenceManager& operator=(const GPreferenceManager&) = delete;
    ~GPreferenceManager() override;

    // The global manager, or null.
    static GPreferenceManager* instance();

    void setCommandsEnabled(bool state);
    bool areCommandsEnabled() const { return commandsEnabled; }
    void setPresetsEnabled(bool state) { presetsEnabled = state; }
    bool arePresetsEnabled() const { return presetsEnabled; }
    void setStoreMarkedOnly(bool state) { storeMarkedOnly = state; }
    bool isStoreMarkedOnly() const { return storeMarkedOnly; }

    GTree* getTree() const { return tree; }
    // The entry of the path (null or empty: the root); with create the
    // missing categories are made. Null when missing or not made.
    GTreeEntry* findEntry(const char* const* path, bool create);
    GPreference* findPreference(const char* const* path);
    // The data objects directly below the path's entry; whether the
    // container holds anything afterwards.
    bool collectPreferences(const char* const* path, CmContainer* container);
    // Files the preference (taking over the reference in every case); false,
    // and the preference released, when it cannot be placed.
    bool addValue(GPreference* preference, const char* const* path, const char* sortKey = nullptr);

    void restoreAllFromDefaults();
    void storeAllToDefaults();
    // The settings pool's hooks: the global manager's all-preference
    // operations, when there is one.
    static void loadHook();
    static void saveHook();

    // The command handler: "Interpret" and "CanInterpret" of the category.
    int32 notify(FMessage* message) override;
    // A preset: each preference (or, with storeMarkedOnly, those of marked
    // folders) under its identifier.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Opens the editor at the page whose path (levels joined by '-') is the
    // text, or at the page kept in the settings; returns when it is closed.
    virtual void showEditor(const char* pathText = nullptr);
    // The index among the entries the editor shows of the page with that
    // path text; -1 when none.
    int32 findPageIndex(const char* pathText) const;

    // The preference an entry carries, or null.
    static GPreference* preferenceOf(const GTreeEntry* entry);
    // Every entry below the given one, depth first (the entry itself not).
    static void walkEntries(GTreeEntry* entry, const std::function<void(GTreeEntry*)>& visit);
    // Each preference of the tree, depth first.
    void forEachPreference(const std::function<void(GPreference*)>& visit) const;

private:
    // Stores the preference under its identifier, when it has one.
    static void storePreference(FAttributes& attributes, GPreference* preference);

    GTree* tree = nullptr;
    bool presetsEnabled = false;
    bool storeMarkedOnly = false;
    bool commandsEnabled = false;
};
