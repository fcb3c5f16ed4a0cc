/*
 * Describes one component class and creates instances of it through a create function, then swaps
 * the resulting interface for the framework object behind it. compare gives the order by category
 * and then name that a sorted list of descriptions relies on, so neither text should change while
 * a description sits in such a list. Vendor and contact texts come from the registry's constants,
 * the file name and path from the running application.
 */
#include "core/FComponentDescription.h"


#include "core/FComponentRegistry.h"
#include "io/FNPath.h"
#include "frame/UController.h"

namespace {
// Shared by all descriptions; the first number given is 1.
int32 nextNumber = 1;
}

FComponentDescription::FComponentDescription(const char* categoryName, const char* className, int32 count,
                                             FComponentCreateFunction create, const FUID* id)
    : createFunction(create), cardinality(count), name(className), category(categoryName)
{
    if (id)
        classId = *id;
}

FComponentDescription::~FComponentDescription() = default;

CmObject* FComponentDescription::clone() const
{
    return new FComponentDescription(*this);
}

int32 FComponentDescription::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FComponentDescription"))
        return CmObject::compare(other);
    const auto* description = static_cast<const FComponentDescription*>(other);
    int32 result = category.compareString(description->category);
    if (result == 0)
        result = name.compareString(description->name);
    // Reduces whatever size the text comparison returns to -1, 0 or 1; 0 means that category and
    // name both match, whatever the class identifiers are.
    return result > 0 ? 1 : (result < 0 ? -1 : 0);
}

const char* FComponentDescription::getName() const
{
    return name.text();
}

void FComponentDescription::setName(const char* newName)
{
    name = newName;
}

const char* FComponentDescription::getCategory() const
{
    return category.text();
}

const FUID& FComponentDescription::getClassID() const
{
    return classId;
}

int32 FComponentDescription::getCardinality() const
{
    return cardinality;
}

const char* FComponentDescription::getVendor() const
{
    return FComponentRegistry::kVendor;
}

const char* FComponentDescription::getUrl() const
{
    return FComponentRegistry::kUrl;
}

const char* FComponentDescription::getEmail() const
{
    return FComponentRegistry::kEmail;
}

const char* FComponentDescription::getFileName() const
{
    return UController::getApplicationName().text();
}

FPath* FComponentDescription::getPath() const
{
    // One path for the whole run, set afresh on every call: the application
    // as an entry of the bundle's Contents folder.
    static FNPath* applicationPath = new FNPath(FNPath::kFile);
    *applicationPath = UController::getContentsFolder();
    applicationPath->descend(getFileName(), FNPath::kFile);
    return applicationPath;
}

CmObject* FComponentDescription::createInstance(CmObject* context)
{
    if (!createFunction)
        return nullptr;
    FUnknown* made = createFunction(context, this);
    if (!made)
        return nullptr;
    // The zero identifier reaches the framework object behind an interface.
    void* behind = nullptr;
    made->queryInterface(FUID().bytes(), &behind);
    if (!behind) {
        // Nothing is handed out on this path, so the one reference from the create function is
        // dropped here.
        made->release();
        return nullptr;
    }
    available = true;
    // The cast from void* shifts no address, so the query must have stored a CmObject pointer, not
    // one to another base.
    return static_cast<CmObject*>(behind);
}

int32 FComponentDescription::getNumber()
{
    // Numbers follow the order of first asking, not of registration, and hold for this run only.
    if (number == kNoNumber)
        number = nextNumber++;
    return number;
}
