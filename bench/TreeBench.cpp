// A tree of 100,000 entries (1,000 folders of 100) loaded and expanded
// through an informer, against building the same entries with addEntry and
// expanding the folders. The program objects exist before the timing; each
// iteration makes the tree and lets it go.
#include <benchmark/benchmark.h>

#include <vector>

#include "containers/CmContainer.h"
#include "editing/GTree.h"
#include "editing/GTreeInformer.h"

namespace {

// Times two ways of filling a GTree from one shared set of nodes: an informer asked for a folder's
// children, and explicit addEntry calls. Both cases fetch the static model before their loop, so
// building it is not timed, while making and releasing the tree is. Both report the same item
// count, which keeps their rates comparable.
constexpr int kFolders = 1000;
constexpr int kPerFolder = 100;

// A program object: a folder knows its children.
class Node : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    std::vector<Node*> children;
    bool folder = false;
};

struct Model
{
    Model()
    {
        root.folder = true;
        // Both vectors get their full size before an address is taken; growing either later could
        // move the nodes and leave dangling pointers in children.
        folders.resize(kFolders);
        leaves.resize(size_t(kFolders) * kPerFolder);
        for (int f = 0; f < kFolders; ++f)
        {
            Node& folder = folders[size_t(f)];
            folder.folder = true;
            root.children.push_back(&folder);
            // Leaves lie folder by folder in one vector: folder 2, leaf 5 is index 2 * 100 + 5 =
            // 205.
            for (int l = 0; l < kPerFolder; ++l)
                folder.children.push_back(&leaves[size_t(f) * kPerFolder + size_t(l)]);
        }
    }
    Node root;
    std::vector<Node> folders;
    std::vector<Node> leaves;
};

Model& model()
{
    static Model shared;
    return shared;
}

class NodeInformer : public GTreeInformer
{
public:
    explicit NodeInformer(GTree* tree) : GTreeInformer(tree, 0) {}
    // The cast is unchecked, so objects reaching the informer must be Nodes, the root included.
    bool canHaveChildren(CmObject* object, CmObject*) override { return static_cast<Node*>(object)->folder; }
    bool getSubObjects(CmObject* object, CmContainer* list, int32& resultFlags) override
    {
        resultFlags |= 0x2;  // in their final order
        for (Node* child : static_cast<Node*>(object)->children)
            list->add(child);
        return true;
    }
};

void loadTreeThroughInformer(benchmark::State& state)
{
    Model& nodes = model();
    for (auto _ : state)
    {
        auto* tree = new GTree(nullptr, &nodes.root, 0);
        auto* informer = new NodeInformer(tree);
        tree->setAllExpanded(true);
        benchmark::DoNotOptimize(tree->getLastId());
        informer->release();
        tree->release();
    }
    // 1,000 * (100 + 1) = 101,000 items an iteration: folders and leaves, without the root.
    state.SetItemsProcessed(state.iterations() * (kFolders * (kPerFolder + 1)));
}
BENCHMARK(loadTreeThroughInformer)->Unit(benchmark::kMillisecond);

void buildTreeWithAddEntry(benchmark::State& state)
{
    Model& nodes = model();
    for (auto _ : state)
    {
        auto* tree = new GTree(nullptr, &nodes.root, 0);
        GTreeEntry* root = tree->getRoot();
        for (Node& folder : nodes.folders)
        {
            GTreeEntry* entry = tree->addEntry(root, &folder, nullptr, -1);
            // Leaves are marked by hand here; NodeInformer answers the same question in
            // canHaveChildren.
            for (Node* leaf : folder.children)
                tree->addEntry(entry, leaf, nullptr, -1)->setFlag(GTreeEntry::kMayHaveEntries, false);
            // A folder is expanded once its leaves are in, and the root after the last folder.
            tree->setExpanded(entry, true);
        }
        tree->setExpanded(root, true);
        benchmark::DoNotOptimize(tree->getLastId());
        tree->release();
    }
    state.SetItemsProcessed(state.iterations() * (kFolders * (kPerFolder + 1)));
}
BENCHMARK(buildTreeWithAddEntry)->Unit(benchmark::kMillisecond);

}  // namespace
