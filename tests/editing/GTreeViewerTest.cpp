// A tree view over a plain informer of named entries on the headless window
// system: rows and their geometry, clicks, keys, type-ahead, renaming in
// place and the viewer's reaction to entries that leave the tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/GModel.h"
#include "editing/GEditController.h"
#include "editing/GEditUnitController.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "editing/UDragPack.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextEdit.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UKeyCode.h"

namespace {

// These codes go through key() as the second argument of UKeyCode. The first argument, the typed
// character, stays 0 for them.
constexpr uint8 kDown = 14;
constexpr uint8 kUp = 12;
constexpr uint8 kLeft = 11;
constexpr uint8 kRight = 13;
constexpr uint8 kHome = 10;
constexpr uint8 kEnd = 9;
constexpr uint8 kPageDown = 16;
constexpr uint8 kPageUp = 15;

// SetUp makes only the window. A test calls build() itself, because the options and tree flags
// differ from test to test, and until then the pointers below stay null.
class GTreeViewerTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // The rectangle is 300 by 200, the same size as the view that build() puts at (0, 0).
        window = makeWindow(URect(100, 100, 400, 300));
    }
    void TearDown() override
    {
        // A test that needs no tree, such as the one for option words, leaves informer null.
        if (informer)
            informer->release();
        ControlFixture::TearDown();
    }

    // Root "Root" with folders "Alpha" (a1, a2, a3) and "Beta" (b1, b2) and
    // a leaf "Gamma" (leaves cleared of the may-have-entries flag every new
    // entry starts with); Alpha expanded.
    void build(uint32 options, uint32 treeFlags = 0)
    {
        // This local hides the method tree() inside build(). The method goes through informer, so
        // it works only once that is set.
        auto* tree = new GTree("Root", nullptr, treeFlags);
        informer = new GTreeInformer(tree, 0);
        tree->release();  // the informer holds it
        GTreeEntry* root = tree->getRoot();
        alpha = tree->addEntry(root, "Alpha");
        for (const char* name : {"a1", "a2", "a3"})
            tree->addEntry(alpha, name)->setFlag(GTreeEntry::kMayHaveEntries, false);
        beta = tree->addEntry(root, "Beta");
        for (const char* name : {"b1", "b2"})
            tree->addEntry(beta, name)->setFlag(GTreeEntry::kMayHaveEntries, false);
        gamma = tree->addEntry(root, "Gamma");
        gamma->setFlag(GTreeEntry::kMayHaveEntries, false);
        // Expanded before the view exists, so the first layout already has seven rows: Root,
        // Alpha, its three leaves, Beta and Gamma. Beta stays closed.
        tree->setExpanded(alpha, true);
        view = new GTreeView(URect(0, 0, 300, 200), informer, int32(options), 0, 0);
        window->addSubView(view);
        viewer = view->getViewer();
        deliver();
    }
    // Goes through informer, so it also serves the tests that set up an informer of their own
    // instead of calling build().
    GTree* tree() const { return informer->getTree(); }
    GTreeEntry* findEntry(const char* name)
    {
        // kEveryEntry makes the walk enter collapsed folders too, so b1 and b2 are found while
        // Beta is closed. The first exact match wins, and null means that no entry has the name.
        GTreeIterator walk(tree(), GTreeIterator::kEveryEntry);
        while (GTreeEntry* entry = walk.next())
            if (std::string(tree()->getEntryName(entry)) == name)
                return entry;
        return nullptr;
    }
    // Copies the viewer's text lines into std::string for comparison. Each line carries two blanks
    // per level in front of the name, so an expected list checks depth as well as order.
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (const FString& line : view->getLines())
            out.emplace_back(line.text());
        return out;
    }
    std::vector<std::string> selected()
    {
        std::vector<std::string> out;
        // The iterator is made for the caller, who has to delete it. The names come out in the
        // order in which the selection holds its entries.
        CmIterator* it = viewer->getTreeSelection()->getEntries().newIterator();
        while (CmObject* entry = it->next())
            out.emplace_back(tree()->getEntryName(static_cast<GTreeEntry*>(entry)));
        delete it;
        return out;
    }
    // With no current entry the result is an empty string, so a comparison with an entry's name
    // fails as an ordinary mismatch.
    const char* currentName() { return viewer->getCurrent() ? tree()->getEntryName(viewer->getCurrent()) : ""; }
    bool key(uint8 code, uint8 mods = 0) { return viewer->onKeyDown(UKeyCode(0, code, mods)); }
    // A click in the middle of a row's label.
    bool clickRow(int32 index)
    {
        // Only the index is filled in; findRow supplies the entry and the depth. Other tests set
        // the entry instead and get the index from the same call.
        GTreeRow row;
        row.index = index;
        URect rect;
        EXPECT_TRUE(viewer->findRow(row) && viewer->getRowRect(row, rect));
        // The point lies 4 pixels inside the right edge, which keeps it clear of a folder's 20
        // pixel icon cell, and 8 pixels down, half of the row height of 16.
        return viewer->onMouseDown(UPoint(rect.left + rect.getWidth() - 4, rect.top + 8));
    }

    DocWindow* window = nullptr;
    // The one reference among these members that TearDown gives back. Every test that creates an
    // informer must store it here.
    GTreeInformer* informer = nullptr;
    GTreeView* view = nullptr;
    GTreeViewer* viewer = nullptr;
    // These three point at entries that belong to the tree. Once removeEntry has taken an entry
    // out, its pointer may be compared but not followed.
    GTreeEntry* alpha = nullptr;
    GTreeEntry* beta = nullptr;
    GTreeEntry* gamma = nullptr;
};

