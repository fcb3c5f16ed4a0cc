#pragma once
#include <functional>

#include "core/FString.h"
#include "core/GModel.h"
#include "gui/graphics/URect.h"

class FNPath;
class UPathSelectorView;
class UValue;
class UView;

// One user-adjustable setting of the application, filed in the preference
// manager's tree (GPreferenceManager) and shown by the preferences editor.
// A preference knows its settings place (group and key: group + key is its
// identifier, which presets use), builds its own control for the editor's
// page and works there on a copy, so the live state changes only on Apply
// or OK. The base class holds no state of its own beyond the texts: a
// preference that builds a whole page derives from it and overrides
// createView. The kinds that hold a value are GPreferenceValue,
// GPrefBoolValue and GPathPreference. Main thread only.
class GPreference : public GModel
{
    CM_REGISTERED_CLASS(GPreference, GModel)

public:
    GPreference();
    explicit GPreference(const char* name);
    GPreference(const GPreference&) = delete;
    GPreference& operator=(const GPreference&) = delete;
    ~GPreference() override;

    // The editor's working copy takes the default (nothing here).
    virtual void resetToDefault();
    // The working copy becomes the live state (nothing here).
    virtual void apply();
    // The control (or page) for the editor, owned by the caller; null here.
    virtual UView* createView(const URect& frame);
    // The editor closes: the working copy goes.
    virtual void closeView();
    // A leaf is one control on its category's page; otherwise the
    // preference is a tree entry of its own with a page of its own.
    virtual bool isLeaf() const;
    virtual void setSortKey(const char* text);
    virtual const FString& getSortKey() const;
    // Names the settings place; the kinds with a value register their
    // default there (written only when the key is absent).
    virtual void setDefaultsKey(const char* groupName, const char* keyName);
    // group + key; false (and empty) when the key is empty.
    virtual bool getIdentifier(FString& identifier) const;
    // A preset identifier only: the group is emptied, so the preference is
    // never written to the settings.
    virtual void setIdentifier(const char* keyName);
    virtual void storeToDefaults();
    virtual void restoreFromDefaults();

    const FString& getGroup() const { return group; }
    const FString& getKey() const { return key; }
    bool isPending() const { return pending; }
    void setPending(bool state) { pending = state; }

protected:
    // Whether group and key both name something.
    bool hasDefaultsPlace() const { return !group.isEmpty() && !key.isEmpty(); }

private:
    FString sortKey;
    FString group;
    FString key;
    bool pending = false;
};

// Binds a value to program state: mode 0 loads the program's current state
// into the value, mode 1 puts the value into effect.
using GPreferenceCallback = std::function<void(UValue* value, int32 mode)>;

// A preference over one UValue, shown by kind (see Kind). The live value's
// owner is this preference, so a user edit of it reaches the callback (or,
// for GPrefBoolValue, the program's bool); the default is a clone taken at
// construction, after the callback loaded the program's state. On/off and
// choice preferences can step as commands (step).
class GPreferenceValue : public GPreference
{
    CM_REGISTERED_CLASS(GPreferenceValue, GPreference)

public:
    enum Kind : int32
    {
        kOnOff = 0,
        kText = 1,
        kChoice = 2,
        kNumber = 3,
        kRange = 4,
        kFramedSlider = 5,
        kAction = 6,
        kPassword = 7,
    };
    // The owner tags of the default and of the editor's working copy.
    static constexpr int32 kDefaultTag = 10000;
    static constexpr int32 kEditTag = 20000;

    GPreferenceValue();
    // Takes over the caller's reference to value; null makes one by kind.
    GPreferenceValue(int32 kind, const char* name, UValue* value);
    // With a callback the value's owner tag is the given one and the
    // callback loads the program's state before the default is taken.
    GPreferenceValue(int32 kind, const char* name, GPreferenceCallback callback, int32 tag, UValue* value);
    ~GPreferenceValue() override;

    void update(CmObject* subject, int32 message) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    void resetToDefault() override;
    void apply() override;
    UView* createView(const URect& frame) override;
    void closeView() override;
    bool isLeaf() const override;
    void setDefaultsKey(const char* groupName, const char* keyName) override;
    void storeToDefaults() override;
    void restoreFromDefaults() override;

    void setCallback(GPreferenceCallback function, int32 tag);
    bool isAction() const { return kind == kAction; }
    void setUnit(const char* text) { unit = text ? text : ""; }
    const FString& getUnit() const { return unit; }
    void setCommandName(const char* text) { commandName = text ? text : ""; }
    const FString& getCommandName() const { return commandName; }
    int32 getKind() const { return kind; }
    UValue* getValue() const { return value; }
    UValue* getDefaultValue() const { return defaultValue; }
    UValue* getEditValue() const { return editValue; }

    // The command's step for on/off and choice kinds: toggles or advances
    // (wrapping) the live value and answers the new value; -1, unchanged,
    // while the editor holds a working copy or for the other kinds.
    int32 step();

    // The editor's label width: 80, or 120 for a double-byte language.
    static int32 getLabelWidth();
    static void setLabelWidth(int32 width);

protected:
    // The program's state into the value (mode 0), when bound.
    void loadFromProgram();
    void callCallback(UValue* target, int32 mode) const;
    bool hasCallback() const { return static_cast<bool>(callback); }
    // The live value's owner is this preference with the tag; the value
    // copies without telling it.
    void copyQuietly(UValue* target, UValue* source);
    // The working copy, made when missing and refreshed from the live value.
    void prepareEditValue();
    // The program's state, through the value, into the settings place.
    void writeToDefaults(bool onlyWhenAbsent);

private:
    void initDefault();
    UView* createRangeRow(const URect& frame);
    UView* createFramedSlider(const URect& frame);

    UValue* defaultValue = nullptr;
    UValue* value = nullptr;
    UValue* editValue = nullptr;
    int32 kind = kOnOff;
    GPreferenceCallback callback;
    FString unit;
    FString commandName;
};

// An on/off preference over a bool of the program (not owned: it must
// outlive the preference). The bool and the value are kept equal.
class GPrefBoolValue : public GPreferenceValue
{
    CM_REGISTERED_CLASS(GPrefBoolValue, GPreferenceValue)

public:
    GPrefBoolValue();
    GPrefBoolValue(const char* name, bool* target);

    void update(CmObject* subject, int32 message) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    UView* createView(const URect& frame) override;
    void setDefaultsKey(const char* groupName, const char* keyName) override;
    void storeToDefaults() override;
    void restoreFromDefaults() override;

private:
    bool* target = nullptr;
};

// A preference over a path object of the program (retained). The editor
// shows a path selector that edits its own copy; apply hands the chosen
// path over. Without a path every operation does nothing.
class GPathPreference : public GPreference
{
    CM_REGISTERED_CLASS(GPathPreference, GPreference)

public:
    GPathPreference();
    GPathPreference(const char* name, FNPath* path);
    ~GPathPreference() override;

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    void resetToDefault() override;
    void apply() override;
    UView* createView(const URect& frame) override;
    void closeView() override;
    bool isLeaf() const override;
    void setDefaultsKey(const char* groupName, const char* keyName) override;
    void storeToDefaults() override;
    void restoreFromDefaults() override;

    FNPath* getPath() const { return path; }
    FNPath* getDefaultPath() const { return defaultPath; }
    UPathSelectorView* getSelector() const { return selector; }

private:
    FNPath* path = nullptr;
    FNPath* defaultPath = nullptr;
    UPathSelectorView* selector = nullptr;
};
