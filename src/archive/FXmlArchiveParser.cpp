/*
 * Builds a tree of attribute sets and lists out of XML by recursion. startElement stores a new
 * container in the enclosing set or list, then starts a nested parse whose Context names that
 * container, so the content lands in it. Along the way readObject registers instances by id and
 * numbers them as frames, while references are queued with the frame they were read in.
 * resolveReferences has to run after the outermost parse, because a reference may come before its
 * instance in the document; until then the references answer null.
 */
#include "archive/FXmlArchiveParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "containers/CmHashTable.h"
#include "io/FMemoryStream.h"
#include "io/HexDigit.h"

namespace {

// The value of the attribute called name (names in the global case mode);
// null when absent.
const char* attributeValue(CmArray& attributes, const char* name)
{
    const int32 count = attributes.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
        // An attribute that is present without text yields an empty string, so callers can tell it
        // from an absent one.
        if (attribute && attribute->name.compare(name, 0) == 0)
            return attribute->value.text() ? attribute->value.text() : "";
    }
    return nullptr;
}

// Decimal only, stopping at the first character that does not fit: "12ab" gives 12, "0x10" gives
// 0. Values out of range are clamped to the int64 limits. Null gives 0, which callers reading an
// id take as no id.
int64 integerValue(const char* text)
{
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

double floatValue(const char* text)
{
    double value = 0;
    if (!text || std::sscanf(text, "%lf", &value) != 1)
        return 0;
    return value;
}

}  // namespace

FXmlArchiveParser::FXmlArchiveParser(FStream* stream, FAttributes* rootAttributes, CmArray** rootReferencesCell,
                                     CmArray** rootObjectsCell)
    : FXmlParser(stream, true),
      rootReferencesCell(rootReferencesCell),
      rootObjectsCell(rootObjectsCell),
      rootAttributes(rootAttributes),
      instances(new CmHashTable(50))
{
    // The table keeps its own reference to an instance, so readObject can release its one and the
    // instance still lives until the parser is destroyed.
    instances->setOwnership(CmContainer::kShared);
}

// Gives up only the parser's own holds. A reference stored in a set lives on, and once resolved it
// keeps its instance alive by itself.
FXmlArchiveParser::~FXmlArchiveParser()
{
    for (const PendingReference& pending : references)
        pending.reference->release();
    instances->release();
}

// The references are stored owned in the sets being read, and an element read
// later under the same name releases the one stored before; the parser holds
// its own reference so that resolving never touches a released one.
void FXmlArchiveParser::addReference(FXmlReference* reference)
{
    reference->addRef();
    // The frame is noted now because openFrame changes as the parse moves on; it is -1 outside of
    // any instance.
    references.push_back({reference, openFrame});
}

// The set that named entries go to. It is null inside lists and binary content, which callers take
// as no place for a name. For kDocument the context's target is the root name, not a set, so
// rootAttributes is answered instead.
FAttributes* FXmlArchiveParser::targetSet(const Context& context) const
{
    switch (context.kind) {
    case kDocument:
        return rootAttributes;
    case kInstance:
    case kMember:
    case kSubListItem:
        return static_cast<FAttributes*>(context.target);
    default:
        return nullptr;
    }
}

bool FXmlArchiveParser::allowed(const char* className) const
{
    if (!className)
        return false;
    // The order matters: the pointer is tested before the filter is looked at, and the filter is
    // tested for being empty before it is called.
    return !classFilter || !*classFilter || (*classFilter)(className);
}

bool FXmlArchiveParser::parseContent(int32 kind, void* target)
{
    Context context;
    context.kind = kind;
    context.target = target;
    return parse(&context);
}

bool FXmlArchiveParser::parseHeld(int32 kind, void* target, CmObject* container)
{
    // An element inside may store under the container's own name where the
    // container is stored (a nested "root" of the same name does), releasing
    // it while it is still being filled.
    container->addRef();
    const bool ok = parseContent(kind, target);
    container->release();
    return ok;
}

