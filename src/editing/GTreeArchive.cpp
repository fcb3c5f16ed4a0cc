// The two stored forms of trees and their entries: the binary object archive
// and the attribute store.
#include <algorithm>
#include <vector>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "io/FStream.h"

namespace {

// The trees and entries whose reader is running on this thread, outermost
// first. Each of them will own what is read inside it, so a damaged archive
// that names one of them again (through a back-reference) as a sub-entry or
// as a data object would link it below itself: a reference cycle that
// nothing ever frees.
thread_local std::vector<const CmObject*> objectsBeingRead;

struct ReadScope
{
    explicit ReadScope(const CmObject* object) { objectsBeingRead.push_back(object); }
    ~ReadScope() { objectsBeingRead.pop_back(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

bool isBeingRead(const CmObject* object)
{
    return std::find(objectsBeingRead.begin(), objectsBeingRead.end(), object) != objectsBeingRead.end();
}

// Only a free entry joins: not one being read around this one, nor one that
// already has a place (a back-reference, or a live entry of another tree
// handed over by an attribute set).
bool isFree(const GTreeEntry* entry)
{
    return !isBeingRead(entry) && !entry->getList() && !entry->getParent();
}

// Sub-entries that loaded on demand are stored only when the entry says so.
bool storesSubEntries(const GTreeEntry* entry)
{
    return entry->hasFlag(GTreeEntry::kStoreLoaded) || !entry->hasFlag(GTreeEntry::kLoaded);
}

}  // namespace

// ---- GTreeEntry ----

bool GTreeEntry::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    archive.writeObject(dataObject);
    stream->writeUInt16(flags);
    const bool stored = storesSubEntries(this);
    stream->writeInt32(stored ? getChildCount(false) : 0);
    if (stored)
        for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
            if (!archive.writeObject(sub))
                return false;
    name.writeArchive(archive);
    stream->writeInt32(id);
    return archive.getError() == FArchive::kNoError;
}

bool GTreeEntry::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    const int32 version = archive.getVersion();
    if (!stream || version == 0)
    {
        archive.setError(FArchive::kObjectRefused);
        return false;
    }
    const ReadScope scope(this);
    observe(false);
    dropSubEntries();
    if (dataObject && hasFlag(kHoldsData))
        dataObject->release();
    dataObject = archive.readObject("CmObject");
    if (dataObject && (dataObject == this || isBeingRead(dataObject)))
    {
        dataObject->release();
        dataObject = nullptr;
    }
    stream->readUInt16(flags);
    // The archive handed out the reference: the entry keeps it.
    flags = uint16(dataObject ? (flags | kHoldsData) : (flags & ~kHoldsData));
    observe(true);

