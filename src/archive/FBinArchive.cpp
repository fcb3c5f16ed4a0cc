#include "archive/FBinArchive.h"

#include <cstdint>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"
#include "core/CmBuffer.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"

namespace {

// The entry types that carry a payload.
constexpr uint16 kTypeInt = FAttributeValue::kInt;
constexpr uint16 kTypeObject = FAttributeValue::kObject;
constexpr uint16 kTypeFloat = FAttributeValue::kFloat;
constexpr uint16 kTypeString = FAttributeValue::kString;

// The longest entry or class name the string class accepts; a longer name is
// skipped and the entry gets an empty one.
constexpr int32 kMaxNameLength = 50000;

// Sets being read or written on this thread, through every archive: an
// attribute set inside an object of the enclosing archive starts an archive
// of its own, and the depth must count across them.
thread_local int32 readDepth = 0;
thread_local int32 writeDepth = 0;

class DepthGuard
{
public:
    explicit DepthGuard(int32& depth) : depth(depth) { ++depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --depth; }
    bool tooDeep() const { return depth > FBinArchive::kMaxNesting; }

private:
    int32& depth;
};

int64 identityOf(const CmObject* object)
{
    return static_cast<int64>(reinterpret_cast<std::uintptr_t>(object));
}

// An archived object keeps its id; any other object is known by its address.
int64 idOf(const CmObject* object)
{
    if (object->isKindOf("FXmlObject"))
        return static_cast<const FXmlObject*>(object)->getID();
    return identityOf(object);
}

const char* persistentClassName(const CmObject* object)
{
    const FClass* record = object->getClassMeta();
    const char* name = record ? (record->getPersistentName() ? record->getPersistentName() : record->getName()) : nullptr;
    return name ? name : object->getClassName();
}

// The set behind an entry's object: an FXmlReference stands for its instance.
CmObject* standIn(CmObject* object)
{
    if (object && object->isA("FXmlReference")) {
        if (FXmlInstance* instance = static_cast<FXmlReference*>(object)->getInstance())
            return instance;
    }
    return object;
}

bool isBlock(const CmObject* object)
{
    return object->isA("CmBuffer") || object->isA("FAttrBuffer") || object->isA("FMemoryStream");
}

}  // namespace

// ---- tables ---------------------------------------------------------------------

FBinArchive::Written::~Written()
{
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        (*it)->release();
}

int64 FBinArchive::Written::idOf(const CmObject* object) const
{
    auto it = ids.find(object);
    return it != ids.end() ? it->second : 0;
}

void FBinArchive::Written::add(CmObject* object, int64 id)
{
    if (ids.emplace(object, id).second) {
        object->incRef();
        held.push_back(object);
    }
}

FBinArchive::ReadTables::~ReadTables()
{
    for (auto& [id, instance] : instances)
        instance->release();
}

void FBinArchive::ReadTables::addInstance(FXmlInstance* instance)
{
    if (instances.emplace(instance->getID(), instance).second)
        instance->incRef();
}

bool FBinArchive::ReadTables::linkReference(FXmlReference* reference)
{
    auto it = instances.find(reference->getID());
    if (it != instances.end()) {
        reference->resolve(it->second);
        return true;
    }
    for (int64 id : open)
        if (id == reference->getID())
            return true;
    unlinked = true;
    return false;
}

// ---- the archive ----------------------------------------------------------------

FBinArchive::FBinArchive(FStream* stream, bool mode, FArchive* objectArchive)
    : FAttributeArchiveBase(stream, mode), objectArchive(objectArchive)
{
}

FBinArchive::~FBinArchive() = default;

bool FBinArchive::write(FAttributes* set)
{
    if (!mode || !stream || !set)
        return false;
    Written written;
    return writeBinary(set, written);
}

bool FBinArchive::readAttributes(FAttributes* set)
{
    if (mode || !stream || !set)
        return false;
    ReadTables tables;
    return readBinary(set, tables) && tables.allLinked();
}

// ---- writing --------------------------------------------------------------------

