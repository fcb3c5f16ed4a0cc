#include "io/FSimpleArchive.h"

#include <cstdint>

#include "containers/CmBTreeDictionary.h"
#include "core/FClassRegistry.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FPointer, CmObject, 0);
CM_REGISTER_CLASS(FIndex, CmObject, 0);

namespace {

// Tags of the stream format: a class written in full, and the bit that turns
// a class's index into a class back-reference.
constexpr int32 kNewClass = -1;
constexpr uint32 kClassBit = 0x80000000u;
// The loaded table is indexed directly; it grows in large steps.
constexpr int32 kTableStep = 4096;

}  // namespace

// ---- FPointer and FIndex --------------------------------------------------------

CmObject* FPointer::clone() const
{
    return new FPointer(pointer);
}

bool FPointer::isEqual(const CmObject* other) const
{
    return other && other->isA("FPointer") && static_cast<const FPointer*>(other)->pointer == pointer;
}

// By the address as an unsigned number, at full width.
int32 FPointer::compare(const CmObject* other) const
{
    if (!other || !other->isA("FPointer"))
        return CmObject::compare(other);
    const auto mine = reinterpret_cast<uintptr_t>(pointer);
    const auto theirs = reinterpret_cast<uintptr_t>(static_cast<const FPointer*>(other)->pointer);
    return mine == theirs ? 0 : mine < theirs ? -1 : 1;
}

CmObject* FIndex::clone() const
{
    return new FIndex(index);
}

// ---- FSimpleArchive -------------------------------------------------------------

FSimpleArchive::FSimpleArchive(FStream* stream, bool writing) : FArchive(stream, writing)
{
    version = 0;
    if (writing) {
        written = new CmBTreeDictionary(3);
        written->setOwnership(CmContainer::kOwned);
    } else {
        loaded = new CmTArray<FLoaded>(kTableStep, kTableStep);
        // Entry 0 stands for no index, so indices address the table directly.
        loaded->add(FLoaded{});
    }
}

FSimpleArchive::~FSimpleArchive()
{
    if (written)
        written->release();
    for (auto it = writtenObjects.rbegin(); it != writtenObjects.rend(); ++it)
        (*it)->release();
    if (loaded) {
        for (int32 i = loaded->getCount() - 1; i > 0; --i)
            if (CmObject* object = loaded->at(i).instance())
                object->release();
        delete loaded;
    }
}

int32 FSimpleArchive::findIndex(const void* address) const
{
    if (!written)
        return 0;
    const FPointer probe(address);
    CmObject* index = written->getValue(&probe);
    return index ? static_cast<FIndex*>(index)->getIndex() : 0;
}

void FSimpleArchive::addIndex(const void* address)
{
    if (!written)
        return;
    auto* key = new FPointer(address);
    auto* value = new FIndex(nextIndex);
    if (!written->add(key, value)) {
        key->release();
        value->release();
    }
    // The reader numbers every entry it meets, so the count advances even
    // when the address was known already.
    ++nextIndex;
}

// ---- writing --------------------------------------------------------------------

void FSimpleArchive::writeClassReference(FClass* classMeta)
{
    const int32 index = findIndex(classMeta);
    if (index > 0) {
        stream->writeInt32(static_cast<int32>(static_cast<uint32>(index) | kClassBit));
        return;
    }
    stream->writeInt32(kNewClass);
    stream->writeStringWithLength(classMeta->getName());
    stream->writeInt16(classMeta->getClassVersion());
    addIndex(classMeta);
}

bool FSimpleArchive::writeObject(CmObject* object, bool remember)
{
    if (!writing || !stream)
        return false;
    FClass* classMeta = object ? object->getClassMeta() : nullptr;
    if (!classMeta) {
        stream->writeInt32(0);
        return true;
    }
    if (remember) {
        const int32 index = findIndex(object);
        if (index > 0) {
            stream->writeInt32(index);
            return true;
        }
    }
    writeClassReference(classMeta);
    if (remember) {
        addIndex(object);
        // Held until the archive goes: an object destroyed during the pass
        // must not leave its address to another object, which would then be
        // written as a back-reference to the first.
        object->incRef();
        writtenObjects.push_back(object);
    }
    // Its result is not looked at: write failures show in getError.
    object->writeArchive(*this);
    return true;
}

