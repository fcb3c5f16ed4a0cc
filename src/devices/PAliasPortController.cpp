/*
 * Runs the list of missing ports: it turns a container of alias ports into sorted mapping rows,
 * builds the tree view that shows them and carries the choices out. Rows are made once, at
 * construction, and owned by the controller. Nothing touches the ports until the "modal apply"
 * message arrives, which applies the rows in order.
 */
#include "devices/PAliasPortController.h"

#include <cstring>

#include "containers/CmTOrderedArray.h"
#include "core/FMessage.h"
#include "devices/PAliasPort.h"
#include "devices/PAliasPortInformer.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "editing/GTree.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewerBase.h"
#include "frame/UTranslatableString.h"
#include "skin/FViewNode.h"

namespace {

UTranslatableString kTextMissingPorts("Missing Ports");

// The tree's informer keeps its tree; informer options as the dialog needs
// them (no rename by click, no dragging).
constexpr uint32 kInformerFlags = GTreeInformer::kNoClickRename | GTreeInformer::kNoDragging;
constexpr int32 kViewerOptions = int32(GTreeViewerBase::kHideRoot | GTreeViewerBase::kColumnHeader);
constexpr int32 kScrollStyle = 19;
constexpr int32 kScrollBarWidth = 16;

}  // namespace

PAliasPortController::PAliasPortController(const CmContainer& aliases)
{
    mappings.setOwnership(CmContainer::kOwned);
    // The aliases are put in order by the port comparer first, because the rows are appended in
    // that order and later applied in it. Objects of other classes are skipped, which makes the
    // cast back to PAliasPort below valid.
    CmTOrderedArray<PPortSorterT<PStdPortSorterComparer>> sorted(0, 10);
    CmIterator* it = aliases.newIterator();
    while (CmObject* object = it ? it->next() : nullptr)
        if (object->isKindOf("PAliasPort"))
            sorted.add(PPortSorterT<PStdPortSorterComparer>{static_cast<PPort*>(object)});
    delete it;
    for (int32 i = 0; i < sorted.getCount(); ++i)
        mappings.add(new PPortMapping(static_cast<PAliasPort*>(sorted.at(i).port)));
}

PAliasPortController::PAliasPortController(const PAliasPortController& other) : FController(other)
{
    mappings.setOwnership(CmContainer::kOwned);
    // Rows are copied one by one, so a choice changed in the copy leaves the original's row alone,
    // while the ports themselves are shared.
    for (int32 i = 0; i < other.mappings.getCount(); ++i)
        mappings.add(new PPortMapping(*static_cast<PPortMapping*>(other.mappings.at(i))));
}

PAliasPortController::~PAliasPortController() = default;

bool PAliasPortController::isA(const char* name) const
{
    return name && std::strcmp(name, "PAliasPortController") == 0;
}

bool PAliasPortController::isKindOf(const char* name) const
{
    // The qualified call tests this class's own name even when a derived class overrides isA; a
    // virtual call would then lose this name from the chain.
    return PAliasPortController::isA(name) || FController::isKindOf(name);
}

CmObject* PAliasPortController::clone() const { return new PAliasPortController(*this); }

PPortMapping* PAliasPortController::getMapping(int32 index) const
{
    return static_cast<PPortMapping*>(mappings.at(index));
}

UValue* PAliasPortController::findValue(const char*) { return nullptr; }

UView* PAliasPortController::createView(FViewNode* node, UIDescription*)
{
    // Only the node named by kMappingsView gets a view; a null or unnamed node, like any other
    // name, gets null.
    if (!node || !node->getName() || std::strcmp(node->getName(), kMappingsView) != 0)
        return nullptr;
    auto* tree = new GTree(kTextMissingPorts.getText(), this, 0);
    auto* informer = new PAliasPortInformer(tree, kInformerFlags);
    auto* view = new GTreeView(node->getRect(), informer, kViewerOptions, kScrollStyle, kScrollBarWidth);
    // The view holds the informer, the informer the tree.
    informer->release();
    tree->release();
    return view;
}

int32 PAliasPortController::notify(FMessage* message)
{
    // Answers 1 only for the message handled here; anything else, a null message included, gets 0.
    if (message && message->is("modal apply")) {
        applyMappings();
        return 1;
    }
    return 0;
}

void PAliasPortController::applyMappings()
{
    PPortRegistry* registry = PPortRegistry::instance();
    if (!registry)
        return;
    // The result of apply is not needed: a row left unmapped, or whose target is no longer
    // registered, changes nothing and the loop goes on to the next.
    for (int32 i = 0; i < mappings.getCount(); ++i)
        getMapping(i)->apply(*registry);
}
