/*
 * Writes attribute sets as XML one line at a time and leaves reading to FXmlArchiveParser. Both
 * write methods build a Writer on the stack, open the root element, and let writeEntries pick an
 * element by value kind, recursing through members, lists and objects. The Writer shares one line
 * buffer, the IDs already used and a fatal flag that is not reset once set. Objects met too deep
 * go to a queue, which writePending must empty before the root element is closed. An object's ID
 * is marked before its content is written, so cycles end in a plain reference.
 */
#include "archive/FXmlArchive.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlArchiveParser.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"
#include "core/CmBuffer.h"
#include "core/CmBufferPool.h"
#include "io/FMemoryStream.h"
#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"

namespace {

// Where the writer's line buffers come from; emptied by every archive's end.
CmBufferPool& linePool()
{
    static CmBufferPool pool;
    return pool;
}

// Serves twice: as the size asked of the pool for a line buffer and as the size of the number text
// in attributeFloat.
constexpr uint32 kLineSize = 1024;
// Objects met deeper than this are written after the document's entries.
constexpr int32 kInlineDepth = 7;
constexpr int32 kHexBytesPerLine = 32;

// Prefers the persistent name of the class record, then its plain name, and falls back to
// getClassName when there is no record or the record has no name. The result becomes the "class"
// attribute from which the object is built again.
const char* persistentClassName(const CmObject* object)
{
    const FClass* record = object->getClassMeta();
    const char* name = record ? (record->getPersistentName() ? record->getPersistentName() : record->getName()) : nullptr;
    return name ? name : object->getClassName();
}

}  // namespace

// One document being written: the objects whose ID is known (each held, so
// that no address is reused by another object while the document is
// written), the objects queued for writing after the entries, and the line
// being built.
struct FXmlArchive::Writer
{
    struct Queued
    {
        // Carries one reference of its own, added when the entry is queued and given back by
        // writePending or by the destructor.
        CmObject* object;
        int64 id;
    };

    explicit Writer(FStream* stream) : stream(stream)
    {
        held.setOwnership(CmContainer::kShared);
        linePool().takeStorage(line, kLineSize);
    }

    ~Writer()
    {
        // Entries are left here only when a write stopped early. writePending pops an entry before
        // it releases the object, so none is released twice.
        for (const Queued& entry : pending)
            entry.object->release();
        linePool().giveBackStorage(line);
    }

    // An FXmlObject brings its own ID; another object is known by its address, so one at 0x1000
    // gets the ID 4096. Such an ID means something only within one document.
    static int64 idOf(CmObject* object)
    {
        if (object->isKindOf("FXmlObject"))
            return static_cast<FXmlObject*>(object)->getID();
        return static_cast<int64>(reinterpret_cast<std::uintptr_t>(object));
    }

    // An FXmlReference stands for its instance; null when it has none.
    static CmObject* standIn(CmObject* object)
    {
        if (object && object->isA("FXmlReference"))
            return static_cast<FXmlReference*>(object)->getInstance();
        return object;
    }

    bool isWritten(int64 id) const { return written.count(id) != 0; }
    // Call this before the object's content is written or queued. An object that reaches itself
    // through its own attributes then finds its ID taken and writes a reference instead of
    // recursing without end. "Written" therefore also covers objects still waiting in the queue.
    void markWritten(CmObject* object, int64 id)
    {
        written.insert(id);
        held.add(object);
    }

    // ---- lines ---------------------------------------------------------------

    void begin(int32 depth, char indent = ' ', int32 perLevel = 3)
    {
        // Starts the line over, so whatever was not emitted is dropped. Depth 2 gives 6 spaces by
        // default, while hex data passes a tab and one per level and gets 2 tabs.
        line.rewind();
        for (int32 i = 0; i < depth * perLevel; ++i)
            line.putByte(static_cast<uint8>(indent));
    }

    // Leaves the tag open for attributes; finish must follow. The name goes out unescaped, so it
    // has to be a valid element name already.
    void openTag(const char* name)
    {
        line.putByte('<');
        line.putText(name);
    }

    // An attribute value the reader can take back: the parser refuses longer
    // ones, so a document holding one could not be read again at all.
    void attribute(const char* name, const char* value, bool escape = true)
    {
        line.putByte(' ');
        line.putText(name);
        line.putText("=\"");
        // Taken after the opening quote, so the check below measures the value alone and in its
        // escaped form. A value that fits before escaping can still be too long after it.
        const uint32 start = line.getFillSize();
        if (escape)
            FXmlWriter::escapeText(line, value ? value : "");
        else
            line.putText(value ? value : "");
        if (line.getFillSize() - start > static_cast<uint32>(FXmlParser::kMaxAttributeValue))
            fatal = true;
        line.putByte('"');
    }