TEST_F(GTreeViewerTest, RowsFollowExpansionAndTheOptions)
{
    build(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Root", "  Alpha", "    a1", "    a2", "    a3", "  Beta", "  Gamma"}));
    EXPECT_EQ(viewer->getRowCount(), 7);
    // Beta adds b1 and b2, so 7 rows become 9. Closing Alpha then takes away three and leaves the
    // six listed. The viewer follows without a deliver() in between.
    tree()->setExpanded(beta, true);
    EXPECT_EQ(viewer->getRowCount(), 9);
    tree()->setExpanded(alpha, false);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Root", "  Alpha", "  Beta", "    b1", "    b2", "  Gamma"}));
}

TEST_F(GTreeViewerTest, HiddenRootAndHiddenLeaves)
{
    build(0x1 | 0x2);  // "hideLeaves", "hideRoot"
    // Alpha is expanded, but its entries are leaves and stay hidden, as does Gamma. Without the
    // root's row the first level starts with no indent.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Alpha", "Beta"}));
    GTreeRow row;
    row.entry = tree()->getRoot();
    EXPECT_FALSE(viewer->findRow(row)) << "the hidden root has no row";
    // Row numbers count the rows shown: Alpha is 0 and Beta is 1, as the hidden root takes no
    // number.
    EXPECT_EQ(viewer->getRowOfEntry(beta), 1);
}

TEST_F(GTreeViewerTest, RowGeometry)
{
    build(0);
    struct Case
    {
        int32 index;
        int32 depth;
        // The top is 6 + 16 * index: row 2 gives 6 + 32 = 38 and row 6 gives 6 + 96 = 102.
        int32 top;
    } cases[] = {{0, 0, 6}, {1, 1, 22}, {2, 2, 38}, {6, 1, 102}};
    for (const Case& c : cases)
    {
        GTreeRow row;
        row.index = c.index;
        ASSERT_TRUE(viewer->findRow(row)) << c.index;
        EXPECT_EQ(row.depth, c.depth) << c.index;
        URect rect;
        ASSERT_TRUE(viewer->getRowRect(row, rect));
        EXPECT_EQ(rect.left, 6 + 20 * c.depth) << c.index;
        EXPECT_EQ(rect.top, c.top) << c.index;
        EXPECT_EQ(rect.bottom, c.top + 16) << c.index;
        // Folders get the icon cell (the folder symbol), leaves none.
        const int32 icon = row.entry->isFolder() ? 20 : 0;
        const char* name = tree()->getEntryName(row.entry);
        // The width is the icon cell, the text and 4 pixels of margin. Measuring with the
        // informer's own label font keeps the expectation independent of the font's real size.
        EXPECT_EQ(rect.getWidth(), icon + UFont::getStringWidth(*informer->getAppearance().getLabelFont(), name) + 4);
    }
    EXPECT_EQ(viewer->getRowAt(2), 0) << "above the first row still gives row 0";
    // Row 6 covers 102 to 118, so 118 is the first pixel below the rows. getRowAt does not stop at
    // the last row: it answers 7 here, and it takes findRow to tell that there is no such row.
    EXPECT_EQ(viewer->getRowAt(6 + 16 * 7), 7);
    GTreeRow past;
    past.index = 7;
    EXPECT_FALSE(viewer->findRow(past));
    // The viewer fills its clip view and reaches below the last row.
    EXPECT_GE(viewer->getHeight(), 7 * 16 + 12);
    // The view answers for points of its own.
    GTreeEntry* hit = nullptr;
    int32 index = -1;
    // The height 6 + 16 + 4 = 26 falls into row 1, which runs from 22 to 38. The point 30 lies
    // just right of Alpha's indented x of 26.
    EXPECT_TRUE(view->getEntryAtPoint(UPoint(30, 6 + 16 + 4), &hit, &index));
    EXPECT_EQ(hit, alpha);
    EXPECT_EQ(index, 1);
    // The rows end at 118, so a point at 190 is inside the view but on no entry.
    EXPECT_FALSE(view->getEntryAtPoint(UPoint(30, 190), &hit, &index));
}

TEST_F(GTreeViewerTest, GridLinesTakeTheMargins)
{
    build(0x40 | 0x80);  // columnLines, rowLines
    // Without grid lines row 0 starts at 6 and level 0 at x 6. With both kinds of line the two
    // margins drop to 0.
    EXPECT_EQ(viewer->getRowTop(0), 0);
    EXPECT_EQ(viewer->getLevelX(0), 0);
}

TEST_F(GTreeViewerTest, ParsingOptionWordsFindsWordsRunTogether)
{
    int32 options = 0;
    // The first two words have no separator between them and are still both found: hideRoot gives
    // 0x2, multiSelect 0x10 and transparent 0x4000.
    GTreeView::parseTreeOptions("hideRootmultiSelect,transparent", options);
    EXPECT_EQ(options, 0x2 | 0x10 | 0x4000);
    // A null text is allowed and leaves the options as they were; it does not reset them to 0.
    GTreeView::parseTreeOptions(nullptr, options);
    EXPECT_EQ(options, 0x2 | 0x10 | 0x4000);
}

TEST_F(GTreeViewerTest, AClickSelectsAndAClickBelowTheRowsClears)
{
    build(0);
    // Row 5 is Beta: Root is 0, Alpha 1 and its three leaves are 2 to 4.
    EXPECT_TRUE(clickRow(5));
    EXPECT_EQ(selected(), (std::vector<std::string>{"Beta"}));
    EXPECT_STREQ(currentName(), "Beta");
    EXPECT_EQ(viewer->getOpenEntry(), beta) << "a folder made current is the open entry";
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kMarked));
    // The height is 6 + 160 = 166, below the last row's end at 118 but still within the view. The
    // answer is false although the click does something: it clears both the selection and the
    // current entry.
    EXPECT_FALSE(viewer->onMouseDown(UPoint(20, 6 + 16 * 10)));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(viewer->getCurrent(), nullptr);
}

TEST_F(GTreeViewerTest, TheExpanderTogglesAFolder)
{
    build(0);
    // Beta's row is 5; its expander lies 19 pixels left of its indented x.
    const URect box = GTreeViewerBase::getExpanderRect(UPoint(6 + 20, viewer->getRowTop(5)));
    EXPECT_EQ(box.getWidth(), 9);
    // The middle of the 9 pixel box.
    EXPECT_TRUE(viewer->onMouseDown(UPoint(box.left + 4, box.top + 4)));
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kExpanded));
    EXPECT_EQ(viewer->getRowCount(), 9);
    EXPECT_TRUE(selected().empty()) << "the expander does not select";
    // The same point serves again, because opening Beta adds rows only below its own row.
    EXPECT_TRUE(viewer->onMouseDown(UPoint(box.left + 4, box.top + 4)));
    EXPECT_FALSE(beta->hasFlag(GTreeEntry::kExpanded));
}

