// The explorer over a two-level tree of files on the headless window system:
// the folder listing that follows the left pane, sorting by the column
// header, the folder title, the cell cursor and the in-place cell editor
// across columns, double-click navigation, reloads that keep the current
// entry and the selection, and a snapshot checked at chosen pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "editing/GExplorerView.h"
#include "editing/GFolderTitleView.h"
#include "editing/GFolderView.h"
#include "editing/GFolderViewer.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "editing/TreeTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/USeparatorView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnView.h"
#include "gui/views/UKeyCode.h"

namespace {

// Key codes as key() passes them in the second argument of UKeyCode, with the first left at 0.
constexpr uint8 kTab = 2;
constexpr uint8 kReturn = 4;
constexpr uint8 kLeft = 11;
constexpr uint8 kUp = 12;
constexpr uint8 kRight = 13;
constexpr uint8 kDown = 14;
constexpr uint8 kPageDown = 16;

// Column numbers follow the order in which initColumns adds the columns. A sort key is the column
// number plus one, so Size, column 1, has the key 2.
constexpr int32 kNameColumn = 0;
constexpr int32 kSizeColumn = 1;
constexpr int32 kKindColumn = 2;

// Files with a size and a kind; folders load their children on demand.
// Details lists get the columns Name, Size and Kind, sortable; the size and
// kind cells are drawn and edited here, the name is the viewer's own.
class FileInformer : public TestInformer
{
public:
    using TestInformer::TestInformer;

    // Adds a file to its folder's child list and registers its size, kind and key. Folders are
    // made without these, and that is how the methods below tell the two apart.
    GModel* file(GModel* folderModel, const char* name, int32 size, const char* kind)
    {
        GModel* model = make(name);
        folders[folderModel].push_back(model);
        sizes[model] = size;
        kinds[model] = kind;
        // The right side is evaluated before the new element is inserted, so the first file gets
        // 1. Keys start at 1 because getEntryKey uses 0 for an entry without one.
        ids[model] = int32(ids.size()) + 1;
        return model;
    }

    // Fills the list once: a list that already has columns is left as it is, as is one without a
    // described object.
    bool initColumns(CmObject* described, UColumnList* list, bool) override
    {
        if (!described || list->getCount() > 0)
            return false;
        list->addColumn(120, "Name", 40, 0);
        list->addColumn(60, "Size", 30, 0);
        list->addColumn(60, "Kind", 30, 0);
        // The sort flag is added to the flags already set instead of replacing them.
        list->setFlags(uint16(list->getFlags() | UColumnList::kSort));
        return true;
    }
    // Returning false leaves the cell to the viewer, which is how names get drawn.
    bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32) override
    {
        CmObject* data = entry->getDataObject();
        // count() looks a key up without inserting it, whereas operator[] would give an
        // unregistered object an empty entry.
        if (column == kSizeColumn && sizes.count(data))
            port->drawString(std::to_string(sizes[data]).c_str(), rect, UDrawDevice::kAlignLeft, 2);
        else if (column == kKindColumn && kinds.count(data))
            port->drawString(kinds[data].c_str(), rect, UDrawDevice::kAlignLeft, 2);
        else
            return false;
        return true;
    }
    // Each request is logged before it can be refused, as name/column/mode, so a test also sees
    // the cells that were skipped. In the tests the mode is 0 for a click, 1 for a double click
    // and 2 for Tab: "b.txt/1/2" is Tab reaching the size of b.txt.
    bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode) override
    {
        const char* name = getName(entry->getDataObject());
        edits.push_back(std::string(name ? name : "?") + "/" + std::to_string(column) + "/" + std::to_string(mode));
        // Names, objects without a size and, when a test asks for it, all cells take no editor.
        // Tab relies on the false to move on to the next cell.
        if (column == kNameColumn || refuseCells || !sizes.count(entry->getDataObject()))
            return false;
        auto* control = new UTextEdit(rect, 3, column == kSizeColumn ? "size" : "kind", nullptr, 0);
        // The viewer arrives as a plain object pointer and is cast down in two steps. beginEdit is
        // given the control, and the informer keeps no pointer to it.
        static_cast<GTreeViewerBase*>(static_cast<GViewer*>(viewer))->beginEdit(control, rect, mode);
        return true;
    }
    // Only logs the committed text, for example "a.txt/1=99". The registered sizes and kinds stay
    // unchanged, so a commit does not affect later sorting.
    bool endEdit(GTreeEntry* entry, int32 column, const char* value, const URect&) override
    {
        ended.push_back(std::string(getName(entry->getDataObject())) + "/" + std::to_string(column) + "=" + value);
        return true;
    }
    // The column to compare by is stored in the parent entry, not in the entries themselves, so
    // each folder can be sorted differently. An entry without a parent is compared by column 0.
    int32 compareEntries(const GTreeEntry* a, const GTreeEntry* b) override
    {
        const GTreeEntry* parent = a->getParentEntry();
        const int32 column = parent ? parent->getSortColumn() : 0;
        CmObject* x = a->getDataObject();
        CmObject* y = b->getDataObject();
        if (column == kSizeColumn)
            return sizes[x] - sizes[y];
        // Equal kinds fall through to the base comparison: b.txt and c.txt are both "text", so
        // they are not ordered by kind.
        if (column == kKindColumn && kinds[x] != kinds[y])
            return kinds[x] < kinds[y] ? -1 : 1;
        return GTreeInformer::compareEntries(a, b);
    }
    bool canRename(CmObject*) override { return renamable; }
    // 0 stands for an entry without a key. Turning keyed off gives that answer for every entry,
    // which makes the viewer find its current entry by row after a reload.
    int32 getEntryKey(GTreeEntry* entry) override
    {
        return keyed && entry && ids.count(entry->getDataObject()) ? ids[entry->getDataObject()] : 0;
    }
    // Searches only the direct sub-entries. The key hangs on the data object, so it still finds a
    // file after a reload has replaced its entry.
    GTreeEntry* findEntryByKey(GTreeEntry* parent, int32 key) override
    {
        for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
            if (ids.count(sub->getDataObject()) && ids[sub->getDataObject()] == key)
                return sub;
        return nullptr;
    }
    // Saves the data objects and not the entries, because a reload replaces the entries while the
    // data objects stay the same.
    void saveSelection(CmObject* selection, CmContainer* list) override
    {
        CmIterator* it = static_cast<GTreeSelection*>(selection)->getEntries().newIterator();
        while (CmObject* entry = it->next())
            list->add(static_cast<GTreeEntry*>(entry)->getDataObject());
        // The iterator belongs to whoever asked for it.
        delete it;
    }
    // The counterpart of saveSelection: goes through the new sub-entries and selects those whose
    // data object was saved. A file that is gone after the reload simply drops out.
    void restoreSelection(GTreeEntry* parent, CmObject* selection, CmContainer* list) override
    {
        for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
            if (list->contains(sub->getDataObject()))
                static_cast<GSelection*>(selection)->add(sub);
    }

    std::map<CmObject*, int32> sizes;
    std::map<CmObject*, std::string> kinds;
    std::map<CmObject*, int32> ids;
    // edits holds every request for a cell editor, ended every commit. Tests clear them in between
    // to look at a single step.
    std::vector<std::string> edits;
    std::vector<std::string> ended;
    // Switches a test may change after build(): keys for entries, refusal of all cell editors, and
    // renaming.
    bool keyed = true;
    bool refuseCells = false;
    bool renamable = false;
};

class GFolderViewerTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 600, 340));
    }
    void TearDown() override
    {
        // The informer is null before build() and after a test that has already released it.
        if (informer)
            informer->release();
        ControlFixture::TearDown();
    }

    // Root with the folders Docs (c.txt, a.txt, b.txt and the folder Old
    // with x.txt) and Music (song.mp3), loaded through the informer.
    void build(const char* columnTitle = "Folders", bool withTitle = true, uint32 informerFlags = 0)
    {
        GModel* rootModel = nullptr;
        auto* tree = new GTree("Root", nullptr, GTree::kSorted);
        informer = new FileInformer(tree, informerFlags);
        // The informer keeps the tree alive from here on, so the pointer stays usable below.
        tree->release();
        rootModel = informer->make("Root");
        GModel* docsModel = informer->make("Docs");
        GModel* musicModel = informer->make("Music");
        GModel* oldModel = informer->make("Old");
        informer->folders[rootModel] = {docsModel, musicModel};
        // The files go in as c, a, b, with the folder Old after them, so that a sorted listing
        // cannot be mistaken for the loading order.
        informer->file(docsModel, "c.txt", 30, "text");
        informer->file(docsModel, "a.txt", 20, "note");
        informer->file(docsModel, "b.txt", 10, "text");
        informer->folders[docsModel].push_back(oldModel);
        // Naming the key is enough to create an empty child list for the folder.
        informer->folders[oldModel];
        informer->file(oldModel, "x.txt", 5, "text");
        informer->folders[musicModel];
        informer->file(musicModel, "song.mp3", 400, "audio");
        // The root is set once all child lists have been started, because expanding it loads its
        // children. That brings in Docs and Music but not yet their files.
        tree->setRoot(rootModel);
        tree->setExpanded(tree->getRoot(), true);
        explorer = new GExplorerView(URect(0, 0, 480, 220), informer, columnTitle, withTitle, 160, 15);
        window->addSubView(explorer);
        // The left viewer decides which folder is open and the right one lists it. The tests act
        // on both through these pointers, which the explorer's views own.
        master = explorer->getTreeView()->getViewer();
        viewer = explorer->getFolderView()->getViewer();
        deliver();
    }
    GTree* tree() const { return informer->getTree(); }
    // Visits entries under collapsed folders too, but can find only what is loaded: null for a.txt
    // until Docs has been opened. Of several equal names the first one wins.
    GTreeEntry* find(const char* name)
    {
        GTreeIterator walk(tree(), GTreeIterator::kEveryEntry);
        while (GTreeEntry* entry = walk.next())
            if (std::string(tree()->getEntryName(entry)) == name)
                return entry;
        return nullptr;
    }
    // Opens a folder the way a click in the left pane does.
    void open(const char* name)
    {
        // The folder is selected in the left viewer, and the right one learns of it from there,
        // which is the path the tests are about. The checks need deliver() first.
        viewer->showInMaster(find(name));
        deliver();
    }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int32 i = 0; i < viewer->getRowCount(); ++i)
        {
            GTreeRow row;
            // Only the index is filled in; findRow completes the row with its entry.
            row.index = i;
            EXPECT_TRUE(viewer->findRow(row));
            out.emplace_back(tree()->getEntryName(row.entry));
        }
        return out;
    }
    std::vector<std::string> selected()
    {
        std::vector<std::string> out;
        CmIterator* it = viewer->getTreeSelection()->getEntries().newIterator();
        while (CmObject* entry = it->next())
            out.emplace_back(tree()->getEntryName(static_cast<GTreeEntry*>(entry)));
        delete it;
        return out;
    }
    std::string currentName()
    {
        return viewer->getCurrent() ? tree()->getEntryName(viewer->getCurrent()) : "";
    }
    // Hands the key straight to the viewer, past window and focus. The result tells whether the
    // viewer took the key.
    bool key(uint8 code, uint8 mods = 0) { return viewer->onKeyDown(UKeyCode(0, code, mods)); }
    // A point inside a row, in a column (by number) of the details list.
    UPoint cellPoint(int32 row, int32 column)
    {
        int32 left = 0;
        int32 right = 0;
        EXPECT_TRUE(viewer->getColumnList()->getColumnExtent(column, left, right));
        // Six pixels left of the column's right edge is clear of the short texts in these cells,
        // and 8 is half of the 16-pixel row height.
        return UPoint(right - 6, viewer->getRowTop(row) + 8);
    }
    bool click(const UPoint& point, bool twice)
    {
        // The viewer reads the click count from the controller. Resetting it and the double-click
        // state before and after keeps two single clicks in a row from counting as one double
        // click.
        controller->setClickCount(twice ? 2 : 1);
        controller->resetDoubleClick();
        const bool answer = viewer->onMouseDown(point);
        controller->setClickCount(0);
        controller->resetDoubleClick();
        deliver();
        return answer;
    }
    UColumnList* columns() { return viewer->getColumnList(); }
    // A click on a column header as the header view announces it.
    void clickHeader(int32 column)
    {
        uint16 state = UColumnList::kSortingChanged;
        if (columns()->getSortingColumn() == column)
        {
            // A second click on the same column flips the direction. A click on another column
            // keeps the direction, so a reversed list stays reversed.
            columns()->setFlags(uint16(columns()->getFlags() ^ UColumnList::kReverseSort));
            state |= UColumnList::kDirectionToggled;
        }
        // The column has to be set before the announcement, because the listeners read it from the
        // list.
        columns()->setSortingColumn(column);
        columns()->announce(state);
        deliver();
    }

    DocWindow* window = nullptr;
    FileInformer* informer = nullptr;
    GExplorerView* explorer = nullptr;
    GTreeViewer* master = nullptr;
    GFolderViewer* viewer = nullptr;
};