    void attribute(const char* name, int64 value)
    {
        char number[256];
        std::snprintf(number, sizeof(number), "%" PRId64, value);
        attribute(name, number, false);
    }

    // 50 significant digits are more than the 17 a double needs to come back as the same value.
    // Since %g drops trailing zeros, 0.5 still prints as 0.5.
    void attributeFloat(const char* name, double value)
    {
        char number[kLineSize];
        std::snprintf(number, sizeof(number), "%.50g", value);
        attribute(name, number, false);
    }

    // With isEmpty false the element stays open, and the caller owes a closeTag with the same name
    // and depth.
    bool finish(bool isEmpty)
    {
        line.putText(isEmpty ? "/>" : ">");
        return emit();
    }

    // Sends the line, counting a short write as a failure. Because fatal stays set, an overlong
    // attribute noted earlier is reported here, and later calls return false as well.
    bool emit()
    {
        line.putByte('\r');
        const auto size = static_cast<int64>(line.getFillSize());
        if (stream->writeRaw(line.getData(), size) != size)
            fatal = true;
        return !fatal;
    }

    bool closeTag(const char* name, int32 depth)
    {
        begin(depth);
        line.putText("</");
        line.putText(name);
        line.putByte('>');
        return emit();
    }

    bool emptyLine()
    {
        line.rewind();
        return emit();
    }

    // An element with content at this depth would be one more open element
    // than the reader takes: the document could not be read back.
    bool tooDeep(int32 depth)
    {
        // The root element is at depth 0, so an element at depth d is open element number d + 1.
        // Also returns true when an earlier failure has set fatal.
        if (depth + 1 > FXmlParser::kMaxDepth)
            fatal = true;
        return fatal;
    }

    // ---- entries -------------------------------------------------------------

    bool writeEntries(FAttributes& set, int32 depth);
    bool writeList(const char* name, FAttrList& list, int32 depth);
    bool writeBinary(const char* name, CmObject* block, int32 depth);
    bool writeObjectEntry(const char* name, CmObject* object, int32 depth);
    bool writeInstance(CmObject* object, int64 id, int32 depth, const char* name);
    bool writePending();

    FStream* stream;
    // Its storage is on loan from linePool between constructor and destructor, and it is reused
    // for each line.
    CmBuffer line;
    std::unordered_set<int64> written;
    CmArray held{0, 10};
    // First in, first out; it can grow while it is being emptied, since a queued object may lead
    // to further deep ones.
    std::deque<Queued> pending;
    // A failure that ends the whole write: the stream refused bytes, or the
    // document would not read back.
    bool fatal = false;
};

// Null entries, entries whose object resolves to null and other kinds are skipped and do not count
// as failures. The results of finish are dropped for plain values because fatal carries them: the
// loop condition and the final return both test it.
bool FXmlArchive::Writer::writeEntries(FAttributes& set, int32 depth)
{
    const int32 count = set.countEntries();
    for (int32 i = 0; i < count && !fatal; ++i) {
        FStringIDAttribute* entry = set.entryAt(i);
        if (!entry)
            continue;
        const char* name = entry->getName().text();
        switch (entry->getKind()) {
        case FAttributeValue::kInt:
            begin(depth);
            openTag("int");
            attribute("name", name);
            attribute("value", entry->getInt());
            finish(true);
            break;
        case FAttributeValue::kFloat:
            begin(depth);
            openTag("float");
            attribute("name", name);
            attributeFloat("value", entry->getFloat());
            finish(true);
            break;
        case FAttributeValue::kString:
            begin(depth);
            openTag("string");
            attribute("name", name);
            attribute("value", entry->getString());
            finish(true);
            break;
        case FAttributeValue::kObject: {
            CmObject* object = entry->resolveObject();
            if (!object)
                break;
            // The order of these tests matters: writeObjectEntry takes whatever is left, so sets,
            // lists and binary blocks must be picked out before it.
            if (object->isA("FAttributes")) {
                if (tooDeep(depth))
                    return false;
                begin(depth);
                openTag("member");
                attribute("name", name);
                // A failure inside fails the whole write: a member cut short
                // would lose the entries after the failure without a word.
                if (!finish(false) || !writeEntries(*static_cast<FAttributes*>(object), depth + 1) ||
                    !closeTag("member", depth))
                    return false;
            } else if (object->isKindOf("FAttrList")) {
                if (!writeList(name, *static_cast<FAttrList*>(object), depth))
                    return false;
            } else if (object->isA("CmBuffer") || object->isA("FAttrBuffer") || object->isA("FMemoryStream")) {
                // The result can be dropped because writeBinary fails only with fatal set, which
                // ends the loop.
                writeBinary(name, object, depth);
            } else if (!writeObjectEntry(name, object, depth)) {
                // This result must be checked: an object that refuses to store its attributes
                // fails without setting fatal.
                return false;
            }
            break;
        }
        default:
            break;
        }
    }
    return !fatal;
}