TEST_F(GTreeViewerTest, ArrowHomeEndAndPageKeys)
{
    build(0);
    struct Step
    {
        uint8 key;
        // The steps build on each other. With no current entry the first Down lands on the first
        // row, and Up on Root stays there. All seven rows, 112 pixels, fit into one page, so a
        // page key goes straight to the last or the first row.
        const char* current;
    } steps[] = {{kDown, "Root"},   {kDown, "Alpha"}, {kDown, "a1"},  {kEnd, "Gamma"}, {kUp, "Beta"},
                 {kHome, "Root"},   {kUp, "Root"},    {kPageDown, "Gamma"}, {kPageUp, "Root"}};
    for (const Step& step : steps)
    {
        key(step.key);
        EXPECT_STREQ(currentName(), step.current) << int(step.key);
        // Without a modifier the selection follows the current entry, so each step replaces it
        // instead of adding to it.
        EXPECT_EQ(selected(), (std::vector<std::string>{step.current}));
    }
}

TEST_F(GTreeViewerTest, LeftAndRightCollapseExpandAndStepToTheParent)
{
    build(0);
    // Makes the entry current and selected without a click. The tests below use this call as their
    // usual starting point.
    viewer->scrollToEntry(beta, false, true);
    EXPECT_TRUE(key(kRight));
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kExpanded));
    // The second Right finds Beta already open, so it moves to the first entry below instead of
    // expanding.
    EXPECT_TRUE(key(kRight));
    EXPECT_STREQ(currentName(), "b1") << "an expanded folder steps down";
    EXPECT_TRUE(key(kLeft));
    EXPECT_STREQ(currentName(), "Beta") << "a leaf steps to its parent";
    // Beta is current again and still open, so this Left closes it and does not go on to Root.
    EXPECT_TRUE(key(kLeft));
    EXPECT_FALSE(beta->hasFlag(GTreeEntry::kExpanded));
}

