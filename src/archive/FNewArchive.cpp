#include "archive/FNewArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/CmObject.h"
#include "core/FClassRegistry.h"
#include "io/FStream.h"

namespace {

// Markers of the byte format: a class record, an ancestor record, and the bit
// that turns a class offset into a class back-reference.
constexpr int32 kClassRecord = -1;
constexpr int32 kAncestorRecord = -2;
constexpr uint32 kClassReferenceBit = 0x80000000u;

}  // namespace

FNewArchive::FNewArchive(FStream* stream, bool writing) : FArchive(stream, writing)
{
    version = 0;
    if (stream) {
        const int64 position = stream->tell();
        start = position > 0 ? position : 0;
    }
    if (writing)
        writtenIds.reserve(1000);
}

FNewArchive::~FNewArchive()
{
    for (CmObject* object : writtenObjects)
        object->release();
    for (auto it = loadedObjects.rbegin(); it != loadedObjects.rend(); ++it) {
        if (!it->object)
            continue;
        // The references readers handed over, then the archive's own.
        for (int32 i = 0; i < it->count; ++i)
            it->object->release();
        it->object->release();
    }
    for (auto& [object, references] : discarded)
        for (int32 i = 0; i < references; ++i)
            object->release();
}

// ---- positions ----

int64 FNewArchive::offsetNow() const
{
    return stream->tell() - start;
}

// Bytes between the position and the end; a stream that cannot tell its end
// counts as unbounded, and its reads then fail where the data ends.
int64 FNewArchive::bytesLeft() const
{
    const int64 position = stream->tell();
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    stream->seek(position, FStreamer::kSeekSet);
    if (end < 0 || position < 0)
        return INT64_MAX;
    return end > position ? end - position : 0;
}

bool FNewArchive::skip(int32 length)
{
    return length <= 0 || stream->seek(length, FStreamer::kSeekCurrent) >= 0;
}

// A length that runs past the end of the stream is damage: trusting it would
// send the reader beyond the data.
bool FNewArchive::readLength(int32& length)
{
    if (!stream->readInt32(length) || length < 0 || length > bytesLeft()) {
        setError(kBadStream);
        return false;
    }
    return true;
}

// A string in the length-prefixed form; a length of 0 or less is no string.
FNewArchive::Name FNewArchive::readName(std::string& name, bool report)
{
    int32 length = 0;
    if (!stream->readInt32(length)) {
        if (report)
            setError(kBadStream);
        return Name::kBroken;
    }
    if (length <= 0)
        return Name::kNone;
    if (length > bytesLeft()) {
        if (report)
            setError(kBadStream);
        return Name::kBroken;
    }
    name.assign(static_cast<size_t>(length), '\0');
    if (stream->readFully(name.data(), length) != length) {
        if (report)
            setError(kBadStream);
        return Name::kBroken;
    }
    // The stored NUL ends the name; a damaged one may lack it or hold others.
    name.resize(std::strlen(name.c_str()));
    return Name::kRead;
}

// ---- tables ----

void FNewArchive::enterWritten(const void* address, int64 offset)
{
    writtenIds.emplace(address, static_cast<int32>(offset));
}

void FNewArchive::addLoadedClass(int64 offset, FClass* classMeta, int16 classVersion)
{
    const LoadedClass entry{static_cast<int32>(offset), classMeta, classMeta ? classVersion : int16(-1)};
    // Offsets grow with the stream, except for records found by jumping
    // back, which go to their place. Offsets compare unsigned.
    auto before = [](const LoadedClass& a, const LoadedClass& b) {
        return static_cast<uint32>(a.offset) < static_cast<uint32>(b.offset);
    };
    auto later = std::upper_bound(loadedClasses.begin(), loadedClasses.end(), entry, before);
    loadedClasses.insert(later, entry);
}

const FNewArchive::LoadedClass* FNewArchive::findLoadedClass(int32 offset) const
{
    auto below = [](const LoadedClass& a, uint32 wanted) { return static_cast<uint32>(a.offset) < wanted; };
    auto it = std::lower_bound(loadedClasses.begin(), loadedClasses.end(), static_cast<uint32>(offset), below);
    return it != loadedClasses.end() && it->offset == offset ? &*it : nullptr;
}

FNewArchive::LoadedObject* FNewArchive::findLoadedObject(int32 id)
{
    auto it = std::lower_bound(objectsById.begin(), objectsById.end(), id,
                               [](const std::pair<int32, size_t>& a, int32 wanted) { return a.first < wanted; });
    return it != objectsById.end() && it->first == id ? &loadedObjects[it->second] : nullptr;
}

// The instance leaves the table, so later references to its id fail; it is
// kept until the archive goes because objects read inside it may point at it.
void FNewArchive::discard(CmObject* instance)
{
    int32 references = 1;  // the creation reference
    auto it = objectsByAddress.find(instance);
    if (it != objectsByAddress.end()) {
        LoadedObject& entry = loadedObjects[it->second];
        references += 1 + entry.count;
        entry.object = nullptr;
        entry.count = 0;
        objectsByAddress.erase(it);
    }
    discarded.emplace_back(instance, references);
}

