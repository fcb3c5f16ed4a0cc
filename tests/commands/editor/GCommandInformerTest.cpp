/*
 * Checks the two informers that supply a tree with names, columns and edits: one for categories
 * and commands, one for macros and their steps. Trees are flattened into indented text lines, so
 * structure, order and names are compared together. Each fixture hands its tree to the informer
 * and drops its own reference, then uses the tree only while the informer lives. Cell edits and
 * renames are called directly on the informer, and their effect is read from entry flags, from the
 * manager or from a listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandInformer.h"
#include "commands/editor/GMacroCommandInformer.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "gui/layout/UColumnList.h"
#include "KeyCommandsEditorTestSupport.h"

namespace informertest {

// The tree's rows as "name" lines, indented by depth, every entry loaded.
std::vector<std::string> rowsOf(GTree* tree)
{
    // Entries have to be loaded before the walk; children that were not loaded yet would be
    // missing from the lines.
    tree->loadAll();
    std::vector<std::string> rows;
    for (GTreeIterator it(tree, 0x9); !it.isDone(); it.next()) {
        // Two spaces for each level: the root at depth 0 has none, a category two, a command four.
        std::string line(size_t(it.getDepth()) * 2, ' ');
        const char* name = tree->getEntryName(it.current());
        // A null name becomes "?", which keeps the row visible in the comparison and avoids
        // building a string from null.
        rows.push_back(line + (name ? name : "?"));
    }
    return rows;
}

std::vector<std::string> columnNames(UColumnList& columns)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < columns.getCount(); ++i)
        names.push_back(columns.getColumn(i)->name.text());
    return names;
}

}  // namespace informertest

class GCommandInformerTest : public KeyCommandsEditorFixture
{
protected:
    void SetUp() override
    {
        KeyCommandsEditorFixture::SetUp();
        tree = new GTree(nullptr, &manager, 0);
        informer = new GCommandInformer(tree, &manager, GCommandInformer::kStoreHidden);
        // From here on the tree pointer is borrowed. The tests still use it, so it must stay valid
        // through the informer until TearDown releases that.
        tree->release();
    }
    void TearDown() override
    {
        informer->release();
        KeyCommandsEditorFixture::TearDown();
    }
    // Loads the whole tree first, so that a command below a category nobody has opened is found
    // too. The result is null for an object without an entry.
    GTreeEntry* entryOf(CmObject* object)
    {
        tree->loadAll();
        return tree->findEntry(object);
    }

    GTree* tree = nullptr;
    GCommandInformer* informer = nullptr;
};

TEST_F(GCommandInformerTest, TheTreeHoldsTheCategoriesAndTheirCommandsInManagerOrder)
{
    // The root stands for the manager, which has no name of its own.
    const std::vector<std::string> expected = {"?",
                                               "  File",
                                               "    New",
                                               "    Open",
                                               "    Key Commands",
                                               "  Edit",
                                               "    Undo",
                                               "    Redo",
                                               "    Cut",
                                               "    Copy",
                                               "    Paste",
                                               "    Copy Special",
                                               "    Hidden",
                                               "  Transport",
                                               "    Play",
                                               "    Stop"};
    // Sixteen rows: the root, three categories and their 3, 7 and 2 commands. Nothing is sorted,
    // and Hidden is listed.
    EXPECT_EQ(informertest::rowsOf(tree), expected);
    // Commands are leaves; other objects have no name.
    EXPECT_FALSE(informer->canHaveChildren(manager.findCommand("Edit", "Copy"), nullptr));
    EXPECT_TRUE(informer->canHaveChildren(manager.findCategory("Edit"), nullptr));
    // The tree itself serves as an object that is neither a category nor a command.
    EXPECT_EQ(informer->getName(tree), nullptr);
}

TEST_F(GCommandInformerTest, TheKeysCellJoinsTheShortTextsOfEveryKey)
{
    // Copy already has its default key, so with these two it has three, joined in the order in
    // which they were bound.
    manager.bindKey("Edit", "Copy", UKeyCode('C', 0, kCmd | kShiftKey));
    manager.bindKey("Edit", "Copy", UKeyCode(0, 40, 0));
    struct Case
    {
        const char* category;
        const char* name;
        std::string expected;
    };
    const std::string copyKeys = text(UKeyCode('C', 0, kCmd)) + "; " + text(UKeyCode('C', 0, kCmd | kShiftKey)) +
                                 "; " + text(UKeyCode(0, 40, 0));
    for (const Case& c : {Case{"Edit", "Copy", copyKeys}, Case{"Edit", "Copy Special", ""},
                          Case{"File", "Open", text(UKeyCode('O', 0, kCmd))}}) {
        SCOPED_TRACE(c.name);
        FString cell;
        informer->keysText(manager.findCommand(c.category, c.name), cell);
        EXPECT_EQ(std::string(cell.text()), c.expected);
    }
    // Starts with text in it to prove that the cell is emptied for a category and not just left
    // alone.
    FString categoryCell("x");
    informer->keysText(manager.findCategory("Edit"), categoryCell);
    EXPECT_TRUE(categoryCell.isEmpty());
}

TEST_F(GCommandInformerTest, TheStoreColumnComesAndGoesWithTheInformerFlag)
{
    UColumnList columns;
    ASSERT_TRUE(informer->initColumns(nullptr, &columns, false));
    EXPECT_EQ(informertest::columnNames(columns), (std::vector<std::string>{"Commands", "Keys"}));
    EXPECT_EQ(columns.getColumn(0)->width, 150);
    EXPECT_EQ(columns.getColumn(1)->width, 120);
    EXPECT_EQ(columns.getColumn(1)->minWidth, 50);

    informer->setStoreHidden(false);
    // The same list is passed again and must end with three columns, not five, so the informer
    // replaces what was there before.
    ASSERT_TRUE(informer->initColumns(nullptr, &columns, false));
    EXPECT_EQ(informertest::columnNames(columns), (std::vector<std::string>{"Commands", "Keys", "Store"}));
    EXPECT_GT(columns.getColumn(2)->width, 11);
    EXPECT_EQ(columns.getColumn(2)->minWidth, 20);
    // Asked to keep its columns, the informer builds none.
    EXPECT_FALSE(informer->initColumns(nullptr, &columns, true));
}

TEST_F(GCommandInformerTest, ClickingAStoreMarkMarksEverythingBelowIt)
{
    informer->setStoreHidden(false);
    GTreeEntry* edit = entryOf(manager.findCategory("Edit"));
    GTreeEntry* copy = entryOf(manager.findCommand("Edit", "Copy"));
    GTreeEntry* open = entryOf(manager.findCommand("File", "Open"));
    ASSERT_NE(edit, nullptr);
    // Reads the flag from the entry itself, so marks can be checked without drawing the Store
    // column.
    auto marked = [](GTreeEntry* entry) { return entry->hasFlag(GTreeEntry::kStoreMark); };

    // Another column is not the Store column.
    EXPECT_FALSE(informer->editCell(edit, URect(), GCommandInformer::kKeysColumn, nullptr, 0));
    EXPECT_FALSE(marked(edit));

    // The click turns Edit on and carries the new state down to Copy. Open lies under File and
    // stays unmarked.
    EXPECT_TRUE(informer->editCell(edit, URect(), GCommandInformer::kStoreColumn, nullptr, 0));
    EXPECT_TRUE(marked(edit));
    EXPECT_TRUE(marked(copy));
    EXPECT_FALSE(marked(open));

    // A command alone; then the category again clears all of its commands.
    EXPECT_TRUE(informer->editCell(copy, URect(), GCommandInformer::kStoreColumn, nullptr, 0));
    EXPECT_FALSE(marked(copy));
    // Clearing one command does not travel upwards: the category keeps its mark, so the next click
    // on it turns it off, along with every command below.
    EXPECT_TRUE(marked(edit));
    EXPECT_TRUE(informer->editCell(edit, URect(), GCommandInformer::kStoreColumn, nullptr, 0));
    for (GTreeEntry* entry = edit->getFirstSubEntry(); entry; entry = entry->getNextSibling())
        EXPECT_FALSE(marked(entry)) << entry->getName();

    // With a modifier held the whole tree follows.
    GCommandInformer::applyStoreMark(copy, tree->getRoot());
    // The call spreads the mark Copy already has and does not flip it. Copy was cleared with its
    // category, so its flag is set by hand; the next call then marks the root and File's Open as
    // well.
    copy->setFlag(GTreeEntry::kStoreMark, true);
    GCommandInformer::applyStoreMark(copy, tree->getRoot());
    EXPECT_TRUE(marked(open));
    EXPECT_TRUE(marked(tree->getRoot()));
}

class GMacroCommandInformerTest : public KeyCommandsEditorFixture
{
protected:
    // Hears the renames.
    struct Listener : CmObject
    {
        // Returns null because the tests never copy a listener.
        CmObject* clone() const override { return nullptr; }
        // Records the subjects in order, so a test can tell a single notification from a repeated
        // one.
        void update(CmObject* subject, int32) override { told.push_back(subject); }
        std::vector<CmObject*> told;
    };

    // Called by each test and not from SetUp, so that the macros exist before the tree and
    // informer are built.
    void make()
    {
        tree = new GTree(nullptr, &manager, 0);
        informer = new GMacroCommandInformer(tree, &manager, &listener);
        tree->release();
    }
    void TearDown() override
    {
        // The pointer is null if a test ended before make(). The listener is a member, so it still
        // exists while the informer is released.
        if (informer)
            informer->release();
        KeyCommandsEditorFixture::TearDown();
    }

    GTree* tree = nullptr;
    GMacroCommandInformer* informer = nullptr;
    Listener listener;
};

TEST_F(GMacroCommandInformerTest, WithoutMacrosOnlyTheRootShows)
{
    make();
    // Unlike the command tree, this root has a name of its own, and it is shown even when there is
    // nothing below it.
    EXPECT_EQ(informertest::rowsOf(tree), (std::vector<std::string>{"Macros"}));
}

TEST_F(GMacroCommandInformerTest, MacrosOpenOnTheirStepsWhichAreLeaves)
{
    GMacroCommand* tidy = manager.createMacro("Tidy", "Tidy Up");
    GMacroCommand* other = manager.createMacro("Other", "Other");
    tidy->addStep(manager.findCommand("Edit", "Copy"));
    // Other now appears twice in the tree: as a step of Tidy and as a macro on the top level.
    tidy->addStep(other);
    // A step whose category the manager no longer has shows its title, and
    // so does a macro used as a step.
    auto* orphan = new GCommand("Gone", "Thing", "Orphan Title");
    tidy->addStep(orphan);
    make();
    // A step found in its category reads "Edit - Copy"; the other two steps show only a title. The
    // last row, indented by one level, is Other as a macro in its own right.
    EXPECT_EQ(informertest::rowsOf(tree), (std::vector<std::string>{"Macros", "  Tidy Up", "    Edit - Copy",
                                                                     "    Other", "    Orphan Title",
                                                                     "  Other"}));
    GTreeEntry* tidyEntry = tree->findEntry(tidy);
    ASSERT_NE(tidyEntry, nullptr);
    // The macro used as a step is a leaf.
    GTreeEntry* asStep = tidyEntry->getSubEntry(1);
    ASSERT_NE(asStep, nullptr);
    // The same macro may have children on the top level but not as a step, so the tree stays two
    // levels deep below the root even if macros use one another.
    EXPECT_FALSE(asStep->hasFlag(GTreeEntry::kMayHaveEntries));
    EXPECT_TRUE(tidyEntry->hasFlag(GTreeEntry::kMayHaveEntries));
    UBitmap* icon = nullptr;
    EXPECT_EQ(informer->getIcon(tidy, false, icon), -1);
    UColumnList columns;
    ASSERT_TRUE(informer->initColumns(nullptr, &columns, false));
    ASSERT_EQ(columns.getCount(), 1);
    EXPECT_EQ(columns.getColumn(0)->width, 150);
    EXPECT_EQ(columns.getColumn(0)->minWidth, 150);
    // The step is taken out before the test drops its reference, so the macro is not left holding
    // a command that only the test had created.
    tidy->removeStep(orphan);
    orphan->release();
}

TEST_F(GMacroCommandInformerTest, OnlyAMacroIsRenamedAndBothItsTitleAndNameChange)
{
    GMacroCommand* macro = manager.createMacro("Tidy", "Tidy Up");
    macro->addStep(manager.findCommand("Edit", "Copy"));
    make();
    tree->loadAll();
    GTreeEntry* macroEntry = tree->findEntry(macro);
    ASSERT_NE(macroEntry, nullptr);
    GTreeEntry* stepEntry = macroEntry->getFirstSubEntry();
    ASSERT_NE(stepEntry, nullptr);

    // The step's data object is an ordinary command, so renaming is refused both when asked about
    // and when tried: Copy keeps its title and the listener hears nothing.
    EXPECT_FALSE(informer->canRename(stepEntry->getDataObject()));
    EXPECT_FALSE(informer->renameObject(stepEntry, "Nope"));
    EXPECT_STREQ(manager.findCommand("Edit", "Copy")->getTitle(), "Copy");
    EXPECT_TRUE(listener.told.empty());

    EXPECT_TRUE(informer->canRename(macro));
    EXPECT_TRUE(informer->renameObject(macroEntry, "Clean"));
    EXPECT_STREQ(macro->getTitle(), "Clean");
    EXPECT_STREQ(macro->getName(), "Clean");
    // Title and name both change, yet the listener is told exactly once, with the macro as the
    // subject.
    EXPECT_EQ(listener.told, (std::vector<CmObject*>{macro}));
    // The lookup by the new name returns the same object, so the macro was renamed in place and
    // its steps and entries remain valid.
    EXPECT_EQ(manager.findCommand("Macro", "Clean"), macro);
}