// ---- the listing and the title ----

TEST_F(GFolderViewerTest, WithoutAnOpenFolderThereAreNoRows)
{
    build();
    EXPECT_EQ(master->getOpenEntry(), nullptr);
    EXPECT_EQ(viewer->getRowCount(), 0);
    EXPECT_EQ(viewer->newRowIterator(), nullptr);
    // Starts with recognisable numbers to show that a failed call leaves the rectangle as it was.
    URect extent(1, 2, 3, 4);
    EXPECT_FALSE(viewer->computeExtent(extent));
    EXPECT_EQ(extent, URect(1, 2, 3, 4));
    EXPECT_STREQ(explorer->getTitleView()->getName().text(), "");
}

TEST_F(GFolderViewerTest, TheFolderSelectedInTheMasterIsListedSortedWithItsPathInTheTitle)
{
    build();
    open("Docs");
    EXPECT_EQ(master->getOpenEntry(), find("Docs"));
    EXPECT_EQ(viewer->getShownFolder(), find("Docs"));
    // Folders come before files and names ascend within each group, although Old was loaded last.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Old", "a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(currentName(), "Old") << "the folder's first sub-entry is current";
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(viewer->getEditColumn(), 0);
    EXPECT_STREQ(explorer->getTitleView()->getName().text(), "Docs");
    // The left pane lists folders only; Docs is not expanded.
    EXPECT_EQ(master->getRowCount(), 3) << "Root, Docs, Music";

    // Another folder: the selection empties and the title follows.
    viewer->setEntrySelected(find("a.txt"), true);
    open("Music");
    EXPECT_EQ(rows(), (std::vector<std::string>{"song.mp3"}));
    EXPECT_TRUE(selected().empty());
    EXPECT_STREQ(explorer->getTitleView()->getName().text(), "Music");

    // A master without an open folder leaves the title as it was.
    master->forgetEntries();
    // With no open folder there is no path to show, and the update keeps the old text instead of
    // clearing it.
    explorer->getTitleView()->updateTitle();
    EXPECT_STREQ(explorer->getTitleView()->getName().text(), "Music");
}

