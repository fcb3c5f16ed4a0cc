#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class CmLinkedList;
class FAttributes;

// One counted thing of the usage profile: a command's name, the counting
// key ("GCommandFire-" and the command's category for commands) and how
// often it was used. The application keeps the records in order of first
// use (GApplication::countUsage). Main thread, or under the application's
// usage-profile lock.
class UsageProfile : public CmObject
{
    CM_CLASS(UsageProfile, CmObject)

public:
    UsageProfile(const char* name, const char* key, int32 count);
    UsageProfile(const UsageProfile& other) = default;

    const char* getName() const { return name.text(); }
    const char* getKey() const { return key.text(); }
    int32 getCount() const { return count; }
    // Adds n (> 0) uses; a sum past the 32-bit maximum leaves the count as
    // it was.
    void addCount(int32 n);

private:
    FString name;
    FString key;
    int32 count;
};

// Stores and restores the application's usage-profile list as the settings
// document "Usage Profile": "Application Name", "Application Version", one
// "Profiles" string per record (key, "-//A//-", name, "-//B//-", count) and
// "Total Actions" (the sum of the counts). Made on the stack around one
// load or save; the list stays the caller's. Main thread.
class UsageProfiler : public CmObject
{
    CM_CLASS(UsageProfiler, CmObject)

public:
    static constexpr const char* kKeyMarker = "-//A//-";
    static constexpr const char* kNameMarker = "-//B//-";

    explicit UsageProfiler(CmLinkedList* list) : list(list) {}
    UsageProfiler(const UsageProfiler& other) = default;

    // False without an application object.
    bool storeAttributes(FAttributes& attributes) override;
    // Appends the readable records to the list; a string whose key or name
    // is missing or empty is dropped. True.
    bool restoreAttributes(FAttributes& attributes) override;

    // One stored string of a record.
    static FString makeProfileString(const UsageProfile& record);
    // The record a stored string describes, with one reference for the
    // caller; null when the string is not one.
    static UsageProfile* parseProfileString(const char* text);

private:
    CmLinkedList* list;
};
