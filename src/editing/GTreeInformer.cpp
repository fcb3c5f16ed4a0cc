#include "editing/GTreeInformer.h"

#include <algorithm>

#include "editing/GTree.h"
#include "editing/GTreeView.h"

CmObject* GTreeInformer::clone() const
{
    return nullptr;
}

GTreeInformer::GTreeInformer(GTree* tree, int32 flags) : tree(tree), flags(flags)
{
    if (tree)
    {
        tree->addRef();
        tree->setInformer(this);
    }
}

GTreeInformer::~GTreeInformer()
{
    if (tree)
    {
        if (tree->getInformer() == this)
            tree->setInformer(nullptr);
        tree->release();
    }
}

bool GTreeInformer::getName(CmObject*, FString&)
{
    return false;
}

int32 GTreeInformer::getIcon(CmObject*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return 0;
}

bool GTreeInformer::onEntryAction(GTreeEntry*, int32, int32, GTreeView*, int32)
{
    return false;
}

bool GTreeInformer::canHaveChildren(CmObject*, CmObject*)
{
    return false;
}

bool GTreeInformer::collectChildren(CmObject*, CmContainer*)
{
    return false;
}

void GTreeInformer::getSelectedObjects(std::vector<CmObject*>& objects, bool, GTreeView* viewer)
{
    for (GTreeView* each : viewers)
    {
        if (viewer && each != viewer)
            continue;
        for (CmObject* object : each->getSelection())
            if (std::find(objects.begin(), objects.end(), object) == objects.end())
                objects.push_back(object);
    }
}

void GTreeInformer::addViewer(GTreeView* viewer)
{
    if (viewer && std::find(viewers.begin(), viewers.end(), viewer) == viewers.end())
        viewers.push_back(viewer);
}

void GTreeInformer::removeViewer(GTreeView* viewer)
{
    viewers.erase(std::remove(viewers.begin(), viewers.end(), viewer), viewers.end());
}