bool FBinArchive::writeBinary(FAttributes* set, Written& written)
{
    DepthGuard depth(writeDepth);
    // A set that holds itself would be written without end.
    if (depth.tooDeep())
        return false;
    // An object entry without an object has no encoding the reader could
    // step over: it is left out, as storing a null object removes the entry.
    int32 count = 0;
    for (int32 i = 0; i < set->countEntries(); ++i) {
        const FStringIDAttribute* entry = set->entryAt(i);
        if (entry->getKind() != kTypeObject || entry->resolveObject())
            ++count;
    }
    if (!stream->writeInt32(count))
        return false;
    for (int32 i = 0; i < set->countEntries(); ++i) {
        const FStringIDAttribute* entry = set->entryAt(i);
        const uint16 type = entry->getKind();
        CmObject* object = type == kTypeObject ? entry->resolveObject() : nullptr;
        if (type == kTypeObject && !object)
            continue;
        if (!stream->writeStringWithLength(entry->getName().text()) || !stream->writeUInt16(type))
            return false;
        bool ok = true;
        switch (type) {
        case kTypeInt:
            ok = stream->writeInt64(entry->getInt());
            break;
        case kTypeFloat:
            ok = stream->writeDouble(entry->getFloat());
            break;
        case kTypeString: {
            const char* text = entry->getString();
            const size_t length = text ? std::strlen(text) : 0;
            ok = length <= INT32_MAX && stream->writeInt32(static_cast<int32>(length)) &&
                 (length == 0 || stream->writeRaw(text, static_cast<int64>(length)) == static_cast<int64>(length));
            break;
        }
        case kTypeObject:
            ok = writeEntryObject(object, written);
            break;
        default:
            break;  // other kinds carry no payload
        }
        // A failure anywhere leaves the stream holding a set the reader cannot
        // follow, so it fails the whole write, nested sets included.
        if (!ok)
            return false;
    }
    return true;
}

bool FBinArchive::writeEntryObject(CmObject* object, Written& written)
{
    if (object->isA("FAttributes"))
        return stream->writeUInt16(kMember) && writeBinary(static_cast<FAttributes*>(object), written);
    if (object->isKindOf("FAttrList"))
        return writeList(object, written);
    if (isBlock(object))
        return writeBlock(object);
    return writeListElement(object, written);
}

bool FBinArchive::writeListElement(CmObject* element, Written& written)
{
    CmObject* object = standIn(element);
    if (object->isA("FXmlReference"))  // unresolved: its own id
        return stream->writeUInt16(kReference) && stream->writeInt64(idOf(object));
    if (written.contains(object))
        return stream->writeUInt16(kReference) && stream->writeInt64(written.idOf(object));
    return stream->writeUInt16(kInstance) && writeInstance(object, written);
}

bool FBinArchive::writeList(CmObject* object, Written& written)
{
    auto* list = static_cast<FAttrList*>(object);
    list->rewind();
    const int32 count = list->count();
    bool ok = true;
    if (list->isA("FObjectList")) {
        auto* objects = static_cast<FObjectList*>(list);
        ok = stream->writeUInt16(kObjectList) && stream->writeInt32(count);
        for (int32 i = 0; ok && i < count; ++i) {
            CmObject* element = objects->at(i);
            // A null element has no form of its own; it reads as a reference
            // to nothing, which would fail the read, so it cannot be written.
            ok = element && writeListElement(element, written);
        }
    } else if (list->isA("FSubList")) {
        auto* sets = static_cast<FSubList*>(list);
        ok = stream->writeUInt16(kSubList) && stream->writeInt32(count);
        for (int32 i = 0; ok && i < count; ++i) {
            FAttributes* set = sets->at(i);
            if (set) {
                ok = writeBinary(set, written);
            } else {
                FAttributes empty;
                ok = writeBinary(&empty, written);
            }
        }
    } else if (list->isA("FIntList")) {
        auto* values = static_cast<FIntList*>(list);
        ok = stream->writeUInt16(kIntList) && stream->writeInt32(count);
        for (int32 i = 0; ok && i < count; ++i)
            ok = stream->writeInt64(values->at(i));
    } else if (list->isA("FFloatList")) {
        auto* values = static_cast<FFloatList*>(list);
        ok = stream->writeUInt16(kFloatList) && stream->writeInt32(count);
        for (int32 i = 0; ok && i < count; ++i)
            ok = stream->writeDouble(values->at(i));
    } else if (list->isA("FStringList")) {
        auto* texts = static_cast<FStringList*>(list);
        ok = stream->writeUInt16(kStringList) && stream->writeInt32(count);
        for (int32 i = 0; ok && i < count; ++i)
            ok = stream->writeStringWithLength(texts->at(i));
    } else {
        // A list kind of its own has no code; as an object it is written whole.
        ok = writeListElement(object, written);
    }
    list->rewind();
    return ok;
}

