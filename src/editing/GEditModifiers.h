#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

// A named group of edit-modifier entries: each entry names a gesture (a
// reset click, say) and the key-modifier bits (1 Shift, 2 Option, 4 Command,
// 8 Control) that select it. Controls ask the group of their kind for an
// entry's bits at the moment of a click. Main thread.
// TODO: the editing tools add the preference page where the user changes the
// entries and the settings that keep the changes.
class GEditModifiers : public CmObject
{
    CM_CLASS(GEditModifiers, CmObject)

public:
    explicit GEditModifiers(const char* name);

    const char* getName() const { return name.text(); }
    // Adds an entry with its default bits; an entry already there keeps its
    // bits and answers false.
    bool addEntry(const char* entry, int32 modifiers);
    // The current bits of an entry, 0 when there is none.
    int32 getModifiers(const char* entry) const;
    // Changes an entry's bits; false when there is no such entry.
    bool setModifiers(const char* entry, int32 modifiers);

private:
    struct Entry
    {
        std::string name;
        int32 modifiers;
    };
    FString name;
    std::vector<Entry> entries;
};

// The process's edit-modifier groups. A group added stays for the rest of
// the run. Main thread.
class GEditModifierPool
{
public:
    static GEditModifierPool& instance();

    // Takes over the caller's reference; a null group or a second group of
    // the same name is refused (released) and answers false.
    bool addGroup(GEditModifiers* group);
    // The group of that name, lent, or null.
    GEditModifiers* findGroup(const char* name) const;

private:
    struct Release
    {
        void operator()(GEditModifiers* group) const { group->release(); }
    };
    std::vector<std::unique_ptr<GEditModifiers, Release>> groups;
};
