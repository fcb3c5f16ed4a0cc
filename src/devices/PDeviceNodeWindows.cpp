#include <cstdio>

#include "containers/CmContainer.h"
#include "devices/PDevice.h"
#include "devices/PDeviceNode.h"
#include "devices/PDeviceTree.h"
#include "editing/GEditController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/URect.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString kTextMixerChannel("Mixerchannel");
UTranslatableString kTextChildren(" children");

constexpr int32 kWindowOrigin = 100;
constexpr uint32 kEditorWindowStyle = 255;

}  // namespace

UWindow* PDeviceNode::makeViewWindow(UView* view, uint32 style)
{
    const int32 width = view->getWidth();
    const int32 height = view->getHeight();
    UWindow* window = new UDocWindow(URect(kWindowOrigin, kWindowOrigin, kWindowOrigin + width, kWindowOrigin + height),
                                     style, view->getName().text());
    window->addSubView(view);
    view->setFrame(URect(0, 0, width, height), false);
    return window;
}

UWindow* PDeviceNode::openEditorWindow(PDeviceNode* node, bool show)
{
    UView* view = node ? node->createView(0) : nullptr;
    if (!view)
        return nullptr;
    UWindow* window = nullptr;
    if (view->isKindOf("UWindow")) {
        window = static_cast<UWindow*>(view);
    } else if (UView* parent = view->getParent()) {
        // The parent holds the view already: the reference createView gave
        // goes back. A view that lives inside another view gets no window.
        view->release();
        if (!parent->isKindOf("UWindow"))
            return nullptr;
        window = static_cast<UWindow*>(parent);
    } else {
        window = makeViewWindow(view, kEditorWindowStyle);
    }
    if (show) {
        window->show();
        if (!window->getParentWindow())
            if (UDesktop* desktop = UDesktop::getDesktop())
                desktop->addChildWindow(window);
    }
    return window;
}

int32 PDeviceNode::openSelectedNode(CmContainer* selection)
{
    if (!selection || selection->getCount() == 0)
        return 0;
    CmIterator* iterator = selection->newIterator();
    CmObject* first = iterator ? iterator->next() : nullptr;
    delete iterator;
    if (first && first->isKindOf("PDeviceNode"))
        openEditorWindow(static_cast<PDeviceNode*>(first), true);
    return 0;
}

PDeviceNode* PDeviceNode::buildNodeMenu(PDeviceTree* tree, CmObject* target, UMenu* menu, PDeviceNode* node,
                                        int32& counter, int32 wanted)
{
    if (!node)
        return nullptr;
    FString name;
    getDisplayName(node, name);
    if (node->countPresetBanks() > 0) {
        if (menu)
            menu->appendItem(name.text(), counter, target, nullptr, 0);
        else if (counter == wanted)
            return node;
        ++counter;
    }
    if (node->countChildren() == 0)
        return nullptr;
    UMenu* submenu = menu;
    if (menu && (!tree || node != tree->getRootNode())) {
        // The root's children sit at the top level; every other node's in
        // a submenu of their own.
        name.append(kTextChildren.getText());
        submenu = new UMenu(name.text());
    }
    PDeviceNode* found = nullptr;
    for (int32 i = 0; i < node->countChildren() && !found; ++i) {
        FNode* child = node->getChild(i);
        if (child && child->isKindOf("PDeviceNode"))
            found = buildNodeMenu(tree, target, submenu, static_cast<PDeviceNode*>(child), counter, wanted);
    }
    if (submenu && submenu != menu) {
        if (submenu->getItemCount() == 0)
            submenu->release();
        else
            menu->addItem(submenu);
    }
    return found;
}

void PDeviceNode::getDisplayName(PDeviceNode* node, FString& out)
{
    if (!node) {
        out.assign("");
        return;
    }
    out = node->getName();
    if (!out.isEmpty() || !node->isKindOf("PChannel"))
        return;
    out.assign(kTextMixerChannel.getText());
    if (node->isKindOf("PMidiChannel"))
        return;
    PDevice* device = node->getDevice();
    const int32 index = device ? device->getChannelIndex(node) : -1;
    char number[16];
    std::snprintf(number, sizeof(number), " %d", index + 1);
    out.append(number);
}

CmObject* PDeviceNode::findDeviceTreeController(CmObject* model)
{
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* window = desktop ? desktop->findWindowForModel("UWindow", model) : nullptr;
    IController* controller = window ? window->getController() : nullptr;
    CmObject* object = controller ? controller->getObject() : nullptr;
    if (!object || !object->isKindOf("GEditController"))
        return nullptr;
    CmObject* edited = static_cast<GEditController*>(object)->getEditedObject();
    return edited && edited->isKindOf("PDeviceTreeController") ? edited : nullptr;
}