bool FBinArchive::writeBlock(CmObject* object)
{
    const void* data = nullptr;
    int64 size = 0;
    if (object->isA("CmBuffer")) {
        data = static_cast<CmBuffer*>(object)->getData();
        size = static_cast<CmBuffer*>(object)->getSize();
    } else if (object->isA("FAttrBuffer")) {
        data = static_cast<FAttrBuffer*>(object)->getData();
        size = static_cast<FAttrBuffer*>(object)->getSize();
    } else {
        data = static_cast<FMemoryStream*>(object)->getData();
        size = static_cast<FMemoryStream*>(object)->getSize();
    }
    if (!data)
        size = 0;
    if (size > INT32_MAX)
        return false;
    return stream->writeUInt16(kBinary) && stream->writeInt32(static_cast<int32>(size)) &&
           (size == 0 || stream->writeRaw(data, size) == size);
}

bool FBinArchive::writeInstance(CmObject* object, Written& written)
{
    if (!object)
        return false;
    written.add(object, idOf(object));
    const int64 id = idOf(object);
    if (object->isA("FXmlInstance")) {
        auto* instance = static_cast<FXmlInstance*>(object);
        if (FAttributes* pending = instance->getAttributes())
            return stream->writeStringWithLength(instance->getObjectClassName().text()) && stream->writeInt64(id) &&
                   writeBinary(pending, written);
        // A built instance stands for its object, under the instance's id.
        CmObject* built = instance->getObject();
        if (!built)
            return false;
        written.add(built, id);
        object = built;
    }
    auto* set = new FAttributes;
    bool ok = object->storeAttributes(*set);
    ok = ok && stream->writeStringWithLength(persistentClassName(object)) && stream->writeInt64(id) &&
         writeBinary(set, written);
    set->release();
    return ok;
}

// ---- reading --------------------------------------------------------------------

// Bytes between the position and the end; a stream that cannot tell its end
// counts as unbounded, and its reads then fail where the data end.
int64 FBinArchive::bytesLeft() const
{
    const int64 position = stream->tell();
    if (position < 0)
        return INT64_MAX;
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    stream->seek(position, FStreamer::kSeekSet);
    if (end < 0)
        return INT64_MAX;
    return end > position ? end - position : 0;
}

// A count of elements, each at least elementSize bytes: one that the stream
// cannot hold is damage, and trusting it would make the reader allocate or
// loop for data that do not exist. A negative count is an empty list.
bool FBinArchive::readCount(int32& count, int64 elementSize)
{
    if (!stream->readInt32(count))
        return false;
    if (count <= 0) {
        count = 0;
        return true;
    }
    return count <= bytesLeft() / elementSize;
}

bool FBinArchive::readString(std::string& text, bool& isNull, int32 limit)
{
    text.clear();
    isNull = true;
    int32 length = 0;
    if (!stream->readInt32(length))
        return false;
    if (length <= 0)
        return true;
    if (length > bytesLeft())
        return false;
    if (length > limit)
        return stream->seek(length, FStreamer::kSeekCurrent) >= 0;
    text.assign(static_cast<size_t>(length), '\0');
    if (stream->readFully(text.data(), length) != length)
        return false;
    // The stored NUL ends the text; damaged data may lack it or hold others.
    text.resize(std::strlen(text.c_str()));
    isNull = false;
    return true;
}