bool FXmlArchiveParser::startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData)
{
    if (!name || !userData)
        return false;
    Context& context = *static_cast<Context*>(userData);
    FAttributes* set = targetSet(context);

    if (!std::strcmp(name, "int") || !std::strcmp(name, "float") || !std::strcmp(name, "string"))
        return readValue(name, attributes, set);

    if (!std::strcmp(name, "member")) {
        const char* entryName = attributeValue(attributes, "name");
        if (!entryName || !set)
            return false;
        auto* member = new FAttributes;
        // Stored before it is filled: the set owns the member from here on, so a nested parse that
        // fails leaves a partly filled member in the set.
        set->setObject(entryName, member, true);
        // A self-closed member is an empty set.
        return isEmpty || parseHeld(kMember, member, member);
    }

    if (!std::strcmp(name, "bin")) {
        const char* entryName = attributeValue(attributes, "name");
        if (!entryName || !set)
            return false;
        auto* block = new FMemoryStream;
        set->setObject(entryName, block, true);
        if (isEmpty)
            return true;
        const bool ok = parseContent(kBinary, block);
        // Writing leaves the position behind the last byte; the block is handed on with its
        // position at the start, even when the parse failed.
        block->rewind();
        return ok;
    }

    if (!std::strcmp(name, "list"))
        return readList(attributes, isEmpty, set);

    if (!std::strcmp(name, "item"))
        return readItem(attributes, isEmpty, context);

    if (!std::strcmp(name, "obj"))
        return readObject(attributes, isEmpty, context, set);

    // No nested parse is started, so the elements inside arrive here under the same context.
    if (!std::strcmp(name, "rootObjects"))
        return true;

    if (!std::strcmp(name, "root"))
        return readRoot(attributes, isEmpty);

    // The root name is compared last, so a root called "list" or "member" would be read as that
    // element. The accepted root keeps the kDocument context, which sends its children to
    // rootAttributes. An unknown element deeper down is refused without setting an error.
    if (context.kind == kDocument) {
        const char* rootName = static_cast<const char*>(context.target);
        if (rootName && !std::strcmp(name, rootName)) {
            rootSeen = true;
            return true;
        }
        setError(kMalformed);
    }
    return false;
}

bool FXmlArchiveParser::readValue(const char* name, CmArray& attributes, FAttributes* set)
{
    if (!set)
        return false;
    const char* entryName = attributeValue(attributes, "name");
    if (!entryName)
        return true;
    const char* value = attributeValue(attributes, "value");
    // startElement lets only "int", "float" and "string" through, so the first letter is enough. A
    // number without a value is stored as 0, while a string without one stores nothing and leaves
    // an earlier entry of that name as it was.
    switch (name[0]) {
    case 'i':
        return set->setInt(entryName, integerValue(value)), true;
    case 'f':
        return set->setFloat(entryName, floatValue(value)), true;
    default:
        if (value)
            set->setString(entryName, value, true);
        return true;
    }
}

bool FXmlArchiveParser::readList(CmArray& attributes, bool isEmpty, FAttributes* set)
{
    const char* entryName = attributeValue(attributes, "name");
    const char* type = attributeValue(attributes, "type");
    if (!set || !entryName || !type)
        return false;
    // The list class and the kind have to be chosen as a pair, because readItem picks its cast by
    // the kind alone.
    FAttrList* list = nullptr;
    int32 kind = 0;
    if (!std::strcmp(type, "obj")) {
        list = new FObjectList(true);
        kind = kObjectList;
    } else if (!std::strcmp(type, "list")) {
        list = new FSubList;
        kind = kSubList;
    } else if (!std::strcmp(type, "int")) {
        list = new FIntList;
        kind = kIntList;
    } else if (!std::strcmp(type, "float")) {
        list = new FFloatList;
        kind = kFloatList;
    } else if (!std::strcmp(type, "string")) {
        list = new FStringList(true);
        kind = kStringList;
    } else {
        return true;  // an unknown type: the content is read where it stands
    }
    set->setObject(entryName, list, true);
    return isEmpty || parseHeld(kind, list, list);
}

