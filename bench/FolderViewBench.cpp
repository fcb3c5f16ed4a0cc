// A folder of 20,000 files opened in a folder view with a details list
// sorted by its size column: the master tree view selects the folder, the
// folder viewer brings the folder's order in line with the column list
// (sorting its entries through the informer's comparison), sizes itself and
// draws the first page. Against std::sort of the same entries, from the
// same order, with the same comparison. Each iteration starts from the same
// scrambled order. Target: at most 2 times the plain sort.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "SchemeBenchSupport.h"
#include "core/FDependencies.h"
#include "core/GModel.h"
#include "editing/GFolderView.h"
#include "editing/GFolderViewer.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/layout/UColumnList.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

constexpr int kFiles = 20000;
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kLeftWidth = 150;
// Column numbers of the details list; the sort key is the number + 1.
constexpr int kSizeColumn = 1;
constexpr int kScrambleColumn = 2;

// A file with a size and a second number that orders the files in a
// scrambled way.
class FileModel : public GModel
{
public:
    FileModel(const char* name, int32 fileSize, int32 scrambled) : GModel(name), size(fileSize), scramble(scrambled) {}
    int32 size;
    int32 scramble;
};

// Details lists of Name, Size and Scramble, sortable; files compare by the
// column their folder is sorted by.
class FileInformer : public GTreeInformer
{
public:
    explicit FileInformer(GTree* tree) : GTreeInformer(tree, 0) {}
    bool initColumns(CmObject* described, UColumnList* list, bool) override
    {
        if (!described || list->getCount() > 0)
            return false;
        list->addColumn(200, "Name", 40, 0);
        list->addColumn(80, "Size", 40, 0);
        list->addColumn(80, "Scramble", 40, 0);
        list->setFlags(uint16(list->getFlags() | UColumnList::kSort));
        list->setSortingColumn(kSizeColumn);
        return true;
    }
    int32 compareEntries(const GTreeEntry* a, const GTreeEntry* b) override
    {
        const auto* x = static_cast<const FileModel*>(a->getDataObject());
        const auto* y = static_cast<const FileModel*>(b->getDataObject());
        if (a->getParentEntry()->getSortColumn() == kScrambleColumn)
            return x->scramble < y->scramble ? -1 : x->scramble > y->scramble ? 1 : 0;
        return x->size < y->size ? -1 : x->size > y->size ? 1 : 0;
    }
};

class FolderWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    FolderWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "folder")
    {
        auto* tree = new GTree("Disk", nullptr, 0);
        informer = new FileInformer(tree);
        tree->release();
        big = tree->addEntry(tree->getRoot(), "Big");
        small = tree->addEntry(tree->getRoot(), "Small");
        char name[32];
        uint32 seed = 12345;
        for (int i = 0; i < kFiles; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            std::snprintf(name, sizeof(name), "File %05d.wav", i);
            auto* model = new FileModel(name, int32((seed >> 8) % 1000000), int32(seed >> 4));
            models.push_back(model);
            tree->addEntry(big, model, nullptr)->setFlag(GTreeEntry::kMayHaveEntries, false);
        }
        auto* only = new FileModel("Readme", 1, 1);
        models.push_back(only);
        tree->addEntry(small, only, nullptr)->setFlag(GTreeEntry::kMayHaveEntries, false);
        big->setFlag(GTreeEntry::kSorted, true);
        tree->setExpanded(tree->getRoot(), true);

        treeView = new GTreeView(URect(0, 0, kLeftWidth, kHeight), informer, 0x1, int32(UScrollView::kVerticalBar), -1);
        window->addSubView(treeView);
        folderView = new GFolderView(URect(kLeftWidth, 0, kWidth, kHeight), treeView,
                                     int32(UScrollView::kVerticalBar | UScrollView::kHeader), -1);
        window->addSubView(folderView);
        master = treeView->getViewer();
        viewer = folderView->getViewer();
        show(small);
        tp::renderView(window->getRootView());
    }
    ~FolderWindow()
    {
        informer->release();
        for (GModel* model : models)
            model->release();
    }
    FolderWindow(const FolderWindow&) = delete;
    FolderWindow& operator=(const FolderWindow&) = delete;

    void show(GTreeEntry* folder)
    {
        viewer->showInMaster(folder);
        FDependencies::instance()->deliverDeferredChanges();
    }
    // The big folder in its scrambled order, with a sort key the list does
    // not have, and not shown.
    void scramble()
    {
        show(small);
        big->setSortKey(int16(kScrambleColumn + 1));
        big->sortSubEntries(informer->getTree());
        big->setSortKey(0);
    }
    void open()
    {
        show(big);
        tp::renderView(window->getRootView());
    }
    bool isSortedBySize() const
    {
        int32 last = -1;
        for (GTreeEntry* entry = big->getFirstSubEntry(); entry; entry = entry->getNextSibling())
        {
            const int32 size = static_cast<FileModel*>(entry->getDataObject())->size;
            if (size < last)
                return false;
            last = size;
        }
        return viewer->getRowCount() == kFiles;
    }

    FileInformer* informer = nullptr;
    GTreeEntry* big = nullptr;
    GTreeEntry* small = nullptr;
    GTreeView* treeView = nullptr;
    GFolderView* folderView = nullptr;
    GTreeViewer* master = nullptr;
    GFolderViewer* viewer = nullptr;
    std::vector<GModel*> models;
};

void openFolderSortedByColumn(benchmark::State& state)
{
    FolderWindow folder;
    for (auto _ : state)
    {
        state.PauseTiming();
        folder.scramble();
        state.ResumeTiming();
        folder.open();
    }
    if (!folder.isSortedBySize())
        state.SkipWithError("the folder is not shown sorted by size");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The same entries from the same scrambled order, sorted with the same
// comparison into a vector reserved once.
void stdSortSameEntries(benchmark::State& state)
{
    FolderWindow folder;
    std::vector<GTreeEntry*> entries;
    entries.reserve(kFiles);
    GTreeInformer* informer = folder.informer;
    for (auto _ : state)
    {
        state.PauseTiming();
        folder.scramble();
        folder.big->setSortKey(int16(kSizeColumn + 1));
        entries.clear();
        for (GTreeEntry* entry = folder.big->getFirstSubEntry(); entry; entry = entry->getNextSibling())
            entries.push_back(entry);
        state.ResumeTiming();
        std::sort(entries.begin(), entries.end(),
                  [informer](const GTreeEntry* a, const GTreeEntry* b) { return informer->compareEntries(a, b) < 0; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(openFolderSortedByColumn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(stdSortSameEntries)->Unit(benchmark::kMillisecond)->Iterations(20);
