#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FMemoryStream.h"

class CmContainer;

// A named node of a tree: a name, a parent (a plain pointer, no count held)
// and an ordered list of children. Sibling names are kept unique ("Bass",
// "Bass 2", "Bass 3") by setName, addChild and insertChild; a node is
// addressed from an ancestor by its names joined with backslashes
// ("A\B"). Adding a child hands the caller's reference to the parent;
// removeChild hands it back; removeAllChildren and the destructor drop one
// per child. A destroyed node detaches itself from its parent and children.
// One thread: trees are used on the main thread.
class FNode : public CmObject
{
    CM_REGISTERED_CLASS(FNode, CmObject)

public:
    FNode();
    // Sets the parent pointer (the node is not yet its child), then the name,
    // made unique among the parent's present children.
    FNode(const char* name, FNode* parent);
    // Copies the name and the parent pointer; starts without children.
    FNode(const FNode& other);
    ~FNode() override;
    FNode& operator=(const FNode&) = delete;

    virtual bool hasSameName(const FNode* other) const;
    virtual const FString& getName() const { return name; }
    // Unique among the siblings: a taken name gets " 2", " 3" and so on.
    // Null empties the name; an empty text on a node without parent changes
    // nothing.
    void setName(const char* text);
    // The id path relative to stop (or to the root); always true.
    virtual bool getIdString(FString& out, const FNode* stop = nullptr) const;
    // By name, then by the untranslated form of a translated name.
    virtual FNode* findChild(const char* name) const;
    virtual FNode* getParent() const { return parent; }
    virtual int32 countChildren() const;
    virtual FNode* getChild(int32 index) const;
    // Takes over the caller's reference. True (and nothing changes) when the
    // node is a child already; false for null.
    virtual bool addChild(FNode* node);
    // At index 0..count; -1 means the end. False for null or a bad index.
    virtual bool insertChild(FNode* node, int32 index);
    // Hands the child's reference back to the caller. The node's parent
    // pointer is cleared even when it was not a child.
    virtual bool removeChild(FNode* node);
    virtual int32 indexOfChild(const FNode* node) const;
    virtual void removeAllChildren();
    virtual int32 getIndexInParent() const;

    FNode* findChildByName(const char* name) const;
    bool hasChild(const char* name) const;
    bool setParent(FNode* newParent);
    // A backslash-separated path from this node; an empty path gives this
    // node when acceptSelf is set, a trailing backslash gives null.
    FNode* findByPath(const char* path, bool acceptSelf = true) const;
    static bool isDescendantOf(const FNode* ancestor, const FNode* node);
    bool isDescendantOf(const FNode* ancestor) const { return isDescendantOf(ancestor, this); }
    int32 countLeaves() const;
    // Adds nodes to the container (which decides about references): this
    // node first when includeSelf, then each child, after its descendants
    // when recursive.
    void collect(CmContainer& container, bool recursive, bool includeSelf);
    // Renames every later child that repeats an earlier name; true when no
    // two names were equal.
    bool makeChildNamesUnique();

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    FNode* findSibling(const char* text) const;

    FString name;
    FNode* parent = nullptr;
    CmArray* children = nullptr;
};

// The holder of a tree of nodes; the device tree derives from it and
// answers its root.
class FTree : public CmObject
{
    CM_REGISTERED_CLASS(FTree, CmObject)

public:
    FTree() = default;
    FTree(const FTree& other) = default;

    // The top node; none here.
    virtual FNode* getRoot() { return nullptr; }
};

// A node path in chunks, one per component: the tag 0x434F4E54 ("CONT")
// and the component as a length-prefixed string. Written big-endian; a
// stream written little-endian reads as well (the tag tells the order).
// One thread at a time.
class FNodeID : public FMemoryStream
{
    CM_REGISTERED_CLASS(FNodeID, FMemoryStream)

public:
    static constexpr int32 kChunkTag = 0x434F4E54;

    FNodeID();
    // The other's byte order and all its bytes (the other is rewound first).
    explicit FNodeID(FStream& other);
    FNodeID(const FNodeID& other);

    // The components joined by backslashes, the first only with
    // includeFirst. False when the first word is not the tag in either order.
    bool getPath(FString& out, bool includeFirst);
    bool isSameAs(const FNodeID& other) const;
};