TEST_F(GTreeViewerTest, ShiftArrowsGrowAndShrinkAMultipleSelection)
{
    build(0x10);  // multiSelect
    viewer->scrollToEntry(findEntry("a1"), false, true);
    // a1 stays the fixed end of the range. Each shifted Down adds the next row, and the shifted Up
    // further down gives back a3 rather than adding a row above a1.
    key(kDown, UKeyCode::kShift);
    key(kDown, UKeyCode::kShift);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a1", "a2", "a3"}));
    key(kUp, UKeyCode::kShift);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(GTreeViewerTest, TypeAheadSelectsByTheTypedCharacters)
{
    build(0x800);  // typeAhead
    // The key selector, which collects the typed characters, has to exist once the typeAhead
    // option is set.
    ASSERT_NE(viewer->getKeySelector(), nullptr);
    // For typed text the character goes first and the key code is 0, the reverse of what key()
    // sends. A small g finds Gamma, so case does not count.
    EXPECT_TRUE(viewer->onKeyDown(UKeyCode('g', 0, 0)));
    EXPECT_STREQ(currentName(), "Gamma");
    EXPECT_FALSE(viewer->onKeyDown(UKeyCode('z', 0, 0)));
    EXPECT_STREQ(currentName(), "Gamma") << "nothing starts with \"gz\"";
    // Code 14 is kDown. Gamma is the last row, so the key cannot move on, but it still ends the
    // search. Otherwise the b below would be added to the characters typed before.
    EXPECT_TRUE(viewer->onKeyDown(UKeyCode(0, 14, 0))) << "a navigation key ends the search";
    EXPECT_TRUE(viewer->onKeyDown(UKeyCode('b', 0, 0)));
    // The search starts at Gamma, runs off the end and goes on from the top. Beta is the first row
    // shown there that begins with b.
    EXPECT_STREQ(currentName(), "Beta") << "the search wraps past the last row";
}

TEST_F(GTreeViewerTest, RenamingCommitsCancelsAndResorts)
{
    // The names are added in sorted order already, so the rows start out just as in the unsorted
    // tree.
    build(0, GTree::kSorted);
    GTreeEntry* a2 = findEntry("a2");
    GTreeRow row;
    row.entry = a2;
    ASSERT_TRUE(viewer->findRow(row));
    URect rect;
    ASSERT_TRUE(viewer->getRowRect(row, rect));

    // The first click selects, the second (on the selected label) renames.
    EXPECT_TRUE(clickRow(row.index));
    EXPECT_EQ(viewer->getEditControl(), nullptr);
    EXPECT_TRUE(clickRow(row.index));
    UTextEdit* edit = viewer->getEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(viewer->getEditMode(), GTreeViewerBase::kRenameMode);
    // Even a name of two characters gets a field of at least 60 pixels, which leaves room to type
    // a longer one.
    EXPECT_GE(edit->getFrame().getWidth(), 60);

    // Cancelled: the name stays.
    edit->setText("zz");
    // Disabling the control's value marks the edit as cancelled. setEditControl(nullptr) closes
    // the field either way, but takes over the text only while the value is enabled.
    edit->getValue()->setEnabled(false);
    viewer->setEditControl(nullptr);
    EXPECT_EQ(viewer->getEditControl(), nullptr);
    EXPECT_STREQ(a2->getName(), "a2");

    // Committed in a sorted tree: the entry moves to its new place.
    ASSERT_TRUE(viewer->renameEntry(a2));
    // a9 sorts behind a3, so the entry moves from second to third place under Alpha.
    viewer->getEditControl()->setText("a9");
    viewer->setEditControl(nullptr);
    EXPECT_STREQ(a2->getName(), "a9");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Root", "  Alpha", "    a1", "    a3", "    a9", "  Beta", "  Gamma"}));

    // An empty name changes nothing.
    ASSERT_TRUE(viewer->renameEntry(a2));
    // The value is still enabled here, so this runs the commit and not the cancel. It is the empty
    // text itself that is turned down.
    viewer->getEditControl()->setText("");
    viewer->setEditControl(nullptr);
    EXPECT_STREQ(a2->getName(), "a9");
}

TEST_F(GTreeViewerTest, TheResetMessageOfAnOldControlIsIgnored)
{
    build(0);
    ASSERT_TRUE(viewer->renameEntry(beta));
    // The tag ties a reset message to one edit control. A message that arrives after its control
    // has been replaced can be told apart by it.
    const int32 tag = viewer->getEditControl()->getValue()->getTag();
    auto* stale = new FMessage("ResetEditControl");
    stale->setIntAttr("Tag", tag + 1);
    // A message with a foreign tag still gets the answer 1, yet the open field stays.
    EXPECT_EQ(viewer->notify(stale), 1);
    stale->release();
    EXPECT_NE(viewer->getEditControl(), nullptr);
    auto* reset = new FMessage("ResetEditControl");
    reset->setIntAttr("Tag", tag);
    // With this attribute set the field closes without taking over its text, so the name Other set
    // below is lost and Beta keeps its name.
    reset->setIntAttr("Canceled", 1);
    viewer->getEditControl()->setText("Other");
    EXPECT_EQ(viewer->notify(reset), 1);
    reset->release();
    EXPECT_EQ(viewer->getEditControl(), nullptr);
    EXPECT_STREQ(beta->getName(), "Beta");
}

TEST_F(GTreeViewerTest, EditTagsCountDownAndWrap)
{
    // The counter belongs to the class, not to a viewer, so where it stands depends on the tests
    // run before. Only its upper bound can be checked here.
    const int32 first = GTreeViewerBase::takeEditTag();
    EXPECT_LE(first, -1000);
    int32 tag = first;
    // The values from -1000 down to -9999 are 9000 in number, so 9000 steps are enough for a full
    // round. From -1005 it takes 8994 steps to reach -9999 and one more to get back to -1000.
    for (int32 i = 0; i < 9000 && tag != -1000; ++i)
        tag = GTreeViewerBase::takeEditTag();
    EXPECT_EQ(tag, -1000) << "after -9999 the counter starts again at -1000";
}

TEST_F(GTreeViewerTest, TheOpenFolderStaysOpenAcrossAMoveButNotAcrossADeletion)
{
    build(0);
    GTreeEntry* a1 = findEntry("a1");
    viewer->scrollToEntry(a1, false, true);
    // a1 is a leaf, so making it current opens the folder that holds it.
    ASSERT_EQ(viewer->getOpenEntry(), alpha);

    // A move: Alpha is announced as removed, then comes back in the tree.
    alpha->setFlag(GTreeEntry::kReloading, true);
    // The update of an entry flagged kReloading is the announcement that it is about to leave. The
    // viewer lets go of the folder and keeps it as the pending entry.
    viewer->update(alpha, 0);
    alpha->setFlag(GTreeEntry::kReloading, false);
    EXPECT_EQ(GTreeViewer::getPendingReopen(), alpha);
    ASSERT_TRUE(tree()->moveEntry(alpha, beta));
    // The notice is about Gamma, which has no part in the move. It only gives the viewer the
    // occasion to reopen the pending entry, which is still found in the tree under Beta.
    viewer->update(gamma, GTreeInformer::kRedrawNotice);
    EXPECT_EQ(viewer->getCurrent(), alpha);
    EXPECT_EQ(viewer->getOpenEntry(), alpha);
    // The pending entry is kept for the class as a whole, so it has to be cleared once used or it
    // would carry over into other viewers.
    EXPECT_EQ(GTreeViewer::getPendingReopen(), nullptr);

    // A deletion: the remembered entry is gone and must not come back.
    viewer->scrollToEntry(findEntry("a3"), false, true);
    alpha->setFlag(GTreeEntry::kReloading, true);
    viewer->update(alpha, 0);
    // Kept for comparing addresses only; after removeEntry it must not be followed.
    GTreeEntry* removed = alpha;
    ASSERT_TRUE(tree()->removeEntry(alpha));
    // The tree's own change notice comes before the redraw notice. By the time the redraw could
    // reopen something, the entry is no longer in the tree.
    viewer->update(tree(), 1);
    viewer->update(gamma, GTreeInformer::kRedrawNotice);
    EXPECT_NE(viewer->getCurrent(), removed);
    EXPECT_NE(viewer->getOpenEntry(), removed);
    EXPECT_EQ(GTreeViewer::getPendingReopen(), nullptr);
}

TEST_F(GTreeViewerTest, AnOpenFolderBelowAReloadedEntryIsForgottenBeforeItGoes)
{
    build(0);
    viewer->scrollToEntry(findEntry("a1"), false, true);
    ASSERT_EQ(viewer->getOpenEntry(), alpha);
    GTreeEntry* root = tree()->getRoot();
    root->setFlag(GTreeEntry::kReloading, true);
    // Root is announced while the open folder, Alpha, lies below it. The viewer must drop Alpha at
    // this point, since a reload of Root may release it, and remembers Root instead.
    viewer->update(root, 0);
    root->setFlag(GTreeEntry::kReloading, false);
    EXPECT_EQ(viewer->getOpenEntry(), nullptr);
    EXPECT_EQ(GTreeViewer::getPendingReopen(), root);
    // Alpha goes with the reload; the next notice reopens the reloaded
    // entry without touching the released folder.
    ASSERT_TRUE(tree()->removeEntry(alpha));
    viewer->update(gamma, GTreeInformer::kRedrawNotice);
    EXPECT_EQ(viewer->getOpenEntry(), root);
    EXPECT_EQ(GTreeViewer::getPendingReopen(), nullptr);
}

TEST_F(GTreeViewerTest, ATreeChangeThatRemovesASelectedEntryEmptiesTheSelection)
{
    build(0x10);
    viewer->scrollToEntry(findEntry("a1"), false, true);
    // Adds to the selection; with multiSelect a1 stays selected beside a2.
    viewer->setEntrySelected(findEntry("a2"), true);
    ASSERT_EQ(selected().size(), 2u);
    viewer->setEntrySelected(findEntry("a1"), true);
    ASSERT_TRUE(tree()->removeEntry(findEntry("a2")));
    // The selection is not cut down to a1, although that entry is still in the tree. One removed
    // member empties it as a whole.
    viewer->update(tree(), 1);
    EXPECT_TRUE(selected().empty());
}

TEST_F(GTreeViewerTest, ExpandAllWithHiddenLeavesAndRootShowsEveryFolderFixed)
{
    build(0x1 | 0x2 | 0x8);  // hideLeaves, hideRoot, expandAll
    // Inner has no entries, but it keeps the flag that it may have some. It therefore counts as a
    // folder and is shown although leaves are hidden.
    GTreeEntry* inner = tree()->addEntry(beta, "Inner");
    tree()->setAllExpanded(true);
    viewer->update(tree(), 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Alpha", "Beta", "  Inner"}));
    viewer->scrollToEntry(beta, false, true);
    // In a plain tree this key would close the open folder; with expandAll it has no such effect.
    key(kLeft);
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kExpanded)) << "the user cannot collapse";
    GTreeRow row;
    row.entry = inner;
    ASSERT_TRUE(viewer->findRow(row));
    // Works out where the expander would be if there were one, so the refused click is aimed at
    // the right spot.
    const URect box = GTreeViewerBase::getExpanderRect(UPoint(viewer->getLevelX(row.depth), viewer->getRowTop(row.index)));
    EXPECT_FALSE(viewer->clickExpander(UPoint(box.left + 4, box.top + 4), row)) << "no expanders";
}

