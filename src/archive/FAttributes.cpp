/*
 * Keeps named values in an array of FStringIDAttribute entries and offers them through typed C++
 * methods and through the IAttributes interface, whose value and list methods answer 0 for success
 * and 1 for failure. Storing a value goes through obtain(), which finds or appends the entry;
 * reading goes through find(), which uses a hash index once the set is large enough. Lists, nested
 * sets and binary blocks are object entries. Two sets may share one array after storeAttributes()
 * or restoreAttributes(), so the index is dropped wherever the code here removes entries or swaps
 * the array.
 */
#include "archive/FAttributes.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "archive/FArchive.h"
#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"
#include "core/CmBuffer.h"
#include "core/CmDelegatingUnknown.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "io/FMemoryStream.h"

constinit const FUID IAttributes::iid(0xFA1E32F9, 0xCA6D46F5, 0xA982F956, 0xB1191B58);
constinit const FUID IPersistentState::iid(0xBA1A4637, 0x3C9F46D0, 0xA65DBA0E, 0xB85DA829);

CM_REGISTER_CLASS(FAttributes, CmObject, 0);
CM_REGISTER_ALIAS(FAttributes, "Attributes");

namespace {

// Components ask the host for a new empty set.
const FInitializer offerAttributes(
    [] { return FHostClasses::addClass(IAttributes::iid, []() -> FUnknown* { return FAttributes::create(); }); },
    "FAttributes", nullptr);

CmArray* newEntryList()
{
    // The list owns its entries: adding hands over the creator's reference.
    auto* list = new CmArray(0, 10);
    list->setOwnership(CmContainer::kOwned);
    return list;
}

// The framework object behind an interface, when there is one (lent).
CmObject* frameworkObject(FUnknown* unknown)
{
    void* behind = nullptr;
    if (!unknown || unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("CmObject") ? object : nullptr;
}

// The object an archived stand-in yields, or the object itself (lent).
CmObject* built(CmObject* object)
{
    if (object && object->isKindOf("FXmlObject"))
        return static_cast<FXmlObject*>(object)->getObject();
    return object;
}

// Toward zero; a double outside the integer range saturates and NaN reads 0,
// where a plain conversion would be undefined.
int64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal has no exact double and rounds up to 2^63, the first value that does not fit.
    // The largest double below it is 2^63 - 1024, which converts normally.
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    // -2^63 is an exact double and equals INT64_MIN, so including it in the comparison changes
    // nothing.
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64>(value);
}

// The copy is made with new[] and includes the terminator, hence the extra byte. The text must not
// be null, because strlen reads it at once.
char* copyOf(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Taking a CmObject settles which FUnknown is meant for a class such as FAttributes, which has an
// interface base besides CmObject.
FUnknown* faceOf(CmObject* object)
{
    return static_cast<FUnknown*>(object);
}

// The bytes of a binary value, whichever of its three forms it has.
struct Block
{
    const void* data = nullptr;
    int64 size = 0;
    // Tells an empty block, which is present with size 0, from a name that holds no binary value.
    // Size alone cannot show the difference.
    bool present = false;
};

// The data pointer is lent by the object and lasts no longer than its contents do. An object of
// any other class gives a block that is not present.
Block blockOf(CmObject* object)
{
    Block block;
    if (!object)
        return block;
    if (object->isKindOf("FMemoryStream")) {
        auto* stream = static_cast<FMemoryStream*>(object);
        block = {stream->getData(), stream->getSize(), true};
    } else if (object->isKindOf("CmBuffer")) {
        auto* buffer = static_cast<CmBuffer*>(object);
        // The size here is the buffer's own, not its fill size: setBinary() in this class does not
        // set a fill size.
        block = {buffer->getData(), buffer->getSize(), true};
    } else if (object->isKindOf("FAttrBuffer")) {
        auto* buffer = static_cast<FAttrBuffer*>(object);
        block = {buffer->getData(), buffer->getSize(), true};
    }
    return block;
}

}  // namespace

// ---- lifetime and identity ------------------------------------------------------

FAttributes::FAttributes() = default;

// The copy gets a list of its own rather than a share of the other's, and starts without an index.
// Entries marked no-copy are left out, so the copy can have fewer entries and other positions.
FAttributes::FAttributes(const FAttributes& other) : CmObject(other), IAttributes()
{
    if (!other.entries)
        return;
    entries = newEntryList();
    for (int32 i = 0; i < other.countEntries(); ++i) {
        const FStringIDAttribute* entry = other.entryAt(i);
        if (entry->getFlags() & FAttributeValue::kNoCopy)
            continue;
        CmObject* copy = entry->clone();
        // A refused entry still has the one reference from clone(), and nobody else would drop it.
        if (!entries->add(copy))
            copy->release();
    }
}

// Releases instead of deleting, because another set may hold the same list and go on using it.
FAttributes::~FAttributes()
{
    if (entries)
        entries->release();
}

CmObject* FAttributes::clone() const
{
    return new FAttributes(*this);
}

IAttributes* FAttributes::create()
{
    return new FAttributes;
}

int32 FAttributes::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IAttributes::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IAttributes*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FAttributes::addRef()
{
    return CmObject::addRef();
}

int32 FAttributes::release()
{
    return CmObject::release();
}

int32 FAttributes::countEntries() const
{
    return entries ? entries->getCount() : 0;
}

// Lent, without a reference. The cast is not checked and relies on the list holding nothing but
// FStringIDAttribute objects.
FStringIDAttribute* FAttributes::entryAt(int32 index) const
{
    return entries ? static_cast<FStringIDAttribute*>(entries->at(index)) : nullptr;
}

struct FAttributes::NameIndex
{
    // The first position of each name among the first count entries. Names
    // compare byte-wise, a null name as the empty one, as the list's walk
    // compares them.
    std::unordered_map<std::string, int32> positions;
    // How many entries from the front have been taken into positions; later ones are added by the
    // next currentIndex() call.
    int32 count = 0;
};

// The index stores positions, so removing an entry or changing to another list makes it wrong. It
// is only a cache, which is why const methods may drop it; the next lookup in a large set builds
// it again.
void FAttributes::forgetIndex() const
{
    index.reset();
}

// Gives an index that covers the whole list, or null when find() must walk the list instead. It
// catches up rather than starting over: with 40 of 42 entries indexed, only positions 40 and 41
// are read.
FAttributes::NameIndex* FAttributes::currentIndex() const
{
    const int32 count = countEntries();
    // A list shared with another set may change behind this one's back.
    if (count < kIndexedFrom || entries->getRefCount() > 1) {
        // Dropped, not merely passed over, so that an old index cannot come back into use once the
        // list is no longer shared or has grown again.
        forgetIndex();
        return nullptr;
    }
    // Fewer entries than were indexed means that some have been removed, and the stored positions
    // can no longer be relied on.
    if (index && index->count > count)
        forgetIndex();
    if (!index) {
        index = std::make_unique<NameIndex>();
        index->positions.reserve(static_cast<size_t>(count) * 2);
    }
    for (; index->count < count; ++index->count) {
        const char* text = entryAt(index->count)->getName().text();
        // emplace leaves a name that is already there alone, so the earliest entry wins: for the
        // names a, b, a the index holds a at 0 and b at 1.
        index->positions.emplace(text ? text : "", index->count);
    }
    return index.get();
}

FStringIDAttribute* FAttributes::find(const char* name) const
{
    // A null name cannot become a std::string key, so it bypasses the index and goes to the walk.
    NameIndex* names = name ? currentIndex() : nullptr;
    if (!names)
        return FAttributeList::find(&entries, name);
    const auto found = names->positions.find(name);
    return found == names->positions.end() ? nullptr : entryAt(found->second);
}

// Finds the entry or appends one that has no value yet, which the calling setter then fills. Null
// comes back for a null name or a refused add. The index may stay, since appending moves no
// earlier entry and the next lookup takes the new one in.
FStringIDAttribute* FAttributes::obtain(const char* name)
{
    if (!name)
        return nullptr;
    if (FStringIDAttribute* entry = find(name))
        return entry;
    auto* entry = new FStringIDAttribute(name, 0);
    if (!ensureEntries()->add(entry)) {
        // The list did not take the entry over, so its creation reference is dropped here.
        entry->release();
        return nullptr;
    }
    return entry;
}

CmObject* FAttributes::objectOf(const char* name) const
{
    const FStringIDAttribute* entry = find(name);
    // resolveObject() also looks behind an interface value, so an object stored as an interface is
    // found too. The result is lent.
    return entry ? entry->resolveObject() : nullptr;
}

CmObject* FAttributes::builtObjectOf(const char* name) const
{
    return built(objectOf(name));
}

CmArray* FAttributes::ensureEntries()
{
    if (!entries)
        entries = newEntryList();
    return entries;
}

// ---- single values ----------------------------------------------------------------

bool FAttributes::setInt(const char* name, int64 value)
{
    // An existing entry keeps its place and marks and changes its kind if need be. False means
    // that no entry could be had, never that the old value was of another kind.
    FStringIDAttribute* entry = obtain(name);
    if (entry)
        entry->setInt(value);
    return entry != nullptr;
}

bool FAttributes::setFloat(const char* name, double value)
{
    FStringIDAttribute* entry = obtain(name);
    if (entry)
        entry->setFloat(value);
    return entry != nullptr;
}

bool FAttributes::setString(const char* name, const char* text, bool copy)
{
    FStringIDAttribute* entry = obtain(name);
    // The flag is turned round because the entry asks whether to borrow. With copy false only the
    // pointer is kept, and the text must outlive the entry's use of it.
    if (entry)
        entry->setString(text, !copy);
    return entry != nullptr;
}

bool FAttributes::setString(const char* name, const FString& text, bool copy)
{
    // With copy false the entry points into the FString's own text, so that string must stay alive
    // and unchanged as long as the entry uses it.
    return setString(name, text.text(), copy);
}

// With owned set the caller's reference is used up whatever the result, so a caller must not
// release the object after a failure. Several methods below count on this.
bool FAttributes::setObject(const char* name, CmObject* object, bool owned)
{
    if (!object) {
        // Removes the entry.
        forgetIndex();
        return FAttributeList::setObject(&entries, name, object, owned ? 1 : 0);
    }
    FStringIDAttribute* entry = obtain(name);
    if (!entry) {
        if (owned)
            object->release();
        return false;
    }
    // Without ownership the entry keeps a bare pointer and adds no reference, so the object must
    // outlive it. With kOwned the reference passes to the entry, and copying the entry clones the
    // object.
    entry->setObject(object, owned ? FAttributeValue::kOwned : 0);
    return true;
}

// A null object counts as success and leaves an existing entry alone, whereas setObject() would
// remove it.
bool FAttributes::setOptionalObject(const char* name, CmObject* object, bool owned)
{
    return object ? setObject(name, object, owned) : true;
}

bool FAttributes::setBinary(const char* name, const void* data, int32 size, bool copy)
{
    // An empty block is a legal value: null data with size 0 passes, null data with size 4 does
    // not.
    if (!name || size < 0 || (!data && size > 0))
        return false;
    CmObject* block = nullptr;
    if (copy) {
        auto* buffer = size > 0 ? new CmBuffer(data, static_cast<uint32>(size)) : new CmBuffer;
        // A size that differs from the one asked for means the copy was not made, so nothing is
        // stored under the name.
        if (buffer->getSize() != static_cast<uint32>(size)) {
            buffer->release();
            return false;
        }
        block = buffer;
    } else {
        block = new FAttrBuffer(data, static_cast<uint32>(size));
    }
    return setObject(name, block, true);
}

// Keeps not the object but a nested set into which it has written its state; restoreObject() is
// the way back. Nothing is stored under the name when the object declines.
bool FAttributes::storeObject(const char* name, CmObject* object)
{
    if (!name || !object)
        return false;
    auto* set = new FAttributes;
    if (!object->storeAttributes(*set)) {
        set->release();
        return false;
    }
    return setObject(name, set, true);
}

bool FAttributes::remove(const char* name)
{
    // The lookup has to come before the index is dropped. The other way round it could build a new
    // index, which the removal would leave with wrong positions: taking out entry 2 of 5 moves
    // entry 3 to 2. The entry pointer itself does not depend on the index.
    FStringIDAttribute* entry = find(name);
    forgetIndex();
    return entry && entries->removeAt(entries->indexOf(entry));
}

bool FAttributes::contains(const char* name) const
{
    return find(name) != nullptr;
}

// ---- getters ----------------------------------------------------------------------

bool FAttributes::readInteger(const char* name, int64& value) const
{
    // value is written only on success, so a default the caller put there survives a missing name
    // or a kind that does not convert.
    const FStringIDAttribute* entry = find(name);
    if (!entry)
        return false;
    switch (entry->getKind()) {
    case FAttributeValue::kInt:
        value = entry->getInt();
        return true;
    case FAttributeValue::kFloat:
        // getInt() on a float entry would answer 0, so the double is fetched and converted here.
        value = truncated(entry->getFloat());
        return true;
    case FAttributeValue::kString:
        // Only a missing text fails. A text without leading digits still succeeds: "12 dB" reads
        // as 12 and "dB" as 0.
        if (!entry->getString())
            return false;
        value = entry->getInt();  // base 10, up to the first other character
        return true;
    default:
        return false;
    }
}

template <typename T>
bool FAttributes::readIntegerAs(const char* name, T& value) const
{
    int64 read = 0;
    if (!readInteger(name, read))
        return false;
    // A stored 300 becomes 44 in a uint8 and true in a bool, and the result is still true: no
    // range check is made.
    value = static_cast<T>(read);  // the low bits; for bool, "not zero"
    return true;
}

bool FAttributes::getInt(const char* name, bool& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, int8& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, uint8& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, int16& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, uint16& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, int32& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, uint32& value) const { return readIntegerAs(name, value); }
bool FAttributes::getInt(const char* name, int64& value) const { return readIntegerAs(name, value); }

// 0 stands for a missing name and for a value that does not convert as well as for a stored 0;
// getInt() tells them apart.
int64 FAttributes::getInt64(const char* name) const
{
    int64 value = 0;
    readInteger(name, value);
    return value;
}

bool FAttributes::getFloat(const char* name, double& value) const
{
    const FStringIDAttribute* entry = find(name);
    if (!entry)
        return false;
    switch (entry->getKind()) {
    case FAttributeValue::kInt:
        // Integers beyond 2^53 may be rounded to the nearest double.
        value = static_cast<double>(entry->getInt());
        return true;
    case FAttributeValue::kFloat:
        value = entry->getFloat();
        return true;
    case FAttributeValue::kString: {
        // The process runs in the C locale: the decimal point is always '.'.
        const char* text = entry->getString();
        double read = 0.0;
        // Stricter than the integer getter: the text must begin with a number. "0.5x" reads as
        // 0.5, while "dB" fails and leaves value as it was.
        if (!text || std::sscanf(text, "%lf", &read) != 1)
            return false;
        value = read;
        return true;
    }
    default:
        return false;
    }
}

bool FAttributes::getFloat(const char* name, float& value) const
{
    double read = 0.0;
    if (!getFloat(name, read))
        return false;
    value = static_cast<float>(read);
    return true;
}

double FAttributes::getFloat(const char* name) const
{
    double value = 0.0;
    getFloat(name, value);
    return value;
}

const char* FAttributes::getString(const char* name) const
{
    const FStringIDAttribute* entry = find(name);
    // Numbers are not turned into text, so an integer entry gives null just as a missing one does.
    // The text is lent by the entry.
    return entry ? entry->getString() : nullptr;
}

bool FAttributes::getString(const char* name, FString& text) const
{
    const char* stored = getString(name);
    if (!stored)
        return false;
    text.assign(stored);
    return true;
}

CmObject* FAttributes::getObject(const char* name, const char* className) const
{
    CmObject* object = builtObjectOf(name);
    if (!object || (className && !object->isKindOf(className)))
        return nullptr;
    // The caller receives a reference of its own and must release it, unlike with getMember() and
    // getPendingAttributes(), which lend.
    object->addRef();
    return object;
}

FAttributes* FAttributes::getMember(const char* name) const
{
    CmObject* object = objectOf(name);
    return object && object->isKindOf("FAttributes") ? static_cast<FAttributes*>(object) : nullptr;
}

FAttributes* FAttributes::getPendingAttributes(const char* name) const
{
    CmObject* object = objectOf(name);
    return object && object->isKindOf("FXmlObject") ? static_cast<FXmlObject*>(object)->getPendingAttributes() : nullptr;
}

bool FAttributes::restoreObject(const char* name, CmObject* object) const
{
    FAttributes* member = getMember(name);
    // Fails when the name holds no nested set, when object is null or when the object itself
    // refuses the state.
    return member && object && object->restoreAttributes(*member);
}

int32 FAttributes::getBinarySize(const char* name)
{
    const Block block = blockOf(objectOf(name));
    // Sizes are held in 64 bits, so a larger one is reported as INT32_MAX. A missing value gives 0
    // like an empty one; getBinary() with size 0 succeeds only for the one that is there.
    return block.size > INT32_MAX ? INT32_MAX : static_cast<int32>(block.size);
}

const void* FAttributes::getBinaryData(const char* name) const
{
    return blockOf(objectOf(name)).data;
}

bool FAttributes::getBinary(const char* name, void* data, int32 size)
{
    const Block block = blockOf(objectOf(name));
    // Asking for less than is stored copies the first bytes: of 16 stored bytes 10 can be read,
    // but asking for 20 fails and writes nothing.
    if (!block.present || size < 0 || block.size < size || (!data && size > 0))
        return false;
    // memcpy must not be given null pointers even for zero bytes, and both pointers may be null
    // for an empty block.
    if (size > 0)
        std::memcpy(data, block.data, static_cast<size_t>(size));
    return true;
}

// ---- lists ------------------------------------------------------------------------

FAttrList* FAttributes::findList(const char* name, const char* className) const
{
    CmObject* object = objectOf(name);
    // className may be the common base FAttrList, which matches a list of any element type, or one
    // particular list class. The cast to that class is left to the caller.
    return object && object->isKindOf(className) ? static_cast<FAttrList*>(object) : nullptr;
}

// Returns the list under the name, calling make only when there is none of that class. Anything
// else stored there, a list of another class included, is replaced by the new list. The result is
// lent, as the entry owns the list.
template <typename List, typename Make>
List* FAttributes::obtainList(const char* name, const char* className, Make make)
{
    if (auto* existing = findList(name, className))
        return static_cast<List*>(existing);
    List* list = make();
    // A refused store has released the new list already.
    return setObject(name, list, true) ? list : nullptr;
}

bool FAttributes::appendInt(const char* name, int64 value)
{
    auto* list = obtainList<FIntList>(name, "FIntList", [] { return new FIntList; });
    return list && list->add(value);
}

bool FAttributes::appendFloat(const char* name, double value)
{
    auto* list = obtainList<FFloatList>(name, "FFloatList", [] { return new FFloatList; });
    return list && list->add(value);
}

bool FAttributes::appendString(const char* name, const char* text, bool copy)
{
    if (!text)
        return false;
    auto* list = obtainList<FStringList>(name, "FStringList", [copy] { return new FStringList(copy); });
    // A list either copies its texts or borrows them, as its first append decided. An append of
    // the other sort fails, so that texts with different lifetimes never mix in one list.
    return list && list->getOwnsCopies() == copy && list->add(text);
}

bool FAttributes::appendObject(const char* name, CmObject* object, bool owned)
{
    if (!object)
        return false;
    auto* list = obtainList<FObjectList>(name, "FObjectList", [owned] { return new FObjectList(owned); });
    // Ownership is likewise fixed when the list is made: an object handed over cannot join a list
    // that only borrows, nor the reverse.
    return list && list->isOwning() == owned && list->add(object);
}

// On success the list takes over the caller's reference; on failure the caller still has it. That
// differs from setObject(), which uses an owned reference up either way.
bool FAttributes::appendSubAttributes(const char* name, FAttributes* set)
{
    if (!set)
        return false;
    auto* list = obtainList<FSubList>(name, "FSubList", [] { return new FSubList; });
    return list && list->add(set);
}

bool FAttributes::storeObjectInList(const char* name, CmObject* object, bool selfContained)
{
    if (!name || !object)
        return false;
    auto* set = new FAttributes;
    // The steps run left to right and stop at the first failure. Until the last one succeeds the
    // set still belongs to this method, so the single release below serves all three failures.
    if (!object->storeAttributes(*set) || (selfContained && !set->makeSelfContained()) ||
        !appendSubAttributes(name, set)) {
        set->release();
        return false;
    }
    return true;
}

namespace {

// An unchecked cast, to be used only after findList() or isKindOf() has confirmed the class. Null
// stays null.
template <typename List>
List* listOf(FAttrList* list)
{
    return static_cast<List*>(list);
}

}  // namespace

// The read position lives in the list, not with the caller, so repeated calls walk through the
// values, two readers of one list share the position, and resetList() starts over.
bool FAttributes::nextInt(const char* name, int64& value)
{
    auto* list = listOf<FIntList>(findList(name, "FIntList"));
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return false;
    value = list->at(index);
    return true;
}

bool FAttributes::nextInt(const char* name, int32& value)
{
    int64 read = 0;
    if (!nextInt(name, read))
        return false;
    value = static_cast<int32>(read);
    return true;
}

bool FAttributes::nextInt(const char* name, int16& value)
{
    int64 read = 0;
    if (!nextInt(name, read))
        return false;
    value = static_cast<int16>(read);
    return true;
}

bool FAttributes::nextFloat(const char* name, double& value)
{
    auto* list = listOf<FFloatList>(findList(name, "FFloatList"));
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return false;
    value = list->at(index);
    return true;
}

bool FAttributes::nextString(const char* name, FString& value)
{
    auto* list = listOf<FStringList>(findList(name, "FStringList"));
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return false;
    // The text is copied into the caller's string and so does not depend on the list afterwards.
    value.assign(list->at(index));
    return true;
}

FAttributes* FAttributes::nextSubAttributes(const char* name)
{
    auto* list = listOf<FSubList>(findList(name, "FSubList"));
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return nullptr;
    FAttributes* set = list->at(index);
    // The caller gets its own reference and must release it; the set then stays usable even if the
    // list goes away.
    set->addRef();
    return set;
}

CmObject* FAttributes::nextObject(const char* name, const char* className)
{
    auto* list = listOf<FObjectList>(findList(name, "FObjectList"));
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return nullptr;
    CmObject* object = built(list->at(index));
    // An element of another class gives null just as the end of the list does, and it has already
    // been passed. countList() tells how many calls cover the whole list.
    if (!object || (className && !object->isKindOf(className)))
        return nullptr;
    object->addRef();
    return object;
}

bool FAttributes::restoreNextObject(const char* name, CmObject* object)
{
    auto* list = listOf<FSubList>(findList(name, "FSubList"));
    const int32 index = list ? list->next() : -1;
    // The position has moved before the object is tested, so a failed restore still uses up that
    // nested set.
    return index >= 0 && object && object->restoreAttributes(*list->at(index));
}

int32 FAttributes::countList(const char* name)
{
    FAttrList* list = findList(name, "FAttrList");
    return list ? list->count() : 0;
}

bool FAttributes::resetList(const char* name)
{
    FAttrList* list = findList(name, "FAttrList");
    if (list)
        list->rewind();
    return list != nullptr;
}

void FAttributes::rewindAllLists()
{
    for (int32 i = 0; i < countEntries(); ++i) {
        // getObject() looks at object entries alone, so lists behind an interface value are not
        // visited.
        CmObject* object = entryAt(i)->getObject();
        if (!object)
            continue;
        if (object->isKindOf("FAttrList"))
            static_cast<FAttrList*>(object)->rewind();
        // Not an alternative to the test above: a list of nested sets has its own position rewound
        // there and then has the lists inside each of its sets rewound here.
        if (object->isKindOf("FSubList")) {
            auto* list = static_cast<FSubList*>(object);
            for (int32 k = 0; k < list->count(); ++k)
                list->at(k)->rewindAllLists();
        } else if (object->isKindOf("FAttributes")) {
            static_cast<FAttributes*>(object)->rewindAllLists();
        }
    }
}

// ---- IAttributes face -------------------------------------------------------------

int32 FAttributes::setValue(const char* name, FTaggedValue* value)
{
    if (!value)
        return 1;
    switch (value->kind()) {
    case FTaggedValue::kInt:
        return setInt(name, value->intValue) ? 0 : 1;
    case FTaggedValue::kFloat:
        return setFloat(name, value->floatValue) ? 0 : 1;
    case FTaggedValue::kText:
        // Copied, so the set does not depend on how long the caller's text lives.
        return setString(name, value->text, true) ? 0 : 1;
    case FTaggedValue::kObject: {
        if (!value->object)
            return 1;
        const bool owner = (value->flags & FTaggedValue::kOwner) != 0;
        CmObject* object = frameworkObject(value->object);
        if (!object) {
            // A component's object is kept in a wrapper that the entry owns;
            // the wrapper holds the value's reference, or a new one.
            if (!owner)
                value->object->addRef();
            // Cleared before the store, because the reference goes into the wrapper, and
            // setObject() disposes of the wrapper even when it fails. The value must not drop that
            // reference a second time.
            value->flags &= ~FTaggedValue::kOwner;
            return setObject(name, new CmDelegatingUnknown(value->object), true) ? 0 : 1;
        }
        if (!setObject(name, object, owner))
            return 1;
        value->flags &= ~FTaggedValue::kOwner;  // the set holds that reference now
        return 0;
    }
    default:
        return 1;
    }
}

int32 FAttributes::appendToList(const char* name, FTaggedValue* value)
{
    if (!value)
        return 1;
    switch (value->kind()) {
    case FTaggedValue::kInt:
        return appendInt(name, value->intValue) ? 0 : 1;
    case FTaggedValue::kFloat:
        return appendFloat(name, value->floatValue) ? 0 : 1;
    case FTaggedValue::kText:
        return appendString(name, value->text, true) ? 0 : 1;
    case FTaggedValue::kObject: {
        CmObject* object = frameworkObject(value->object);
        // A component's object without a framework object behind it is refused here, whereas
        // setValue() wraps it.
        if (!object)
            return 1;
        const bool owner = (value->flags & FTaggedValue::kOwner) != 0;
        bool appended = false;
        // Nested sets go to an FSubList rather than an FObjectList, which is the list class that
        // nextSubAttributes() and restoreNextObject() look for.
        if (object->isKindOf("FAttributes")) {
            // The list keeps a reference of its own: the value's, or a new one.
            if (!owner)
                object->addRef();
            appended = appendSubAttributes(name, static_cast<FAttributes*>(object));
            // Takes back the reference added above. If the value was the owner, none was added and
            // the value keeps its own.
            if (!appended && !owner)
                object->release();
        } else {
            appended = appendObject(name, object, owner);
        }
        // The reference has passed to the list only on success; after a failure the value remains
        // the owner.
        if (appended)
            value->flags &= ~FTaggedValue::kOwner;
        return appended ? 0 : 1;
    }
    default:
        return 1;
    }
}

int32 FAttributes::setBinary(const char* name, const void* data, uint32 size, bool copy)
{
    // The limit is tested before the cast, since a size such as 3000000000 would turn negative as
    // an int32.
    return size <= INT32_MAX && setBinary(name, data, static_cast<int32>(size), copy) ? 0 : 1;
}

int32 FAttributes::getValue(const char* name, FTaggedValue* value)
{
    if (!value)
        return 1;
    // Cleared before the lookup, so after a failure the caller does not find an earlier result in
    // it.
    value->clear();
    const FStringIDAttribute* entry = find(name);
    if (!entry)
        return 1;
    switch (entry->getKind()) {
    case FAttributeValue::kInt:
        value->intValue = entry->getInt();
        value->flags = FTaggedValue::kInt;
        return 0;
    case FAttributeValue::kFloat:
        value->floatValue = entry->getFloat();
        value->flags = FTaggedValue::kFloat;
        return 0;
    case FAttributeValue::kString:
        value->text = entry->getString();
        // Without kOwner the text is only lent by the entry, and so is the object below; the
        // caller must not free either and needs the entry to stay as it is meanwhile.
        value->flags = FTaggedValue::kText;
        return 0;
    case FAttributeValue::kObject:
        if (CmObject* object = built(entry->getObject())) {
            value->object = faceOf(object);
            value->flags = FTaggedValue::kObject;
            return 0;
        }
        return 1;
    default:
        return 1;
    }
}

int32 FAttributes::nextFromList(const char* name, FTaggedValue* value)
{
    if (!value)
        return 1;
    value->clear();
    FAttrList* list = findList(name, "FAttrList");
    const int32 index = list ? list->next() : -1;
    if (index < 0)
        return 1;
    // findList() was asked for the base class, so the element type has to be found out here before
    // the list can be cast.
    if (list->isKindOf("FIntList")) {
        value->intValue = listOf<FIntList>(list)->at(index);
        value->flags = FTaggedValue::kInt;
    } else if (list->isKindOf("FFloatList")) {
        value->floatValue = listOf<FFloatList>(list)->at(index);
        value->flags = FTaggedValue::kFloat;
    } else if (list->isKindOf("FStringList")) {
        value->text = listOf<FStringList>(list)->at(index);
        // A text from a text list is lent, without kOwner, while the objects and object texts
        // below are handed over.
        value->flags = FTaggedValue::kText;
    } else if (list->isKindOf("FSubList")) {
        FAttributes* set = listOf<FSubList>(list)->at(index);
        set->addRef();
        value->object = faceOf(set);
        // kOwner goes with the reference just added: whoever clears the value has to give that
        // reference back.
        value->flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    } else if (list->isKindOf("FObjectList")) {
        CmObject* object = built(listOf<FObjectList>(list)->at(index));
        if (!object)
            return 1;
        if (object->isKindOf("CmString")) {
            // Components get the text itself, a copy of their own.
            value->text = copyOf(static_cast<CmString*>(object)->text());
            value->flags = FTaggedValue::kText | FTaggedValue::kOwner;
        } else {
            // The object may belong to the list or only be borrowed by it; this added reference
            // keeps it alive for the receiver in either case.
            object->addRef();
            value->object = faceOf(object);
            value->flags = FTaggedValue::kObject | FTaggedValue::kOwner;
        }
    } else {
        return 1;
    }
    return 0;
}

int32 FAttributes::rewindList(const char* name)
{
    return resetList(name) ? 0 : 1;
}

int32 FAttributes::resetAllLists()
{
    rewindAllLists();
    return 0;
}

int32 FAttributes::getBinary(const char* name, void* data, uint32 size)
{
    return size <= INT32_MAX && getBinary(name, data, static_cast<int32>(size)) ? 0 : 1;
}

// ---- the whole set ----------------------------------------------------------------

// Drops this set's entry list and shares the other's, made there if needed.
void FAttributes::shareEntriesWith(FAttributes& from)
{
    // A set already shares its list with itself, so there is nothing to swap.
    if (&from == this)
        return;
    // The list is made in the other set even when that set is empty. Both then hold the same one,
    // and an entry added through either later shows in both.
    CmArray* shared = from.ensureEntries();
    // Both indexes go: this set is about to change lists, and the other's may be changed from here
    // without its knowledge. While the list has two holders, currentIndex() builds none.
    forgetIndex();
    from.forgetIndex();
    // This is the reference that the destructor, or the next change of list, gives back.
    shared->addRef();
    if (entries)
        entries->release();
    entries = shared;
}

bool FAttributes::storeAttributes(FAttributes& other)
{
    // Nothing is copied: the other set drops its own entries and works on this set's list from
    // then on. restoreAttributes() shares in the opposite direction.
    other.shareEntriesWith(*this);
    return true;
}

bool FAttributes::restoreAttributes(FAttributes& other)
{
    shareEntriesWith(other);
    return true;
}

// Inside a binary object archive a set travels in the binary attribute form;
// the older forms in it read their objects through that archive. The set is
// part of the same outside data, so it creates only what that archive may.
bool FAttributes::readArchive(FArchive& archive)
{
    FBinArchive reader(archive.getStream(), false, &archive);
    reader.setClassFilter(archive.getClassFilter());
    // Both results count, because objects in older forms are read through the enclosing archive
    // and leave their errors there, not in the reader.
    return reader.readAttributes(this) && archive.getError() == FArchive::kNoError;
}

bool FAttributes::writeArchive(FArchive& archive)
{
    FBinArchive writer(archive.getStream(), true);
    // An error the enclosing archive already carried makes this fail too, even when the set itself
    // was written.
    return writer.write(this) && archive.getError() == FArchive::kNoError;
}

bool FAttributes::removeAllEntries()
{
    forgetIndex();
    // Empties the list but keeps it, so any set sharing it becomes empty as well.
    if (entries)
        entries->removeAll();
    return true;
}
