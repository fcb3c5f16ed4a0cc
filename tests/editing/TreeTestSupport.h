#pragma once
#include <map>
#include <string>
#include <vector>

#include "containers/CmContainer.h"
#include "core/GModel.h"
#include "editing/GTree.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"

// A small program model for tree tests: named models, some of them folders
// whose children the informer hands out on demand, counting each request.
class TestInformer : public GTreeInformer
{
public:
    TestInformer(GTree* tree, uint32 flags = 0) : GTreeInformer(tree, flags) {}
    ~TestInformer() override
    {
        for (GModel* model : models)
            model->release();
    }

    // A model owned by the informer (the tree only points at it).
    GModel* make(const char* name)
    {
        auto* model = new GModel(name);
        models.push_back(model);
        return model;
    }
    // A folder model with children of these names.
    GModel* folder(const char* name, const std::vector<std::string>& children)
    {
        GModel* model = make(name);
        folders[model];
        for (const std::string& child : children)
            folders[model].push_back(make(child.c_str()));
        return model;
    }

    bool canHaveChildren(CmObject* object, CmObject*) override { return folders.count(object) != 0; }
    bool getSubObjects(CmObject* object, CmContainer* list, int32& resultFlags) override
    {
        ++requests;
        resultFlags |= subFlags;
        auto found = folders.find(object);
        if (found == folders.end() || refuseLoading)
            return false;
        for (GModel* child : found->second)
            list->add(child);
        return true;
    }
    bool removeObjects(CmContainer*, CmObject*) override { return !refuseEdits; }
    bool moveObjects(CmContainer*, CmObject*, CmObject*) override { return !refuseEdits; }
    bool isEntryVisible(GTreeEntry* entry) override
    {
        const char* name = getName(entry->getDataObject());
        return !(name && hidden == name);
    }

    std::map<CmObject*, std::vector<GModel*>> folders;
    std::vector<GModel*> models;
    int32 requests = 0;
    int32 subFlags = 0;
    bool refuseLoading = false;
    bool refuseEdits = false;
    std::string hidden;
};

// The display names of a walk, "/"-free, depth shown by leading dots.
inline std::vector<std::string> walkNames(GTree* tree, uint32 filter, GTreeEntry* parent = nullptr)
{
    std::vector<std::string> names;
    GTreeIterator iterator = parent ? GTreeIterator(tree, parent, filter) : GTreeIterator(tree, filter);
    while (!iterator.isDone())
    {
        const int32 depth = iterator.getDepth();
        GTreeEntry* entry = iterator.next();
        const char* name = tree->getEntryName(entry);
        names.push_back(std::string(size_t(depth), '.') + (name ? name : "?"));
    }
    return names;
}

inline std::vector<std::string> childNames(GTree* tree, GTreeEntry* parent)
{
    std::vector<std::string> names;
    for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
    {
        const char* name = tree->getEntryName(sub);
        names.push_back(name ? name : "?");
    }
    return names;
}
