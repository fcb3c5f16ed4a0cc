#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"

// One entry of the stored device list: the category and type name of a
// device to create again at the next start. Main thread.
class PStudioSetupItem : public CmObject
{
    CM_CLASS(PStudioSetupItem, CmObject)

public:
    PStudioSetupItem(const char* category = "Device Class", const char* name = "");
    PStudioSetupItem(const PStudioSetupItem& other);

    // "Category" and "Name" as string attributes; absent ones leave the field.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    const FString& getCategory() const { return category; }
    const FString& getName() const { return name; }

private:
    FString category;
    FString name;
};

// The stored device list of the studio, kept in the settings pool under
// "Studio"/"DeviceList": its items (owned) in the order of the devices.
// Stored as the attribute sub-list "Devices"; reads the legacy binary form,
// a list of class-name strings. Main thread.
class PStudioSetup : public CmObject
{
    CM_REGISTERED_CLASS(PStudioSetup, CmObject)

public:
    PStudioSetup();
    PStudioSetup(const PStudioSetup& other);

    bool readArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Takes over the item.
    bool addItem(PStudioSetupItem* item);
    // Removes that very item (identity).
    bool removeItem(PStudioSetupItem* item);
    int32 countItems() const;
    PStudioSetupItem* getItem(int32 index) const;

private:
    CmArray items;
};