// ---- writing ----

bool FNewArchive::writeClassReference(FClass* classMeta)
{
    auto known = writtenIds.find(classMeta);
    if (known != writtenIds.end() && known->second >= 0)
        return stream->writeInt32(static_cast<int32>(static_cast<uint32>(known->second) | kClassReferenceBit));
    // Ancestors the archive has not stored yet, nearest first.
    for (FClass* ancestor = classMeta->getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto stored = writtenIds.find(ancestor);
        if (stored != writtenIds.end() && stored->second >= 0)
            break;
        const int64 offset = offsetNow();
        if (!stream->writeInt32(kAncestorRecord) || !stream->writeStringWithLength(ancestor->getName()) ||
            !stream->writeInt16(ancestor->getClassVersion()))
            return false;
        enterWritten(ancestor, offset);
    }
    const int64 offset = offsetNow();
    if (!stream->writeInt32(kClassRecord) || !stream->writeStringWithLength(classMeta->getName()) ||
        !stream->writeInt16(classMeta->getClassVersion()))
        return false;
    enterWritten(classMeta, offset);
    return true;
}

bool FNewArchive::write(CmObject* object, bool shared)
{
    if (!writing || !stream || getError() != kNoError)
        return false;
    if (!object)
        return stream->writeInt32(0);
    if (shared) {
        auto known = writtenIds.find(object);
        if (known != writtenIds.end() && known->second >= 0)
            return stream->writeInt32(known->second);
    }
    if (!writeClassReference(object->getClassMeta()))
        return false;
    // The length is filled in once the data is written; the stream must let
    // the position run past its end meanwhile.
    const int64 lengthField = stream->tell();
    if (lengthField < 0 || lengthField - start > INT32_MAX - 4 ||
        stream->seek(4, FStreamer::kSeekCurrent) != lengthField + 4) {
        setError(kBadStream);
        return false;
    }
    // Entered before the data is written, so that the data can refer to it.
    if (shared && writtenIds.emplace(object, static_cast<int32>(lengthField - start)).second) {
        object->incRef();
        writtenObjects.push_back(object);
    }
    if (!object->writeArchive(*this)) {
        setError(kBadStream);
        return false;
    }
    const int64 end = stream->tell();
    if (end - lengthField - 4 > INT32_MAX) {
        setError(kBadStream);
        return false;
    }
    stream->seek(lengthField, FStreamer::kSeekSet);
    const bool written = stream->writeInt32(static_cast<int32>(end - lengthField - 4));
    stream->seek(end, FStreamer::kSeekSet);
    return written;
}

bool FNewArchive::writeClass(FClass* classMeta)
{
    if (!writing || !stream || !classMeta || getError() != kNoError)
        return false;
    return writeClassReference(classMeta) && stream->writeInt32(0);
}

// ---- reading ----

// Ancestor records, then the marker that follows them, and for a class
// record its name, version and the object's length. False when the records
// are broken; the error is set only when report is set.
bool FNewArchive::readRecords(ClassReference& reference, bool report)
{
    int64 offset = offsetNow();
    if (!stream->readInt32(reference.marker)) {
        if (report)
            setError(kBadStream);
        return false;
    }
    std::string name;
    FClassRegistry* registry = FClassRegistry::instance();
    while (reference.marker == kAncestorRecord) {
        const Name got = readName(name, report);
        if (got != Name::kRead) {
            if (report && got == Name::kNone)
                setError(kWrongClass);
            return false;
        }
        int16 classVersion = 0;
        if (!stream->readInt16(classVersion)) {
            if (report)
                setError(kBadStream);
            return false;
        }
        addLoadedClass(offset, registry ? registry->findClass(name.c_str()) : nullptr, classVersion);
        offset = offsetNow();
        if (!stream->readInt32(reference.marker)) {
            if (report)
                setError(kBadStream);
            return false;
        }
    }
    if (reference.marker != kClassRecord)
        return true;
    // A class record without a name: the caller reports the entry as broken.
    if (readName(name, report) != Name::kRead)
        return false;
    int16 classVersion = 0;
    if (!stream->readInt16(classVersion)) {
        if (report)
            setError(kBadStream);
        return false;
    }
    if (report) {
        if (!readLength(reference.length))
            return false;
    } else if (!stream->readInt32(reference.length)) {
        return false;
    }
    reference.classMeta = registry ? registry->findClass(name.c_str()) : nullptr;
    reference.version = reference.classMeta ? classVersion : int16(-1);
    addLoadedClass(offset, reference.classMeta, classVersion);
    return true;
}

