// The passes of FAttributes that walk a whole tree: making it self-contained,
// the deep search, and copying entries of other attribute lists in and out.
#include <cstdint>
#include <cstring>

#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"
#include "containers/CmHashTable.h"
#include "containers/CmOrderedArray.h"
#include "io/FMemoryStream.h"

namespace {

// Walks trees of attribute sets in three ways. For self-containment, selfContain, selfContainList
// and archiveObject call one another and replace live objects by archived snapshots, with one Pass
// going through the whole recursion so that a repeated object becomes a reference. The two path
// lookups share one recursive search, where Search carries the fixed path parts down and the
// result back up. The additional-attributes pair moves entries between a separate attribute list
// and one nested set, which goes under this default name when the caller passes null.
constexpr const char* kAdditionalAttributes = "Additional Attributes";

// The lowest byte becomes the first character: 0x64636261 gives "abcd". An id with a zero byte
// gives a shorter name, as the text ends there.
void nameOfId(uint32 id, char name[5])
{
    for (int i = 0; i < 4; ++i)
        name[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
    name[4] = 0;
}

// Reverses nameOfId for up to four characters. Longer names are cut, so "abcde" and "abcd" give
// the same id.
uint32 idOfName(const char* name)
{
    uint32 id = 0;
    // The cast to uint8 comes before the widening: a character above 0x7F could otherwise be
    // sign-extended and set the bits of the later characters too.
    for (int i = 0; i < 4 && name[i]; ++i)
        id |= static_cast<uint32>(static_cast<uint8>(name[i])) << (8 * i);
    return id;
}

// Prefers the class record's persistent name, then its plain name, and falls back to the object's
// own class name when there is no record or neither name is set.
const char* persistentClassName(const CmObject* object)
{
    const FClass* record = object->getClassMeta();
    const char* name = record ? (record->getPersistentName() ? record->getPersistentName() : record->getName()) : nullptr;
    return name ? name : object->getClassName();
}

}  // namespace

// One makeSelfContained pass: the instances made so far, found by id (an
// object's address), the instances whose attributes are still being walked,
// and a reference to every object archived. Holding those keeps each address
// taken until the pass ends: an object that a replaced entry released could
// otherwise be freed and its address given to another object archived later,
// which would then pass for the first one.
struct FAttributes::Pass
{
    Pass()
    {
        // The table keeps its own share in each instance, since archiveObject hands the first
        // reference to its caller while later occurrences still have to find the instance.
        instances.setOwnership(CmContainer::kShared);
        sources.setOwnership(CmContainer::kShared);
    }

