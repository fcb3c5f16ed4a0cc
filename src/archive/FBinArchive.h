#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/FAttributeArchiveBase.h"
#include "core/FTypes.h"

class CmObject;
class FArchive;
class FAttributes;
class FXmlInstance;
class FXmlReference;

// The byte form of an attribute set, as FAttributes writes itself into a
// binary object archive: a count, then per entry its name, its type and its
// payload, all through the stream's byte-order streamer. Objects are written
// once in full (class name, ID, their attributes) and later by ID; reading
// brings them back as archived objects built by class name on first access.
// The reader also takes four older object forms, two of which it reads
// through the enclosing object archive (objectArchive, null when writing).
// Damaged input fails the read: sizes and counts are bounded by the bytes
// left, nesting by kMaxNesting, and no value the reader could not consume
// leaves later bytes to be read as entries. Lives on the stack for one read
// or write; one thread.
class FBinArchive : public FAttributeArchiveBase
{
public:
    // Object codes of the entries of type object.
    enum Code : uint16
    {
        kOldObjectList = 1,
        kIntList = 2,
        kFloatList = 3,
        kStringList = 4,
        kSubList = 5,
        kMember = 6,
        kBinary = 7,
        kOldObject = 8,
        kInstance = 20,
        kReference = 21,
        kOldClassList = 101,
        kOldClassObject = 108,
        kObjectList = 201
    };

    // Sets nested deeper than this (through members, sub-lists, instances and
    // objects of the enclosing archive together) are refused.
    static constexpr int32 kMaxNesting = 256;
    // The longest text an entry may hold.
    static constexpr int32 kMaxTextLength = 10000;

    // Objects whose ID is known within one write; each is held until the
    // write ends, so no address can be reused by another object meanwhile.
    class Written
    {
    public:
        Written() = default;
        Written(const Written&) = delete;
        Written& operator=(const Written&) = delete;
        ~Written();

        bool contains(const CmObject* object) const { return ids.count(object) != 0; }
        int64 idOf(const CmObject* object) const;
        void add(CmObject* object, int64 id);

    private:
        std::unordered_map<const CmObject*, int64> ids;
        std::vector<CmObject*> held;
    };

    // The instances read within one read, by ID, each held until the read
    // ends. A reference is linked as soon as it is read, to an instance read
    // in full before it: the writer always writes an object in full first, so
    // only damaged data refer forward. A reference to an instance still being
    // read (an object that leads back to itself) stays unlinked and yields
    // null, as that instance would while being built; links therefore never
    // form a cycle that would keep the sets alive.
    class ReadTables
    {
    public:
        ReadTables() = default;
        ReadTables(const ReadTables&) = delete;
        ReadTables& operator=(const ReadTables&) = delete;
        ~ReadTables();

        // The first instance read under an ID keeps it.
        void addInstance(FXmlInstance* instance);
        void openInstance(int64 id) { open.push_back(id); }
        void closeInstance() { open.pop_back(); }
        // Links the reference; false when it has no instance.
        bool linkReference(FXmlReference* reference);
        // False when a reference had no instance.
        bool allLinked() const { return !unlinked; }

    private:
        std::unordered_map<int64, FXmlInstance*> instances;
        std::vector<int64> open;
        bool unlinked = false;
    };

    FBinArchive(FStream* stream, bool mode, FArchive* objectArchive = nullptr);
    ~FBinArchive() override;

    // Writes the set; false when an object in it cannot be written.
    bool write(FAttributes* set);
    // Reads a set into the given one and links references to instances;
    // false when the data are damaged or a reference has no instance.
    bool readAttributes(FAttributes* set);

    bool writeBinary(FAttributes* set, Written& written);
    bool readBinary(FAttributes* set, ReadTables& tables);
    // An object-list element: code 20 and an instance, or code 21 and an ID.
    bool writeListElement(CmObject* element, Written& written);
    // The element of that code with one reference for the caller; null with
    // failed set when the data are damaged.
    CmObject* readListElement(uint16 code, ReadTables& tables, bool& failed);
    // Class name, ID and attributes of an object (entered in written first).
    bool writeInstance(CmObject* object, Written& written);
    // A new instance with one reference for the caller, or null.
    FXmlInstance* readInstance(ReadTables& tables);

    // The root lists: the count of root references, then per reference its
    // name and the object as an object-list element (code 20 and the
    // instance at its first occurrence, else code 21 and its ID); then the
    // count of root objects and per object its name and the set it stores.
    bool writeRootObjects();
    // Reads that form into the root lists; false when it is damaged or a
    // reference has no instance.
    bool readRootObjects();

private:
    bool writeEntryObject(CmObject* object, Written& written);
    bool writeList(CmObject* list, Written& written);
    bool writeBlock(CmObject* block);
    bool readObjectValue(FAttributes* set, const char* name, ReadTables& tables);
    bool readListValue(uint16 code, FAttributes* set, const char* name, ReadTables& tables);
    CmObject* restoredObject(const char* className, FAttributes* attributes);
    bool readOldObjects(FAttributes* set, const char* name);
    bool readOldObject(FAttributes* set, const char* name);
    bool readClassList(FAttributes* set, const char* name, ReadTables& tables);
    bool readClassObject(FAttributes* set, const char* name, ReadTables& tables);
    // A length-prefixed string; false when the stream cannot hold it. A
    // length of 0 or less is a null string.
    bool readString(std::string& text, bool& isNull, int32 limit);
    bool readCount(int32& count, int64 elementSize);
    int64 bytesLeft() const;

    FArchive* objectArchive;
};
