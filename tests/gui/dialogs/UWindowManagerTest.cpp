/*
 * Checks the window manager's data: layouts and workspaces are written to attribute sets, a binary
 * record and the settings file, then read back into a manager whose state was changed in between.
 * Failed reads must leave the existing layouts alone. Further tests create, activate, lock, copy
 * and remove workspaces and layouts, with test factories supplying the windows to capture. The
 * settings file tests use a fixture of their own that works in a settings folder and clears the
 * shared manager around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FStringIDAttribute.h"
#include "archive/SettingsFolder.h"
#include "archive/FXmlArchive.h"
#include "gui/dialogs/WindowManagerTestSupport.h"
#include "gui/graphics/UPoint.h"
#include "io/FMemoryStream.h"

namespace {

// By default the layout is captured but not a workspace, which lets later checks see when the
// manager adds the workspace flag to a copy.
UWindowLayout* makeLayout(const char* name, int32 id = -1, int16 flags = UWindowLayout::kCaptured)
{
    auto* layout = new UWindowLayout;
    layout->setName(name);
    layout->setID(id);
    layout->setFlags(flags);
    return layout;
}

// Names come in list order. The cast is unchecked, so the list must hold nothing but layouts.
std::vector<std::string> namesOf(CmLinkedList& list)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < list.getCount(); ++i)
        names.push_back(static_cast<UWindowLayout*>(list.at(i))->getName().text());
    return names;
}

// An unwritten stream may have no buffer; it yields an empty vector, which avoids building a range
// from a null pointer.
std::vector<uint8> managerBytesOf(const FMemoryStream& stream)
{
    return stream.getData() ? std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize())
                            : std::vector<uint8>();
}

}  // namespace

class UWindowManagerTest : public WindowManagerFixture
{
};

// ---- the layout set and the settings file's attributes -----------------------------------

TEST_F(UWindowManagerTest, LayoutSetKeys)
{
    auto* layout = makeLayout("Mixing", -1, UWindowLayout::kCaptured | UWindowLayout::kLocked);
    auto* state = new UWindowState("Editor");
    state->setState(new FAttributes);
    layout->addState(state);
    // The single Z-order entry is an index into the states and points at the "Editor" state.
    layout->getZOrder() = {0};
    // One size is set and the other left at 0, to show that a zero size produces no key.
    layout->setScreenSize(1920, 0);
    auto* set = new FAttributes;
    layout->storeAttributes(*set);
    std::vector<std::string> keys;
    for (int32 i = 0; i < set->countEntries(); ++i)
        keys.push_back(set->entryAt(i)->getName().text());
    // "ScreenHeight" 0 is not written; an ID of -1 is.
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Window States", "Z-Order", "ScreenWidth", "Locked", "ID"}));
    EXPECT_EQ(set->getInt64("ID"), -1);

    auto* back = new UWindowLayout;
    ASSERT_TRUE(back->restoreAttributes(*set));
    EXPECT_STREQ(back->getName().text(), "Mixing");
    EXPECT_TRUE(back->isLocked());
    // None of the keys holds the captured flag, so a layout restored from a set counts as
    // captured. The missing workspace key likewise reads as false.
    EXPECT_TRUE(back->hasCapture());
    EXPECT_FALSE(back->isWorkspace());
    EXPECT_EQ(back->getScreenWidth(), 1920);
    // The key was not written; its absence reads as 0.
    EXPECT_EQ(back->getScreenHeight(), 0);
    ASSERT_EQ(back->countStates(), 1);
    EXPECT_STREQ(back->getState(0)->getFactoryID().text(), "Editor");
    EXPECT_NE(back->getState(0)->getState(), nullptr);
    back->release();
    set->release();
    layout->release();
}

TEST_F(UWindowManagerTest, ALayoutSetWithoutIDOrWithMoreZOrderThanStatesReads)
{
    auto* set = new FAttributes;
    set->setString("Name", "Loose");
    set->appendInt("Z-Order", 0);
    set->appendInt("Z-Order", 1);
    auto* layout = new UWindowLayout;
    ASSERT_TRUE(layout->restoreAttributes(*set));
    EXPECT_EQ(layout->getID(), -1);
    // Both entries are kept although there are no states at all. Code that walks the Z-order
    // therefore has to check each index against countStates().
    EXPECT_EQ(layout->getZOrder().size(), 2u);
    layout->release();
    set->release();
}

TEST_F(UWindowManagerTest, SettingsAttributesRoundTrip)
{
    manager->getGlobalLayouts().append(makeLayout("One", 1));
    manager->getGlobalLayouts().append(makeLayout("Two", 2));
    manager->setUseLayoutIDs(true);
    manager->setAutoInstantiate(false);
    auto* set = new FAttributes;
    manager->storeAttributes(*set);
    EXPECT_EQ(set->countList("Layouts"), 2);
    EXPECT_EQ(set->getInt64("UseLayoutIDs"), 1);
    EXPECT_EQ(set->getInt64("UseProjectLayouts"), 0);
    EXPECT_EQ(set->getInt64("AutoInstantiate"), 0);

    // The list is emptied and both options are turned round, so that the checks below can pass
    // only if the restore sets them.
    manager->getGlobalLayouts().removeAll();
    manager->setUseLayoutIDs(false);
    manager->setAutoInstantiate(true);
    // Reading a list advances a position inside the set; rewinding makes the restore begin at the
    // first layout.
    set->rewindAllLists();
    ASSERT_TRUE(manager->restoreAttributes(*set));
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(manager->usesLayoutIDs());
    EXPECT_FALSE(manager->autoInstantiates());
    EXPECT_EQ(manager->getLayoutID(1), 2);
    set->release();
}

TEST_F(UWindowManagerTest, TooManyLayoutsChangeNothing)
{
    manager->getGlobalLayouts().append(makeLayout("Kept"));
    auto* set = new FAttributes;
    // The loop includes the limit, so the set holds kMaxLayouts + 1 entries, one more than is
    // accepted.
    for (int32 i = 0; i <= UWindowManager::kMaxLayouts; ++i) {
        auto* element = new FAttributes;
        element->setString("Name", "Flood");
        set->appendSubAttributes("Layouts", element);
    }
    set->setInt("UseLayoutIDs", 1);
    EXPECT_FALSE(manager->restoreAttributes(*set));
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), std::vector<std::string>{"Kept"});
    // The option was in the set too. It stays off, so nothing is applied before the whole list has
    // been accepted.
    EXPECT_FALSE(manager->usesLayoutIDs());

    auto* states = new FAttributes;
    auto* element = new FAttributes;
    // The same limit test one level down: a single layout with kMaxStates + 1 states fails the
    // entire restore.
    for (int32 i = 0; i <= UWindowLayout::kMaxStates; ++i) {
        auto* state = new FAttributes;
        state->setString("Factory ID", "Editor");
        element->appendSubAttributes("Window States", state);
    }
    states->appendSubAttributes("Layouts", element);
    EXPECT_FALSE(manager->restoreAttributes(*states));
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), std::vector<std::string>{"Kept"});
    // Just the outermost sets are released; the sets appended to them go with their parent.
    states->release();
    set->release();
}

TEST_F(UWindowManagerTest, ProjectAttributesRoundTrip)
{
    manager->getGlobalLayouts().append(makeLayout("Global"));
    manager->getWorkspaces().append(makeLayout("First", 5, UWindowLayout::kCaptured | UWindowLayout::kWorkspace));
    manager->getWorkspaces().append(makeLayout("Second", -1, UWindowLayout::kCaptured | UWindowLayout::kWorkspace));
    manager->setAutoInstantiate(false);
    // The call takes an index: 5 is the ID of "First", but there are two entries. No workspace
    // becomes active, and so -1 is stored below.
    ASSERT_FALSE(manager->activateWorkspace(5));
    auto* set = new FAttributes;
    manager->storeProjectAttributes(*set);
    FAttributes* spaces = set->getMember("Workspaces");
    ASSERT_NE(spaces, nullptr);
    EXPECT_EQ(spaces->getInt64("Active Workspace Index"), -1);
    EXPECT_EQ(spaces->countList("Layouts"), 2);
    ASSERT_NE(set->getMember("Project Layouts"), nullptr);
    // The test filled the global list and no project list, yet one project layout is stored: the
    // global layouts go into the project under that key.
    EXPECT_EQ(set->getMember("Project Layouts")->countList("Layouts"), 1);
    // The stored index is changed by hand, so the restore has to activate the second workspace
    // from the set and cannot just keep -1.
    spaces->setInt("Active Workspace Index", 1);

    clearManager();
    // Set once more after the clearing, so that storing and restoring run with the same option.
    manager->setAutoInstantiate(false);
    set->rewindAllLists();
    ASSERT_TRUE(manager->restoreProjectAttributes(*set));
    EXPECT_EQ(namesOf(manager->getWorkspaces()), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 1);
    EXPECT_EQ(manager->getWorkspaceID(0), 5);
    EXPECT_EQ(namesOf(manager->getProjectLayouts()), std::vector<std::string>{"Global"});
    set->release();

    auto* none = new FAttributes;
    // A set without the "Workspaces" member is refused, and the two workspaces restored above
    // remain.
    EXPECT_FALSE(manager->restoreProjectAttributes(*none));
    EXPECT_EQ(manager->countWorkspaces(), 2);
    none->release();
}

TEST_F(UWindowManagerTest, OneStoredWorkspaceGetsTheOtherGlobalLayouts)
{
    for (const char* name : {"A", "B", "C"})
        manager->getGlobalLayouts().append(makeLayout(name));
    auto* set = new FAttributes;
    auto* spaces = new FAttributes;
    auto* stored = new FAttributes;
    stored->setString("Name", "Stored");
    spaces->appendSubAttributes("Layouts", stored);
    set->setObject("Workspaces", spaces, true);
    ASSERT_TRUE(manager->restoreProjectAttributes(*set));
    // The stored workspace takes the first place, so the global layout at index 0, "A", is passed
    // over and "B" and "C" follow at their own positions.
    EXPECT_EQ(namesOf(manager->getWorkspaces()), (std::vector<std::string>{"Stored", "B", "C"}));
    // "B" was made without the workspace flag; it is added when the layout becomes a workspace.
    EXPECT_TRUE(manager->getWorkspace(1)->isWorkspace());
    set->release();
}

// ---- binary manager record -------------------------------------------------------------------

TEST_F(UWindowManagerTest, ManagerRecordByteByByte)
{
    manager->getGlobalLayouts().append(makeLayout("G"));
    manager->setUseLayoutIDs(true);
    FMemoryStream stream;
    {
        // The inner scope ends the archive before the stream's bytes are looked at.
        FNewArchive archive(&stream, true);
        ASSERT_TRUE(manager->writeArchive(archive));
    }
    // Numbers are stored with the low byte first. The name's length of 2 counts the letter and its
    // closing zero. The flags take two bytes and the two screen sizes four each, which makes 44
    // bytes in all. A change to any field's width or order breaks this comparison.
    const std::vector<uint8> expected = {
        1, 0, 0, 0,              // version
        0x50, 0,                 // UseLayoutIDs and AutoInstantiate
        0, 0, 0, 0, 1, 0, 0, 0,  // list marker, one layout
        5, 0, 0, 0, 2, 0, 0, 0, 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0,  // version, name, no states, no Z-order
        2, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          // flags, screen size
        0xFF, 0xFF};                                           // the stored word
    EXPECT_EQ(managerBytesOf(stream), expected);

    // The manager is changed and the stream put back to its start, so that the checks can be met
    // only by what is read.
    manager->getGlobalLayouts().removeAll();
    manager->setUseLayoutIDs(false);
    stream.rewind();
    FNewArchive reader(&stream, false);
    ASSERT_TRUE(manager->readArchive(reader));
    EXPECT_TRUE(manager->usesLayoutIDs());
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), std::vector<std::string>{"G"});
}

TEST_F(UWindowManagerTest, AFailedLayoutListFailsTheManagerRecord)
{
    manager->getGlobalLayouts().append(makeLayout("Kept"));
    // Version 1, options, a list of one layout whose record is version 2.
    std::vector<uint8> bytes = {1, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    FMemoryStream stream(bytes.data(), int32(bytes.size()));
    FNewArchive reader(&stream, false);
    // The layout's version is not accepted, and that failure is passed up through the list to the
    // whole record. The existing layout stays, so the list read is not swapped in before it is
    // complete.
    EXPECT_FALSE(manager->readArchive(reader));
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(manager->usesLayoutIDs());
}

TEST_F(UWindowManagerTest, ReadsOneLayoutOfAList)
{
    CmLinkedList list;
    // The list owns its entries, so the two layouts need no release here.
    list.setOwnership(CmContainer::kOwned);
    list.append(makeLayout("Zero"));
    list.append(makeLayout("One"));
    // With two layouts, index 1 is the last valid one and index 2 is the first past the end.
    for (const int32 index : {1, 2}) {
        FMemoryStream stream;
        {
            FNewArchive archive(&stream, true);
            ASSERT_TRUE(UWindowManager::writeLayoutList(archive, list));
            // The index follows the list directly in the stream. readLayoutFromArchive() reads the
            // whole list and then uses this number to pick one entry.
            stream.writeInt32(index);
        }
        stream.rewind();
        FNewArchive reader(&stream, false);
        UWindowLayout* layout = UWindowManager::readLayoutFromArchive(reader);
        if (index == 1) {
            ASSERT_NE(layout, nullptr);
            EXPECT_STREQ(layout->getName().text(), "One");
            // The layout picked out belongs to the caller, who has to release it; an index past
            // the end gives null and leaves nothing to release.
            layout->release();
        } else {
            EXPECT_EQ(layout, nullptr);
        }
    }
}

// ---- operations ------------------------------------------------------------------------------

TEST_F(UWindowManagerTest, RenamingAMissingEntryAnswersFalse)
{
    manager->getGlobalLayouts().append(makeLayout("Only"));
    manager->getWorkspaces().append(makeLayout("Space"));
    EXPECT_FALSE(manager->renameLayout(3, "Nothing"));
    EXPECT_FALSE(manager->renameWorkspace(-1, "Nothing"));
    // Checked before the successful rename, because a refused one must not mark the manager as
    // modified.
    EXPECT_FALSE(manager->isModified());
    EXPECT_TRUE(manager->renameLayout(0, "Renamed"));
    EXPECT_STREQ(manager->getLayoutName(0), "Renamed");
    // An index out of range gives a fixed text and not null, so the result can be shown without a
    // check.
    EXPECT_STREQ(manager->getLayoutName(7), "Not found");
    EXPECT_TRUE(manager->isModified());
}

TEST_F(UWindowManagerTest, ResetWorkspaces)
{
    manager->setAutoInstantiate(false);
    // With no preset and no automatic copies, one workspace called "Main" is created and made
    // active, so the list is not left empty.
    manager->resetWorkspaces(nullptr);
    EXPECT_EQ(namesOf(manager->getWorkspaces()), std::vector<std::string>{"Main"});
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 0);

    manager->getGlobalLayouts().append(makeLayout("A"));
    manager->getGlobalLayouts().append(makeLayout("B"));
    manager->setAutoInstantiate(true);
    // With the option on, the workspaces are made from the global layouts instead, and the earlier
    // "Main" is gone.
    manager->resetWorkspaces(nullptr);
    EXPECT_EQ(namesOf(manager->getWorkspaces()), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(manager->getWorkspace(0)->isWorkspace());
    // The project layouts are copies: removing one leaves the global one.
    manager->setUseProjectLayouts(true);
    ASSERT_EQ(manager->countLayouts(), 2);
    EXPECT_NE(manager->getLayout(0), static_cast<UWindowLayout*>(manager->getGlobalLayouts().at(0)));
    EXPECT_TRUE(manager->removeLayout(0));
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), (std::vector<std::string>{"A", "B"}));
    EXPECT_STREQ(static_cast<UWindowLayout*>(manager->getGlobalLayouts().at(0))->getName().text(), "A");

    CmLinkedList preset;
    preset.setOwnership(CmContainer::kOwned);
    preset.append(makeLayout("Preset"));
    // A given preset takes precedence: "A" and "B" are still global and the option is still on,
    // but neither is used.
    manager->resetWorkspaces(&preset);
    EXPECT_EQ(namesOf(manager->getWorkspaces()), std::vector<std::string>{"Preset"});
    // The workspace is a copy. The preset list owns its layout and destroys it at the end of the
    // test, while the manager's entry lives on.
    EXPECT_NE(manager->getWorkspace(0), static_cast<UWindowLayout*>(preset.at(0)));
}

TEST_F(UWindowManagerTest, WorkspacesCaptureWhenLeftUnlessLocked)
{
    TestWindowFactory* editors = makeFactory("Editor");
    // newWorkspace() returns the new entry's index and also makes it the active one, which
    // captures the workspace being left.
    ASSERT_EQ(manager->newWorkspace(false), 0);
    EXPECT_STREQ(manager->getWorkspaceName(0), "Workspace 1");
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 0);
    editors->open(URect(100, 100, 400, 300));
    ASSERT_EQ(manager->newWorkspace(false), 1);
    // Leaving the first stored its window; the second holds none yet.
    EXPECT_EQ(manager->getWorkspace(0)->countStates(), 1);
    EXPECT_STREQ(manager->getWorkspaceName(0), "Workspace 1");
    EXPECT_EQ(manager->getWorkspace(0)->getScreenWidth(), 1920);
    EXPECT_FALSE(manager->activateWorkspace(1));  // active and unlocked

    // Back to the first: its window comes back, the second's capture is empty.
    ASSERT_TRUE(manager->activateWorkspace(0));
    // One window was opened by the test and a second was built by the factory from the stored
    // state.
    EXPECT_EQ(editors->created, 2);
    EXPECT_EQ(manager->getWorkspace(1)->countStates(), 1);

    // Locking works on a workspace that is not active: index 0 is the current one here.
    ASSERT_TRUE(manager->toggleWorkspaceLock(1));
    EXPECT_TRUE(manager->getWorkspace(1)->isLocked());
    editors->open(URect(500, 100, 700, 300));
    ASSERT_TRUE(manager->activateWorkspace(1));
    // The locked workspace was not overwritten by leaving the first one...
    EXPECT_EQ(manager->getWorkspace(1)->countStates(), 1);
    // ...and activating it again while active applies it again.
    EXPECT_TRUE(manager->activateWorkspace(1));
    // The active workspace cannot be removed, even if it is locked; the other one can.
    EXPECT_FALSE(manager->removeWorkspace(1));
    EXPECT_TRUE(manager->removeWorkspace(0));
}

TEST_F(UWindowManagerTest, ProjectLayoutsReplaceTheGlobalOnes)
{
    TestWindowFactory* editors = makeFactory("Editor");
    editors->open(URect(100, 100, 400, 300));
    manager->getGlobalLayouts().append(makeLayout("Global"));
    manager->setUseProjectLayouts(true);
    // While project layouts are in use, the layout calls see the project's list alone, so the
    // global entry is not counted.
    EXPECT_EQ(manager->countLayouts(), 0);
    ASSERT_EQ(manager->newLayout(false), 0);
    EXPECT_STREQ(manager->getLayoutName(0), "Layout 1");
    EXPECT_EQ(manager->getCurrentLayoutIndex(), 0);
    // The new layout went into the project's list and left the global list at one entry.
    EXPECT_EQ(manager->getProjectLayouts().getCount(), 1);
    EXPECT_EQ(manager->getGlobalLayouts().getCount(), 1);
    EXPECT_TRUE(manager->restoreLayout(0));
    manager->setUseProjectLayouts(false);
    // The current index referred to the project's list. It is dropped on the switch, or it would
    // now point at "Global", which was never restored.
    EXPECT_EQ(manager->getCurrentLayoutIndex(), -1);
    EXPECT_STREQ(manager->getLayoutName(0), "Global");
}

TEST_F(UWindowManagerTest, RestoringALayoutFillsTheActiveWorkspace)
{
    TestWindowFactory* editors = makeFactory("Editor");
    // The workspace comes first because restoring a layout fills whichever workspace is active.
    manager->newWorkspace(false);
    editors->open(URect(100, 100, 400, 300));
    ASSERT_EQ(manager->newLayout(false), 0);
    ASSERT_TRUE(manager->restoreLayout(0));
    UWindowLayout* active = manager->getActiveWorkspace();
    ASSERT_NE(active, nullptr);
    // The window states are taken over from the layout, but the workspace keeps its own name and
    // its workspace flag.
    EXPECT_STREQ(active->getName().text(), "Workspace 1");
    EXPECT_EQ(active->countStates(), 1);
    EXPECT_TRUE(active->isWorkspace());
    // Copying in either direction adds an entry and leaves the source in place: the layouts go
    // from one to two, then the workspaces do the same.
    EXPECT_TRUE(manager->workspaceToLayout(0));
    EXPECT_EQ(manager->countLayouts(), 2);
    EXPECT_TRUE(manager->layoutToWorkspace(0));
    EXPECT_EQ(manager->countWorkspaces(), 2);
}

// ---- the settings file -----------------------------------------------------------------------

class WindowLayoutsFileTest : public SettingsFolderTest
{
protected:
    // The settings folder has to be ready first. The manager is a single shared object that must
    // be enabled before it is fetched, and it may still hold layouts from earlier tests.
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        tw::platform::HeadlessWindowing::reset();
        UWindowManager::enable();
        manager = UWindowManager::instance();
        manager->getGlobalLayouts().removeAll();
    }
    // The layouts are removed so that they do not carry over into the next test through the shared
    // manager.
    void TearDown() override
    {
        manager->getGlobalLayouts().removeAll();
        SettingsFolderTest::TearDown();
    }
    UWindowManager* manager = nullptr;
};

TEST_F(WindowLayoutsFileTest, SavedWholeAndReadBack)
{
    auto* layout = makeLayout("Saved", 4);
    auto* state = new UWindowState("Editor");
    auto* set = new FAttributes;
    UPoint position(12, 34);
    // The position alone is stored, without a size, which matters for the rectangle checked at the
    // end.
    set->storeObject("Position", &position);
    state->setState(set);
    layout->addState(state);
    manager->getGlobalLayouts().append(layout);
    ASSERT_TRUE(manager->saveLayoutsFile());
    EXPECT_TRUE(exists("Window Layouts.xml"));
    const std::string text = readFile("Window Layouts.xml");
    EXPECT_NE(text.find("<Layouts"), std::string::npos);
    EXPECT_NE(text.find("Saved"), std::string::npos);
    // Replaced whole: no temporary file is left beside it.
    int files = 0;
    // rfind() with position 0 can match at the start only, so this counts names beginning with
    // "Window Layouts", including a leftover with another ending.
    for (const auto& entry : std::filesystem::directory_iterator(settings))
        files += entry.path().filename().string().rfind("Window Layouts", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);

    manager->getGlobalLayouts().removeAll();
    ASSERT_TRUE(manager->loadLayoutsFile());
    ASSERT_EQ(manager->getGlobalLayouts().getCount(), 1);
    auto* back = static_cast<UWindowLayout*>(manager->getGlobalLayouts().at(0));
    EXPECT_STREQ(back->getName().text(), "Saved");
    EXPECT_EQ(back->getID(), 4);
    URect rect;
    FString id;
    ASSERT_TRUE(back->getWindowRect(0, rect, id));
    // The stored position is the top left corner. With no size stored the window counts as 10 by
    // 10: 12 + 10 = 22 and 34 + 10 = 44.
    EXPECT_EQ(rect, URect(12, 34, 22, 44));
}

TEST_F(WindowLayoutsFileTest, ADamagedFileLeavesTheLayouts)
{
    manager->getGlobalLayouts().append(makeLayout("Kept"));
    // The text breaks off with three elements open. Loading must fail as a whole and not replace
    // "Kept" with the part that could be read.
    writeFile("Window Layouts.xml", "<Layouts><Layouts><Name>broken");
    EXPECT_FALSE(manager->loadLayoutsFile());
    EXPECT_EQ(namesOf(manager->getGlobalLayouts()), std::vector<std::string>{"Kept"});
}