bool FXmlArchiveParser::readItem(CmArray& attributes, bool isEmpty, Context& context)
{
    const char* value = attributeValue(attributes, "value");
    switch (context.kind) {
    case kIntList:
        if (!isEmpty || !context.target)
            return false;
        static_cast<FIntList*>(context.target)->add(integerValue(value));
        return true;
    case kFloatList:
        if (!isEmpty || !context.target)
            return false;
        static_cast<FFloatList*>(context.target)->add(floatValue(value));
        return true;
    case kStringList:
        if (!isEmpty || !context.target)
            return false;
        // A string item without a value is skipped, so the list can end up shorter than the number
        // of items; int and float items add 0 instead.
        if (value)
            static_cast<FStringList*>(context.target)->add(value);
        return true;
    // In an object list an item is a reference and carries the id in "value", whereas "obj"
    // elements carry it in "ID".
    case kObjectList: {
        const int64 id = integerValue(value);
        if (!isEmpty || !context.target || id == 0)
            return false;
        auto* reference = new FXmlReference(id);
        addReference(reference);
        static_cast<FObjectList*>(context.target)->add(reference);
        return true;
    }
    // The reverse of the other lists: an item here is a set of its own and must have content, so a
    // self-closed one is refused.
    case kSubList: {
        if (isEmpty || !context.target)
            return false;
        auto* item = new FAttributes;
        if (!static_cast<FSubList*>(context.target)->add(item)) {
            // The list takes over the item only when add succeeds.
            item->release();
            return false;
        }
        return parseHeld(kSubListItem, item, item);
    }
    default:
        return true;
    }
}

bool FXmlArchiveParser::readObject(CmArray& attributes, bool isEmpty, Context& context, FAttributes* set)
{
    if (attributes.getCount() < 1)
        return false;
    const int64 id = integerValue(attributeValue(attributes, "ID"));
    if (id == 0)
        return false;
    const char* entryName = attributeValue(attributes, "name");
    const char* className = attributeValue(attributes, "class");
    auto* list = context.kind == kObjectList ? static_cast<FObjectList*>(context.target) : nullptr;

    // Without a class the element only points at an object stored elsewhere. It needs a name even
    // inside an object list, although the list does not use it.
    if (!className) {
        if (!entryName || (!set && !list))
            return false;
        auto* reference = new FXmlReference(id);
        addReference(reference);
        if (set)
            set->setObject(entryName, reference, true);
        else if (!list->add(reference))
            reference->release();
        return true;
    }

    // The frame number is taken before the content is read, so nested instances get higher
    // numbers. If A holds B, B holds C, and D follows A, they become 0, 1, 2 and 3, and the last
    // frames are 2, 2, 2 and 3.
    const auto frame = static_cast<int32>(frames.size());
    frames.push_back({});
    const int32 enclosing = openFrame;
    openFrame = frame;
    auto* pending = new FAttributes;
    const bool read = isEmpty || parseContent(kInstance, pending);
    openFrame = enclosing;
    // Reached through the index, since nested instances may have made the vector move its
    // elements. It is set before the result is checked, so the frame of a failed read has its
    // range too.
    frames[static_cast<size_t>(frame)].last = static_cast<int32>(frames.size()) - 1;
    if (!read) {
        pending->release();
        return false;
    }
    // The filter is asked only after the content was read, so allowed instances nested in a
    // refused one are already registered and can still be linked from elsewhere.
    if (!allowed(className)) {
        // Read and dropped: references to it stay unresolved and yield null.
        pending->release();
        return true;
    }
    auto* instance = new FXmlInstance(id, pending, className);
    instances->add(instance);
    frameOf[instance] = frame;
    if (set && entryName)
        set->setObject(entryName, instance, true);
    else if (!list || !list->add(instance))
        instance->release();  // kept in instances only
    return true;
}

bool FXmlArchiveParser::readRoot(CmArray& attributes, bool isEmpty)
{
    if (!rootReferencesCell || !rootObjectsCell) {
        // A plain read collects no root objects: the element and its content
        // are skipped.
        if (isEmpty)
            return true;
        // The set only catches the named values. Instances and references inside are still
        // registered, so references elsewhere can link to an object that was read here.
        auto* discarded = new FAttributes;
        const bool ok = parseContent(kInstance, discarded);
        discarded->release();
        return ok;
    }
    const char* entryName = attributeValue(attributes, "name");
    if (!entryName)
        return false;
    // A self-closed root names an object by id and goes to the references cell; one with content
    // is a set and goes to the objects cell.
    if (isEmpty) {
        const int64 id = integerValue(attributeValue(attributes, "ID"));
        if (id == 0)
            return false;
        auto* reference = new FXmlReference(id);
        addReference(reference);
        return FAttributeList::setObject(rootReferencesCell, entryName, reference, 1);
    }
    auto* set = new FAttributes;
    if (!FAttributeList::setObject(rootObjectsCell, entryName, set, 1))
        return false;
    return parseHeld(kInstance, set, set);
}

