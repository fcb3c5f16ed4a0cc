#include "core/FHostClasses.h"

#include <cstring>

#include "containers/CmLinkedList.h"
#include "containers/CmTLinkedList.h"

constinit const FUID IHostClasses::iid(0xEEC89683, 0x80DB4336, 0x9177273E, 0x138A763B);

namespace {

// Made on first use, so that a registration from any unit's start-up code
// finds them whatever the order of static initialisation; they own their
// entries and go at exit.
CmLinkedList& owning(CmLinkedList& list)
{
    list.setOwnership(CmContainer::kOwned);
    return list;
}

CmLinkedList& hostClassList()
{
    static CmLinkedList list;
    static CmLinkedList& owned = owning(list);
    return owned;
}

CmLinkedList& wrapperList()
{
    static CmLinkedList list;
    static CmLinkedList& owned = owning(list);
    return owned;
}

constinit CmTLinkedList<FStartupFunction>* gStartupFunctions = nullptr;

}  // namespace

// ---------------------------------------------------------------------------

CmObject* FHostClassEntry::clone() const
{
    return new FHostClassEntry(iid, provider);
}

bool FHostClassEntry::isEqual(const CmObject* other) const
{
    if (!other || !other->isA("FHostClassEntry"))
        return CmObject::isEqual(other);
    return iid == static_cast<const FHostClassEntry*>(other)->iid;
}

CmObject* FWrapperEntry::clone() const
{
    return new FWrapperEntry(className, wrap);
}

// ---------------------------------------------------------------------------

int32 FHostClasses::getClass(const uint8* iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!iid)
        return kInvalidArgument;
    *obj = findClass(iid);
    return *obj ? kResultOk : kResultFalse;
}

bool FHostClasses::addClass(const FUID& iid, FHostClassProvider provider)
{
    return provider && hostClassList().append(new FHostClassEntry(iid, provider));
}

FUnknown* FHostClasses::findClass(const uint8* iid)
{
    if (!iid)
        return nullptr;
    CmLinkedListIterator walk(&hostClassList());
    while (!walk.isDone()) {
        const auto* entry = static_cast<FHostClassEntry*>(walk.next());
        if (entry->getIID().equals(iid))
            return entry->getProvider()();
    }
    return nullptr;
}

bool FHostClasses::addWrapper(const char* className, FWrapFunction wrap)
{
    return className && wrap && wrapperList().append(new FWrapperEntry(className, wrap));
}

FUnknown* FHostClasses::wrapObject(CmObject* object)
{
    if (!object || wrapperList().isEmpty())
        return nullptr;
    for (const FClass* meta = object->getClassMeta(); meta; meta = meta->getParent()) {
        CmLinkedListIterator walk(&wrapperList());
        while (!walk.isDone()) {
            const auto* entry = static_cast<FWrapperEntry*>(walk.next());
            if (meta->getName() && std::strcmp(entry->getWrappedClassName(), meta->getName()) == 0)
                return entry->getWrapFunction()(object);
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------

void addStartupFunction(FStartupFunction function)
{
    if (!function)
        return;
    if (!gStartupFunctions)
        gStartupFunctions = new CmTLinkedList<FStartupFunction>;
    gStartupFunctions->append(function);
}

void runStartupFunctions()
{
    // Taken off one at a time: a function may register another, which then
    // runs in this same call, after those registered before it.
    while (gStartupFunctions && !gStartupFunctions->isEmpty())
        gStartupFunctions->removeFirst()();
    deleteStartupList();
}

void deleteStartupList()
{
    delete gStartupFunctions;
    gStartupFunctions = nullptr;
}