TEST_F(GTreeViewerTest, AColumnHeaderTakesAStripOfScrollBarHeight)
{
    // build() passes 0 as the last argument of the view. This test needs 15 there, the value that
    // comes back as the header's height, so it sets up tree and view by itself.
    auto* tree = new GTree("Root", nullptr, 0);
    informer = new GTreeInformer(tree, 0);
    tree->release();
    view = new GTreeView(URect(0, 0, 300, 200), informer, 0x16, 0, 15);  // hideRoot, header, multiSelect
    window->addSubView(view);
    ASSERT_NE(view->getHeaderView(), nullptr);
    EXPECT_EQ(view->getHeaderHeight(), 15);
    EXPECT_NE(view->getViewer()->getColumnList(), nullptr);
}

TEST_F(GTreeViewerTest, RevealingAndSelectingMatchingEntries)
{
    build(0x10);
    GTreeEntry* b2 = findEntry("b2");
    // b2 lies in a closed folder. Revealing it opens Beta, selects b2 and makes b2 itself the open
    // entry, whereas scrollToEntry on a leaf opens the folder around it.
    EXPECT_TRUE(viewer->revealEntry(b2, false));
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kExpanded));
    EXPECT_EQ(viewer->getOpenEntry(), b2);
    EXPECT_EQ(selected(), (std::vector<std::string>{"b2"}));
    EXPECT_FALSE(viewer->revealEntry(b2, false)) << "already open: nothing unless forced";
    EXPECT_TRUE(viewer->revealEntry(b2, true));

    struct EndsInTwo : GTreeFilter
    {
        bool passes(GTreeEntry* entry) override
        {
            // The name is tested for null and for empty first, because the index strlen - 1 would
            // lie before the start of an empty string.
            const char* name = entry->getName();
            return name && *name && name[std::strlen(name) - 1] == '2';
        }
    } filter;
    // Replaces the selection with the matches, expands the folders that hold them and makes the
    // first match current.
    EXPECT_TRUE(viewer->selectMatching(&filter));
    EXPECT_EQ(selected(), (std::vector<std::string>{"a2", "b2"}));
    EXPECT_TRUE(alpha->hasFlag(GTreeEntry::kExpanded));
    EXPECT_TRUE(beta->hasFlag(GTreeEntry::kExpanded));
    EXPECT_STREQ(currentName(), "a2");
}

TEST_F(GTreeViewerTest, AHeaderClickSortsTheTreeByThatColumnBothWays)
{
    build(0);
    // The view was built without a header, so the column list is attached by hand and a header
    // click is played by calling announce().
    auto* list = new UColumnList(UColumnList::kSort);
    list->addColumn(100, "Name", 40, 0);
    list->addColumn(60, "Size", 40, 0);
    viewer->setColumnList(list);
    list->setSortingColumn(1);
    list->announce(UColumnList::kSortingChanged);
    // The key is the column plus one, so column 1 gives 2. Counting from one lets the sign carry
    // the direction for column 0 too, as 0 has no negative.
    EXPECT_EQ(tree()->getRoot()->getSortKey(), 2);
    EXPECT_EQ(tree()->getRoot()->getSortColumn(), 1);
    // Descending keeps the column: the key is negated, not complemented.
    list->setFlags(uint16(list->getFlags() | UColumnList::kReverseSort));
    list->announce(UColumnList::kSortingChanged);
    // -2 still names column 1. A complement would give -3, which by the same rule would mean
    // column 2.
    EXPECT_EQ(tree()->getRoot()->getSortKey(), -2);
    EXPECT_EQ(tree()->getRoot()->getSortColumn(), 1);
    list->release();
}

// An informer that counts how often a viewer draws an entry's icon cell.
class DrawCountingInformer : public GTreeInformer
{
public:
    using GTreeInformer::GTreeInformer;
    bool getEntryIcon(GTreeEntry*, bool, UBitmap*& icon) override
    {
        // Counting is the only effect. The informer then reports that it has no icon of its own.
        ++iconsAsked;
        icon = nullptr;
        return false;
    }
    int32 iconsAsked = 0;
};

