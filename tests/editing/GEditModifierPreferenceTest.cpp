// The preference "Tool Modifiers": the settings file "Edit Modifiers" (only
// registered categories and actions come back), the defaults fixed by the
// first restore, the working copy that only apply puts into effect, the
// page's minimum width, and the page filed only once enabled.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "archive/SettingsFolder.h"
#include "editing/GEditModifierPreference.h"
#include "editing/GEditModifierView.h"
#include "editing/GEditModifiers.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "frame/GPreferenceManager.h"
#include "gui/AlertTestSupport.h"

namespace {

// The categories these tests register in the program-wide table; each test
// sets the combinations it starts from.
GEditModifiers* globalCategory(const char* name)
{
    // Adds the category at the first call and returns that same object later. What a test sets in
    // it is still there for the next one, so starting values must be set explicitly.
    GEditModifierPool& pool = GEditModifierPool::instance();
    if (!pool.findCategory(name))
        pool.addCategory(new GEditModifiers(name));
    return pool.findCategory(name);
}

class GEditModifierPreferenceTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // The defaults are static. Without this a test would meet those fixed by an earlier one,
        // and the checks for "no defaults yet" would depend on the order of the tests.
        GEditModifierPreference::releaseDefaults();
        files = globalCategory("Preference Test Files");
        // The starting state most expectations below refer to: two actions, Copy with 2 and Move
        // with none.
        files->setModifiers("Copy", 2);
        files->setModifiers("Move", 0);
        preference = new GEditModifierPreference;
    }
    void TearDown() override
    {
        preference->release();
        GEditModifierPreference::releaseDefaults();
    }

    GEditModifiers* files = nullptr;
    GEditModifierPreference* preference = nullptr;
};

}  // namespace

TEST_F(GEditModifierPreferenceTest, SavesAndLoadsTheSettingsFile)
{
    // Combinations are sums of single keys: 5 is 1 for Shift plus 4 for Command, and the file
    // spells it as "Shift+Command". Move's 0 is written as "none".
    files->setModifiers("Copy", 5);
    ASSERT_TRUE(preference->save());
    ASSERT_TRUE(exists("Edit Modifiers.xml"));
    const std::string text = readFile("Edit Modifiers.xml");
    EXPECT_NE(text.find("EditModifiers"), std::string::npos);
    EXPECT_NE(text.find("Preference Test Files"), std::string::npos);
    EXPECT_NE(text.find("Shift+Command"), std::string::npos);
    EXPECT_NE(text.find("none"), std::string::npos);

    // Both actions are changed after saving, so loading has to bring back the 5 and also turn the
    // 8 into 0. The word "none" clears an action and does not leave it as it is.
    files->setModifiers("Copy", 1);
    files->setModifiers("Move", 8);
    ASSERT_TRUE(preference->load());
    EXPECT_EQ(files->getModifiers("Copy"), 5);
    EXPECT_EQ(files->getModifiers("Move"), 0);
}

TEST_F(GEditModifierPreferenceTest, LoadingReadsOnlyRegisteredCategoriesAndActions)
{
    // A file another build wrote: an action and a category this one lacks.
    GEditModifierPool other;
    // The category is known here but its action "Fly" is not, while the second category is unknown
    // as a whole. This separates the two levels at which loading filters.
    auto* known = new GEditModifiers("Preference Test Files");
    known->setModifiers("Copy", 8);
    known->setModifiers("Fly", 1);
    other.addCategory(known);
    auto* ghost = new GEditModifiers("Preference Test Ghost");
    ghost->setModifiers("Haunt", 4);
    other.addCategory(ghost);
    // Written under the same key and root name the preference uses, so load() below reads this
    // file as its own.
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Edit Modifiers", "EditModifiers", &other, false));

    // Counted beforehand and compared afterwards, because the shared table may already hold
    // categories from other tests.
    const int32 categories = GEditModifierPool::instance().countCategories();
    ASSERT_TRUE(preference->load());
    EXPECT_EQ(files->getModifiers("Copy"), 8);
    // Still Copy and Move. The count is needed beside the next check, because an unknown action
    // also answers 0 there.
    EXPECT_EQ(files->countActions(), 2);
    EXPECT_EQ(files->getModifiers("Fly"), 0);
    EXPECT_EQ(GEditModifierPool::instance().countCategories(), categories);
    EXPECT_EQ(GEditModifierPool::instance().findCategory("Preference Test Ghost"), nullptr);
}