TEST_F(GFolderViewerTest, RowsAreSixteenPixelsUnindentedAndTheNameCellStartsPastTheMargin)
{
    build();
    open("Docs");
    GTreeRow row;
    // Row 2 begins at 2 * 16 = 32 and ends at 48, so 47 is its last pixel. The right edge, 120, is
    // the width of the name column.
    row.index = 2;
    URect rect;
    ASSERT_TRUE(viewer->findRow(row) && viewer->getRowRect(row, rect));
    EXPECT_EQ(rect, URect(viewer->getLeftMargin(), 32, 120, 48));
    EXPECT_EQ(viewer->getRowAt(47), 2);
    URect extent;
    // The width 240 is the sum of the columns, 120 + 60 + 60, and the height is four rows plus the
    // margin above and below.
    ASSERT_TRUE(viewer->computeExtent(extent));
    EXPECT_EQ(extent, URect(0, 0, 240, 4 * 16 + 2 * viewer->getTopMargin()));
    // Two selected rows: their full-width bands.
    viewer->setEntrySelected(find("a.txt"), true);
    viewer->setEntrySelected(find("c.txt"), true);
    // Rows 1 and 3 are selected, so the bounds run from 1 * 16 to 4 * 16 and also cover the
    // unselected row 2 between them.
    URect bounds;
    EXPECT_TRUE(viewer->getSelectionBounds(viewer->getSelection(), bounds));
    EXPECT_EQ(bounds, URect(0, 16, viewer->getWidth(), 64));
}

// ---- sorting by the header ----

