#pragma once
#include "archive/FNode.h"
#include "core/FString.h"

class PDeviceNode;

// The tree of the studio's devices: a root node "Device Root" (owned) under
// which every device hangs as a child. A copy shares the root. Also answers
// the item questions of a tree view over the devices (every item is its own
// object; parents are not reported). Main thread.
class PDeviceTree : public FTree
{
    CM_REGISTERED_CLASS(PDeviceTree, FTree)

public:
    PDeviceTree();
    PDeviceTree(const PDeviceTree& other);
    PDeviceTree& operator=(const PDeviceTree&) = delete;
    ~PDeviceTree() override;

    FNode* getRoot() override;
    PDeviceNode* getRootNode() const { return root; }
    const FString& getTreeName() const { return treeName; }

    // Adds or removes a device as a child of the root.
    bool addDevice(PDeviceNode* device);
    bool removeDevice(PDeviceNode* device);

    // Tree view items.
    CmObject* getItemParent(CmObject* item) const;
    CmObject* getItemObject(CmObject* item) const;
    int32 countItemChildren(CmObject* node) const;
    CmObject* getItemChild(CmObject* node, int32 index) const;

private:
    PDeviceNode* root = nullptr;
    FString treeName;
};