TEST_F(GEditModifierPreferenceTest, MissingOrBrokenFilesChangeNothing)
{
    // Differs from the fixture's 2, so a failed load that fell back to the starting values would
    // be noticed.
    files->setModifiers("Copy", 4);
    // No file has been written yet: the case of the first start.
    EXPECT_FALSE(preference->load());
    EXPECT_EQ(files->getModifiers("Copy"), 4);
    EXPECT_EQ(GEditModifierPreference::getDefaults(), nullptr) << "nothing was restored";

    // Four ways to fail: an empty file, XML cut off in the middle, bytes that are no XML, and
    // well-formed XML with another root element. Each must return false and leave the 4 in place.
    for (const char* content : {"", "<EditModifiers><Preference", "\x01\x02garbage", "<Other/>"}) {
        writeFile("Edit Modifiers.xml", content);
        EXPECT_FALSE(preference->load()) << content;
        EXPECT_EQ(files->getModifiers("Copy"), 4) << content;
    }
}

TEST_F(GEditModifierPreferenceTest, TheFirstRestoreFixesTheDefaults)
{
    // Built in the form the settings have: one attribute set per category, with the action's name
    // as key and the combination as text.
    auto* stored = new FAttributes;
    auto* set = new FAttributes;
    set->setString("Copy", "Control");
    // The inner set is not released by the test; releasing the outer one at the end is enough.
    stored->setObject("Preference Test Files", set, true);
    ASSERT_TRUE(preference->restoreAttributes(*stored));
    GEditModifierPool* defaults = GEditModifierPreference::getDefaults();
    ASSERT_NE(defaults, nullptr);
    // Copy was 2 when the restore began and is 8, Control, afterwards. The defaults hold the 2, so
    // they were copied before the stored values were written.
    EXPECT_EQ(defaults->findCategory("Preference Test Files")->getModifiers("Copy"), 2) << "taken before the restore";
    EXPECT_EQ(files->getModifiers("Copy"), 8);

    // A value that is neither the old default nor the stored one. If the second restore took the
    // defaults again, they would hold 1 and not 2.
    files->setModifiers("Copy", 1);
    ASSERT_TRUE(preference->restoreAttributes(*stored));
    EXPECT_EQ(GEditModifierPreference::getDefaults(), defaults);
    EXPECT_EQ(defaults->findCategory("Preference Test Files")->getModifiers("Copy"), 2) << "later restores keep them";
    stored->release();
}

TEST_F(GEditModifierPreferenceTest, ThePageEditsACopyThatApplyPutsIntoEffect)
{
    auto* empty = new FAttributes;
    // Nothing is stored in the set, so the table keeps its values and the call merely fixes the
    // defaults that resetToDefault needs below.
    preference->restoreAttributes(*empty);  // the defaults: Copy 2
    empty->release();

    // The rectangle is 90 wide, from 10 to 100. The page grows to the minimum width and keeps its
    // left edge at 10.
    UView* page = preference->createEditor(URect(10, 20, 100, 300));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, preference->getView());
    EXPECT_EQ(page->getFrame().getWidth(), GEditModifierView::kMinimumWidth) << "a narrow page is widened";
    EXPECT_EQ(page->getFrame().left, 10);
    // createEditor makes the working copy along with the page. It must be an object apart from the
    // program-wide table, or edits would take effect at once.
    GEditModifierPool* copy = preference->getWorkingCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &GEditModifierPool::instance());
    // Belongs to the working copy and must not be used after endEditing has dropped it.
    GEditModifiers* edited = copy->findCategory("Preference Test Files");
    ASSERT_NE(edited, nullptr);

    edited->setModifiers("Copy", 9);
    EXPECT_EQ(files->getModifiers("Copy"), 2) << "the page never changes the table itself";
    preference->apply();
    EXPECT_EQ(files->getModifiers("Copy"), 9);

    edited->setModifiers("Copy", 1);
    // The reset writes the default 2 over the copy's 1. The table still has the 9 from the last
    // apply until the next one brings the 2 across.
    preference->resetToDefault();
    EXPECT_EQ(edited->getModifiers("Copy"), 2);
    EXPECT_EQ(files->getModifiers("Copy"), 9) << "a reset reaches the table only through apply";
    preference->apply();
    EXPECT_EQ(files->getModifiers("Copy"), 2);

    // Drops the working copy and forgets the view, but the caller's reference to the page remains
    // and is released separately.
    preference->endEditing();
    EXPECT_EQ(preference->getWorkingCopy(), nullptr);
    EXPECT_EQ(preference->getView(), nullptr);
    page->release();
}

