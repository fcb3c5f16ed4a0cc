#pragma once
#include <memory>

#include "archive/IAttributes.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmArray;
class CmOrderedArray;
class FAttrList;
class FStringIDAttribute;

// The persistent form of every framework object: named integers, doubles,
// texts, byte blocks, objects, nested sets and five kinds of named lists, in
// insertion order (a name set again keeps its place). Objects fill one in
// storeAttributes and read it back in restoreAttributes; getters leave the
// caller's field alone when the name is absent, so defaults survive. Texts
// and blocks stored without copy, and objects stored not owned, stay the
// caller's: keep them alive, or call makeSelfContained before keeping the
// set. Archived objects are built on first access. Components reach the same
// set through its IAttributes face. No lock: one thread at a time.
class FAttributes : public CmObject, public IAttributes
{
    CM_REGISTERED_CLASS(FAttributes, CmObject)

public:
    FAttributes();
    // Copies entry by entry: owned objects are cloned, others shared.
    FAttributes(const FAttributes& other);
    FAttributes& operator=(const FAttributes&) = delete;
    ~FAttributes() override;

    // A new empty set's face, with one reference for the caller.
    static IAttributes* create();

    // FUnknown, shared by the object and its face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // ---- single values: setters answer false only for a null name ---------
    bool setInt(const char* name, int64 value);
    bool setFloat(const char* name, double value);
    // Without copy the set keeps the caller's pointer.
    bool setString(const char* name, const char* text, bool copy = true);
    bool setString(const char* name, const FString& text, bool copy = true);
    // owned: the caller's reference passes to the set; otherwise the set only
    // points at the object. A null object removes the entry.
    bool setObject(const char* name, CmObject* object, bool owned);
    // As setObject, but a null object leaves the entry alone.
    bool setOptionalObject(const char* name, CmObject* object, bool owned);
    // copy: the set holds a copy of the bytes; otherwise it points at them.
    bool setBinary(const char* name, const void* data, int32 size, bool copy);
    // The object's attributes as a nested set; false when it refuses.
    bool storeObject(const char* name, CmObject* object);
    bool remove(const char* name);
    bool contains(const char* name) const;

    // Getters: false, and the out value untouched, when the name is absent
    // or holds nothing convertible. Texts convert to numbers; doubles
    // truncate toward zero; narrower integers take the low bits.
    bool getInt(const char* name, bool& value) const;
    bool getInt(const char* name, int8& value) const;
    bool getInt(const char* name, uint8& value) const;
    bool getInt(const char* name, int16& value) const;
    bool getInt(const char* name, uint16& value) const;
    bool getInt(const char* name, int32& value) const;
    bool getInt(const char* name, uint32& value) const;
    bool getInt(const char* name, int64& value) const;
    int64 getInt64(const char* name) const;  // 0 when absent
    bool getFloat(const char* name, double& value) const;
    bool getFloat(const char* name, float& value) const;
    double getFloat(const char* name) const;  // 0 when absent
    // The stored text (or a CmString object's), lent; null otherwise.
    const char* getString(const char* name) const;
    bool getString(const char* name, FString& text) const;
    // With a reference for the caller; an archived object is built first.
    // Null when absent, not buildable or not of className (when given).
    CmObject* getObject(const char* name, const char* className = nullptr) const;
    // Lent, no reference added.
    FAttributes* getMember(const char* name) const;
    FAttributes* getPendingAttributes(const char* name) const;
    bool restoreObject(const char* name, CmObject* object) const;
    // Byte blocks: a copy, a block pointed at, or a memory stream.
    int32 getBinarySize(const char* name) override;
    const void* getBinaryData(const char* name) const;
    // Copies exactly size bytes; false when no block holds that many.
    bool getBinary(const char* name, void* data, int32 size);

    // ---- lists --------------------------------------------------------------
    // An append to a name holding something else replaces it with a new list.
    bool appendInt(const char* name, int64 value);
    bool appendFloat(const char* name, double value);
    // False (nothing appended) for a null text or when the list's copying
    // differs from copy.
    bool appendString(const char* name, const char* text, bool copy = true);
    // False when the list's ownership differs from owned; on false the caller
    // keeps its reference.
    bool appendObject(const char* name, CmObject* object, bool owned);
    // The list takes over the caller's reference.
    bool appendSubAttributes(const char* name, FAttributes* set);
    bool storeObjectInList(const char* name, CmObject* object, bool selfContained = false);

