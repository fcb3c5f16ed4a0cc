#pragma once
#include <map>
#include <unordered_map>
#include <vector>

#include "archive/FAttributeArchiveBase.h"
#include "io/FXmlParser.h"

class CmHashTable;
class FAttributes;
class FXmlInstance;
class FXmlReference;

// Reads an XML attribute archive document: each container element ("member",
// "bin", "list", "obj" with content, "item" of a sub-list, "root") hands its
// content to a nested parse with a context telling what it fills; "bin"
// content is decoded from hexadecimal. Objects come back as FXmlInstance and
// FXmlReference; resolveReferences links the references once the parse is
// over. Classes the filter refuses are read and dropped. Used by
// FXmlArchive for one read; one thread. A container stays alive while its
// content is read, even when an element inside replaces it where it is
// stored, and no reference is linked where it would make an object own
// itself (a document may say so; the reference then yields null).
class FXmlArchiveParser : public FXmlParser
{
public:
    // What a nested parse fills (userData of parse).
    enum Kind : int32
    {
        kInstance = 0,     // FAttributes of an "obj" instance
        kMember = 1,       // FAttributes
        kBinary = 2,       // FMemoryStream
        kIntList = 3,      // FIntList
        kFloatList = 4,    // FFloatList
        kStringList = 5,   // FStringList
        kObjectList = 6,   // FObjectList
        kSubList = 7,      // FSubList
        kSubListItem = 8,  // FAttributes
        kDocument = 9      // target: the expected root name (const char*)
    };

    struct Context
    {
        int32 kind = kDocument;
        void* target = nullptr;
        int32 nibbleCount = 0;
        uint8 nibbles[2] = {0, 0};
    };

    // rootAttributes receives the top of a plain document; the cells receive
    // what "root" elements read (null: not collected). Neither is owned.
    FXmlArchiveParser(FStream* stream, FAttributes* rootAttributes, CmArray** rootReferencesCell,
                      CmArray** rootObjectsCell);
    ~FXmlArchiveParser() override;

    // Null or empty: every class is allowed. The filter must outlive parsing.
    void setClassFilter(const FAttributeArchiveBase::ClassFilter* filter) { classFilter = filter; }

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData) override;
    bool endElement(const char* name, void* userData) override;
    void characterData(const char* text, int32 length, void* userData) override;

    // Links every reference to the instance with its id, except where that
    // would close a cycle of ownership; the others stay null.
    void resolveReferences();
    // True once the expected root element was met at the top.
    bool sawRoot() const { return rootSeen; }

private:
    FAttributes* targetSet(const Context& context) const;
    bool parseContent(int32 kind, void* target);
    // parseContent, holding a reference to the container (the object that
    // is target) meanwhile.
    bool parseHeld(int32 kind, void* target, CmObject* container);
    void addReference(FXmlReference* reference);
    // Whether the instance read as frame `to` is reachable from frame `from`
    // through nesting and the references linked so far.
    bool reaches(int32 from, int32 to, const std::multimap<int32, int32>& links) const;
    bool readValue(const char* name, CmArray& attributes, FAttributes* set);
    bool readList(CmArray& attributes, bool isEmpty, FAttributes* set);
    bool readItem(CmArray& attributes, bool isEmpty, Context& context);
    bool readObject(CmArray& attributes, bool isEmpty, Context& context, FAttributes* set);
    bool readRoot(CmArray& attributes, bool isEmpty);
    bool allowed(const char* className) const;

    CmArray** rootReferencesCell;
    CmArray** rootObjectsCell;
    FAttributes* rootAttributes;
    CmHashTable* instances;

    // Each "obj" instance read is a frame, numbered in document order, so the
    // frames read inside frame f are those from f to its last.
    struct Frame
    {
        int32 last = 0;
    };
    std::vector<Frame> frames;
    int32 openFrame = -1;  // the innermost instance whose content is being read
    std::unordered_map<const FXmlInstance*, int32> frameOf;
    // Each reference, held, with the frame it was read in (-1: none).
    struct PendingReference
    {
        FXmlReference* reference;
        int32 holder;
    };
    std::vector<PendingReference> references;
    const FAttributeArchiveBase::ClassFilter* classFilter = nullptr;
    bool rootSeen = false;
};