TEST_F(GFolderViewerTest, AHeaderClickSortsTheFolderAndASecondClickReversesIt)
{
    build();
    open("Docs");
    GTreeEntry* docs = find("Docs");
    // The key is the column number plus one, negative when reversed. The added one lets column 0
    // have a direction as well.
    EXPECT_EQ(docs->getSortKey(), 1) << "brought in line with the list's sorting column";
    clickHeader(kSizeColumn);
    EXPECT_EQ(docs->getSortKey(), 2);
    // Folders first, then by size.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Old", "b.txt", "a.txt", "c.txt"}));
    // Reversing turns the whole listing round, folders included, so Old moves from the first row
    // to the last.
    clickHeader(kSizeColumn);
    EXPECT_EQ(docs->getSortKey(), -2) << "reversed, not sorted again";
    EXPECT_EQ(rows(), (std::vector<std::string>{"c.txt", "a.txt", "b.txt", "Old"}));
    // The direction stays reversed for the new column. Ascending, the order would be Old, a.txt
    // with "note", then b.txt and c.txt with "text", which share a kind and go by name.
    clickHeader(kKindColumn);
    EXPECT_EQ(docs->getSortKey(), -3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt", "Old"}));

    // A folder opened later is sorted to the list's column and direction.
    GTreeEntry* old = find("Old");
    // Old has been listed but not shown itself, so its own sub-entries have not been brought in
    // line with the header yet.
    EXPECT_NE(old->getSortKey(), -3);
    open("Old");
    EXPECT_EQ(old->getSortKey(), -3);
}

// ---- the cell cursor and the in-place editor ----

TEST_F(GFolderViewerTest, LeftAndRightMoveTheCellCursorAndWrapToTheNeighbouringRows)
{
    build();
    open("Docs");
    ASSERT_EQ(currentName(), "Old");
    // With three columns the third step right leaves column 2 for column 0 of the next row, and
    // the first step left goes back to column 2 of the row above.
    struct Step
    {
        uint8 key;
        int32 column;
        const char* current;
    } steps[] = {{kRight, kSizeColumn, "Old"}, {kRight, kKindColumn, "Old"}, {kRight, kNameColumn, "a.txt"},
                 {kLeft, kKindColumn, "Old"},  {kLeft, kSizeColumn, "Old"}};
    for (const Step& step : steps)
    {
        EXPECT_TRUE(key(step.key));
        EXPECT_EQ(viewer->getEditColumn(), step.column) << int(step.key);
        EXPECT_EQ(currentName(), step.current);
    }
}

TEST_F(GFolderViewerTest, TabCommitsTheCellEditorAndOpensTheNextCellThatTakesOne)
{
    // With this flag the name cell asks the informer for an editor instead of renaming, and the
    // informer refuses names. This gives Tab a cell to skip.
    build("Folders", true, GTreeInformer::kNoClickRename);
    open("Docs");
    key(kDown);  // a.txt
    ASSERT_EQ(currentName(), "a.txt");
    key(kRight);
    ASSERT_EQ(viewer->getEditColumn(), kSizeColumn);
    EXPECT_TRUE(key(kReturn));
    UTextEdit* edit = viewer->getEditControl();
    ASSERT_NE(edit, nullptr) << "Return edits the cell under the cursor";
    edit->setText("99");
    // Tab commits first and then moves: one entry in the commit log, and the editor now in the
    // next column of the same row.
    EXPECT_TRUE(key(kTab));
    EXPECT_EQ(informer->ended, (std::vector<std::string>{"a.txt/1=99"}));
    ASSERT_NE(viewer->getEditControl(), nullptr);
    EXPECT_EQ(viewer->getEditColumn(), kKindColumn);
    EXPECT_EQ(viewer->getEditEntry(), find("a.txt"));

    // Past the last column: the name cell of the next row refuses (no
    // rename by click), so its size cell takes the editor.
    informer->edits.clear();
    EXPECT_TRUE(key(kTab));
    EXPECT_EQ(informer->edits, (std::vector<std::string>{"b.txt/0/2", "b.txt/1/2"}));
    EXPECT_EQ(currentName(), "b.txt");
    EXPECT_EQ(viewer->getEditColumn(), kSizeColumn);
    ASSERT_NE(viewer->getEditControl(), nullptr);

    // Shift-Tab goes back; Down keeps the column on the next row.
    EXPECT_TRUE(key(kTab, UKeyCode::kShift));
    // From the size of b.txt, Shift-Tab meets the name cell, which refuses, and so ends at the
    // last column of the row above.
    EXPECT_EQ(currentName(), "a.txt");
    EXPECT_EQ(viewer->getEditColumn(), kKindColumn);
    EXPECT_TRUE(key(kDown));
    EXPECT_EQ(currentName(), "b.txt");
    EXPECT_EQ(viewer->getEditColumn(), kKindColumn);

    // Page down only commits.
    informer->ended.clear();
    // Unlike Down, this key opens no new editor and leaves the current row alone. The single entry
    // in the log is the commit.
    EXPECT_TRUE(key(kPageDown));
    EXPECT_EQ(viewer->getEditControl(), nullptr);
    EXPECT_EQ(informer->ended.size(), 1u);
    EXPECT_EQ(currentName(), "b.txt");
    // Tab without an editor is not the viewer's.
    EXPECT_FALSE(key(kTab));
}

TEST_F(GFolderViewerTest, ATabTypedIntoTheCellEditorReachesTheViewer)
{
    build("Folders", true, GTreeInformer::kNoClickRename);
    open("Docs");
    key(kDown);
    key(kRight);
    ASSERT_TRUE(key(kReturn));
    UTextEdit* edit = viewer->getEditControl();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(UController::getFocusView(), edit);
    edit->setText("7");
    // The editor has the focus, so the key goes to it and not through key(). It has to pass Tab on
    // to the viewer, which commits and opens the next cell.
    EXPECT_TRUE(edit->onKeyDown(UKeyCode(0, kTab, 0)));
    deliver();
    EXPECT_EQ(informer->ended, (std::vector<std::string>{"a.txt/1=7"}));
    EXPECT_EQ(viewer->getEditColumn(), kKindColumn);
    EXPECT_NE(viewer->getEditControl(), nullptr);
}

TEST_F(GFolderViewerTest, ATabWithNoEditableCellLeftEndsAfterOneRound)
{
    build("Folders", true, GTreeInformer::kNoClickRename);
    open("Docs");
    key(kDown);
    key(kRight);
    ASSERT_TRUE(key(kReturn));
    ASSERT_NE(viewer->getEditControl(), nullptr);
    // Refusing starts only after the first editor is open, so there is still something to commit
    // while no cell accepts a new editor.
    informer->refuseCells = true;
    informer->edits.clear();
    EXPECT_TRUE(key(kTab));
    EXPECT_EQ(viewer->getEditControl(), nullptr);
    // Four rows of three cells, each asked at most once more.
    EXPECT_LE(informer->edits.size(), 13u);
    // Four rows of three columns make 12 cells, and all of them have to be asked before Tab gives
    // up. One request more is allowed for coming back to the starting cell.
    EXPECT_GE(informer->edits.size(), 12u);
}

// ---- clicks and navigation ----

TEST_F(GFolderViewerTest, ADoubleClickOnAFolderNavigatesIntoItAndOnAFileEditsTheCell)
{
    build("Folders", true, GTreeInformer::kNoClickRename);
    open("Docs");
    // Row 0 is the folder Old, since folders are listed first. Opening it goes through the left
    // viewer, whose open entry changes as well.
    EXPECT_TRUE(click(cellPoint(0, kNameColumn), true));
    EXPECT_EQ(master->getOpenEntry(), find("Old"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"x.txt"}));
    EXPECT_STREQ(explorer->getTitleView()->getName().text(), "Docs\\Old");

    // On a file's name: the informer's cell edit with the double-click flag.
    informer->edits.clear();
    EXPECT_TRUE(click(cellPoint(0, kNameColumn), true));
    EXPECT_EQ(informer->edits, (std::vector<std::string>{"x.txt/0/1"}));
    EXPECT_EQ(master->getOpenEntry(), find("Old"));

    // A single click on the size cell edits it and marks the clicked row.
    informer->edits.clear();
    // The size cell opens its editor on a single click, and the trailing 0 in the log sets it
    // apart from the double click above.
    EXPECT_TRUE(click(cellPoint(0, kSizeColumn), false));
    EXPECT_EQ(informer->edits, (std::vector<std::string>{"x.txt/1/0"}));
    EXPECT_NE(viewer->getEditControl(), nullptr);
    EXPECT_EQ(viewer->getClickRow(), 0);

    // selectParent goes up through the master.
    EXPECT_TRUE(viewer->selectParent());
    deliver();
    EXPECT_EQ(master->getOpenEntry(), find("Docs"));
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(GFolderViewerTest, ReturnOnAFolderOpensItAndAClickOnANameRenames)
{
    build();
    open("Docs");
    ASSERT_EQ(currentName(), "Old");
    // Renaming is off, so the name cell has no edit to start and Return falls back to opening the
    // folder.
    EXPECT_TRUE(key(kReturn));
    EXPECT_EQ(master->getOpenEntry(), find("Old")) << "the name cell renames nothing here: the folder opens";

    // With rename by click the name column renames what is clicked.
    informer->renamable = true;
    open("Docs");
    EXPECT_TRUE(click(cellPoint(1, kNameColumn), false));
    ASSERT_NE(viewer->getEditControl(), nullptr);
    // The rename mode shows that the viewer opened its own name editor, not one from the
    // informer's editCell.
    EXPECT_EQ(viewer->getEditMode(), GTreeViewerBase::kRenameMode);
    EXPECT_EQ(viewer->getEditEntry(), find("a.txt"));
}

TEST_F(GFolderViewerTest, ShiftClicksExtendTheSelectionAndSelectAllTakesTheFolder)
{
    build();
    open("Docs");
    // The plain click sets the start of the range at row 1. With Shift held, the click on row 3
    // selects everything between, so b.txt is included without being clicked.
    click(cellPoint(1, kSizeColumn), false);
    UController::setKeyModifiers(UKeyCode::kShift);
    click(cellPoint(3, kSizeColumn), false);
    // The held keys are program-wide and would otherwise turn later clicks into range selections.
    UController::setKeyModifiers(0);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));

    auto* action = new GAction("Edit", "Select All");
    auto* message = new FMessage("Interpret");
    message->setObjectAttr("Action", action, 0);
    // The command arrives as an action inside an "Interpret" message, and 1 means that the viewer
    // handled it. The test still has to release both objects.
    EXPECT_EQ(viewer->notify(message), 1);
    message->release();
    action->release();
    // All four rows are selected, the folder Old included.
    EXPECT_EQ(selected().size(), 4u);
    EXPECT_EQ(viewer->getDropTarget(), find("Docs")) << "a drop on empty space goes into the folder";
}

