/*
 * Puts the IAttributeList2 interface over the static functions of FAttributeList, which take the
 * address of an array pointer (the cell) instead of an object. Setters and removals hand the cell
 * on, and getters look the entry up afresh on each call and convert its value. Binary data is an
 * object entry holding a CmBuffer, while a component's object is an entry holding a
 * CmDelegatingUnknown. Two start-up functions offer create() to components, one per identifier.
 */
#include "archive/FAttributeListImp.h"

#include "archive/FAttributeList.h"
#include "containers/CmOrderedArray.h"
#include "core/CmBuffer.h"
#include "core/CmDelegatingUnknown.h"
#include "core/FHostClasses.h"

// Which of the two identifiers names which interface is a free choice: both
// lead to the same face.
constinit const FUID IAttributeList::iid(0xEDBE024B, 0x94EB4191, 0x9A0CE1E3, 0x9E98018F);
constinit const FUID IAttributeList2::iid(0x7EB175D7, 0x6C6D43B4, 0xAD946475, 0x746484DC);

namespace {

FUnknown* provideAttributeList()
{
    return FAttributeListImp::create();
}

// Offers reach the host-class table when the application runs its start-up
// functions, first under one identifier, then under the other.
const bool offeredToComponents = [] {
    addStartupFunction([] { FHostClasses::addClass(IAttributeList::iid, provideAttributeList); });
    addStartupFunction([] { FHostClasses::addClass(IAttributeList2::iid, provideAttributeList); });
    // The value itself carries nothing; initialising the constant is what makes the two
    // registrations above run during static initialisation.
    return true;
}();

}  // namespace

// After construction cell points at a real cell, a new one holding null if none was given, so the
// methods read *cell without testing cell first.
FAttributeListImp::FAttributeListImp(CmOrderedArray** givenCell)
    : cell(givenCell ? givenCell : new CmOrderedArray*(nullptr)), ownsCell(givenCell == nullptr)
{
}

FAttributeListImp::~FAttributeListImp()
{
    if (ownsCell) {
        // The list has to go first, as this call still works through the cell that the next line
        // deletes.
        FAttributeList::copyFrom(cell, nullptr);
        delete cell;
    }
}

CmObject* FAttributeListImp::clone() const
{
    return nullptr;  // a face over someone's list is not copied
}

IAttributeList2* FAttributeListImp::create()
{
    return new FAttributeListImp;
}

