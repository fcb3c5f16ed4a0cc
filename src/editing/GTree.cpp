#include "editing/GTree.h"

#include "containers/CmLinkedList.h"
#include "editing/GTreeInformer.h"

GTreeEntry::GTreeEntry(CmObject* object) : data(object)
{
    if (data)
        data->addRef();
}

GTreeEntry::~GTreeEntry()
{
    for (GTreeEntry* child : children)
        delete child;
    if (data)
        data->release();
}

CmObject* GTree::clone() const
{
    return nullptr;
}

GTree::GTree(const char* rootName, CmObject* rootData, int32 flags)
    : rootName(rootName ? rootName : ""), root(new GTreeEntry(rootData)), flags(flags)
{
    root->expanded = true;
}

GTree::~GTree()
{
    delete root;
}

void GTree::collect(GTreeEntry* entry)
{
    if (entry->collected || !informer || !entry->data)
        return;
    entry->collected = true;
    if (!informer->canHaveChildren(entry->data, nullptr))
        return;
    CmLinkedList found;
    found.setOwnership(CmContainer::kShared);
    informer->collectChildren(entry->data, &found);
    CmIterator* iterator = found.newIterator();
    while (CmObject* object = iterator ? iterator->next() : nullptr)
        entry->children.push_back(new GTreeEntry(object));
    delete iterator;
}

void GTree::expand(GTreeEntry* entry, bool state)
{
    collect(entry);
    entry->expanded = state;
    for (GTreeEntry* child : entry->children)
        expand(child, state);
}

void GTree::setAllExpanded(bool state)
{
    expand(root, state);
    root->expanded = true;
}

void GTree::rebuildRoot()
{
    for (GTreeEntry* child : root->children)
        delete child;
    root->children.clear();
    root->collected = false;
}

GTreeIterator::GTreeIterator(GTree* tree, int32 filter) : filter(filter)
{
    if (tree)
        pending.push_back(tree->getRoot());
}

GTreeEntry* GTreeIterator::next()
{
    for (;;)
    {
        if (pending.empty())
            return nullptr;
        GTreeEntry* entry = pending.back();
        pending.pop_back();
        if (!(filter & 8) || entry->expanded)
            for (auto child = entry->children.rbegin(); child != entry->children.rend(); ++child)
                pending.push_back(*child);
        const bool isRoot = first;
        first = false;
        if (isRoot && (filter & 1))
            continue;
        return entry;
    }
}
