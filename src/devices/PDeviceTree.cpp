#include "devices/PDeviceTree.h"

#include "devices/PDeviceNode.h"

CM_REGISTER_CLASS(PDeviceTree, FTree, 0);

PDeviceTree::PDeviceTree() : root(new PDeviceNode("Device Root", nullptr, nullptr)), treeName("Devices") {}

PDeviceTree::PDeviceTree(const PDeviceTree& other) : FTree(other), root(other.root), treeName(other.treeName)
{
    if (root)
        root->addRef();
}

PDeviceTree::~PDeviceTree()
{
    if (root)
        root->release();
}

CmObject* PDeviceTree::clone() const
{
    return new PDeviceTree(*this);
}

FNode* PDeviceTree::getRoot()
{
    return root;
}

bool PDeviceTree::addDevice(PDeviceNode* device)
{
    return root && root->addChild(device);
}

bool PDeviceTree::removeDevice(PDeviceNode* device)
{
    return root && root->removeChild(device);
}

CmObject* PDeviceTree::getItemParent(CmObject*) const
{
    return nullptr;
}

CmObject* PDeviceTree::getItemObject(CmObject* item) const
{
    return item;
}

int32 PDeviceTree::countItemChildren(CmObject* node) const
{
    return node && node->isKindOf("FNode") ? static_cast<FNode*>(node)->countChildren() : 0;
}

CmObject* PDeviceTree::getItemChild(CmObject* node, int32 index) const
{
    return node && node->isKindOf("FNode") ? static_cast<FNode*>(node)->getChild(index) : nullptr;
}