TEST_F(GFolderViewerTest, SelectingAListOfEntriesMakesTheFirstCurrent)
{
    build();
    open("Docs");
    CmLinkedList entries;
    entries.append(find("c.txt"));
    entries.append(find("a.txt"));
    // "First" means first in the list that is passed in: c.txt becomes current although a.txt
    // comes before it in the folder.
    viewer->selectEntries(&entries, true);
    EXPECT_EQ(currentName(), "c.txt");
    EXPECT_EQ(selected().size(), 2u);
    CmLinkedList one;
    one.append(find("b.txt"));
    // The second call replaces the earlier selection instead of adding to it, which leaves one
    // entry.
    viewer->selectEntries(&one, true);
    deliver();
    EXPECT_EQ(currentName(), "b.txt");
    EXPECT_EQ(selected(), (std::vector<std::string>{"b.txt"}));
}

// ---- reloads ----

TEST_F(GFolderViewerTest, AReloadKeepsTheCurrentEntryByKeyOrRowAndTheSelection)
{
    for (const bool keyed : {true, false})
    {
        SCOPED_TRACE(keyed ? "by key" : "by row");
        build();
        // Has to follow build(), which creates the informer.
        informer->keyed = keyed;
        open("Docs");
        key(kDown);
        viewer->setEntrySelected(find("c.txt"), true);
        ASSERT_EQ(currentName(), "a.txt");
        // The reload replaces the entries below Docs, so entry pointers taken before it may not be
        // used. The checks look everything up again by name.
        EXPECT_TRUE(informer->entryChanged(find("Docs"), true, true));
        deliver();
        EXPECT_NE(find("a.txt"), nullptr);
        EXPECT_EQ(viewer->getCurrent(), find("a.txt"));
        // Two null pointers would pass the comparison before this one.
        EXPECT_NE(viewer->getCurrent(), nullptr);
        EXPECT_EQ(selected(), (std::vector<std::string>{"a.txt", "c.txt"}));
        EXPECT_EQ(rows().size(), 4u);
        // The explorer is taken down by hand because the loop builds a second one in the same
        // window. The informer pointer is cleared so that TearDown does not release it again.
        window->removeSubView(explorer);
        explorer->release();
        informer->release();
        informer = nullptr;
    }
}