void FNewArchive::readClassReference(ClassReference& reference)
{
    reference = ClassReference{};
    if (!readRecords(reference, true)) {
        reference.classMeta = nullptr;
        return;
    }
    if (reference.marker == kClassRecord) {
        if (!reference.classMeta) {
            // Unknown class: its object is skipped whole.
            skip(reference.length);
            reference.marker = 0;
        }
        return;
    }
    if (reference.marker >= 0)
        return;  // a null entry or an object back-reference
    if (!readLength(reference.length))
        return;
    const int32 classOffset = static_cast<int32>(static_cast<uint32>(reference.marker) & ~kClassReferenceBit);
    const LoadedClass* loaded = findLoadedClass(classOffset);
    if (!loaded) {
        // The records lay inside an object that was skipped: read them where
        // they stand, then come back. Only earlier offsets can hold them.
        const int64 back = stream->tell();
        const int64 target = start + classOffset;
        if (classOffset < back - start - 8 && stream->seek(target, FStreamer::kSeekSet) == target) {
            ClassReference found;
            readRecords(found, false);
        }
        stream->seek(back, FStreamer::kSeekSet);
        loaded = findLoadedClass(classOffset);
    }
    if (loaded && loaded->classMeta) {
        reference.classMeta = loaded->classMeta;
        reference.version = loaded->version;
        return;
    }
    skip(reference.length);
    reference.marker = 0;
}

CmObject* FNewArchive::read(const char* requiredClassName, bool shared)
{
    if (writing || !stream) {
        if (!writing)
            setError(kBadStream);
        return nullptr;
    }
    if (nesting >= kMaxNesting) {
        setError(kBadStream);
        return nullptr;
    }
    ClassReference reference;
    readClassReference(reference);
    if (reference.classMeta && !isClassAllowed(reference.classMeta->getName())) {
        // Refused like an unknown class: never created, its data skipped
        // whole, so the next entry reads where it starts. Back-references to
        // it fail later, as they would for an unknown class.
        skip(reference.length);
        return nullptr;
    }
    if (reference.classMeta) {
        const int64 dataStart = stream->tell();
        CmObject* instance = reference.classMeta->createInstance();
        if (!instance) {
            setError(kBadStream);
            skip(reference.length);
            return nullptr;
        }
        if (requiredClassName && !instance->isKindOf(requiredClassName)) {
            instance->release();
            setError(kWrongClass);
            skip(reference.length);
            return nullptr;
        }
        // The id is the offset of the length field just read.
        const auto id = static_cast<int32>(dataStart - start - 4);
        if (shared) {
            // Entered before the data is read, so that the data can refer
            // back to it; the archive holds it from now on.
            instance->incRef();
            loadedObjects.push_back(LoadedObject{id, instance, 0});
            const std::pair<int32, size_t> key{id, loadedObjects.size() - 1};
            objectsById.insert(std::upper_bound(objectsById.begin(), objectsById.end(), key,
                                                [](const auto& a, const auto& b) { return a.first < b.first; }),
                               key);
            objectsByAddress[instance] = loadedObjects.size() - 1;
        }
        const int32 savedVersion = version;
        version = reference.version;
        ++nesting;
        const bool accepted = instance->readArchive(*this);
        --nesting;
        version = savedVersion;
        // Data the object left unread (a newer writer's additions) is skipped;
        // data it read beyond its length belongs to the next entry.
        stream->seek(dataStart + reference.length, FStreamer::kSeekSet);
        if (!accepted) {
            setError(kObjectRefused);
            discard(instance);
            return nullptr;
        }
        return instance;
    }
    if (getError() != kNoError || reference.marker == 0)
        return nullptr;
    if (reference.marker < 0) {
        setError(kBadStream);
        return nullptr;
    }
    LoadedObject* entry = findLoadedObject(reference.marker);
    if (!entry || !entry->object) {
        setError(kBadStream);
        return nullptr;
    }
    CmObject* object = entry->object;
    // The filter may allow a class in one place only: an object read
    // elsewhere does not reach a place where its class is refused.
    if (!isClassAllowed(object->getClassName()))
        return nullptr;
    object->incRef();
    if (requiredClassName && !object->isKindOf(requiredClassName)) {
        object->release();
        setError(kWrongClass);
        return nullptr;
    }
    return object;
}

FClass* FNewArchive::readClass()
{
    if (writing || !stream)
        return nullptr;
    ClassReference reference;
    readClassReference(reference);
    if (reference.classMeta)
        version = reference.version;
    return reference.classMeta;
}

int32 FNewArchive::getClassVersion(const char* className) const
{
    if (writing || !className)
        return 0;
    for (const LoadedClass& loaded : loadedClasses)
        if (loaded.classMeta && loaded.classMeta->isNamed(className))
            return loaded.version;
    return 0;
}

bool FNewArchive::addObjectReference(CmObject* object)
{
    if (writing || !object)
        return false;
    auto it = objectsByAddress.find(object);
    if (it == objectsByAddress.end())
        return false;
    ++loadedObjects[it->second].count;
    return true;
}
