#pragma once
// Two small look-ups the device-node code shares: a tree node as a device
// node, and the automation face of a node's handler. Neither takes a
// reference; any thread that may touch the node.
#include "devices/IAutomationHandler.h"
#include "devices/PDeviceNode.h"

namespace devicenode {

// The node as a PDeviceNode, or null (also for null).
inline PDeviceNode* asDeviceNode(FNode* node)
{
    return node && node->isKindOf("PDeviceNode") ? static_cast<PDeviceNode*>(node) : nullptr;
}

// The handler's IAutomationHandler face, or null. The node holds the
// handler, so the face lives as long as that and no reference is kept.
inline IAutomationHandler* handlerFace(FUnknown* handler)
{
    if (!handler)
        return nullptr;
    void* face = nullptr;
    if (handler->queryInterface(IAutomationHandler::iid.bytes(), &face) != 0 || !face)
        return nullptr;
    auto* result = static_cast<IAutomationHandler*>(face);
    result->release();
    return result;
}

}  // namespace devicenode
