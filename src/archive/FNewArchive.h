#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/FArchive.h"
#include "io/FFileType.h"

// The binary object archive with object identity: writes a graph of objects
// to a stream (not owned) and reads it back. Each class is stored once per
// archive with its version, each object once (later writes of it become
// back-references, so shared objects and cycles come back as one object), and
// each object's data is preceded by its length, so a reader skips objects of
// unknown classes and stays in step. The class filter (setClassFilter) is
// asked before an object is created by class name and before a back-reference
// is handed out: a refused class reads like an unknown one, its data skipped
// by their length, null without an error. Make one on the stack for one pass
// in one direction; ids are valid within that archive only. Damaged input
// never crashes: it sets the error state and reads as null. One thread.
class FNewArchive : public FArchive
{
public:
    // An object met while reading. The archive keeps each one alive until it
    // is destroyed, and releases `count` references more that readers handed
    // it with addObjectReference.
    struct LoadedObject
    {
        int32 id = 0;
        CmObject* object = nullptr;
        int32 count = 0;
    };
    // A class record met while reading; an unknown class has no record and
    // version -1, and the objects of its class are skipped.
    struct LoadedClass
    {
        int32 offset = 0;
        FClass* classMeta = nullptr;
        int16 version = 0;
    };

    FNewArchive(FStream* stream, bool writing);
    ~FNewArchive() override;

    using FArchive::readObject;
    using FArchive::writeObject;
    CmObject* readObject(const char* className, bool shared) override { return read(className, shared); }
    bool writeObject(CmObject* object, bool shared) override { return write(object, shared); }

    // Writes a null, a back-reference or a full entry. False on a reading
    // archive, after an error, or when the object's writeArchive refuses.
    bool write(CmObject* object, bool shared);
    // The next object with one reference for the caller, or null: a null
    // entry, an object of an unknown class or of one the filter refuses
    // (skipped, no error), or a failure with the error state set. A required
    // class name refuses other kinds.
    CmObject* read(const char* requiredClassName, bool shared);
    // How many objects are being read around the current position: 0 at the
    // top level, 1 inside a top-level object's readArchive, and so on. Lets a
    // class filter allow a class at one depth only.
    int32 getNesting() const { return nesting; }

    // The version stored for the first known class of that exact name; 0 when
    // the archive never met it and on a writing archive.
    int32 getClassVersion(const char* className) const;
    // Takes over one reference to an object this archive has read, released
    // when the archive goes; false for any other object.
    bool addObjectReference(CmObject* object) override;
    // A bare class entry: the class reference and a length of 0.
    bool writeClass(FClass* classMeta) override;
    // Reads a bare class entry; on success getVersion() answers its version.
    FClass* readClass() override;

    // Objects nested deeper than this are refused (kBadStream): hostile
    // input must not exhaust the stack.
    static constexpr int32 kMaxNesting = 512;

    // Archive files: a name without extension names "<name>.bin" in the
    // application's settings folder. Saving writes the object's archive and
    // removes the file again when the object refuses; loading looks in the
    // settings folder, then in the older settings folder. Each answers the
    // object's result (false when no file opens). Main thread.
    static bool saveObjectToFile(const char* name, CmObject* object);
    static bool loadObjectFromFile(const char* name, CmObject* object);
    static bool fileExists(const char* name);
    static bool removeFile(const char* name);
    // The archive files' type: "Korvalund BIN File", Mac type "DATA", "bin".
    static const FFileType& getFileType();

private:
    struct ClassReference
    {
        FClass* classMeta = nullptr;
        int32 marker = 0;
        int16 version = 0;
        int32 length = 0;
    };
    enum class Name { kRead, kNone, kBroken };

    int64 offsetNow() const;
    int64 bytesLeft() const;
    bool skip(int32 length);
    Name readName(std::string& name, bool report);
    bool readLength(int32& length);
    bool readRecords(ClassReference& reference, bool report);
    void readClassReference(ClassReference& reference);
    bool writeClassReference(FClass* classMeta);
    void enterWritten(const void* address, int64 offset);
    void addLoadedClass(int64 offset, FClass* classMeta, int16 version);
    const LoadedClass* findLoadedClass(int32 offset) const;
    LoadedObject* findLoadedObject(int32 id);
    void discard(CmObject* instance);

    int64 start = 0;
    int32 nesting = 0;
    // Writing: offsets of the objects and classes written, by address. The
    // objects are held until the archive goes, so that no address is reused
    // by another object while the archive can still refer to it.
    std::unordered_map<const void*, int32> writtenIds;
    std::vector<CmObject*> writtenObjects;
    // Reading: objects in the order read, and their ids in id order (pairs of
    // id and index); classes in offset order.
    std::vector<LoadedObject> loadedObjects;
    std::vector<std::pair<int32, size_t>> objectsById;
    std::unordered_map<const CmObject*, size_t> objectsByAddress;
    std::vector<LoadedClass> loadedClasses;
    // Objects whose readArchive refused, kept (with the references they had)
    // until the archive goes, since objects read inside them may point at them.
    std::vector<std::pair<CmObject*, int32>> discarded;
};