TEST_F(GTreeViewerTest, TheInformerListsTheTreeViewersAndEachHearsOfARename)
{
    auto* tree = new GTree("Root", nullptr, 0);
    // Kept under its own type as well, because the counter cannot be reached through the informer
    // member.
    auto* counting = new DrawCountingInformer(tree, 0);
    informer = counting;
    tree->release();
    GTreeEntry* entry = tree->addEntry(tree->getRoot(), "Entry");
    auto* first = new GTreeView(URect(0, 0, 150, 200), informer, 0, 0, 0);
    auto* second = new GTreeView(URect(150, 0, 300, 200), informer, 0, 0, 0);
    window->addSubView(first);
    window->addSubView(second);
    deliver();
    render(window);  // shown once: from now on the viewers draw at once

    // The viewers themselves, not the scroll views around them.
    ASSERT_EQ(informer->countViewers(), 2);
    EXPECT_EQ(informer->getViewer(0), first->getViewer());
    EXPECT_EQ(informer->getViewer(1), second->getViewer());

    // Renamed in the first, the entry is drawn again by the second.
    ASSERT_TRUE(first->getViewer()->renameEntry(entry));
    first->getViewer()->getEditControl()->setText("Renamed");
    // Set back only after the edit field is open, so the count covers nothing but the commit
    // below. No render() or deliver() follows, so the drawing has to happen within that call.
    counting->iconsAsked = 0;
    first->getViewer()->setEditControl(nullptr);
    EXPECT_STREQ(entry->getName(), "Renamed");
    EXPECT_GT(counting->iconsAsked, 0);
}

TEST_F(GTreeViewerTest, ViewersAreNotCloned)
{
    build(0);
    EXPECT_EQ(viewer->clone(), nullptr);
    EXPECT_EQ(view->clone(), nullptr);
}

// ---- drawing, checked at chosen pixels of a snapshot ----

TEST_F(GTreeViewerTest, RowsAreDrawnWithExpandersFolderSymbolsHighlightsLinesAndFocus)
{
    build(0x80);  // rowLines
    viewer->scrollToEntry(findEntry("a2"), false, true);
    // The focus frame checked below is drawn only for the view that has the focus.
    controller->setFocusView(viewer);
    render(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "tree-viewer-rows"));
    GTreeAppearance& appearance = informer->getAppearance();
    // The colour parts are 16 bits wide. Their high bytes are packed as 0xRRGGBB, the form rgbAt
    // returns: a full red of 0xFFFF becomes 0xFF0000.
    auto rgb = [](const UColor& c) { return (uint32(c.getRed() >> 8) << 16) | (uint32(c.getGreen() >> 8) << 8) | (c.getBlue() >> 8); };
    auto rowRect = [&](GTreeEntry* entry) {
        GTreeRow row;
        row.entry = entry;
        URect rect;
        EXPECT_TRUE(viewer->findRow(row) && viewer->getRowRect(row, rect));
        return rect;
    };

    // The selected label: the selection colour right of the text's margin.
    const URect a2 = rowRect(findEntry("a2"));
    // Two pixels from the right lies within the 4 pixels of margin behind the text, so no letter
    // can cover the point.
    EXPECT_EQ(rgbAt(window, a2.right - 2, a2.top + 3), rgb(appearance.getColor(1)));
    // Its focus frame, in colour 0, on the label's left edge.
    EXPECT_EQ(rgbAt(window, a2.left, a2.top + 8), rgb(appearance.getColor(0)));
    // An unselected label's background is the list's.
    const URect a1 = rowRect(findEntry("a1"));
    const uint32 back = rgb(appearance.getBackground()->getColor());
    EXPECT_EQ(rgbAt(window, a1.right - 2, a1.top + 3), back);

    // Folders get the built-in folder symbol, filled in colour 4.
    const URect alphaRect = rowRect(alpha);
    // The middle of the 20 pixel wide icon cell, well inside the symbol's outline.
    EXPECT_EQ(rgbAt(window, alphaRect.left + 10, alphaRect.top + 10), rgb(appearance.getColor(4)));

    // Expanders: a white box, the triangle dark inside; open (Alpha) points
    // down, closed (Beta) right, so their top middles differ.
    const URect open = GTreeViewerBase::getExpanderRect(UPoint(alphaRect.left, alphaRect.top));
    const URect closed = GTreeViewerBase::getExpanderRect(UPoint(rowRect(beta).left, rowRect(beta).top));
    EXPECT_EQ(rgbAt(window, open.left + 1, open.bottom - 2), 0xFFFFFFu);
    // Only the lowest byte, blue, is looked at. The white of the box has 0xFF there, so anything
    // below 0x80 belongs to the triangle.
    auto dark = [&](int32 h, int32 v) { return (rgbAt(window, h, v) & 0xFF) < 0x80; };
    EXPECT_TRUE(dark(open.left + 4, open.top + 3)) << "open: the triangle's wide edge on top";
    EXPECT_FALSE(dark(open.left + 4, open.bottom - 2));
    EXPECT_TRUE(dark(closed.left + 3, closed.top + 4)) << "closed: the wide edge on the left";
    EXPECT_FALSE(dark(closed.right - 2, closed.top + 2));
    // The root (depth 0) and leaves have no expander.
    const URect rootRect = rowRect(tree()->getRoot());
    const URect none = GTreeViewerBase::getExpanderRect(UPoint(rootRect.left, rootRect.top));
    // On a white background a missing box could not be told from a white one. In that case the
    // check is that the spot is not black; otherwise that it is not white.
    EXPECT_NE(rgbAt(window, none.left + 4, none.top + 4), 0xFFFFFFu == back ? 0u : 0xFFFFFFu);

    // Row lines in colour 7 along each row's top, away from labels.
    EXPECT_EQ(rgbAt(window, 280, viewer->getRowTop(3)), rgb(appearance.getColor(7)));
    EXPECT_EQ(rgbAt(window, 280, viewer->getRowTop(3) + 5), back);
}

