#pragma once
#include <vector>

#include "archive/FArchive.h"
#include "containers/CmTArray.h"
#include "core/CmObject.h"

class CmBTreeDictionary;

// Key of the simple archive's written index: an address, ordered as an
// unsigned number. It never dereferences the address.
class FPointer : public CmObject
{
    CM_REGISTERED_CLASS(FPointer, CmObject)

public:
    explicit FPointer(const void* pointer = nullptr) : pointer(pointer) {}

    const void* getPointer() const { return pointer; }
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

private:
    const void* pointer;
};

// Value of the simple archive's written index: the index an address received.
class FIndex : public CmObject
{
    CM_REGISTERED_CLASS(FIndex, CmObject)

public:
    explicit FIndex(int32 index = 0) : index(index) {}

    int32 getIndex() const { return index; }

private:
    int32 index;
};

// One entry of the simple archive's loaded table: a class met while reading
// (its meta record and the version read) or a remembered object. An entry
// whose class was unknown, or whose object could not be made or refused its
// data, has no pointer; a back-reference to it fails.
struct FLoaded
{
    enum Kind : int32
    {
        kNone = 0,
        kClass = 1,
        kObject = 2
    };

    int32 version = 0;
    void* object = nullptr;
    // What object points at: a tag naming a class must not reach an object,
    // nor an object reference a class record.
    Kind kind = kNone;

    bool operator==(const FLoaded& other) const { return object == other.object && kind == other.kind; }
    FClass* classMeta() const { return kind == kClass ? static_cast<FClass*>(object) : nullptr; }
    CmObject* instance() const { return kind == kObject ? static_cast<CmObject*>(object) : nullptr; }
};

// The lightweight binary object archive: writes framework objects to a stream
// (not owned) and reads them back by class name and version. Classes and
// remembered objects share one running index from 1; later occurrences are
// 4-byte back-references. Make one per pass in one direction. The archive
// holds a reference to every object it remembers, so a back-reference never
// reaches a destroyed object and no address is reused within the pass. The
// class filter (setClassFilter) limits what a stream may create; a refused
// class stops the reader, since its data carry no length to skip them by.
// A class asked for is checked on new objects too. Damaged input reads as null with the error set;
// the first error stops the reader. One thread.
class FSimpleArchive : public FArchive
{
public:
    // Objects nested deeper than this are refused (kBadStream): hostile input
    // must not exhaust the stack.
    static constexpr int32 kMaxNesting = 256;

    FSimpleArchive(FStream* stream, bool writing);
    ~FSimpleArchive() override;

    using FArchive::readObject;
    using FArchive::writeObject;
    bool writeObject(CmObject* object, bool remember) override;
    CmObject* readObject(const char* className, bool remember) override;
    bool writeClass(FClass* classMeta) override;
    FClass* readClass() override;

    // The index registered for an address, 0 when none (writing only).
    int32 findIndex(const void* address) const;
    // Registers the address under the next index (writing only).
    void addIndex(const void* address);

private:
    // The class a class reference names (null when unknown or refused) and
    // the version stored with it.
    struct ClassTag
    {
        FClass* classMeta = nullptr;
        int32 version = 0;
    };
    void writeClassReference(FClass* classMeta);
    ClassTag readClassReference(int32 tag);
    void forgetObject(int32 index);

    int32 nextIndex = 1;
    int32 nesting = 0;
    CmTArray<FLoaded>* loaded = nullptr;
    CmBTreeDictionary* written = nullptr;
    // Writing: the remembered objects, held until the archive goes.
    std::vector<CmObject*> writtenObjects;
};
