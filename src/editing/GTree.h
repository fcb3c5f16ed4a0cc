#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class GTreeInformer;

// One entry of a GTree: a data object (one reference), its child entries and
// an expanded flag. Owned by its parent entry or the tree.
struct GTreeEntry
{
    explicit GTreeEntry(CmObject* object);
    ~GTreeEntry();
    GTreeEntry(const GTreeEntry&) = delete;
    GTreeEntry& operator=(const GTreeEntry&) = delete;

    CmObject* data;
    std::vector<GTreeEntry*> children;
    bool expanded = false;
    bool collected = false;  // the children were asked of the informer
};

// A tree with one root entry whose children are collected from the tree's
// informer (GTreeInformer) on demand. rebuildRoot drops the root's entries
// and marks the tree for a new collection. Main thread only.
// TODO: the editing tools complete the tree (entry flags, sorting, the
// root name as a shown entry, partial expansion state kept across rebuilds).
class GTree : public CmObject
{
    CM_CLASS(GTree, CmObject)

public:
    // The root takes a reference to its data object.
    GTree(const char* rootName, CmObject* rootData, int32 flags);
    ~GTree() override;
    GTree(const GTree&) = delete;
    GTree& operator=(const GTree&) = delete;

    GTreeEntry* getRoot() { collect(root); return root; }
    void setInformer(GTreeInformer* newInformer) { informer = newInformer; }
    GTreeInformer* getInformer() const { return informer; }
    const FString& getRootName() const { return rootName; }
    int32 getFlags() const { return flags; }
    // Expands (collecting children) or collapses every entry.
    void setAllExpanded(bool state);
    void rebuildRoot();

private:
    void collect(GTreeEntry* entry);
    void expand(GTreeEntry* entry, bool state);

    FString rootName;
    GTreeEntry* root;
    GTreeInformer* informer = nullptr;
    int32 flags;
};

// Walks the entries of a tree depth-first (the root first). Filter bit 1
// skips the root, bit 8 walks only expanded entries' children; others are
// accepted and ignored.
class GTreeIterator
{
public:
    GTreeIterator(GTree* tree, int32 filter);
    // The next entry, null at the end.
    GTreeEntry* next();

private:
    std::vector<GTreeEntry*> pending;
    int32 filter;
    bool first = true;
};