bool FBinArchive::readBinary(FAttributes* set, ReadTables& tables)
{
    DepthGuard depth(readDepth);
    if (depth.tooDeep())
        return false;
    int32 count = 0;
    if (!stream->readInt32(count))
        return false;
    // Each entry takes at least its name's length and its type.
    if (count > 0 && count > bytesLeft() / 6)
        return false;
    std::string name;
    for (int32 i = 0; i < count; ++i) {
        bool isNull = false;
        if (!readString(name, isNull, kMaxNameLength))
            return false;
        uint16 type = 0;
        if (!stream->readUInt16(type))
            return false;
        // Every value that cannot be read whole ends the read: its bytes
        // cannot be stepped over, and whatever follows would be read as
        // entries that were never written.
        switch (type) {
        case kTypeInt: {
            int64 value = 0;
            if (!stream->readInt64(value))
                return false;
            set->setInt(name.c_str(), value);
            break;
        }
        case kTypeFloat: {
            double value = 0;
            if (!stream->readDouble(value))
                return false;
            set->setFloat(name.c_str(), value);
            break;
        }
        case kTypeString: {
            int32 length = 0;
            if (!stream->readInt32(length) || length < 0 || length > kMaxTextLength)
                return false;
            if (length == 0)
                break;
            std::string text(static_cast<size_t>(length), '\0');
            if (stream->readFully(text.data(), length) != length)
                return false;
            set->setString(name.c_str(), text.c_str(), true);
            break;
        }
        case kTypeObject:
            if (!readObjectValue(set, name.c_str(), tables))
                return false;
            break;
        default:
            break;  // other kinds carry no payload
        }
    }
    return true;
}

bool FBinArchive::readObjectValue(FAttributes* set, const char* name, ReadTables& tables)
{
    uint16 code = 0;
    if (!stream->readUInt16(code))
        return false;
    switch (code) {
    case kMember: {
        auto* member = new FAttributes;
        if (!readBinary(member, tables)) {
            member->release();
            return false;
        }
        set->setObject(name, member, true);
        return true;
    }
    case kBinary: {
        int32 size = 0;
        if (!stream->readInt32(size) || size < 0 || size > bytesLeft())
            return false;
        auto* block = new FMemoryStream;
        if (size > 0 && (!block->copyFrom(stream, static_cast<uint32>(size)) || block->getSize() != size)) {
            block->release();
            return false;
        }
        block->rewind();
        set->setObject(name, block, true);
        return true;
    }
    case kInstance:
    case kReference: {
        bool failed = false;
        CmObject* element = readListElement(code, tables, failed);
        if (failed)
            return false;
        set->setObject(name, element, true);
        return true;
    }
    case kObjectList:
    case kSubList:
    case kIntList:
    case kFloatList:
    case kStringList:
        return readListValue(code, set, name, tables);
    case kOldObjectList:
        return readOldObjects(set, name);
    case kOldObject:
        return readOldObject(set, name);
    case kOldClassList:
        return readClassList(set, name, tables);
    case kOldClassObject:
        return readClassObject(set, name, tables);
    default:
        // No length tells how far an unknown code's data reach.
        return false;
    }
}

CmObject* FBinArchive::readListElement(uint16 code, ReadTables& tables, bool& failed)
{
    failed = false;
    if (code == kInstance) {
        FXmlInstance* instance = readInstance(tables);
        failed = !instance;
        return instance;
    }
    if (code == kReference) {
        int64 id = 0;
        if (!stream->readInt64(id)) {
            failed = true;
            return nullptr;
        }
        auto* reference = new FXmlReference(id);
        tables.linkReference(reference);
        return reference;
    }
    failed = true;  // the writer writes no other element
    return nullptr;
}