    CmHashTable instances{50};
    CmArray open{0, 10};
    CmArray sources{0, 10};
};

// Works in place. When it returns false, the entries converted before the failure stay converted.
bool FAttributes::makeSelfContained()
{
    Pass pass;
    return selfContain(pass);
}

bool FAttributes::selfContain(Pass& pass)
{
    for (int32 i = 0; i < countEntries(); ++i) {
        FStringIDAttribute& entry = *entryAt(i);
        const uint16 kind = entry.getKind();
        if (kind == FAttributeValue::kString) {
            if (entry.getFlags() & FAttributeValue::kShared)
                entry.setString(entry.getString(), false);
            continue;
        }
        if (kind != FAttributeValue::kObject && kind != FAttributeValue::kInterface)
            continue;
        CmObject* object = entry.resolveObject();
        // These are already in a form that can be kept. Skipping them also means that a second run
        // leaves the streams made from FAttrBuffer entries alone.
        if (!object || object->isKindOf("FXmlObject") || object->isKindOf("CmBuffer") ||
            object->isKindOf("FMemoryStream"))
            continue;
        if (object->isKindOf("FAttrList")) {
            if (!selfContainList(entry, *static_cast<FAttrList*>(object), pass))
                return false;
        } else if (object->isA("FAttrBuffer")) {
            // The bytes are copied before setObject puts the stream in the buffer's place, and the
            // rewind lets a later reader start at the first byte.
            auto* buffer = static_cast<FAttrBuffer*>(object);
            auto* stream = new FMemoryStream;
            stream->writeRaw(buffer->getData(), buffer->getSize());
            stream->rewind();
            entry.setObject(stream, FAttributeValue::kOwned);
        } else if (object->isKindOf("FAttributes")) {
            // A nested set is walked in place and stays the entry's object. It shares the pass, so
            // an object found both inside and outside it is archived once.
            if (!static_cast<FAttributes*>(object)->selfContain(pass))
                return false;
        } else {
            CmObject* archived = archiveObject(object, pass);
            if (!archived)
                return false;
            entry.setObject(archived, FAttributeValue::kOwned);
        }
    }
    return true;
}

// Object lists are replaced by a new list, while the sets and strings of the other two kinds are
// converted inside the list they are in. A list of another kind is left as it is.
bool FAttributes::selfContainList(FStringIDAttribute& entry, FAttrList& list, Pass& pass)
{
    if (list.count() == 0)
        return true;
    list.rewind();
    if (list.isKindOf("FObjectList")) {
        auto& objects = static_cast<FObjectList&>(list);
        auto* archivedList = new FObjectList(true);
        for (int32 k = 0; k < objects.count(); ++k) {
            CmObject* element = objects.at(k);
            CmObject* archived = nullptr;
            if (element->isKindOf("FXmlObject")) {
                // The new list will own its elements, so one taken over unchanged needs a
                // reference for it besides the one the old list relies on.
                element->addRef();
                archived = element;
            } else {
                archived = archiveObject(element, pass);
            }
            if (!archived) {
                // The entry has not been touched yet and still holds the old list; only the partly
                // filled copy is dropped.
                archivedList->release();
                return false;
            }
            // A refused element was not taken over, so its reference is given back here.
            if (!archivedList->add(archived))
                archived->release();
        }
        entry.setObject(archivedList, FAttributeValue::kOwned);
    } else if (list.isKindOf("FSubList")) {
        auto& sets = static_cast<FSubList&>(list);
        for (int32 k = 0; k < sets.count(); ++k)
            if (!sets.at(k)->selfContain(pass))
                return false;
    } else if (list.isKindOf("FStringList")) {
        static_cast<FStringList&>(list).makeOwnCopies();
    }
    return true;
}

// A snapshot of the object: its attributes, made self-contained, under an
// instance that rebuilds it by class name. A further occurrence in the same
// pass becomes a reference with the instance's id, linked to the instance
// when that is complete. A way back into an instance still being walked
// stays unlinked, as an archive stores it: a link would make the instance
// hold itself through its own attributes and never be freed.
CmObject* FAttributes::archiveObject(CmObject* object, Pass& pass)
{
    const auto id = static_cast<int64>(reinterpret_cast<std::uintptr_t>(object));
    FXmlReference key(id);
    // The key is a reference on the stack that serves only for the lookup by id; the table itself
    // holds instances.
    if (auto* existing = static_cast<FXmlInstance*>(pass.instances.findEqual(&key))) {
        auto* reference = new FXmlReference(id);
        // Say A holds B twice and B holds A. While B is walked, A is still open, so B's entry for
        // A gets an unlinked reference. B is closed by the time A's second entry is reached, so
        // that one is linked.
        if (!pass.open.contains(existing))
            reference->resolve(existing);
        return reference;
    }
    auto* set = new FAttributes;
    if (!object->storeAttributes(*set)) {
        set->release();
        return nullptr;
    }
    // The instance takes the set over, which is why the failure path below releases only the
    // instance.
    auto* instance = new FXmlInstance(id, set, persistentClassName(object));
    pass.sources.add(object);
    // Known before its attributes are walked, so that an object reached again
    // from inside its own attributes becomes a reference, not an endless walk.
    pass.instances.add(instance);
    pass.open.add(instance);
    const bool contained = set->selfContain(pass);
    // Taken off before the result is looked at, so that success and failure both leave the open
    // list as it was.
    pass.open.remove(instance);
    if (!contained) {
        // The table's share goes first, then the one from new. A failed instance must not stay
        // where a later lookup in this pass could link to it.
        pass.instances.remove(instance);
        instance->release();
        return nullptr;
    }
    return instance;
}

// ---- deep search ----------------------------------------------------------------

struct FAttributes::Search
{
    // Both parts stay unchanged during a search; the name looked for at each level travels as the
    // argument of search instead.
    FString head;
    FString rest;
    FAttributes* member = nullptr;  // findMember's result
    FTaggedValue* value = nullptr;  // findValue's out value; null for findMember
};

// Goes depth first in entry order, and the first match ends everything. For findMember with "a|b",
// a set named "x" is searched with the full "a|b"; an entry "a" at any depth switches the name to
// "b", and a set "b" below it is the result.
bool FAttributes::search(Search& search, const char* current)
{
    FString now(current);
    for (int32 i = 0; i < countEntries(); ++i) {
        FStringIDAttribute& entry = *entryAt(i);
        const FString& name = entry.getName();
        // Entries that are not objects can match only for findValue. Object entries never match
        // there and are just searched through.
        if (entry.getKind() != FAttributeValue::kObject) {
            if (!search.value || name.compare(now.text(), 0) != 0)
                continue;
            FTaggedValue& value = *search.value;
            switch (entry.getKind()) {
            case FAttributeValue::kInt:
                value.clear();
                value.intValue = entry.getInt();
                value.flags = FTaggedValue::kInt;
                break;
            case FAttributeValue::kFloat:
                value.clear();
                value.floatValue = entry.getFloat();
                value.flags = FTaggedValue::kFloat;
                break;
            case FAttributeValue::kString:
                value.clear();
                value.text = entry.getString();
                value.flags = FTaggedValue::kText;
                break;
            // A matching entry of another kind ends the search as well, with the caller's value
            // left untouched.
            default:
                break;
            }
            return true;
        }
        CmObject* object = entry.getObject();
        if (!object)
            continue;
        // An archived object is searched through the attributes it still has pending, as if it
        // were a nested set.
        FAttributes* candidate = nullptr;
        if (object->isKindOf("FAttributes"))
            candidate = static_cast<FAttributes*>(object);
        else if (object->isKindOf("FXmlObject"))
            candidate = static_cast<FXmlObject*>(object)->getPendingAttributes();
        if (!search.value && candidate && name.compare(now.text(), 0) == 0) {
            search.member = candidate;
            return true;
        }
        // Comes after the match test on purpose: for "a|a" the outer "a" would otherwise count as
        // the result instead of the "a" inside it. A path without a bar has equal head and rest,
        // so nothing changes.
        if (name.compare(search.head.text(), 0) == 0)
            now = search.rest;
        if (candidate) {
            if (candidate->search(search, now.text()))
                return true;
        } else if (object->isKindOf("FSubList")) {
            auto* list = static_cast<FSubList*>(object);
            bool found = false;
            // The sets in the list have no names of their own, so the list's entry name serves as
            // the head for all of them.
            for (int32 k = 0; k < list->count() && !found; ++k)
                found = list->at(k)->search(search, now.text());
            list->rewind();
            if (found)
                return true;
        }
    }
    return false;
}

namespace {

// head: the text before the first '|', rest: after it; both the whole path
// when it has none.
void splitPath(const char* path, FString& head, FString& rest)
{
    const char* bar = std::strchr(path, '|');
    // For "ab|c" the length is 2, giving head "ab" and rest "c". Without a bar, -1 takes the whole
    // text.
    head.assign(path, bar ? static_cast<int32>(bar - path) : -1);
    rest.assign(bar ? bar + 1 : path);
}

}  // namespace

FAttributes* FAttributes::findMember(const char* path)
{
    if (!path)
        return nullptr;
    Search found;
    splitPath(path, found.head, found.rest);
    // The result gets no extra reference here; it stays the property of the tree that was
    // searched.
    return search(found, path) ? found.member : nullptr;
}

bool FAttributes::findValue(const char* path, FTaggedValue* value)
{
    if (!path || !value)
        return false;
    Search found;
    found.value = value;
    splitPath(path, found.head, found.rest);
    return search(found, path);
}

// ---- additional attributes ------------------------------------------------------

bool FAttributes::storeAdditionalAttributes(CmOrderedArray* const* list, const char* name)
{
    // Made only when the first entry qualifies, so a list with nothing to store adds no empty set.
    FAttributes* member = nullptr;
    const int32 count = list && *list ? (*list)->getCount() : 0;
    for (int32 i = 0; i < count; ++i) {
        auto* entry = static_cast<FAttributeValue*>((*list)->at(i));
        if (entry->getFlags() & (FAttributeValue::kTransient | FAttributeValue::kPointer))
            continue;
        // key may point into this buffer, so it is valid only within the current round of the
        // loop.
        char idName[5];
        const char* key = nullptr;
        if (entry->isKindOf("FIntIDAttribute")) {
            nameOfId(static_cast<FIntIDAttribute*>(entry)->getID(), idName);
            key = idName;
        } else if (entry->isKindOf("FStringIDAttribute")) {
            key = static_cast<FStringIDAttribute*>(entry)->getName().text();
        } else {
            continue;
        }
        const uint16 kind = entry->getKind();
        CmObject* object = entry->resolveObject();
        // Numbers and strings need no object; any other kind without one has nothing to store.
        if (kind != FAttributeValue::kInt && kind != FAttributeValue::kFloat && kind != FAttributeValue::kString &&
            !object)
            continue;
        if (!member)
            member = new FAttributes;
        // The final false leaves the list's own reference to the object with the list, whereas the
        // new member set below is handed over with true.
        if (kind == FAttributeValue::kInt)
            member->setInt(key, entry->getInt());
        else if (kind == FAttributeValue::kFloat)
            member->setFloat(key, entry->getFloat());
        else if (kind == FAttributeValue::kString)
            member->setString(key, entry->getString(), false);
        else
            member->setObject(key, object, false);
    }
    if (member)
        setObject(name ? name : kAdditionalAttributes, member, true);
    return true;
}

bool FAttributes::restoreAdditionalAttributes(CmOrderedArray** list, const char* name, bool skipExisting, bool byId)
{
    FAttributes* member = getMember(name ? name : kAdditionalAttributes);
    // A missing set gives false, so restoring after an empty list was stored reports false
    // although storing returned true.
    if (!member || !list)
        return false;
    for (int32 i = 0; i < member->countEntries(); ++i) {
        FStringIDAttribute& entry = *member->entryAt(i);
        const char* key = entry.getName().text();
        const uint32 id = idOfName(key);
        // Looks the entry up in the form it will be written in. By id, "Level1" and "Level2" both
        // shorten to "Leve", so with skipExisting the second is skipped once the first is in the
        // list.
        if (skipExisting && (byId ? FAttributeList::find(list, id) != nullptr : FAttributeList::find(list, key) != nullptr))
            continue;
        switch (entry.getKind()) {
        case FAttributeValue::kInt:
            if (byId)
                FAttributeList::setInt(list, id, entry.getInt());
            else
                FAttributeList::setInt(list, key, entry.getInt());
            break;
        case FAttributeValue::kFloat:
            if (byId)
                FAttributeList::setFloat(list, id, entry.getFloat());
            else
                FAttributeList::setFloat(list, key, entry.getFloat());
            break;
        case FAttributeValue::kString:
            if (byId)
                FAttributeList::setString(list, id, entry.getString());
            else
                FAttributeList::setString(list, key, entry.getString());
            break;
        case FAttributeValue::kObject: {
            CmObject* object = entry.getObject();
            // An archived entry is replaced by the object it stands for; if that yields null, the
            // entry is left out and the loop goes on.
            if (object && object->isKindOf("FXmlObject"))
                object = static_cast<FXmlObject*>(object)->getObject();
            if (!object)
                break;
            // The list owns what it is given: it gets a reference of its own.
            object->addRef();
            if (byId)
                FAttributeList::setObject(list, id, object, 1);
            else
                FAttributeList::setObject(list, key, object, 1);
            break;
        }
        default:
            break;
        }
    }
    return true;
}
