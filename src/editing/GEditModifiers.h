#pragma once
#include "archive/FAttributeList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmArray;
class FAttributes;

// One category of edit modifiers ("Drag & Drop", "Select Tool" ...): each
// action of the category (a gesture such as "Copy") names the combination
// of modifier keys (1 Shift, 2 Option, 4 Command, 8 Control; 0 none) that
// selects it. Actions stay ordered by name. Stored as one text attribute per
// action ("Shift+Command", "none"); restoring reads only the actions the
// category already has, so stored data never adds actions. Main thread.
class GEditModifiers : public CmObject
{
    CM_REGISTERED_CLASS(GEditModifiers, CmObject)

public:
    GEditModifiers();
    explicit GEditModifiers(const char* name);
    GEditModifiers(const GEditModifiers& other);
    GEditModifiers& operator=(const GEditModifiers&) = delete;

    const char* getName() const { return name.text(); }

    // Sets or inserts the action (in name order); false only for a null name.
    bool setModifiers(const char* action, int32 modifiers);
    // The action's combination, 0 when there is no such action.
    int32 getModifiers(const char* action) const;
    int32 countActions() const;
    // Null out of range; the empty text for an entry without a name.
    const char* getActionName(int32 index) const;
    // 0 out of range.
    int32 getModifiersAt(int32 index) const;
    // False out of range.
    bool setModifiersAt(int32 index, int32 modifiers);

    // Adds an action with its default combination; an action already there
    // keeps its combination and answers false.
    bool addEntry(const char* action, int32 modifiers);

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The stored form of a combination: the key names joined by "+" in the
    // order Shift, Command, Option, Control, or "none" for 0.
    static FString modifiersToText(int32 modifiers);
    // Reads a stored combination: every key name found in the text adds its
    // bit ("Alt" reads as Option, "Ctrl" as Command, "Meta" as Control); a
    // text naming no key, such as "none", reads as 0.
    static int32 modifiersFromText(const char* text);

private:
    FString name;
    FAttributeList actions;
};

// A table of edit-modifier categories in the order they were added; it owns
// them. One program-wide pool (instance()) answers the tools and controls;
// copies of it are what the preference page edits. Main thread.
class GEditModifierPool : public CmObject
{
    CM_REGISTERED_CLASS(GEditModifierPool, CmObject)

public:
    GEditModifierPool();
    GEditModifierPool(const GEditModifierPool& other);
    GEditModifierPool& operator=(const GEditModifierPool&) = delete;
    ~GEditModifierPool() override;

    // The program-wide pool.
    static GEditModifierPool& instance();

    // The first category of that name, lent, or null.
    GEditModifiers* findCategory(const char* name) const;
    // Appends the category and takes over the caller's reference; false for
    // null. The program-wide pool files its preference page before its first
    // category when the page is enabled.
    bool addCategory(GEditModifiers* category);
    int32 countCategories() const;
    // Lent, or null out of range.
    GEditModifiers* getCategoryAt(int32 index) const;

    // Older names: findGroup is findCategory; addGroup refuses (and
    // releases) a category whose name the pool already has.
    GEditModifiers* findGroup(const char* name) const { return findCategory(name); }
    bool addGroup(GEditModifiers* category);

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Allows the program-wide pool to file its preference page; off until
    // called, and to take effect it is called before the first category.
    static void enableModifierPreference();
    static bool isModifierPreferenceEnabled();

    // ---- the combinations the tools and viewers read ----------------------
    // A new "Drag & Drop" category with "Copy", "Shared Copy" and
    // "Constraint Direction", added to the program-wide pool.
    static void registerDragModifiers(int32 copy, int32 sharedCopy, int32 constraint);
    // The "Drag & Drop" combinations; 2, 3 and 4 while the category does not
    // exist, 0 for an action missing from it.
    static int32 getCopyModifiers();
    static int32 getSharedCopyModifiers();
    static int32 getConstraintModifiers();
    // Sets the action in "Select Tool", adding the category when missing.
    static bool setSelectToolModifier(const char* action, int32 modifiers);
    // Whether the action's combination is not 0 and equals the keys held now.
    static bool isSelectToolModifier(const char* action);

private:
    CmArray* categories;
};