TEST_F(GTreeViewerTest, WithoutIconsDottedLinesConnectTheRows)
{
    build(0x20);  // noIcons
    render(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "tree-viewer-lines"));
    GTreeAppearance& appearance = informer->getAppearance();
    const UColor& line = appearance.getColor(5);
    const uint32 lineRgb = (uint32(line.getRed() >> 8) << 16) | (uint32(line.getGreen() >> 8) << 8) | (line.getBlue() >> 8);
    // Alpha's vertical line at its x + 10 runs down through its children's
    // rows, dotted: of two neighbouring pixels one is drawn.
    const int32 x = viewer->getLevelX(1) + 10;
    // Row 3 is a2, the middle one of Alpha's children, so the line has to pass through it to reach
    // a3.
    const int32 y = viewer->getRowTop(3) + 4;
    const bool either = rgbAt(window, x, y) == lineRgb || rgbAt(window, x, y + 1) == lineRgb;
    EXPECT_TRUE(either);
    // No icon cells: a label starts at the indented x.
    GTreeRow row;
    row.entry = alpha;
    URect rect;
    ASSERT_TRUE(viewer->findRow(row) && viewer->getRowRect(row, rect));
    EXPECT_EQ(rect.left, viewer->getLevelX(1));
}

// ---- edit commands and drops, undone through the action processor ----

class GTreeViewerCommandTest : public GTreeViewerTest
{
protected:
    void SetUp() override
    {
        GTreeViewerTest::SetUp();
        // The default processor is shared by the whole program, so the one found here is put back
        // in TearDown.
        previous = GActionProcessorBase::getDefaultProcessor();
        GActionProcessorBase::setDefaultProcessor(processor);
    }
    void TearDown() override
    {
        // The old processor is put back first, so the default never points to the released one
        // while the views are taken down. The models give up their references last.
        GActionProcessorBase::setDefaultProcessor(previous);
        GTreeViewerTest::TearDown();
        processor->release();
        for (GModel* model : models)
            model->release();
    }
    // Sends the "Edit" command as the edit controller does.
    int32 command(const char* name, bool check)
    {
        auto* action = new GAction("Edit", name);
        // CanInterpret only asks whether the command is possible, and Interpret carries it out.
        auto* message = new FMessage(check ? "CanInterpret" : "Interpret");
        message->setObjectAttr("Action", action, 0);
        // The viewer has answered when notify returns, so message and action can be released right
        // after. The number is passed on as it is, since the tests tell apart -1, 0, 1 and 2.
        const int32 answer = viewer->notify(message);
        message->release();
        action->release();
        deliver();
        return answer;
    }
    GModel* model(const char* name)
    {
        // The list keeps the reference until TearDown, so a test can hand the model to a package
        // without releasing it.
        models.push_back(new GModel(name));
        return models.back();
    }
    // Reads the tree and not the rows, so closed folders and hidden leaves make no difference.
    // Only direct children are listed, in sibling order.
    std::vector<std::string> children(GTreeEntry* parent)
    {
        std::vector<std::string> out;
        for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
            out.emplace_back(tree()->getEntryName(sub));
        return out;
    }

    GActionProcessor* processor = new GActionProcessor;
    GActionProcessorBase* previous = nullptr;
    std::vector<GModel*> models;
};

TEST_F(GTreeViewerCommandTest, DeleteRemovesTheSelectionAndUndoBringsItBack)
{
    build(0x10);
    EXPECT_EQ(command("Delete", true), 0) << "nothing selected";
    viewer->scrollToEntry(findEntry("a2"), false, true);
    viewer->setEntrySelected(findEntry("a3"), true);
    EXPECT_EQ(command("Delete", true), 1);
    EXPECT_EQ(command("Delete", false), 1);
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a1"}));
    // a2 was in row 3. With a2 and a3 gone the rows are Root, Alpha, a1 and Beta, so row 3 is now
    // Beta.
    EXPECT_STREQ(currentName(), "Beta") << "the row where the first deleted one was";
    // Both entries were deleted by one command, so a single undo brings back both.
    processor->undo();
    deliver();
    // Undone last to first, each one back at the end of its parent.
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a1", "a3", "a2"}));
}

TEST_F(GTreeViewerCommandTest, DeletingTheRootAloneChangesNothing)
{
    build(0);
    viewer->scrollToEntry(tree()->getRoot(), false, true);
    // The answer 1 says that the command was taken, not that an entry was deleted; the row count
    // below shows that none was.
    EXPECT_EQ(command("Delete", false), 1);
    EXPECT_EQ(viewer->getRowCount(), 7);
}

TEST_F(GTreeViewerCommandTest, SelectAllAndNone)
{
    build(0);
    EXPECT_EQ(command("Select All", true), 0) << "only with multiSelect";
    viewer->scrollToEntry(findEntry("a1"), false, true);
    EXPECT_EQ(command("Select None", false), 1);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(command("Select None", true), 0);
}

TEST_F(GTreeViewerCommandTest, SelectAllStaysWithinTheContainerOfTheFirstEntry)
{
    build(0x10);
    // A plain entry (no data object) is the container itself.
    viewer->scrollToEntry(alpha, false, true);
    // Alpha serves as the container, so its three children are selected in its place, and Beta and
    // Gamma are left out. Carrying out this command gives 2 and not 1.
    EXPECT_EQ(command("Select All", false), 2);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_STREQ(currentName(), "a1");
}

TEST_F(GTreeViewerCommandTest, CopyNeedsTheInformersClipboardFlag)
{
    build(0);
    viewer->scrollToEntry(findEntry("a1"), false, true);
    // -1 means that the viewer does not handle the command at all. 0, as seen below, means that it
    // does but has nothing to copy.
    EXPECT_EQ(command("Copy", true), -1);
    informer->setFlags(GTreeInformer::kClipboard);
    EXPECT_EQ(command("Copy", true), 1);
    viewer->getSelection()->removeAll();
    EXPECT_EQ(command("Copy", true), 0);
}

TEST_F(GTreeViewerCommandTest, CreatingAFolderStartsRenamingItAndIsUndone)
{
    build(0);
    viewer->createFolder(beta);
    EXPECT_EQ(children(beta), (std::vector<std::string>{"b1", "b2", "New Folder"}));
    EXPECT_STREQ(currentName(), "New Folder");
    ASSERT_NE(viewer->getEditControl(), nullptr);
    // The field has to be closed before the undo, which takes away the very entry being renamed.
    // The text is unchanged, so the name stays.
    viewer->setEditControl(nullptr);
    processor->undo();
    deliver();
    EXPECT_EQ(children(beta), (std::vector<std::string>{"b1", "b2"}));
}