// Nothing is left to do here: containers are finished by the code that follows their nested parse.
bool FXmlArchiveParser::endElement(const char*, void*)
{
    return true;
}

void FXmlArchiveParser::characterData(const char* text, int32 length, void* userData)
{
    if (!userData)
        return;
    Context& context = *static_cast<Context*>(userData);
    if (context.kind != kBinary || !context.target)
        return;
    auto* block = static_cast<FMemoryStream*>(context.target);
    if (length <= 0) {
        // The end of the text: the content is the bytes written; a lone
        // nibble is dropped.
        block->setSize(block->tell());
        block->trim();
        context.nibbleCount = 0;
        return;
    }
    for (int32 i = 0; i < length; ++i) {
        const int32 nibble = hexDigitValue(text[i]);
        // Spaces, line breaks and other characters that are not hex digits are skipped, so the
        // digits may be laid out freely.
        if (nibble < 0)
            continue;
        // The half-read pair is kept in the context, because a text may arrive in several calls
        // and be split between two digits. The first digit is the high half: '4' then '1' writes
        // 0x41.
        context.nibbles[context.nibbleCount++] = static_cast<uint8>(nibble);
        if (context.nibbleCount == 2) {
            const uint8 byte = static_cast<uint8>((context.nibbles[0] << 4) | context.nibbles[1]);
            block->writeRaw(&byte, 1);
            context.nibbleCount = 0;
        }
    }
}

// Walks from frame to frame with a stack. With frame 1 nested in 0 and a link from 1 to 2, frame 2
// is reachable from 0: it lies outside the range 0 to 1, but the link held by 1 falls within it.
// The seen flags end the walk when links meet again.
bool FXmlArchiveParser::reaches(int32 from, int32 to, const std::multimap<int32, int32>& links) const
{
    std::vector<bool> seen(frames.size(), false);
    std::vector<int32> waiting{from};
    seen[static_cast<size_t>(from)] = true;
    while (!waiting.empty()) {
        const int32 frame = waiting.back();
        waiting.pop_back();
        const int32 last = frames[static_cast<size_t>(frame)].last;
        if (to >= frame && to <= last)
            return true;
        // The references linked inside this instance lead on.
        for (auto link = links.lower_bound(frame); link != links.end() && link->first <= last; ++link) {
            if (!seen[static_cast<size_t>(link->second)]) {
                seen[static_cast<size_t>(link->second)] = true;
                waiting.push_back(link->second);
            }
        }
    }
    return false;
}

void FXmlArchiveParser::resolveReferences()
{
    // A reference read inside an instance and linked to it (or to anything
    // that leads back to it) would make the objects hold each other for ever:
    // such a reference stays unresolved. Links made: holder frame -> target.
    std::multimap<int32, int32> links;
    for (const PendingReference& pending : references) {
        // A reference can be used to look up an instance because both hash and compare equal by id
        // alone. Nothing is found when the object was not in the document or its class was
        // refused.
        auto* instance = static_cast<FXmlInstance*>(instances->findEqual(pending.reference));
        if (!instance)
            continue;
        const auto found = frameOf.find(instance);
        if (found == frameOf.end())
            continue;
        const int32 target = found->second;
        // A reference outside of any instance has no holder that could close a cycle, so it is
        // linked unchecked.
        if (pending.holder >= 0) {
            // Document order decides which link of a cycle is left out. If 0 refers to 1 and 1
            // back to 0, the first is linked; for the second, 0 already reaches 1, so it stays
            // null. A reference to its own holder is caught at once.
            if (reaches(target, pending.holder, links))
                continue;
            links.emplace(pending.holder, target);
        }
        pending.reference->resolve(instance);
    }
}
