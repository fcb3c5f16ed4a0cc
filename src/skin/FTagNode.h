#pragma once
#include <vector>

#include "core/FString.h"

// A node of the skin description tree: one per element of "skin.xml", with
// its "name" and "data" texts, its parent (not owned) and its children
// (owned, in document order). The kind of a node is a property of its class
// (getTagIndex); isKindOf answers true for the class's own kind, those of its
// base element classes and 0. Destroying a node destroys its children.
// Main thread.
// TODO: the skin description model adds the element table, attribute and
// binary forms, sorted children, properties and the searches.
class FTagNode
{
public:
    // Node kinds used by the colour scheme.
    static constexpr int32 kCursor = 14;
    static constexpr int32 kColor = 22;
    static constexpr int32 kSize = 23;
    static constexpr int32 kFont = 38;

    FTagNode();
    explicit FTagNode(const char* name);
    FTagNode(const FTagNode&) = delete;
    FTagNode& operator=(const FTagNode&) = delete;
    virtual ~FTagNode();

    virtual int32 getTagIndex() const { return 0; }
    virtual bool isKindOf(int32 kind) const { return kind == 0; }

    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    const char* getData() const { return data.text(); }
    void setData(const char* text) { data = text ? text : ""; }

    FTagNode* getParent() const { return parent; }
    int32 countChildren() const { return int32(children.size()); }
    // Null outside 0..count - 1.
    FTagNode* getChild(int32 index) const;

    // Sets the child's parent to this node and appends it; the node owns it.
    bool appendChild(FTagNode* child);
    // Removes, without deleting, every child whose getTagIndex is the kind;
    // the caller must already hold them. Answers how many went.
    int32 removeChildrenOfKind(int32 kind);

private:
    FTagNode* parent = nullptr;
    std::vector<FTagNode*> children;
    FString name;
    FString data;
};