// Writes a "list" element with one "item" or "obj" per element. An empty list, or one of a type
// not named below, writes nothing and still succeeds, so the document does not show that it was
// there.
bool FXmlArchive::Writer::writeList(const char* name, FAttrList& list, int32 depth)
{
    const int32 count = list.count();
    if (count <= 0)
        return true;
    const char* type = list.isA("FObjectList") ? "obj"
                       : list.isA("FSubList")  ? "list"
                       : list.isA("FIntList")  ? "int"
                       : list.isA("FFloatList") ? "float"
                       : list.isA("FStringList") ? "string"
                                                 : nullptr;
    if (!type)
        return true;
    // The items of a sub-list have content one level further in.
    if (tooDeep(list.isA("FSubList") ? depth + 1 : depth))
        return false;
    list.rewind();
    begin(depth);
    openTag("list");
    attribute("name", name);
    attribute("type", type);
    bool ok = finish(false);
    for (int32 i = 0; i < count && ok; ++i) {
        // The first letters of the five type names differ, so one character selects the case. 'l'
        // is turned into 'L' to match its label, and 'o' for objects falls to the default.
        switch (type[0] == 'l' ? 'L' : type[0]) {
        case 'i':
            begin(depth + 1);
            openTag("item");
            attribute("value", static_cast<FIntList&>(list).at(i));
            ok = finish(true);
            break;
        case 'f':
            begin(depth + 1);
            openTag("item");
            attributeFloat("value", static_cast<FFloatList&>(list).at(i));
            ok = finish(true);
            break;
        case 's':
            begin(depth + 1);
            openTag("item");
            attribute("value", static_cast<FStringList&>(list).at(i));
            ok = finish(true);
            break;
        case 'L': {
            FAttributes* set = static_cast<FSubList&>(list).at(i);
            begin(depth + 1);
            line.putText("<item");
            // ok stays true on this way out, but fatal is set, so the closeTag after the loop
            // still returns false.
            if (!finish(false))
                break;
            // A failure inside fails the whole write, as for members.
            ok = (!set || writeEntries(*set, depth + 2)) && closeTag("item", depth + 1);
            break;
        }
        default: {
            CmObject* element = static_cast<FObjectList&>(list).at(i);
            // A null element writes no item: a list of A, null, B yields two.
            if (!element)
                break;
            // A reference without an instance gives null here and is written as a bare ID. An
            // object met for the first time is written in place at whatever depth the list has;
            // kInlineDepth does not apply to list elements.
            CmObject* object = standIn(element);
            const int64 id = idOf(object ? object : element);
            if (object && !isWritten(id)) {
                markWritten(object, id);
                ok = writeInstance(object, id, depth + 1, nullptr);
            } else {
                begin(depth + 1);
                openTag("item");
                attribute("value", id);
                ok = finish(true);
            }
            break;
        }
        }
    }
    list.rewind();
    if (!ok)
        return false;
    return closeTag("list", depth);
}