TEST_F(GFolderViewerTest, AReloadedFolderThatLeftTheTreeIsForgotten)
{
    build();
    open("Docs");
    viewer->setEntrySelected(find("a.txt"), true);
    GTreeEntry* docs = find("Docs");
    // The reload begins, then the folder goes for good before it ends.
    docs->setFlag(GTreeEntry::kReloading, true);
    // An update while the reloading flag is set makes the viewer remember what to restore. The
    // folder is then removed before the end of the reload is reported, so the remembered entry
    // must not be used any more.
    viewer->update(docs, 0);
    docs->setFlag(GTreeEntry::kReloading, false);
    ASSERT_TRUE(tree()->removeEntry(docs));
    // The master has not heard of it yet: its open entry is the gone folder.
    viewer->update(find("Music"), GTreeInformer::kRedrawNotice);
    master->forgetEntries();
    deliver();
    // Nothing may be restored from the removed folder, neither the current entry nor the
    // selection.
    EXPECT_EQ(viewer->getCurrent(), nullptr);
    EXPECT_TRUE(selected().empty());

    // The next folder is shown as usual.
    open("Music");
    EXPECT_EQ(rows(), (std::vector<std::string>{"song.mp3"}));
    EXPECT_EQ(currentName(), "song.mp3");
}

TEST_F(GFolderViewerTest, ReloadingAnAncestorOfTheShownFolderRemembersNoFolder)
{
    build();
    open("Docs");
    viewer->setEntrySelected(find("a.txt"), true);
    // Reloading the root also replaces the entry for Docs. The shown folder is thus gone, not
    // merely reloaded, and there is no state to restore for it.
    EXPECT_TRUE(informer->entryChanged(tree()->getRoot(), true, true));
    deliver();
    // The master opens the reloaded entry in place of the folder that went
    // with it; the folder viewer follows it.
    EXPECT_EQ(viewer->getShownFolder(), master->getOpenEntry());
    EXPECT_EQ(find("a.txt"), nullptr) << "Docs is not loaded again";
    open("Docs");
    EXPECT_EQ(rows().size(), 4u);
    // Old is current again, the default for a freshly opened folder, although a.txt was selected
    // before.
    EXPECT_EQ(currentName(), "Old");
}

// ---- the views ----

TEST_F(GFolderViewerTest, ViewsAndViewersAreNotCloned)
{
    build();
    EXPECT_EQ(viewer->clone(), nullptr);
    EXPECT_EQ(explorer->getFolderView()->clone(), nullptr);
    EXPECT_EQ(explorer->getTitleView()->clone(), nullptr);
    EXPECT_EQ(explorer->clone(), nullptr);
}

TEST_F(GFolderViewerTest, TheExplorerHalvesAnOddWidthAndGivesHeadersOnlyWithAColumnTitle)
{
    auto* tree = new GTree("Root", nullptr, 0);
    informer = new FileInformer(tree, 0);
    // The informer holds the tree, which is why it can still be filled on the next line.
    tree->release();
    tree->addEntry(tree->getRoot(), "A");

    // The 0 asks for equal panes: 301 / 2 gives 150 with one pixel over. Without a column title
    // neither pane has a header or a column list, and false leaves out the title line.
    auto* plain = new GExplorerView(URect(0, 0, 301, 200), informer, nullptr, false, 0, 15);
    window->addSubView(plain);
    EXPECT_EQ(plain->getTreeView()->getHeaderView(), nullptr);
    EXPECT_EQ(plain->getFolderView()->getHeaderView(), nullptr);
    EXPECT_EQ(plain->getFolderView()->getViewer()->getColumnList(), nullptr);
    EXPECT_EQ(plain->getTitleView(), nullptr);
    // The folder view sits inside a container, so it is the container's frame that can be compared
    // with the left pane and the total width.
    UView* container = plain->getFolderView()->getParent();
    ASSERT_NE(container, nullptr);
    // Both panes are 150 wide; the separator takes its few pixels out of
    // them around x = 150.
    EXPECT_EQ(container->getFrame().right, 301);
    // Left pane, gap and container must add up to the full width, whichever of them gets the odd
    // pixel.
    EXPECT_EQ(container->getFrame().getWidth() + plain->getTreeView()->getFrame().getWidth() +
                  (container->getFrame().left - plain->getTreeView()->getFrame().right),
              301);
    EXPECT_NEAR(plain->getFolderView()->getFrame().getWidth(), 150, 2) << "the remainder is not a pane's";
    EXPECT_NEAR(plain->getTreeView()->getFrame().right, 150, 2);
    EXPECT_NEAR(container->getFrame().left, 150, 2);

    auto* titled = new GExplorerView(URect(0, 0, 300, 200), informer, "Folders", true, 100, 15);
    window->addSubView(titled);
    auto* header = dynamic_cast<UColumnView*>(titled->getTreeView()->getHeaderView());
    ASSERT_NE(header, nullptr);
    UColumnList* list = titled->getTreeView()->getViewer()->getColumnList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->getColumn(0)->width, 50);
    EXPECT_STREQ(list->getColumn(0)->name.text(), "Folders");
    EXPECT_NE(titled->getFolderView()->getHeaderView(), nullptr);
    EXPECT_EQ(titled->getTitleView()->getFrame().getHeight(), 20);
    // The folder view starts right below the title line, which is 20 pixels high.
    EXPECT_EQ(titled->getFolderView()->getFrame().top, 20);
    EXPECT_STREQ(titled->getName().text(), "Folders");
}

