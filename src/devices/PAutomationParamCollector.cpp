/*
 * Walks a subtree breadth first, saving the normalized value of each automatable parameter that a
 * handler covers, and reports old and new values on destruction. The change must happen between
 * the two. Nodes and values are held as plain pointers, so they must outlive the collector.
 */
#include "devices/PAutomationParamCollector.h"

#include <cmath>

#include "devices/IAutomationHandler.h"
#include "devices/PDeviceNodeCasts.h"

using devicenode::asDeviceNode;
using devicenode::handlerFace;

PAutomationParamCollector::PAutomationParamCollector(double time, PDeviceNode* root, int32 limit)
    : time(time), entries(0, 10)
{
    entries.removeAll();
    if (!root)
        return;
    CmTArray<PDeviceNode*> queue(0, 10);
    queue.add(root);
    for (int32 head = 0; head < queue.getCount(); ++head) {
        PDeviceNode* node = queue.at(head);
        PDeviceNode* handlerNode = nullptr;
        // The node's own handler wins, then the nearest ancestor's. An ancestor with the scope
        // flag is still asked, but ends the climb.
        for (PDeviceNode* walk = node; walk; walk = asDeviceNode(walk->getParent())) {
            if (walk->getAutomationHandler()) {
                handlerNode = walk;
                break;
            }
            if (walk != node && (walk->getNodeFlags() & PDeviceNode::kAutomationScope) != 0)
                break;
        }
        if (handlerNode) {
            for (int32 i = 0; i < node->countParameters(); ++i) {
                int32 tag = 0;
                if (!node->getAutomatableTag(i, tag))
                    continue;
                UValue* value = node->getParameter(tag);
                if (!value)
                    continue;
                entries.add(State{handlerNode, value, value->getNormalized()});
                // With a limit of 2 the third entry empties the list, leaving the destructor
                // nothing to report; 0 or less sets no limit.
                if (limit > 0 && entries.getCount() > limit) {
                    entries.removeAll();
                    return;
                }
            }
        }
        for (int32 i = 0; i < node->countChildren(); ++i) {
            PDeviceNode* child = asDeviceNode(node->getChild(i));
            if (child && (child->getNodeFlags() & PDeviceNode::kAutomationScope) == 0)
                queue.add(child);
        }
    }
}

PAutomationParamCollector::~PAutomationParamCollector()
{
    for (int32 i = 0; i < entries.getCount(); ++i) {
        const State& state = entries.at(i);
        IAutomationHandler* face = handlerFace(state.node->getAutomationHandler());
        if (!face)
            continue;
        UValue* value = state.value;
        const int32 now = value->getValue();
        // Changes stay off while the old value is put back for the first point. The current value
        // returns before they are enabled again.
        value->enableChanges(false);
        value->setValue(PDeviceNode::valueFromNormalized(value, state.saved));
        value->setEditing(true);
        face->recordAutomation(time, state.node, value);
        value->setValue(now);
        face->recordAutomation(time, state.node, value);
        value->setEditing(false);
        value->enableChanges(true);
    }
}