bool FBinArchive::readListValue(uint16 code, FAttributes* set, const char* name, ReadTables& tables)
{
    int32 count = 0;
    switch (code) {
    case kObjectList: {
        if (!readCount(count, 10))
            return false;
        auto* list = new FObjectList(true);
        for (int32 i = 0; i < count; ++i) {
            uint16 elementCode = 0;
            bool failed = !stream->readUInt16(elementCode);
            CmObject* element = failed ? nullptr : readListElement(elementCode, tables, failed);
            if (failed) {
                list->release();
                return false;
            }
            list->add(element);
        }
        set->setObject(name, list, true);
        return true;
    }
    case kSubList: {
        if (!readCount(count, 4))
            return false;
        auto* list = new FSubList;
        for (int32 i = 0; i < count; ++i) {
            auto* member = new FAttributes;
            if (!readBinary(member, tables)) {
                member->release();
                list->release();
                return false;
            }
            list->add(member);
        }
        set->setObject(name, list, true);
        return true;
    }
    case kIntList: {
        if (!readCount(count, 8))
            return false;
        // Made here rather than by appending, so that an empty list comes
        // back as an empty list of its kind.
        auto* list = new FIntList;
        for (int32 i = 0; i < count; ++i) {
            int64 value = 0;
            if (!stream->readInt64(value)) {
                list->release();
                return false;
            }
            list->add(value);
        }
        set->setObject(name, list, true);
        return true;
    }
    case kFloatList: {
        if (!readCount(count, 8))
            return false;
        auto* list = new FFloatList;
        for (int32 i = 0; i < count; ++i) {
            double value = 0;
            if (!stream->readDouble(value)) {
                list->release();
                return false;
            }
            list->add(value);
        }
        set->setObject(name, list, true);
        return true;
    }
    case kStringList: {
        if (!readCount(count, 4))
            return false;
        auto* list = new FStringList(true);
        std::string text;
        for (int32 i = 0; i < count; ++i) {
            bool isNull = false;
            if (!readString(text, isNull, INT32_MAX)) {
                list->release();
                return false;
            }
            if (!isNull)
                list->add(text.c_str());
        }
        set->setObject(name, list, true);
        return true;
    }
    default:
        return false;
    }
}

FXmlInstance* FBinArchive::readInstance(ReadTables& tables)
{
    std::string className;
    bool isNull = false;
    if (!readString(className, isNull, kMaxNameLength) || isNull)
        return nullptr;
    int64 id = 0;
    if (!stream->readInt64(id))
        return nullptr;
    auto* set = new FAttributes;
    tables.openInstance(id);
    const bool read = readBinary(set, tables);
    tables.closeInstance();
    if (!read) {
        set->release();
        return nullptr;
    }
    // An instance of a class this archive may not create stays empty: its
    // data were read, but it yields null like an unknown class.
    if (!isClassAllowed(className.c_str())) {
        set->release();
        set = nullptr;
    }
    auto* instance = new FXmlInstance(id, set, className.c_str());
    tables.addInstance(instance);
    return instance;
}

// ---- older forms ----------------------------------------------------------------

// Objects of the enclosing archive. An object that refused its data (-97) is
// left out and reading goes on; any other error means its data may still lie
// in the stream, and nothing after them can be trusted.
bool FBinArchive::readOldObjects(FAttributes* set, const char* name)
{
    int32 count = 0;
    if (!objectArchive || !readCount(count, 4))
        return false;
    auto* list = new FObjectList(true);
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = objectArchive->readObject(nullptr, true);
        if (object) {
            list->add(object);
            continue;
        }
        // A null entry counts as one object taken too: reading on for it
        // would take the next entry's bytes as one more object.
        const int32 error = objectArchive->getError();
        if (error == FArchive::kObjectRefused) {
            objectArchive->clearError();
        } else if (error != FArchive::kNoError) {
            list->release();
            return false;
        }
    }
    set->setObject(name, list, true);
    return true;
}

bool FBinArchive::readOldObject(FAttributes* set, const char* name)
{
    if (!objectArchive)
        return false;
    CmObject* object = objectArchive->readObject(nullptr, true);
    if (object) {
        set->setObject(name, object, true);
        return true;
    }
    const int32 error = objectArchive->getError();
    if (error == FArchive::kObjectRefused) {
        objectArchive->clearError();
        return true;
    }
    return error == FArchive::kNoError;
}