// ---- drawing, checked at chosen pixels of a snapshot ----

TEST_F(GFolderViewerTest, TheExplorerIsDrawnWithFullRowHighlightsTheCellCursorAndTheTitle)
{
    build();
    open("Docs");
    // Two steps down lead from Old over a.txt to b.txt. Each step moves the selection along, so
    // a.txt must be drawn without a highlight.
    key(kDown);
    key(kDown);   // b.txt selected and current
    key(kRight);  // the cell cursor to the size column of the current row
    controller->setFocusView(viewer);
    deliver();
    render(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "folder-explorer"));

    GTreeAppearance& appearance = informer->getAppearance();
    auto rgb = [](const UColor& c) {
        // Keeps the upper byte of each 16-bit colour component and packs the three as red, green,
        // blue, the form in which rgbAt returns a pixel.
        return (uint32(c.getRed() >> 8) << 16) | (uint32(c.getGreen() >> 8) << 8) | (c.getBlue() >> 8);
    };
    // Viewer coordinates to window coordinates.
    auto at = [&](int32 h, int32 v) {
        UPoint point(h, v);
        // The snapshot covers the whole window, so a viewer position must be converted before its
        // pixel is read.
        viewer->localToWindow(point);
        return rgbAt(window, point.h, point.v);
    };
    const uint32 selection = rgb(appearance.getColor(1));
    const uint32 back = rgb(appearance.getBackground()->getColor());
    // b.txt (row 2) is selected: its band is highlighted across the kind
    // column, far from any text.
    EXPECT_EQ(at(235, viewer->getRowTop(2) + 1), selection);
    // a.txt (row 1) is not.
    EXPECT_EQ(at(235, viewer->getRowTop(1) + 1), back);
    // The cell cursor frames the size cell of the current row in colour 0.
    ASSERT_EQ(viewer->getCurrent(), find("b.txt"));
    EXPECT_EQ(viewer->getEditColumn(), kSizeColumn);
    // The name column is 120 pixels wide, so 120 is where the size column begins and the cursor
    // frame has its left edge. Half the row height down avoids the corners.
    EXPECT_EQ(at(120, viewer->getRowTop(2) + 8), rgb(appearance.getColor(0)));
    // The name cell's text is drawn: some pixel of c.txt's row is dark.
    bool dark = false;
    // Looks for one dark pixel and not for exact glyphs, so the check does not depend on the font.
    // Only the lowest byte is tested, and below 0x60 counts as dark.
    for (int32 h = viewer->getLeftMargin(); h < 60 && !dark; ++h)
        for (int32 v = viewer->getRowTop(3) + 2; v < viewer->getRowTop(3) + 14 && !dark; ++v)
            dark = (at(h, v) & 0xFF) < 0x60;
    EXPECT_TRUE(dark);

    // The title line: "Viewing: Root\Docs" drawn in dark pixels.
    GFolderTitleView* title = explorer->getTitleView();
    bool titleText = false;
    // The same search in the title line, with positions converted through the title view.
    for (int32 h = 2; h < 150 && !titleText; ++h)
        for (int32 v = 4; v < 16 && !titleText; ++v)
        {
            UPoint point(h, v);
            title->localToWindow(point);
            titleText = (rgbAt(window, point.h, point.v) & 0xFF) < 0x60;
        }
    EXPECT_TRUE(titleText);

    // The master shows Docs selected.
    GTreeRow docsRow;
    // This time the entry is given and findRow works out the position, the reverse of what rows()
    // does.
    docsRow.entry = find("Docs");
    URect docsRect;
    ASSERT_TRUE(master->findRow(docsRow) && master->getRowRect(docsRow, docsRect));
    // Close to the right edge of the row, past the text, so the pixel shows the highlight itself.
    UPoint inMaster(docsRect.right - 2, docsRect.top + 3);
    master->localToWindow(inMaster);
    EXPECT_EQ(rgbAt(window, inMaster.h, inMaster.v), selection);
}

}  // namespace
