// A tree of 100,000 entries (1,000 folders of 100 leaves, all expanded) in a
// tree view of a shown 420 x 600 window, scrolled from top to bottom page by
// page: each page the viewer finds the newly shown rows and draws them with
// their icons, expanders and labels, one of them highlighted. Against one
// GTreeIterator walk over the same entries drawing the same icons and labels
// straight through a draw port. Both cases time the whole tree per
// iteration. Target: at most 2 times the straight walk.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BoxWindowBenchSupport.h"
#include "SchemeBenchSupport.h"
#include <cstdlib>

#include "core/FDependencies.h"
#include "editing/GSelection.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UDrawPort.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

constexpr int kFolders = 1000;
constexpr int kLeaves = 100;
constexpr int kWidth = 420;
constexpr int kHeight = 600;
constexpr int kRowHeight = 16;

// Leaves show a 16 x 16 icon; folders the built-in folder symbol.
class BenchInformer : public GTreeInformer
{
public:
    BenchInformer(GTree* tree, UBitmap* picture) : GTreeInformer(tree, 0), icon(picture) {}
    bool getEntryIcon(GTreeEntry* entry, bool, UBitmap*& out) override
    {
        out = entry->isFolder() ? nullptr : icon;
        return out != nullptr;
    }
    UBitmap* icon;
};

// A page with a grey edge; opaque, so premultiplying changes nothing.
UDIBitmap* leafIcon()
{
    auto* bitmap = new UDIBitmap(FTypes::Point(16, 16), 32);
    for (int y = 0; y < 16; ++y)
    {
        uint8* row = bitmap->getBits() + size_t(y) * bitmap->getRowBytes();
        for (int x = 0; x < 16; ++x)
        {
            const bool inside = x > 2 && x < 13 && y > 1 && y < 14;
            row[x * 4] = 255;
            row[x * 4 + 1] = inside ? 250 : 120;
            row[x * 4 + 2] = inside ? 250 : 120;
            row[x * 4 + 3] = inside ? uint8(200 + y) : 120;
        }
    }
    bitmap->pixelsChanged();
    return bitmap;
}

class TreeWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    TreeWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "tree"), icon(leafIcon())
    {
        auto* tree = new GTree("Library", nullptr, 0);
        informer = new BenchInformer(tree, icon);
        tree->release();
        char name[32];
        for (int f = 0; f < kFolders; ++f)
        {
            std::snprintf(name, sizeof(name), "Folder %d", f + 1);
            GTreeEntry* folder = tree->addEntry(tree->getRoot(), name);
            for (int l = 0; l < kLeaves; ++l)
            {
                std::snprintf(name, sizeof(name), "Entry %d.%d", f + 1, l + 1);
                tree->addEntry(folder, name)->setFlag(GTreeEntry::kMayHaveEntries, false);
            }
        }
        tree->setAllExpanded(true);
        view = new GTreeView(URect(0, 0, kWidth, kHeight), informer, 0, int32(UScrollView::kVerticalBar), -1);
        window->addSubView(view);
        viewer = view->getViewer();
        // One highlighted row.
        GTreeEntry* chosen = tree->getRoot()->getFirstSubEntry()->getFirstSubEntry()->getNextSibling();
        viewer->getSelection()->add(chosen);
        FDependencies::instance()->deliverDeferredChanges();
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
        value = view->getVerticalScrollValue();
    }
    ~TreeWindow()
    {
        informer->release();
        icon->release();
    }
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    // Every page of the tree, from the top to the bottom.
    int scrollThrough()
    {
        const int page = kHeight - kRowHeight;
        int pages = 0;
        for (int position = page;; position += page)
        {
            const int before = view->getVerticalPosition();
            view->setVerticalPosition(position);
            FDependencies::instance()->deliverDeferredChanges();
            tp::renderView(window->getRootView());
            ++pages;
            if (view->getVerticalPosition() == before)
                break;
        }
        return pages;
    }
    void rewind()
    {
        view->setVerticalPosition(0);
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }

    UDIBitmap* icon;
    BenchInformer* informer = nullptr;
    GTreeView* view = nullptr;
    GTreeViewer* viewer = nullptr;
    UValue* value = nullptr;
};

void scrollTreeTopToBottom(benchmark::State& state)
{
    TreeWindow tree;
    if (tree.viewer->getRowCount() != 1 + kFolders * (1 + kLeaves))
        state.SkipWithError("the tree does not show every entry");
    int pages = 0;
    for (auto _ : state)
    {
        pages = tree.scrollThrough();
        state.PauseTiming();
        tree.rewind();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * tree.viewer->getRowCount());
}

// One iterator walk drawing each entry's icon (or folder symbol) and label
// at its indentation through a draw port on the same window, row after row,
// wrapping at the window's bottom.
void walkAndDrawStraight(benchmark::State& state)
{
    TreeWindow tree;
    GTree* model = tree.informer->getTree();
    UView* canvas = tree.viewer;
    for (auto _ : state)
    {
        UDrawPort port(canvas);
        port.setFont(*tree.informer->getAppearance().getLabelFont());
        GTreeIterator walk(model, GTreeIterator::kEveryEntry | GTreeIterator::kExpandedOnly);
        int y = 0;
        while (!walk.isDone())
        {
            const int depth = walk.getDepth();
            GTreeEntry* entry = walk.next();
            const int x = 6 + 20 * depth;
            port.setBrush(*tree.informer->getAppearance().getBackground());
            port.fillRect(URect(0, y, kWidth, y + kRowHeight));
            if (entry->isFolder())
                tree.viewer->drawFolderSymbol(port, UPoint(x, y), false);
            else
                port.drawBitmap(tree.icon, UPoint(x + 2, y), 0);
            port.drawString(model->getEntryName(entry), URect(x + 20, y, kWidth, y + kRowHeight),
                            UDrawDevice::kAlignLeft, 3);
            y = y + kRowHeight >= kHeight ? 0 : y + kRowHeight;
        }
        tp::renderView(tree.window->getRootView());
    }
    state.SetItemsProcessed(state.iterations() * tree.viewer->getRowCount());
}

}  // namespace

BENCHMARK(scrollTreeTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(walkAndDrawStraight)->Unit(benchmark::kMillisecond)->Iterations(3);
