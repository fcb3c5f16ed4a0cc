#include "devices/PStudioSetup.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"

namespace {
constexpr const char* kDefaultCategory = "Device Class";
constexpr const char* kDevicesList = "Devices";
}  // namespace

CmObject* PStudioSetupItem::clone() const { return new PStudioSetupItem(*this); }

PStudioSetupItem::PStudioSetupItem(const char* categoryText, const char* nameText) : category(categoryText), name(nameText)
{
}

PStudioSetupItem::PStudioSetupItem(const PStudioSetupItem& other)
    : CmObject(other), category(other.category), name(other.name)
{
}

bool PStudioSetupItem::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Category", category, true);
    attributes.setString("Name", name, true);
    return true;
}

bool PStudioSetupItem::restoreAttributes(FAttributes& attributes)
{
    attributes.getString("Category", category);
    attributes.getString("Name", name);
    return true;
}

CM_REGISTER_CLASS(PStudioSetup, CmObject, 0);

CmObject* PStudioSetup::clone() const { return new PStudioSetup(*this); }

PStudioSetup::PStudioSetup() : items(0, 10) { items.setOwnership(CmContainer::kOwned); }

PStudioSetup::PStudioSetup(const PStudioSetup& other) : CmObject(other), items(other.items) {}

// The legacy form: a list of class names as strings; other elements, and
// empty names, are passed over as in the attribute form.
bool PStudioSetup::readArchive(FArchive& archive)
{
    CmLinkedList list;
    list.readArchive(archive);
    for (int32 i = 0; i < list.getCount(); ++i) {
        CmObject* element = list.at(i);
        if (element && element->isKindOf("CmString") && !static_cast<CmString*>(element)->isEmpty())
            items.add(new PStudioSetupItem(kDefaultCategory, static_cast<CmString*>(element)->text()));
    }
    // The list releases what it holds by the mode it read.
    return archive.getError() == 0;
}

bool PStudioSetup::storeAttributes(FAttributes& attributes)
{
    for (int32 i = 0; i < items.getCount(); ++i)
        attributes.storeObjectInList(kDevicesList, items.at(i));
    return true;
}

bool PStudioSetup::restoreAttributes(FAttributes& attributes)
{
    // Stored settings are outside input: an element that does not read, or
    // names no class, is passed over; the walk is bounded by the count.
    const int32 count = attributes.countList(kDevicesList);
    for (int32 i = 0; i < count; ++i) {
        PStudioSetupItem scratch;
        if (!attributes.restoreNextObject(kDevicesList, &scratch) || scratch.getName().isEmpty())
            continue;
        items.add(new PStudioSetupItem(scratch));
    }
    attributes.resetList(kDevicesList);
    return true;
}

bool PStudioSetup::addItem(PStudioSetupItem* item) { return items.add(item); }

bool PStudioSetup::removeItem(PStudioSetupItem* item) { return items.remove(item); }

int32 PStudioSetup::countItems() const { return items.getCount(); }

PStudioSetupItem* PStudioSetup::getItem(int32 index) const { return static_cast<PStudioSetupItem*>(items.at(index)); }