TEST_F(GEditModifierPreferenceTest, StoresTheCopyWhileThePageIsOpen)
{
    // Wide enough already, so the width is left as it was given.
    UView* page = preference->createEditor(URect(0, 0, 400, 300));
    EXPECT_EQ(page->getFrame().getWidth(), 400);
    // Set in the copy without an apply, so the table still says 2. The 12 found below shows that
    // storing takes the copy while the page is open.
    preference->getWorkingCopy()->findCategory("Preference Test Files")->setModifiers("Copy", 12);
    auto* stored = new FAttributes;
    ASSERT_TRUE(preference->storeAttributes(*stored));
    // Reads the stored set back into the registered category, which is an easy way to look at what
    // was stored.
    ASSERT_TRUE(stored->restoreObject("Preference Test Files", files));
    EXPECT_EQ(files->getModifiers("Copy"), 12);
    stored->release();
    preference->endEditing();
    page->release();
}

TEST_F(GEditModifierPreferenceTest, IsFiledUnderItsStorageKey)
{
    FString key;
    EXPECT_TRUE(preference->getStorageKey(key));
    // The key is the file's name without ".xml". The page's title, checked last, is a different
    // text and is the one used in preference paths.
    EXPECT_STREQ(key.text(), "Edit Modifiers");
    FString identifier;
    EXPECT_TRUE(preference->getIdentifier(identifier));
    EXPECT_STREQ(identifier.text(), "Edit Modifiers");
    EXPECT_FALSE(preference->isLeaf()) << "a page of its own";
    EXPECT_STREQ(preference->getName().text(), "Tool Modifiers");
}

TEST(GEditModifierPreferenceFilingTest, OnlyTheProgramWideTableFilesThePageOnceEnabled)
{
    auto* manager = new GPreferenceManager;
    // Creating a manager makes it the program-wide instance, which is where the table files its
    // page.
    ASSERT_EQ(GPreferenceManager::instance(), manager);
    const char* path[] = {"Editing", "Tool Modifiers", nullptr};

    GEditModifierPool own;
    // Enabling comes before any category is added, since it is the adding that files the page. The
    // pool `own` shows that this holds for the program-wide table alone.
    GEditModifierPool::enableModifierPreference();
    own.addCategory(new GEditModifiers("Own"));
    EXPECT_EQ(manager->findPreference(path), nullptr) << "a copy never files the page";

    // Filing can be watched only at the table's first category. If other tests in the same process
    // have registered some already, this part is passed over and the test reports itself as
    // skipped.
    if (GEditModifierPool::instance().countCategories() == 0) {
        GEditModifierPool::instance().addCategory(new GEditModifiers("Filing Test"));
        GPreference* filed = manager->findPreference(path);
        ASSERT_NE(filed, nullptr);
        EXPECT_TRUE(filed->isKindOf("GEditModifierPreference"));
        // A second category must not file a second page, so the pages of this kind are counted
        // over all preferences.
        GEditModifierPool::instance().addCategory(new GEditModifiers("Filing Test 2"));
        int32 pages = 0;
        manager->forEachPreference([&pages](GPreference* preference) {
            pages += preference->isKindOf("GEditModifierPreference") ? 1 : 0;
        });
        EXPECT_EQ(pages, 1);
    }
    // Looked up before the manager is released, and the release comes before the skip, which
    // leaves the test at once.
    const bool checked = manager->findPreference(path) != nullptr;
    manager->release();
    if (!checked)
        GTEST_SKIP() << "the program-wide table had categories before this test";
}

TEST_F(GEditModifierPreferenceTest, ReadsAFileInTheStoredForm)
{
    GEditModifiers* size = globalCategory("Size Objects");
    // Both start with values the file does not have, so the 0 and the 12 below must have been read
    // from it.
    size->setModifiers("Common Position", 4);
    size->setModifiers("Disable Snapping", 0);
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/edit-modifiers/Edit Modifiers.xml", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The sample is copied into the test's settings folder, because load() looks there under the
    // fixed name.
    writeFile("Edit Modifiers.xml", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(preference->load());
    EXPECT_EQ(size->getModifiers("Common Position"), 0);
    // The sum of 4 for Command and 8 for Control.
    EXPECT_EQ(size->getModifiers("Disable Snapping"), 12);
}