int32 FAttributeListImp::queryInterface(const uint8* iid, void** obj)
{
    // Both identifiers get the same pointer. The explicit cast matters because obj is untyped: the
    // caller will use it as an IAttributeList2, whose address within this object may differ from
    // that of the CmObject part.
    if (obj && (IAttributeList::iid.equals(iid) || IAttributeList2::iid.equals(iid))) {
        addRef();
        *obj = static_cast<IAttributeList2*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FAttributeListImp::addRef()
{
    // Both base classes declare the counting methods; sending them to CmObject keeps one count,
    // whichever face a caller holds.
    return CmObject::addRef();
}

int32 FAttributeListImp::release()
{
    return CmObject::release();
}

bool FAttributeListImp::setInt(const char* name, int64 value)
{
    return FAttributeList::setInt(cell, name, value);
}

int64 FAttributeListImp::getInt(const char* name)
{
    const FStringIDAttribute* entry = FAttributeList::find(cell, name);
    // A missing name and a stored 0 look the same here; queryInt() tells them apart.
    return entry ? entry->getInt() : 0;
}

bool FAttributeListImp::queryInt(const char* name, int64* value)
{
    // The result says that the name exists, not that it holds an integer: the kind is not checked,
    // and value gets whatever getInt() makes of the entry.
    const FStringIDAttribute* entry = FAttributeList::find(cell, name);
    if (!entry)
        return false;
    // A null value pointer is allowed and turns the call into a plain test for the name.
    if (value)
        *value = entry->getInt();
    return true;
}

bool FAttributeListImp::setFloat(const char* name, double value)
{
    return FAttributeList::setFloat(cell, name, value);
}

double FAttributeListImp::getFloat(const char* name)
{
    const FStringIDAttribute* entry = FAttributeList::find(cell, name);
    return entry ? entry->getFloat() : 0.0;
}

bool FAttributeListImp::queryFloat(const char* name, double* value)
{
    const FStringIDAttribute* entry = FAttributeList::find(cell, name);
    if (!entry)
        return false;
    if (value)
        *value = entry->getFloat();
    return true;
}

bool FAttributeListImp::setString(const char* name, const char* text)
{
    return FAttributeList::setString(cell, name, text);
}

const char* FAttributeListImp::getString(const char* name)
{
    const FStringIDAttribute* entry = FAttributeList::find(cell, name);
    // The text is lent by the entry, so changing or removing the entry may end its life.
    return entry ? entry->getString() : nullptr;
}

bool FAttributeListImp::contains(const char* name)
{
    return FAttributeList::find(cell, name) != nullptr;
}

bool FAttributeListImp::remove(const char* name)
{
    return FAttributeList::remove(cell, name);
}

bool FAttributeListImp::isEmpty()
{
    // A list is empty in two ways: no array has been made yet, or the array has no entries left.
    return !*cell || (*cell)->isEmpty();
}

// Replays the entries through the other list's setters. The result counts the entries of this
// list, not those passed on: with an integer, a text and a buffer it is 3, though two are copied.
int32 FAttributeListImp::copyTo(IAttributeList* other)
{
    const CmOrderedArray* array = *cell;
    const int32 count = array ? array->getCount() : 0;
    for (int32 i = 0; other && i < count; ++i) {
        const auto* entry = static_cast<const FStringIDAttribute*>(array->at(i));
        const char* name = entry->getName().text();
        switch (entry->getKind()) {
        case FAttributeValue::kInt:
            other->setInt(name, entry->getInt());
            break;
        case FAttributeValue::kFloat:
            other->setFloat(name, entry->getFloat());
            break;
        case FAttributeValue::kString:
            other->setString(name, entry->getString());
            break;
        default:
            break;
        }
    }
    return count;
}

CmBuffer* FAttributeListImp::bufferOf(const char* name)
{
    // The cast below holds only for a CmBuffer, which is why the class name goes along with the
    // lookup.
    CmObject* object = FAttributeList::getObject(cell, name, "CmBuffer");
    return static_cast<CmBuffer*>(object);
}

bool FAttributeListImp::setBinary(const char* name, const void* data, int32 size)
{
    if (!name || !data || size <= 0)
        return false;
    auto* buffer = new CmBuffer(data, static_cast<uint32>(size));
    if (buffer->getSize() != static_cast<uint32>(size)) {
        buffer->release();  // no memory for the copy
        return false;
    }
    // queryBinary() and getBinary() go by the fill size rather than the allocated size, so it is
    // set to cover the whole copy.
    buffer->setFillSize(buffer->getSize());
    return FAttributeList::setObject(cell, name, buffer, 1);
}

bool FAttributeListImp::queryBinary(const char* name, const void** data, int32* size)
{
    if (!name || !data || !size)
        return false;
    const CmBuffer* buffer = bufferOf(name);
    if (!buffer)
        return false;
    *data = buffer->getData();
    *size = static_cast<int32>(buffer->getFillSize());
    return true;
}

const void* FAttributeListImp::getBinary(const char* name, uint32 minimumSize)
{
    const CmBuffer* buffer = bufferOf(name);
    // With 16 bytes stored, a minimum of 16 gives the data and 17 gives null. The pointer is lent
    // by the buffer.
    return buffer && buffer->getFillSize() >= minimumSize ? buffer->getData() : nullptr;
}

bool FAttributeListImp::setObject(const char* name, FUnknown* object)
{
    if (!object)
        return FAttributeList::setObject(cell, name, nullptr, 0);
    void* behind = nullptr;
    // The zero identifier makes a framework object answer itself without adding a reference, so
    // there is none to release here. The object is stored without handing one over either.
    if (object->queryInterface(FUID().bytes(), &behind) == 0 && behind)
        return FAttributeList::setObject(cell, name, static_cast<CmObject*>(behind), 0);
    // A component's object is kept in a wrapper that the entry owns; the
    // wrapper holds a reference of its own, the caller keeps its one.
    object->addRef();
    return FAttributeList::setObject(cell, name, new CmDelegatingUnknown(object), 1);
}

FUnknown* FAttributeListImp::getObject(const char* name)
{
    return FAttributeList::getObject(cell, name);
}
