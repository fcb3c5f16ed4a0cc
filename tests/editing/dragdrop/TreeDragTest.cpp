// An entry of a tree view dragged onto another folder of the same view with
// a scripted drag: it moves there, and undo moves it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DragTestSupport.h"
#include "commands/GActionProcessor.h"
#include "editing/GSelection.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/controls/ControlTestSupport.h"

namespace {

using Kind = tp::DragStep::Kind;

// Plays a whole drag inside one tree view and then undoes it. The steps are stored as a script
// first, trackDrag runs them through the window to the viewer, and the move goes through the
// default action processor, which is why the fixture installs its own. The tree has two folders,
// and only the one that the entry leaves is open.
class TreeDragTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        tp::HeadlessDrag::reset();
        previous = GActionProcessorBase::getDefaultProcessor();
        GActionProcessorBase::setDefaultProcessor(processor);
        window = makeWindow(URect(100, 100, 400, 300));
        // Root with the folders Alpha (a1, a2) and Beta (b1); Alpha open.
        auto* tree = new GTree("Root", nullptr, 0);
        informer = new GTreeInformer(tree, 0);
        // The informer keeps the tree alive from here on, so the plain pointer stays good as long
        // as the informer does.
        tree->release();
        alpha = tree->addEntry(tree->getRoot(), "Alpha");
        for (const char* name : {"a1", "a2"})
            tree->addEntry(alpha, name)->setFlag(GTreeEntry::kMayHaveEntries, false);
        beta = tree->addEntry(tree->getRoot(), "Beta");
        tree->addEntry(beta, "b1")->setFlag(GTreeEntry::kMayHaveEntries, false);
        // An entry of a closed folder has no row, and the test needs the row of a1 to start the
        // drag.
        tree->setExpanded(alpha, true);
        view = new GTreeView(URect(0, 0, 300, 200), informer, 0, 0, 0);
        window->addSubView(view);
        viewer = view->getViewer();
        deliver();
    }
    void TearDown() override
    {
        tp::HeadlessDrag::reset();
        // The former processor becomes the default again before this one is released, which
        // happens last, after the windows are gone.
        GActionProcessorBase::setDefaultProcessor(previous);
        informer->release();
        ControlFixture::TearDown();
        processor->release();
    }
    std::vector<std::string> children(GTreeEntry* parent)
    {
        std::vector<std::string> out;
        // Follows the sibling chain, so the names come in tree order and a comparison checks the
        // order too.
        for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
            out.emplace_back(informer->getTree()->getEntryName(sub));
        return out;
    }
    // The middle of an entry's row, global.
    UPoint rowPoint(GTreeEntry* entry)
    {
        // Works only for an entry that has a row; 8 below the row's top keeps the point off the
        // border to its neighbour.
        UPoint p(40, viewer->getRowTop(viewer->getRowOfEntry(entry)) + 8);
        viewer->localToGlobal(p);
        return p;
    }

    // Made with the fixture object and so ready before SetUp installs it.
    GActionProcessor* processor = new GActionProcessor;
    GActionProcessorBase* previous = nullptr;
    DocWindow* window = nullptr;
    GTreeInformer* informer = nullptr;
    GTreeEntry* alpha = nullptr;
    GTreeEntry* beta = nullptr;
    GTreeView* view = nullptr;
    GTreeViewer* viewer = nullptr;
};

TEST_F(TreeDragTest, AnEntryDraggedOntoAFolderMovesThereAndUndoMovesItBack)
{
    GTreeEntry* a1 = alpha->getFirstSubEntry();
    // The package below takes the viewer's selection, and this is the call that makes it a1.
    viewer->scrollToEntry(a1, false, true);
    // Both points are worked out before the drag, while the rows still stand where the script
    // expects them.
    const UPoint from = rowPoint(a1);
    const UPoint onto = rowPoint(beta);
    controller->setMouseLocation(from);
    UDragPack pack(viewer->getSelection(), viewer, 0);
    // The script must be set before trackDrag, which plays it: it enters on a1, moves over Beta,
    // waits a tick there and drops.
    tp::HeadlessDrag::setScript({step(Kind::Enter, window, from.h, from.v), step(Kind::Within, window, from.h, from.v),
                                 step(Kind::Within, window, onto.h, onto.v), step(Kind::Tick, window, onto.h, onto.v),
                                 step(Kind::Drop, window, onto.h, onto.v)});
    EXPECT_EQ(pack.trackDrag(), 1) << "moved";
    deliver();
    // The moved entry comes after the one that was already there.
    EXPECT_EQ(children(beta), (std::vector<std::string>{"b1", "a1"}));
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a2"}));
    processor->undo();
    deliver();
    EXPECT_EQ(children(beta), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(children(alpha).size(), 2u);
}

}  // namespace