bool FSimpleArchive::writeClass(FClass* classMeta)
{
    if (!writing || !stream || !classMeta)
        return false;
    writeClassReference(classMeta);
    return true;
}

// ---- reading --------------------------------------------------------------------

// The class of a negative tag. A new class is entered in the table even when
// it is unknown or refused, so that the numbering stays in step.
FSimpleArchive::ClassTag FSimpleArchive::readClassReference(int32 tag)
{
    ClassTag found;
    if (tag == kNewClass) {
        char* name = stream->readStringWithLength();
        if (!name) {
            setError(kBadStream);
            return found;
        }
        FClassRegistry* registry = FClassRegistry::instance();
        FClass* classMeta = registry && isClassAllowed(name) ? registry->findClass(name) : nullptr;
        delete[] name;
        int16 classVersion = 0;
        if (!stream->readInt16(classVersion)) {
            setError(kBadStream);
            return found;
        }
        if (!loaded->add(FLoaded{classVersion, classMeta, classMeta ? FLoaded::kClass : FLoaded::kNone})) {
            setError(kBadStream);
            return found;
        }
        found.classMeta = classMeta;
        found.version = classVersion;
        return found;
    }
    const auto index = static_cast<int32>(static_cast<uint32>(tag) & ~kClassBit);
    if (index > 0 && index < loaded->getCount()) {
        const FLoaded& entry = loaded->at(index);
        found.classMeta = entry.classMeta();
        found.version = found.classMeta ? entry.version : 0;
    }
    return found;
}

// The entry no longer reaches the object: later back-references to it fail.
void FSimpleArchive::forgetObject(int32 index)
{
    if (index <= 0 || index >= loaded->getCount())
        return;
    FLoaded& entry = loaded->at(index);
    if (CmObject* object = entry.instance())
        object->release();
    entry = FLoaded{};
}

CmObject* FSimpleArchive::readObject(const char* className, bool remember)
{
    if (writing || !stream)
        return nullptr;
    // The first error stops the reader: what follows a damaged entry cannot
    // be told apart from data.
    if (error != kNoError)
        return nullptr;
    int32 tag = 0;
    if (!stream->readInt32(tag)) {
        setError(kBadStream);
        return nullptr;
    }
    if (tag == 0)
        return nullptr;

    if (tag > 0) {
        CmObject* object = tag < loaded->getCount() ? loaded->at(tag).instance() : nullptr;
        if (!object) {
            setError(kBadStream);
            return nullptr;
        }
        object->incRef();
        if (className && !object->isKindOf(className)) {
            object->release();
            setError(kWrongClass);
            return nullptr;
        }
        return object;
    }

    const ClassTag classTag = readClassReference(tag);
    if (!classTag.classMeta) {
        // Unknown or refused: the object's data cannot be skipped.
        setError(kBadStream);
        return nullptr;
    }
    if (nesting >= kMaxNesting) {
        setError(kBadStream);
        return nullptr;
    }
    CmObject* object = classTag.classMeta->createInstance();
    int32 index = 0;
    if (remember) {
        index = loaded->getCount();
        if (!loaded->add(FLoaded{0, object, object ? FLoaded::kObject : FLoaded::kNone})) {
            if (object)
                object->release();
            setError(kBadStream);
            return nullptr;
        }
        if (object)
            object->incRef();  // the table's own, released with the archive
    }
    if (!object) {
        // A class without a create function: its data stay unread, so
        // nothing after them can be read as entries.
        setError(kBadStream);
        return nullptr;
    }
    // A caller that asked for a class must not receive another kind, which it
    // would treat as the one it asked for.
    if (className && !object->isKindOf(className)) {
        forgetObject(index);
        object->release();
        setError(kWrongClass);
        return nullptr;
    }
    const int32 savedVersion = version;
    version = classTag.version;
    ++nesting;
    const bool accepted = object->readArchive(*this);
    --nesting;
    version = savedVersion;
    if (!accepted) {
        forgetObject(index);
        object->release();
        setError(kObjectRefused);
        return nullptr;
    }
    return object;
}

FClass* FSimpleArchive::readClass()
{
    if (writing || !stream || error != kNoError)
        return nullptr;
    int32 tag = 0;
    if (!stream->readInt32(tag)) {
        setError(kBadStream);
        return nullptr;
    }
    if (tag >= 0)
        return nullptr;
    return readClassReference(tag).classMeta;
}