// An object of the class, restored from the set; null when the class may not
// be created here, is unknown or refuses the set.
CmObject* FBinArchive::restoredObject(const char* className, FAttributes* attributes)
{
    FClassRegistry* registry = FClassRegistry::instance();
    if (!registry || !isClassAllowed(className))
        return nullptr;
    CmObject* object = registry->createInstance(className);
    if (object && !object->restoreAttributes(*attributes)) {
        object->release();
        object = nullptr;
    }
    return object;
}

bool FBinArchive::readClassList(FAttributes* set, const char* name, ReadTables& tables)
{
    int32 count = 0;
    if (!readCount(count, 8))
        return false;
    auto* list = new FObjectList(true);
    std::string className;
    for (int32 i = 0; i < count; ++i) {
        bool isNull = false;
        auto* attributes = new FAttributes;
        if (!readString(className, isNull, kMaxNameLength) || isNull || !readBinary(attributes, tables)) {
            attributes->release();
            list->release();
            return false;
        }
        if (CmObject* object = restoredObject(className.c_str(), attributes))
            list->add(object);
        attributes->release();
    }
    set->setObject(name, list, true);
    return true;
}

bool FBinArchive::readClassObject(FAttributes* set, const char* name, ReadTables& tables)
{
    std::string className;
    bool isNull = false;
    auto* attributes = new FAttributes;
    if (!readString(className, isNull, kMaxNameLength) || isNull || !readBinary(attributes, tables)) {
        attributes->release();
        return false;
    }
    if (CmObject* object = restoredObject(className.c_str(), attributes))
        set->setObject(name, object, true);
    attributes->release();
    return true;
}

// ---- root lists -----------------------------------------------------------------

bool FBinArchive::writeRootObjects()
{
    if (!mode || !stream)
        return false;
    Written written;
    const int32 references = rootReferences ? rootReferences->getCount() : 0;
    if (!stream->writeInt32(references))
        return false;
    for (int32 i = 0; i < references; ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(rootReferences->at(i));
        CmObject* object = entry ? entry->resolveObject() : nullptr;
        if (!object || !stream->writeStringWithLength(entry->getName().text()) ||
            !writeListElement(object, written))
            return false;
    }
    const int32 objects = rootObjects ? rootObjects->getCount() : 0;
    if (!stream->writeInt32(objects))
        return false;
    for (int32 i = 0; i < objects; ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(rootObjects->at(i));
        CmObject* object = entry ? entry->resolveObject() : nullptr;
        if (!object || !stream->writeStringWithLength(entry->getName().text()))
            return false;
        auto* set = new FAttributes;
        const bool ok = object->storeAttributes(*set) && writeBinary(set, written);
        set->release();
        if (!ok)
            return false;
    }
    return true;
}

bool FBinArchive::readRootObjects()
{
    if (mode || !stream)
        return false;
    ReadTables tables;
    std::string name;
    int32 count = 0;
    if (!readCount(count, 6))
        return false;
    for (int32 i = 0; i < count; ++i) {
        bool isNull = false;
        uint16 code = 0;
        bool failed = !readString(name, isNull, kMaxNameLength) || !stream->readUInt16(code);
        CmObject* element = failed ? nullptr : readListElement(code, tables, failed);
        if (failed)
            return false;
        FAttributeList::setObject(&rootReferences, name.c_str(), element, 1);  // the entry takes the reference over
    }
    if (!readCount(count, 8))
        return false;
    for (int32 i = 0; i < count; ++i) {
        bool isNull = false;
        auto* set = new FAttributes;
        if (!readString(name, isNull, kMaxNameLength) || !readBinary(set, tables)) {
            set->release();
            return false;
        }
        FAttributeList::setObject(&rootObjects, name.c_str(), set, 1);  // the entry takes the reference over
    }
    return tables.allLinked();
}