bool FXmlArchive::Writer::writeBinary(const char* name, CmObject* block, int32 depth)
{
    const uint8* bytes = nullptr;
    int64 size = 0;
    if (block->isA("CmBuffer")) {
        bytes = static_cast<CmBuffer*>(block)->getData();
        size = static_cast<CmBuffer*>(block)->getSize();
    } else if (block->isA("FAttrBuffer")) {
        bytes = static_cast<const uint8*>(static_cast<FAttrBuffer*>(block)->getData());
        size = static_cast<FAttrBuffer*>(block)->getSize();
    } else {
        bytes = static_cast<FMemoryStream*>(block)->getData();
        size = static_cast<FMemoryStream*>(block)->getSize();
    }
    // A block without data still writes its "bin" element, so the name is kept with empty content.
    if (!bytes)
        size = 0;
    if (tooDeep(depth))
        return false;
    begin(depth);
    openTag("bin");
    attribute("name", name);
    if (!finish(false))
        return false;
    static const char digits[] = "0123456789ABCDEF";
    // 70 bytes give three lines, of 32, 32 and 6 bytes. Each byte is two digits, high half first,
    // so 63 becomes 3F.
    for (int64 offset = 0; offset < size; offset += kHexBytesPerLine) {
        begin(depth + 1, '\t', 1);
        const int64 end = offset + kHexBytesPerLine < size ? offset + kHexBytesPerLine : size;
        for (int64 i = offset; i < end; ++i) {
            line.putByte(static_cast<uint8>(digits[bytes[i] >> 4]));
            line.putByte(static_cast<uint8>(digits[bytes[i] & 0x0F]));
        }
        if (!emit())
            return false;
    }
    return closeTag("bin", depth);
}

// The first meeting at an allowed depth writes the whole object here. A first meeting further in
// queues the object and writes a reference, and a later meeting writes only the reference, which
// has a name and ID but no class.
bool FXmlArchive::Writer::writeObjectEntry(const char* name, CmObject* object, int32 depth)
{
    CmObject* target = standIn(object);
    const int64 id = idOf(target ? target : object);
    if (target && !isWritten(id)) {
        markWritten(target, id);
        // In a chain of objects each holding the next, the first seven are written at depths 1 to
        // 7. The eighth is queued and starts again at depth 1, which bounds both recursion and
        // element depth.
        if (depth <= kInlineDepth)
            return writeInstance(target, id, depth, name);
        target->addRef();
        pending.push_back({target, id});
    }
    begin(depth);
    openTag("obj");
    attribute("name", name);
    attribute("ID", id);
    return finish(true);
}

// Writes one complete "obj" element. When the attributes cannot be had it returns false before
// putting out a line, and without setting fatal, so callers must pass the result on.
bool FXmlArchive::Writer::writeInstance(CmObject* object, int64 id, int32 depth, const char* name)
{
    if (tooDeep(depth))
        return false;
    FAttributes* attributes = nullptr;
    FString className;
    if (object->isKindOf("FXmlInstance")) {
        auto* instance = static_cast<FXmlInstance*>(object);
        // An instance that still has its pending attributes is written straight from them, without
        // building the object.
        if (FAttributes* stored = instance->getPendingAttributes()) {
            attributes = stored;
            // Balances the release below, which serves this borrowed set and the newly made one
            // alike.
            attributes->addRef();
            className = instance->getObjectClassName();
        } else {
            // Stands for the object built from it, under the instance's ID
            // so that every reference to the instance still finds it.
            object = instance->getObject();
            if (!object)
                return false;
        }
    }
    if (!attributes) {
        attributes = new FAttributes;
        if (!object->storeAttributes(*attributes)) {
            attributes->release();
            return false;
        }
        className = persistentClassName(object);
    }
    begin(depth);
    openTag("obj");
    // Class names of real classes need no escaping; a name read from a
    // document might, and must not break the line.
    attribute("class", className.text());
    // Null for list elements and queued objects, which are found by position or ID.
    if (name)
        attribute("name", name);
    // Must be the ID passed in: object may by now be the one built from an instance, whose own ID
    // could differ from the one in the references.
    attribute("ID", id);
    bool ok = finish(false) && writeEntries(*attributes, depth + 1);
    attributes->release();
    return ok && closeTag("obj", depth);
}

// Writes the queued objects as children of the root element, with empty lines between them. The
// loop ends because an ID is queued at most once.
bool FXmlArchive::Writer::writePending()
{
    if (pending.empty())
        return !fatal;
    if (!emptyLine())
        return false;
    while (!pending.empty()) {
        // Copied and popped before writing, since writeInstance may append to the queue and the
        // destructor must not release this entry again on failure.
        const Queued next = pending.front();
        pending.pop_front();
        const bool ok = writeInstance(next.object, next.id, 1, nullptr);
        next.object->release();
        if (!ok || !emptyLine())
            return false;
    }
    return !fatal;
}

// ---- FXmlArchive ----------------------------------------------------------------

FXmlArchive::FXmlArchive(FStream* stream, bool mode) : FAttributeArchiveBase(stream, mode) {}

FXmlArchive::~FXmlArchive()
{
    linePool().trim(0);
}