TEST_F(GTreeViewerCommandTest, DroppingOwnEntriesMovesThemAndUndoMovesThemBack)
{
    build(0);
    viewer->scrollToEntry(findEntry("a1"), false, true);
    // The package holds no object of its own. It names the viewer as its source, and the entries
    // to move are those selected there.
    UDragPack package(nullptr, viewer, 0);
    const int32 betaTop = viewer->getRowTop(viewer->getRowOfEntry(beta));
    EXPECT_TRUE(viewer->canAcceptDrop(UPoint(40, betaTop + 8), &package));
    // Asking whether a drop is possible also sets the informer's drop target. The drop itself
    // clears it again.
    EXPECT_EQ(informer->getDropTarget(), beta);
    EXPECT_EQ(viewer->onDrop(UPoint(40, betaTop + 8), &package), 1);
    deliver();
    EXPECT_EQ(informer->getDropTarget(), nullptr);
    EXPECT_EQ(children(beta), (std::vector<std::string>{"b1", "b2", "a1"}));
    processor->undo();
    deliver();
    // The undo puts a1 back under its old parent but at the end, not in its former first place.
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a2", "a3", "a1"}));
}

TEST_F(GTreeViewerCommandTest, AnEntryIsNotDroppedIntoItsOwnSubTree)
{
    build(0);
    viewer->scrollToEntry(alpha, false, true);
    UDragPack package(nullptr, viewer, 0);
    const int32 a1Top = viewer->getRowTop(viewer->getRowOfEntry(findEntry("a1")));
    // The point is on a1, which lies inside the dragged Alpha. Moving Alpha there would put it
    // below itself, so the drop gives 0 and the tree stays as it was.
    EXPECT_EQ(viewer->onDrop(UPoint(60, a1Top + 8), &package), 0);
    EXPECT_EQ(children(alpha).size(), 3u);
}

TEST_F(GTreeViewerCommandTest, ADropBelowTheRowsLandsInTheRootExactlyWhenTheRootIsHighlighted)
{
    build(0);
    UDragPack package;
    package.add(model("Delta"));
    // The seven rows end at 6 + 112 = 118, so the point is at 148, in the empty part of the 200
    // pixel high view.
    const UPoint below(40, viewer->getRowTop(viewer->getRowCount()) + 30);
    EXPECT_TRUE(viewer->canAcceptDrop(below, &package)) << "the highlighted root takes the drop";
    EXPECT_EQ(informer->getDropTarget(), tree()->getRoot());
    // An object from outside is added as a new entry, which gives 2. A move of the viewer's own
    // entries gives 1.
    EXPECT_EQ(viewer->onDrop(below, &package), 2);
    deliver();
    EXPECT_EQ(children(tree()->getRoot()), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    processor->undo();
    deliver();
    EXPECT_EQ(children(tree()->getRoot()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

// An informer whose root takes nothing.
class ClosedRootInformer : public GTreeInformer
{
public:
    using GTreeInformer::GTreeInformer;
    bool canAccept(CmObject* object, CmObject* target) override
    {
        // Refuses only when there is an object and the target is the root entry; a null target or
        // another entry is accepted. The kind is checked before the cast because a target may be
        // some other object.
        return !(target && target->isKindOf("GTreeEntry") && static_cast<GTreeEntry*>(target) == getTree()->getRoot() && object);
    }
};

TEST_F(GTreeViewerCommandTest, ADropBelowTheRowsIsRefusedWhenTheRootTakesNothing)
{
    auto* closedTree = new GTree("Root", nullptr, 0);
    // build() always makes a plain GTreeInformer, so this test fills in informer, view and viewer
    // itself.
    informer = new ClosedRootInformer(closedTree, 0);
    closedTree->release();
    closedTree->addEntry(closedTree->getRoot(), "Only");
    view = new GTreeView(URect(0, 0, 300, 200), informer, 0, 0, 0);
    window->addSubView(view);
    viewer = view->getViewer();
    UDragPack package;
    package.add(model("Delta"));
    const UPoint below(40, viewer->getRowTop(viewer->getRowCount()) + 30);
    EXPECT_FALSE(viewer->canAcceptDrop(below, &package));
    EXPECT_EQ(informer->getDropTarget(), nullptr);
    // The drop is tried although it was refused above: onDrop must decide for itself and not rely
    // on an earlier canAcceptDrop.
    EXPECT_EQ(viewer->onDrop(below, &package), 0);
    EXPECT_EQ(children(closedTree->getRoot()), (std::vector<std::string>{"Only"}));
}

}  // namespace

TEST_F(GTreeViewerCommandTest, InAnEditorACommandIsUndoneWithTheEditorsProcessor)
{
    build(0x10);
    GEditController editor;
    auto* unit = new GEditUnitController;
    editor.addUnit(unit);
    // Handed to the editor, as the unit was, and not released here. It stands apart from the
    // default processor set in SetUp, so the two can be told apart below.
    auto* own = new GActionProcessor;
    editor.setActionProcessor(own);
    // From here on the viewer belongs to a unit of the editor, and its commands go to the editor's
    // processor instead of the default one.
    unit->addViewer(viewer);
    viewer->scrollToEntry(findEntry("a2"), false, true);
    EXPECT_EQ(command("Delete", false), 1);
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a1", "a3"}));
    EXPECT_NE(own->getUndoAction(), nullptr);
    EXPECT_EQ(processor->getUndoAction(), nullptr) << "the application's processor is left alone";
    own->undo();
    deliver();
    EXPECT_EQ(children(alpha), (std::vector<std::string>{"a1", "a3", "a2"}));
    // The recorded actions are dropped while the tree and its entries still exist.
    own->clear();
    // The editor ends with this function, while the viewer lives on in the window until TearDown.
    // It has to leave the unit first.
    unit->removeViewer(viewer);
}