    const auto adopt = [this](CmObject* object) {
        auto* entry = static_cast<GTreeEntry*>(object);
        if (entry == this || !isFree(entry) || !ensureList()->append(entry))
        {
            object->release();
            dropEmptyList();
            return;
        }
        entry->parent = this;
    };
    if (version == 1)
    {
        if (CmObject* list = archive.readObject("CmIDLinkedList"))
        {
            auto* old = static_cast<CmIDLinkedList*>(list);
            std::vector<CmIDLink*> links;
            for (CmIDLink* link = old->getFirst(); link; link = link->getNext())
                links.push_back(link);
            // The old list gives its elements up without releasing them: a
            // list that held them passes each reference on, one that did not
            // left them to the archive, and this entry takes its own.
            const int16 mode = old->getOwnership();
            const bool held = mode == CmContainer::kOwned || mode == CmContainer::kShared;
            old->setOwnership(CmContainer::kNotOwned);
            old->removeAll();
            for (CmIDLink* link : links)
            {
                if (!held)
                    link->addRef();
                if (link->isKindOf("GTreeEntry"))
                    adopt(link);
                else
                    link->release();
            }
            list->release();
        }
    }
    else
    {
        int32 count = 0;
        stream->readInt32(count);
        if (count < 0 || count > kMaxStoredSubEntries)
        {
            archive.setError(FArchive::kBadStream);
            return false;
        }
        for (int32 i = 0; i < count; ++i)
        {
            CmObject* sub = archive.readObject("GTreeEntry");
            if (!sub)
            {
                if (archive.getError() != FArchive::kNoError)
                    return false;
                continue;
            }
            adopt(sub);
        }
    }
    if (hasSubEntries() && !storesSubEntries(this))
        dropSubEntries();
    name.readArchive(archive);
    if (hasFlag(kStoreLoaded))
        flags = uint16(flags & ~kMarked);
    else
    {
        if (hasFlag(kLoaded))
            flags = uint16(flags & ~kExpanded);
        flags = uint16(flags & ~(kLoaded | kMarked));
    }
    if (version >= 3)
        stream->readInt32(id);
    return archive.getError() == FArchive::kNoError;
}

bool GTreeEntry::storeAttributes(FAttributes& attributes)
{
    if (dataObject)
        attributes.setObject("DataObject", dataObject, false);
    attributes.setInt("Flags", flags);
    if (!name.isEmpty())
        attributes.setString("Name", name);
    if (hasSubEntries() && storesSubEntries(this))
        for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
            attributes.appendObject("SubEntries", sub, false);
    attributes.setInt("ID", id);
    return true;
}

bool GTreeEntry::restoreAttributes(FAttributes& attributes)
{
    const ReadScope scope(this);
    observe(false);
    if (CmObject* object = attributes.getObject("DataObject"))
    {
        if (dataObject && hasFlag(kHoldsData))
            dataObject->release();
        dataObject = object == this || isBeingRead(object) ? (object->release(), nullptr) : object;
    }
    attributes.getInt("Flags", flags);
    flags = uint16(dataObject ? (flags | kHoldsData) : (flags & ~kHoldsData));
    attributes.getString("Name", name);
    observe(true);
    attributes.resetList("SubEntries");
    const int32 count = attributes.countList("SubEntries");
    for (int32 i = 0; i < count; ++i)
    {
        CmObject* object = attributes.nextObject("SubEntries", "GTreeEntry");
        if (!object)
            continue;
        auto* entry = static_cast<GTreeEntry*>(object);
        if (entry == this || !isFree(entry) || !ensureList()->append(entry))
        {
            object->release();
            dropEmptyList();
            continue;
        }
        entry->parent = this;
    }
    // As in the binary form: an entry whose loaded sub-entries were not
    // stored comes back collapsed and unloaded, so it loads again.
    if (!hasFlag(kStoreLoaded) && hasFlag(kLoaded))
    {
        dropSubEntries();
        flags = uint16(flags & ~(kLoaded | kExpanded));
    }
    flags = uint16(flags & ~kMarked);
    attributes.getInt("ID", id);
    return true;
}

// ---- GTree ----

bool GTree::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    flags &= ~kModified;
    // The root is always stored; an entry loaded on demand stores itself
    // without its loaded sub-entries.
    if (!archive.writeObject(root))
        return false;
    stream->writeUInt32(flags);
    return archive.getError() == FArchive::kNoError;
}

bool GTree::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    const ReadScope scope(this);
    const int32 version = archive.getVersion();
    CmObject* object = archive.readObject("GTreeEntry");
    auto* newRoot = static_cast<GTreeEntry*>(object);
    if (newRoot && !isFree(newRoot))
    {
        newRoot->release();
        newRoot = nullptr;
    }
    // Never a tree without a root: a stored null root comes back empty.
    replaceRoot(newRoot ? newRoot : new GTreeEntry(this, nullptr, this, nullptr));
    if (version > 0)
        stream->readUInt32(flags);
    flags &= ~kModified;
    recomputeLastId();
    return archive.getError() == FArchive::kNoError;
}

bool GTree::storeAttributes(FAttributes& attributes)
{
    flags &= ~kModified;
    if (root)
        attributes.setObject("Root", root, false);
    attributes.setInt("Flags", int64(flags));
    return true;
}

bool GTree::restoreAttributes(FAttributes& attributes)
{
    CmObject* object = attributes.getObject("Root", "GTreeEntry");
    if (!object)
        return false;
    auto* newRoot = static_cast<GTreeEntry*>(object);
    if (!isFree(newRoot))
    {
        newRoot->release();
        return false;
    }
    replaceRoot(newRoot);
    attributes.getInt("Flags", flags);
    flags &= ~kModified;
    recomputeLastId();
    return true;
}