    // Each hands out the element at the list's read index and advances; past
    // the end it answers false or null once and starts over.
    bool nextInt(const char* name, int16& value);
    bool nextInt(const char* name, int32& value);
    bool nextInt(const char* name, int64& value);
    bool nextFloat(const char* name, double& value);
    bool nextString(const char* name, FString& value);
    FAttributes* nextSubAttributes(const char* name);  // a reference for the caller
    // A reference for the caller; null for an element of another class
    // (the position still advances) or one that cannot be built.
    CmObject* nextObject(const char* name, const char* className = nullptr);
    bool restoreNextObject(const char* name, CmObject* object);
    int32 countList(const char* name) override;  // any kind; 0 when absent
    bool resetList(const char* name);
    // Every list's read index to 0, through nested sets too.
    void rewindAllLists();

    // ---- IAttributes face ---------------------------------------------------
    int32 setValue(const char* name, FTaggedValue* value) override;
    int32 appendToList(const char* name, FTaggedValue* value) override;
    int32 setBinary(const char* name, const void* data, uint32 size, bool copy) override;
    int32 getValue(const char* name, FTaggedValue* value) override;
    int32 nextFromList(const char* name, FTaggedValue* value) override;
    int32 rewindList(const char* name) override;
    int32 resetAllLists() override;
    int32 getBinary(const char* name, void* data, uint32 size) override;

    // ---- the whole set ------------------------------------------------------
    // Storing a set into another (or restoring one from it) makes both share
    // one entry list: a change through either shows in both.
    bool storeAttributes(FAttributes& other) override;
    bool restoreAttributes(FAttributes& other) override;
    // The set in the binary attribute form on the archive's stream; reading
    // adds to the entries already there.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool removeAllEntries();
    // Copies borrowed texts and blocks and replaces live objects by archived
    // snapshots (one instance per object, further occurrences referring to
    // it), so the set no longer depends on anything it does not own. False
    // at the first object that refuses to store itself.
    bool makeSelfContained();
    // Deep search. A path "outer|inner" finds an entry named inner below a
    // member named outer, or an entry named by the whole path; names compare
    // in the global case mode. Lent; null or false when nothing is found.
    FAttributes* findMember(const char* path);
    // Integers, doubles and texts (lent) go to value, cleared first.
    bool findValue(const char* path, FTaggedValue* value);
    // Copies the entries of a sorted attribute list (by name or by 32-bit id;
    // transient and pointer entries left out) into a member, "Additional
    // Attributes" when name is null; texts and objects are only pointed at.
    bool storeAdditionalAttributes(CmOrderedArray* const* list, const char* name = nullptr);
    // Back into such a list (byId: keyed by identifier); false without the
    // member. With skipExisting keys the list holds already stay.
    bool restoreAdditionalAttributes(CmOrderedArray** list, const char* name = nullptr, bool skipExisting = false,
                                     bool byId = false);

    int32 countEntries() const;
    FStringIDAttribute* entryAt(int32 index) const;

private:
    // Names are found through an index once a set holds many entries, so
    // that filling a set of n values (a settings group being saved or read)
    // takes time in proportion to n, not n squared. The index covers the
    // set's own list only while no other set shares it; every change other
    // than an entry added at the end drops it.
    struct NameIndex;
    static constexpr int32 kIndexedFrom = 16;
    FStringIDAttribute* find(const char* name) const;
    // The entry under the name, added at the end when absent; null for a
    // null name or a refused addition.
    FStringIDAttribute* obtain(const char* name);
    // The index, brought up to date; null when the set goes without one.
    NameIndex* currentIndex() const;
    void forgetIndex() const;
    CmObject* objectOf(const char* name) const;
    CmObject* builtObjectOf(const char* name) const;
    bool readInteger(const char* name, int64& value) const;
    template <typename T>
    bool readIntegerAs(const char* name, T& value) const;
    FAttrList* findList(const char* name, const char* className) const;
    template <typename List, typename Make>
    List* obtainList(const char* name, const char* className, Make make);
    CmArray* ensureEntries();
    void shareEntriesWith(FAttributes& from);
    struct Pass;
    bool selfContain(Pass& pass);
    bool selfContainList(FStringIDAttribute& entry, FAttrList& list, Pass& pass);
    static CmObject* archiveObject(CmObject* object, Pass& pass);
    struct Search;
    bool search(Search& search, const char* current);

    CmArray* entries = nullptr;
    mutable std::unique_ptr<NameIndex> index;
};