const FFileType& FXmlArchive::getFileType()
{
    static const FFileType type("Korvalund XML File", "TEXT", "xml", "xml");
    return type;
}

// The parser fills set as it goes, so after a false return it may hold part of the document.
// Callers that need all or nothing should pass a set of their own.
bool FXmlArchive::read(const char* rootName, FAttributes& set)
{
    if (!stream || !rootName)
        return false;
    FXmlArchiveParser parser(stream, &set, nullptr, nullptr);
    parser.setClassFilter(&classFilter);
    FXmlArchiveParser::Context context;
    // The cast only fits the type of the field; rootName has to stay valid until parse returns.
    context.target = const_cast<char*>(rootName);
    if (!parser.parse(&context))
        return false;
    // The data ended inside an element, or held no root element: the
    // document is cut short.
    if (parser.getDepth() != 0 || !parser.sawRoot())
        return false;
    // Has to wait for the end of the document, because a queued object stands after the entries
    // that refer to it.
    parser.resolveReferences();
    return true;
}

// Works as read does, but hands the parser the two root lists in place of a set.
bool FXmlArchive::readRootObjects(const char* rootName)
{
    if (!stream || !rootName)
        return false;
    FXmlArchiveParser parser(stream, nullptr, &rootReferences, &rootObjects);
    parser.setClassFilter(&classFilter);
    FXmlArchiveParser::Context context;
    context.target = const_cast<char*>(rootName);
    if (!parser.parse(&context) || parser.getDepth() != 0 || !parser.sawRoot())
        return false;
    parser.resolveReferences();
    return true;
}

// Entries start at depth 1, under the root element, and the queued objects follow them before the
// root is closed.
bool FXmlArchive::write(const char* rootName, FAttributes& set)
{
    if (!stream || !rootName)
        return false;
    Writer writer(stream);
    writer.begin(0);
    writer.openTag(rootName);
    if (!writer.finish(false))
        return false;
    if (!writer.writeEntries(set, 1) || !writer.writePending())
        return false;
    return writer.closeTag(rootName, 0);
}

// Puts a "rootObjects" element first, holding one "root" per named object, and the queued objects
// after it. References carry only a name and an ID, while the objects of the second list have
// their attributes inside their "root" element.
bool FXmlArchive::writeRootObjects(const char* rootName)
{
    if (!stream || !rootName)
        return false;
    Writer writer(stream);
    writer.begin(0);
    writer.openTag(rootName);
    if (!writer.finish(false))
        return false;
    writer.begin(1);
    writer.openTag("rootObjects");
    if (!writer.finish(false))
        return false;

    const int32 referenceCount = rootReferences ? rootReferences->getCount() : 0;
    for (int32 i = 0; i < referenceCount; ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(rootReferences->at(i));
        CmObject* object = entry ? entry->resolveObject() : nullptr;
        // Unlike writeEntries, which skips an entry without an object, a root without one fails
        // the whole write.
        if (!object)
            return false;
        CmObject* target = Writer::standIn(object);
        const int64 id = Writer::idOf(target ? target : object);
        writer.begin(2);
        writer.openTag("root");
        writer.attribute("name", entry->getName().text());
        writer.attribute("ID", id);
        if (!writer.finish(true))
            return false;
        // Two names for the same object write two "root" lines with one ID, and the object is
        // queued once. The added reference is the one writePending gives back.
        if (target && !writer.isWritten(id)) {
            writer.markWritten(target, id);
            target->addRef();
            writer.pending.push_back({target, id});
        }
    }

    const int32 objectCount = rootObjects ? rootObjects->getCount() : 0;
    for (int32 i = 0; i < objectCount; ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(rootObjects->at(i));
        CmObject* object = entry ? entry->resolveObject() : nullptr;
        if (!object)
            return false;
        auto* attributes = new FAttributes;
        if (!object->storeAttributes(*attributes)) {
            attributes->release();
            return false;
        }
        writer.begin(2);
        writer.openTag("root");
        writer.attribute("name", entry->getName().text());
        // Depth 3, because the document root, "rootObjects" and "root" take depths 0 to 2.
        bool ok = writer.finish(false) && writer.writeEntries(*attributes, 3);
        attributes->release();
        if (!ok || !writer.closeTag("root", 2))
            return false;
    }

    // "rootObjects" must be closed first, so that the queued objects become children of the
    // document root.
    if (!writer.closeTag("rootObjects", 1) || !writer.writePending())
        return false;
    return writer.closeTag(rootName, 0);
}
