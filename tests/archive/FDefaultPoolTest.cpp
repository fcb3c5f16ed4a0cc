/*
 * Exercises the settings pool from its groups in memory to the XML document on disk. Values live
 * in groups found by name and version; save writes them to Defaults.xml, and load followed by
 * finishLoading brings them back, with saving refused until finishLoading has run. Auto-savers and
 * hooks join in at the save and at the end of loading. Further tests reach the pool through its
 * component interfaces, as private pools with their own files, and through stored paths. The last
 * ones kill a second process while it saves and check that the document is still whole.
 */
#include "archive/FDefaultPool.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FDefaults.h"
#include "archive/FPlugDefaults.h"
#include "archive/SettingsFolder.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "io/FNPath.h"

// An object kept in the settings; refuse makes its storeAttributes fail.
class SettingsProbe : public CmObject
{
    CM_REGISTERED_CLASS(SettingsProbe, CmObject)

public:
    bool storeAttributes(FAttributes& attributes) override
    {
        // Failing before anything is stored lets one object stand for a save that breaks off in
        // the middle.
        if (refuse)
            return false;
        attributes.setInt("value", value);
        return true;
    }
    bool restoreAttributes(FAttributes& attributes) override
    {
        attributes.getInt("value", value);
        return true;
    }

    int32 value = 0;
    bool refuse = false;
};
CM_REGISTER_CLASS(SettingsProbe, CmObject, 0);
CmObject* SettingsProbe::clone() const
{
    return new SettingsProbe(*this);
}

// Registered, but never allowed in a settings document.
class ForbiddenSettingsProbe : public CmObject
{
    CM_REGISTERED_CLASS(ForbiddenSettingsProbe, CmObject)

public:
    // Counts default constructions, the kind a reader building an object by class name would make.
    // Copies made by clone go through the implicit copy constructor and are not counted.
    ForbiddenSettingsProbe() { ++built; }
    static inline int built = 0;
};
CM_REGISTER_CLASS(ForbiddenSettingsProbe, CmObject, 0);
CmObject* ForbiddenSettingsProbe::clone() const
{
    return new ForbiddenSettingsProbe(*this);
}

// An auto-saver: its state is a count.
class AutoSaverProbe : public CmObject
{
    CM_CLASS(AutoSaverProbe, CmObject)

public:
    bool storeAttributes(FAttributes& attributes) override
    {
        attributes.setInt("count", count);
        return true;
    }
    bool restoreAttributes(FAttributes& attributes) override
    {
        // A separate counter, so a test can tell that a saver was called even if the count it got
        // equals the one it had.
        ++restored;
        attributes.getInt("count", count);
        return true;
    }

    int32 count = 0;
    int32 restored = 0;
};
CmObject* AutoSaverProbe::clone() const
{
    return new AutoSaverProbe(*this);
}

namespace {

// A pool that can be saved at once.
struct LoadedPool
{
    // The pool exists before this body runs, because its member initializer comes first. No
    // document is loaded, so the pool starts empty. The struct owns one reference and must not be
    // copied, or that reference would be released twice.
    LoadedPool() { pool->finishLoading(); }
    ~LoadedPool() { pool->release(); }
    FDefaultPool* operator->() const { return pool; }
    FDefaultPool* pool = new FDefaultPool;
};

int32 groupCount(FDefaultPool& pool)
{
    return pool.getGroups().getCount();
}

}  // namespace

// ---- groups and versions ----

TEST(FDefaultPoolTest, GroupsAreFoundByExactNameAndKeptInCaseInsensitiveOrder)
{
    LoadedPool pool;
    // A group needs a name: null and "" give no group even with create set.
    EXPECT_EQ(pool->getGroup(nullptr, 0, true), nullptr);
    EXPECT_EQ(pool->getGroup("", 0, true), nullptr);
    EXPECT_EQ(pool->getGroup("Missing", 0, false), nullptr);

    FDefaults* b = pool->getGroup("beta", 0, true);
    FDefaults* a = pool->getGroup("Alpha", 0, true);
    // Equal to "beta" when case is ignored, so it sorts behind the group that was there first.
    // Made as beta, Alpha, BETA, the groups are listed as Alpha, beta, BETA.
    FDefaults* upper = pool->getGroup("BETA", 0, true);
    ASSERT_TRUE(a && b && upper);
    EXPECT_NE(b, upper) << "names differing in case are two groups";
    EXPECT_EQ(pool->getGroup("beta", 0, false), b);
    ASSERT_EQ(groupCount(*pool.pool), 3);
    EXPECT_EQ(pool->getGroups().at(0), a);
    EXPECT_EQ(pool->getGroups().at(1), b);
    EXPECT_EQ(pool->getGroups().at(2), upper) << "after equal names";

    // Name and version must both match for a removal.
    pool->removeGroup("beta", 1);
    EXPECT_EQ(groupCount(*pool.pool), 3) << "another version is not removed";
    pool->removeGroup("beta", 0);
    EXPECT_EQ(pool->getGroup("beta", 0, false), nullptr);
    EXPECT_EQ(pool->getGroup("BETA", 0, false), upper);
}

TEST(FDefaultPoolTest, AskingForAnotherVersionNeverDestroysTheStoredGroup)
{
    LoadedPool pool;
    pool->getGroup("Layout", 2, true)->setInt("old", 1);

    EXPECT_EQ(pool->getGroup("Layout", 3, false), nullptr);
    ASSERT_NE(pool->getGroup("Layout", 2, false), nullptr) << "a read with create false keeps it";

    // Creating version 3 adds an empty group beside version 2, so two groups of one name exist
    // until something is written.
    FDefaults* fresh = pool->getGroup("Layout", 3, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getVersion(), 3);
    EXPECT_TRUE(fresh->isEmpty());
    EXPECT_NE(pool->getGroup("Layout", 2, false), nullptr) << "still there until version 3 is written";

    int32 value = 0;
    EXPECT_FALSE(pool->getInt("Layout", "old", &value));  // the pool accessors use version 0
    EXPECT_NE(pool->getGroup("Layout", 2, false), nullptr);

    // Writing the new version through the pool replaces the old one at once.
    EXPECT_TRUE(pool->setInt("Layout", "new", 5));
    // The pool wrote version 0 here, and both 2 and 3 are gone: the version written last wins,
    // whether its number is higher or lower.
    EXPECT_EQ(pool->getGroup("Layout", 2, false), nullptr);
    EXPECT_EQ(pool->getGroup("Layout", 3, false), nullptr);
    EXPECT_EQ(pool->getGroup("Layout", 0, false)->getInt64("new"), 5);
}

class FDefaultPoolFileTest : public SettingsFolderTest
{
protected:
    // A new pool read from the document, its loading finished.
    FDefaultPool* reload(bool expectRead = true)
    {
        auto* pool = new FDefaultPool;
        // load must come before finishLoading, which ends the phase in which saved state is handed
        // out. The caller owns the returned pool and has to release it.
        EXPECT_EQ(pool->load(), expectRead);
        pool->finishLoading();
        return pool;
    }
};

TEST_F(FDefaultPoolFileTest, UnwrittenNewVersionLeavesTheOldOneInTheDocument)
{
    {
        LoadedPool pool;
        pool->getGroup("Layout", 2, true)->setInt("old", 1);
        // An empty group counts as unwritten, so the save must neither store it nor let it push
        // out version 2.
        pool->getGroup("Layout", 3, true);  // asked for, never written
        ASSERT_TRUE(pool->save(false));
    }
    FDefaultPool* back = reload();
    FDefaults* kept = back->getGroup("Layout", 2, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getInt64("old"), 1);

    // Written through the group itself: the old version goes at the save.
    back->getGroup("Layout", 3, true)->setInt("new", 2);
    // Writing through the group does not pass through the pool's own setters, so the older version
    // is dropped here, at the save, and not at the moment of writing.
    ASSERT_TRUE(back->save(false));
    back->release();

    FDefaultPool* third = reload();
    EXPECT_EQ(third->getGroup("Layout", 2, false), nullptr);
    ASSERT_NE(third->getGroup("Layout", 3, false), nullptr);
    EXPECT_EQ(third->getGroup("Layout", 3, false)->getInt64("new"), 2);
    third->release();
}

// ---- the document ----

TEST_F(FDefaultPoolFileTest, DocumentIsWrittenInItsFixedForm)
{
    LoadedPool pool;
    pool->setInt("Window Manager", "Width", 640);
    // Covers two rules at once: a version other than 0 gets a Version line, which "Window Manager"
    // at version 0 lacks, and "<" in a text is escaped.
    pool->getGroup("Versioned", 2, true)->setString("Name", "a<b");
    pool->getGroup("Empty", 0, true);
    // Set directly in the list with a last argument of 1, this value stays out of the document.
    // Scratch still gets an item with its name, unlike Empty, which is left out altogether.
    FAttributeList::setInt(pool->getGroup("Scratch", 0, true)->getValues().cell(), "t", 1, 1);
    ASSERT_TRUE(pool->save(false));

    // Compared byte for byte, including the "\r" line ends and the group order, which is by name
    // and not by creation. A change to the writer that alters even the spacing shows here.
    const std::string expected =
        "<Defaults>\r"
        "   <list name=\"Entries\" type=\"list\">\r"
        "      <item>\r"
        "         <string name=\"Group\" value=\"Scratch\"/>\r"
        "      </item>\r"
        "      <item>\r"
        "         <string name=\"Group\" value=\"Versioned\"/>\r"
        "         <int name=\"Version\" value=\"2\"/>\r"
        "         <member name=\"Values\">\r"
        "            <string name=\"Name\" value=\"a&lt;b\"/>\r"
        "         </member>\r"
        "      </item>\r"
        "      <item>\r"
        "         <string name=\"Group\" value=\"Window Manager\"/>\r"
        "         <member name=\"Values\">\r"
        "            <int name=\"Width\" value=\"640\"/>\r"
        "         </member>\r"
        "      </item>\r"
        "   </list>\r"
        "</Defaults>\r";
    EXPECT_EQ(readFile("Defaults.xml"), expected);
    // The backup exists while a save runs and is gone once it succeeds.
    EXPECT_FALSE(exists("Defaults_old.xml"));
}

// One group of 20,000 values saves and loads back exactly, and no value is
// found by a walk past the others: the work grows in proportion to the
// values, not with their square.
TEST_F(FDefaultPoolFileTest, ALargeGroupSavesAndLoadsWithoutAWalkPerValue)
{
    constexpr int32 kValues = 20000;
    // Allows 400,000 steps, 20 per value. A walk past the earlier entries for each value would
    // take about 20,000 * 19,999 / 2, near 200 million, so the limit separates the two by a wide
    // margin.
    constexpr int64 kMostWalked = 20 * int64{kValues};
    auto keyOf = [](int32 i) { return "Key " + std::to_string(i); };
    {
        LoadedPool pool;
        FDefaults* group = pool->getGroup("Large", 0, true);
        for (int32 i = 0; i < kValues; ++i) {
            const std::string key = keyOf(i);
            // Mixes three types by turns: key 0 holds the integer 0, key 1 the float 1.5, key 2
            // the text "text Key 2". The check after loading has to follow the same pattern.
            if (i % 3 == 0)
                group->setInt64(key.c_str(), i);
            else if (i % 3 == 1)
                group->setFloat(key.c_str(), i + 0.5);
            else
                group->setString(key.c_str(), ("text " + key).c_str());
        }
        // The walk counter is static and keeps running, so the difference around the save is what
        // counts; the setters above are left out.
        const int64 before = FAttributeList::walkedEntries();
        ASSERT_TRUE(pool->save(false));
        EXPECT_LT(FAttributeList::walkedEntries() - before, kMostWalked) << "saving walked the values";
    }
    const int64 before = FAttributeList::walkedEntries();
    FDefaultPool* back = reload();
    EXPECT_LT(FAttributeList::walkedEntries() - before, kMostWalked) << "loading walked the values";
    FDefaults* group = back->getGroup("Large", 0, false);
    ASSERT_NE(group, nullptr);
    // Wrong values are counted and checked once, so that a broken load gives one failure and not
    // thousands of lines.
    int32 mismatches = 0;
    for (int32 i = 0; i < kValues; ++i) {
        const std::string key = keyOf(i);
        if (i % 3 == 0)
            mismatches += group->getInt64(key.c_str()) == i ? 0 : 1;
        else if (i % 3 == 1)
            mismatches += group->getFloat(key.c_str()) == i + 0.5 ? 0 : 1;
        else
            mismatches += std::string(group->getString(key.c_str()) ? group->getString(key.c_str()) : "") ==
                                  "text " + key
                              ? 0
                              : 1;
    }
    EXPECT_EQ(mismatches, 0);
    back->release();
}

TEST_F(FDefaultPoolFileTest, GroupsValuesAndVersionsReadBack)
{
    {
        LoadedPool pool;
        pool->setInt("G", "int", -3);
        // 2 to the power of 40 does not fit an int32, so a value narrowed on its way to the
        // document or back would be noticed.
        pool->setInt64("G", "wide", int64(1) << 40);
        pool->setFloat("G", "float", 0.1);
        pool->setString("G", "text", "hello world");
        pool->setString("g", "other", "lower-case group");
        auto* probe = new SettingsProbe;
        probe->value = 17;
        // Handed over without a release by the test, unlike the object in the component interface
        // test below, which the test releases itself.
        pool->setObject("Objects", "probe", probe, 4);
        ASSERT_TRUE(pool->save(false));
    }
    FDefaultPool* back = reload();
    int32 i = 0;
    int64 w = 0;
    double f = 0;
    EXPECT_TRUE(back->getInt("G", "int", &i));
    EXPECT_TRUE(back->getInt64("G", "wide", &w));
    EXPECT_TRUE(back->getFloat("G", "float", &f));
    EXPECT_EQ(i, -3);
    EXPECT_EQ(w, int64(1) << 40);
    // Exact equality on purpose: 0.1 has no finite binary form, so the text in the document must
    // carry enough digits to give back the same double.
    EXPECT_EQ(f, 0.1);
    EXPECT_STREQ(back->getString("G", "text"), "hello world");
    EXPECT_STREQ(back->getString("g", "other"), "lower-case group");
    EXPECT_EQ(back->getString("G", "other"), nullptr);
    auto* probe = static_cast<SettingsProbe*>(back->getObject("Objects", "probe", "SettingsProbe", 4));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 17);
    EXPECT_EQ(back->getGroup("Objects", 4, false)->getVersion(), 4);
    back->release();
}

TEST_F(FDefaultPoolFileTest, SavingIsRefusedUntilLoadingFinished)
{
    auto* pool = new FDefaultPool;
    pool->setInt("G", "k", 1);
    // Before loading has ended the pool may not hold what the document holds, and a save would
    // replace the document with less. Both forms of save are refused, and no file appears.
    EXPECT_FALSE(pool->save(false));
    EXPECT_FALSE(pool->save(true));
    EXPECT_FALSE(exists("Defaults.xml"));
    EXPECT_FALSE(pool->load()) << "no document yet";
    // A load that found no document does not block saving; finishLoading is what opens it, as on a
    // first start.
    pool->finishLoading();
    EXPECT_TRUE(pool->isLoaded());
    EXPECT_TRUE(pool->save(false));
    EXPECT_TRUE(exists("Defaults.xml"));
    pool->release();
}

TEST_F(FDefaultPoolFileTest, FailedWriteLeavesThePreviousDocument)
{
    LoadedPool pool;
    pool->setInt("G", "k", 1);
    ASSERT_TRUE(pool->save(false));
    const std::string before = readFile("Defaults.xml");

    auto* probe = new SettingsProbe;
    probe->refuse = true;
    pool->setObject("G", "broken", probe, 0);
    pool->setInt("G", "k", 2);
    // One object that cannot be stored fails the whole save, not just its own entry. The pool
    // keeps k = 2 in memory while the document still says 1.
    EXPECT_FALSE(pool->save(false));
    EXPECT_EQ(readFile("Defaults.xml"), before);
    EXPECT_FALSE(exists("Defaults_old.xml"));
}

TEST_F(FDefaultPoolFileTest, DamagedDocumentIsKeptAsideAndWhatReadsIsKept)
{
    {
        LoadedPool pool;
        pool->setInt("First", "a", 1);
        pool->setInt("Second", "b", 2);
        ASSERT_TRUE(pool->save(false));
    }
    const std::string whole = readFile("Defaults.xml");
    // The first match is the group's name inside its value attribute, so the text breaks off right
    // after the opening quote and the first group's item is complete.
    const std::string cut = whole.substr(0, whole.find("Second"));  // ends inside the second group
    writeFile("Defaults.xml", cut);

    // load reports false for the damage, yet finishLoading follows as usual and the pool can be
    // used and saved.
    FDefaultPool* pool = reload(false);
    EXPECT_EQ(readFile("Defaults_damaged.xml"), cut);
    ASSERT_NE(pool->getGroup("First", 0, false), nullptr) << "what read before the damage is kept";
    EXPECT_EQ(pool->getGroup("First", 0, false)->getInt64("a"), 1);

    pool->setInt("Third", "c", 3);
    EXPECT_TRUE(pool->save(false));
    pool->release();
    EXPECT_EQ(readFile("Defaults_damaged.xml"), cut) << "the save does not touch the kept copy";

    // Expects a true load: the save wrote a complete document in place of the cut one, holding
    // both the rescued and the added group.
    FDefaultPool* again = reload();
    EXPECT_NE(again->getGroup("First", 0, false), nullptr);
    EXPECT_NE(again->getGroup("Third", 0, false), nullptr);
    again->release();
}

TEST_F(FDefaultPoolFileTest, DocumentCreatesOnlyObjectsOfAllowedClasses)
{
    // The forbidden object stands first, so the allowed object and the number behind it also show
    // that the reader skips its element and goes on.
    writeFile("Defaults.xml",
              "<Defaults>\r"
              "   <list name=\"Entries\" type=\"list\">\r"
              "      <item>\r"
              "         <string name=\"Group\" value=\"G\"/>\r"
              "         <member name=\"Values\">\r"
              "            <obj class=\"ForbiddenSettingsProbe\" name=\"evil\" ID=\"1\">\r"
              "            </obj>\r"
              "            <obj class=\"SettingsProbe\" name=\"probe\" ID=\"2\">\r"
              "               <int name=\"value\" value=\"3\"/>\r"
              "            </obj>\r"
              "            <int name=\"n\" value=\"4\"/>\r"
              "         </member>\r"
              "      </item>\r"
              "   </list>\r"
              "</Defaults>\r");
    // The counter is static and may have moved earlier in the process. Zero after the load means
    // the object was not even constructed, which is stricter than finding it absent from the
    // group.
    ForbiddenSettingsProbe::built = 0;
    // The list of allowed classes is reached through static functions and belongs to no single
    // pool, so this call affects pools made later as well.
    FDefaultPool::allowObjectClass("SettingsProbe");  // as its owner would declare it
    FDefaultPool* pool = reload();
    EXPECT_EQ(pool->getObject("G", "evil", nullptr, 0), nullptr);
    EXPECT_EQ(ForbiddenSettingsProbe::built, 0);
    auto* probe = static_cast<SettingsProbe*>(pool->getObject("G", "probe", "SettingsProbe", 0));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(pool->getGroup("G", 0, false)->getInt64("n"), 4);
    pool->release();

    EXPECT_FALSE(FDefaultPool::isObjectClassAllowed("ForbiddenSettingsProbe"));
    EXPECT_TRUE(FDefaultPool::isObjectClassAllowed("FAttributes"));
}

// ---- auto-savers and hooks ----

TEST_F(FDefaultPoolFileTest, AutoSaversGetTheirStateOnlyWhenRegisteredBeforeLoadingEnds)
{
    {
        LoadedPool pool;
        AutoSaverProbe saver;
        saver.count = 12;
        pool->addAutoSaver(&saver);
        ASSERT_TRUE(pool->save(false));
        pool->clearAndLock();  // the saver dies before the pool
    }
    auto* pool = new FDefaultPool;
    ASSERT_TRUE(pool->load());
    AutoSaverProbe early;
    // Added between load and finishLoading, the window in which a saver still gets its stored
    // state. The 12 from the document arrives during finishLoading.
    pool->addAutoSaver(&early);
    pool->finishLoading();
    EXPECT_EQ(early.restored, 1);
    EXPECT_EQ(early.count, 12);

    AutoSaverProbe late;
    late.count = 99;
    pool->addAutoSaver(&late);
    // Registration after loading has ended does not hand out state afterwards; the saver keeps its
    // 99.
    EXPECT_EQ(late.restored, 0);
    pool->clearAndLock();
    pool->release();
}

namespace {

// Hooks are plain functions without an argument, so they report through this string. They stay
// registered after their test and append to it in later ones too.
std::string hookTrace;
void firstSaveHook()
{
    hookTrace += "s1";
    // Writes to the global pool, whichever pool is being saved.
    FDefaultPool::instance()->setInt("HookTest", "saved", 1);
}
void secondSaveHook()
{
    hookTrace += "s2";
}
void loadHook()
{
    hookTrace += "L";
}

}  // namespace

TEST_F(FDefaultPoolFileTest, HooksRunInRegistrationOrderWhenAsked)
{
    // A static initializer runs once per process, so repeating the test does not register the
    // hooks again and turn "s1s2" into a longer trace. The null hook must be ignored.
    static const bool registered = [] {
        FDefaultPool::addSaveHook(firstSaveHook);
        FDefaultPool::addSaveHook(secondSaveHook);
        FDefaultPool::addLoadHook(loadHook);
        FDefaultPool::addSaveHook(nullptr);
        return true;
    }();
    ASSERT_TRUE(registered);

    hookTrace.clear();
    LoadedPool pool;
    // Comes from finishLoading in the LoadedPool constructor; no document had to be loaded for the
    // load hook to run.
    EXPECT_EQ(hookTrace, "L");
    hookTrace.clear();
    // The flag decides: false saves without calling the hooks, true calls them first.
    ASSERT_TRUE(pool->save(false));
    EXPECT_EQ(hookTrace, "");
    ASSERT_TRUE(pool->save(true));
    EXPECT_EQ(hookTrace, "s1s2");

    // The global pool: what a save hook put in reaches the document.
    FDefaultPool* global = FDefaultPool::instance();
    ASSERT_NE(global, nullptr);
    // The hook already put its value into the global pool during the save above. Removing the
    // group makes sure that the value found in the document was put there by the save below.
    global->removeGroup("HookTest", 0);
    global->finishLoading();
    ASSERT_TRUE(global->save(true));
    FDefaultPool* back = reload();
    int32 saved = 0;
    EXPECT_TRUE(back->getInt("HookTest", "saved", &saved));
    EXPECT_EQ(saved, 1);
    back->release();
}

// ---- component faces ----

namespace {

// A foreign interface: no framework object behind it.
class ForeignUnknown : public FUnknown
{
public:
    // Nonzero means the interface is not supported, so the pool cannot reach a framework object
    // through it. release does not delete, which lets the object live on the stack and its count
    // be read after the pool lets go.
    int32 queryInterface(const uint8*, void**) override { return 1; }
    int32 addRef() override { return ++count; }
    int32 release() override { return --count; }
    virtual ~ForeignUnknown() = default;
    int32 count = 1;
};

}  // namespace

TEST(FDefaultPoolTest, ComponentFaceStoresWithReferencesOfItsOwn)
{
    LoadedPool pool;
    IDefaultPool2* face = pool.pool;
    EXPECT_TRUE(face->setInt("C", "i", 7));
    int32 i = 0;
    EXPECT_TRUE(face->getInt("C", "i", &i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(face->getInt("C", "absent", &i));
    EXPECT_FALSE(face->setInt("", "i", 1));
    EXPECT_TRUE(face->setFloat("C", "f", 1.25));
    double f = 0;
    EXPECT_TRUE(face->getFloat("C", "f", &f));
    EXPECT_EQ(f, 1.25);
    EXPECT_TRUE(face->setString("C", "s", "t"));
    EXPECT_STREQ(face->getString("C", "s"), "t");

    auto* text = new CmString("x");
    EXPECT_TRUE(face->setObject("C", "o", text));
    EXPECT_EQ(text->getRefCount(), 2) << "the pool adds its own reference";
    // getObject adds no reference: the count stays at 2 and the result must not be released.
    EXPECT_EQ(face->getObject("C", "o"), static_cast<FUnknown*>(text));
    EXPECT_EQ(text->getRefCount(), 2);

    ForeignUnknown foreign;
    EXPECT_TRUE(face->setObject("C", "u", &foreign));
    EXPECT_EQ(foreign.count, 2);
    EXPECT_EQ(face->getObject("C", "u"), &foreign);
    // Storing null removes the entry and gives back the pool's reference, which takes the count
    // from 2 to 1.
    EXPECT_TRUE(face->setObject("C", "u", nullptr));
    EXPECT_EQ(foreign.count, 1);
    EXPECT_EQ(face->getObject("C", "u"), nullptr);

    // Clearing gives up the reference to the text, leaving the test's own for the release at the
    // end. After the lock, writes fail, reads find nothing and no group can be created.
    pool->clearAndLock();
    EXPECT_EQ(text->getRefCount(), 1);
    EXPECT_FALSE(face->setInt("C", "i", 1));
    EXPECT_EQ(face->getString("C", "s"), nullptr);
    EXPECT_EQ(pool->getGroup("C", 0, true), nullptr);
    text->release();
}

TEST(FDefaultPoolTest, ComponentsAreOfferedTheGlobalPool)
{
    // Must run before the lookups, since the startup functions are what make the classes known to
    // FHostClasses.
    runStartupFunctions();
    for (const FUID* iid : {&IDefaultPool::iid, &IDefaultPool2::iid}) {
        FUnknown* offered = FHostClasses::findClass(iid->bytes());
        EXPECT_EQ(offered, static_cast<IDefaultPool2*>(FDefaultPool::instance()));
    }
    FUnknown* plug = FHostClasses::findClass(IPlugDefaults::iid.bytes());
    ASSERT_NE(plug, nullptr);
    // The lookup passes a reference to the caller here, so the test must release it. The global
    // pool offered above is shared and is not released.
    EXPECT_EQ(plug->release(), 0) << "a new private pool with one reference";
}

TEST_F(FDefaultPoolFileTest, PrivatePoolsRoundTripThroughTheirOwnFile)
{
    IPlugDefaults* plug = FPlugDefaults::create();
    void* answer = nullptr;
    // Zero is success. The answer carries its own reference, so both pointers are released below.
    ASSERT_EQ(plug->queryInterface(IDefaultPool2::iid.bytes(), &answer), 0);
    auto* values = static_cast<IDefaultPool2*>(answer);
    values->setInt("Synth", "Voices", 16);
    // The second name becomes the root element. No load or finishLoading came before, so a private
    // pool can be saved straight away.
    EXPECT_TRUE(plug->save("SynthSettings", "Synth"));
    EXPECT_TRUE(exists("SynthSettings.xml"));
    EXPECT_EQ(readFile("SynthSettings.xml").rfind("<Synth>\r", 0), 0u);
    values->release();
    plug->release();

    IPlugDefaults* other = FPlugDefaults::create();
    // The file exists and is well formed, but its root is Synth, so it is refused. The failure
    // leaves the pool usable, as the load that follows shows.
    EXPECT_FALSE(other->load("SynthSettings", "Defaults")) << "another root name";
    EXPECT_TRUE(other->load("SynthSettings", "Synth"));
    ASSERT_EQ(other->queryInterface(IDefaultPool::iid.bytes(), &answer), 0);
    int32 voices = 0;
    EXPECT_TRUE(static_cast<IDefaultPool2*>(answer)->getInt("Synth", "Voices", &voices));
    EXPECT_EQ(voices, 16);
    static_cast<IDefaultPool2*>(answer)->release();
    other->release();
}

TEST_F(FDefaultPoolFileTest, PrivatePoolFileNamesStayInsideTheSettingsFolder)
{
    IPlugDefaults* plug = FPlugDefaults::create();
    // Covers no name at all, steps to the parent folder, names starting with a dot, a separator
    // inside, and an absolute path. Each is refused for saving and loading alike.
    const char* refused[] = {nullptr, "", "../Escape", "..", ".", ".hidden", "a/b", "/tmp/abs"};
    for (const char* name : refused) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(plug->save(name, "Root"));
        EXPECT_FALSE(plug->load(name, "Root"));
    }
    EXPECT_FALSE(plug->save("Plain", nullptr));
    // Where "../Escape" would end up if it were simply joined to the settings folder.
    EXPECT_FALSE(std::filesystem::exists(settings.parent_path() / "Escape.xml"));
    // The folder must be empty at this point: a refused save may not leave a temporary file
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settings), std::filesystem::directory_iterator()), 0);
    // Spaces and inner dots are allowed, and ".xml" is appended and does not replace ".v2".
    EXPECT_TRUE(plug->save("Plain name.v2", "Root"));
    EXPECT_TRUE(exists("Plain name.v2.xml"));
    plug->release();
}

// ---- native paths in the settings ----

TEST(FDefaultPoolTest, PathsRoundTripThroughTheDefaultPathsGroup)
{
    FNPath saved("/Users/someone/Music/Song.aif", FPath::kFile);
    saved.saveToDefaults("Path Round Trip");
    // Checks the value in the global pool directly. The test has no settings folder of its own and
    // saves no document.
    EXPECT_STREQ(FDefaultPool::instance()->getString("Default Paths", "Path Round Trip"),
                 "/Users/someone/Music/Song.aif");

    // Starts with another path, kind and flags, so the checks below can tell what loading
    // replaces, name and directory, from what it leaves alone.
    FNPath read("/elsewhere/x", FPath::kFolder);
    read.setFlags(3);
    EXPECT_TRUE(read.loadFromDefaults("Path Round Trip"));
    EXPECT_STREQ(read.getName().text(), "Song.aif");
    EXPECT_STREQ(read.getDirectory().text(), "/Users/someone/Music/");
    EXPECT_EQ(read.getKind(), FPath::kFolder) << "kind and flags stay";
    EXPECT_EQ(read.getFlags(), 3);

    // A failed load leaves the path untouched, and an empty key stores nothing.
    EXPECT_FALSE(read.loadFromDefaults("No Such Key"));
    EXPECT_FALSE(read.loadFromDefaults(nullptr));
    saved.saveToDefaults("");
    EXPECT_EQ(FDefaultPool::instance()->getString("Default Paths", ""), nullptr);

    // An empty path (no folder chosen yet) reads back as nothing, not as the
    // root folder: stored again, it is the same, at every start.
    FNPath none(FPath::kFolder);
    none.saveToDefaults("Empty Path");
    EXPECT_STREQ(FDefaultPool::instance()->getString("Default Paths", "Empty Path"), "");
    EXPECT_FALSE(read.loadFromDefaults("Empty Path"));
    EXPECT_STREQ(read.getDirectory().text(), "/Users/someone/Music/") << "left as it was";
    EXPECT_FALSE(none.loadFromDefaults("Empty Path"));
    none.saveToDefaults("Empty Path");
    // The second save repeats what happens at each start; had the empty path been read as a
    // folder, the stored text would have changed by now.
    EXPECT_STREQ(FDefaultPool::instance()->getString("Default Paths", "Empty Path"), "");
}

// ---- a save cut short by a kill ----

namespace {

// 10,000 values in 100 groups of 100: a group's values are looked up by a
// walk, so one group of all would measure that rather than the saving.
constexpr int32 kKillValueCount = 10000;
constexpr int32 kKillGroupSize = 100;
constexpr const char* kKillGroup = "Generations";
constexpr const char* kReadyMarker = "saver-ready";
constexpr const char* kFromGenerationVariable = "TW_SAVER_FROM_GENERATION";

std::string groupOf(int32 index)
{
    // Group and key together locate a value: index 1234 is key "v34" in group "Values 12", and
    // index 9999 is "v99" in "Values 99".
    return "Values " + std::to_string(index / kKillGroupSize);
}

std::string valueKey(int32 index)
{
    return "v" + std::to_string(index % kKillGroupSize);
}

// The generation the pool holds whole: every value belongs to the one
// generation its "generation" names. -1 for an empty pool, -2 for a mixed or
// partial one.
int32 wholeGeneration(FDefaultPool& pool)
{
    int32 generation = -1;
    int32 first = 0;
    // Without a generation number the first value decides: present means a partial document (-2),
    // absent an empty pool (-1).
    if (!pool.getInt(kKillGroup, "generation", &generation))
        return pool.getInt(groupOf(0).c_str(), valueKey(0).c_str(), &first) ? -2 : -1;
    for (int32 i = 0; i < kKillValueCount; ++i) {
        int32 value = 0;
        // A value is the generation times 10,000 plus its index, so index 1234 of generation 3
        // must be 31234. No two generations share a value, and a single leftover is noticed. The
        // result fits an int32 up to generation 214,747.
        if (!pool.getInt(groupOf(i).c_str(), valueKey(i).c_str(), &value) || value != generation * kKillValueCount + i)
            return -2;
    }
    return generation;
}

}  // namespace

// Run by the kill test below in a process of its own: saves the settings
// pool over and over, one generation of 10,000 values after the other, until
// it is killed.
TEST(FDefaultPoolSaver, DISABLED_SavesGenerationsUntilKilled)
{
    // Nothing is loaded: the generation to go on from comes from the test.
    auto* pool = new FDefaultPool;
    // Saving is refused before this call, even in a pool that loads nothing.
    pool->finishLoading();
    const char* from = std::getenv(kFromGenerationVariable);
    ASSERT_NE(from, nullptr);
    // The number names the last generation known to be saved; the loop adds one before it writes,
    // so 0 makes the first one 1.
    int32 generation = std::atoi(from);
    FNPath ready(kReadyMarker, FNPath::kPreferencesFolder, FPath::kFile);
    char readyText[FNPath::kPosixBufferSize];
    ASSERT_TRUE(ready.getPosixPath(readyText, sizeof readyText));
    for (bool first = true;; first = false) {
        ++generation;
        for (int32 i = 0; i < kKillValueCount; ++i)
            pool->setInt(groupOf(i).c_str(), valueKey(i).c_str(), generation * kKillValueCount + i);
        pool->setInt(kKillGroup, "generation", generation);
        pool->save(false);
        // Ready once one generation is saved: on a loaded machine a save may
        // take longer than the test's longest wait, and every run must add
        // something for the test to see generations pass.
        if (first)
            std::ofstream(readyText) << generation;
    }
}

class FDefaultPoolKillTest : public FDefaultPoolFileTest
{
protected:
    // The seed is kept apart from the generator so that the tests can print it with a failure and
    // the same delays can be drawn again.
    FDefaultPoolKillTest() : seed(std::random_device{}()), random(seed) {}

    // Runs the saver above in a process of its own, from generation from on,
    // and kills it at a random moment after it saved its first generation.
    void saveUntilKilled(int32 from)
    {
        std::uniform_int_distribution<int> delayMs(0, 400);
        char program[4096];
        // The child is this same test program, found through Linux's /proc. readlink writes no
        // terminating zero, so one byte is held back for it.
        const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
        ASSERT_GT(length, 0);
        program[length] = '\0';
        // Writable arrays and not literals, because the argument list takes pointers to non-const
        // char.
        char filter[] = "--gtest_filter=FDefaultPoolSaver.DISABLED_SavesGenerationsUntilKilled";
        char disabled[] = "--gtest_also_run_disabled_tests";
        char* arguments[] = {program, filter, disabled, nullptr};
        const std::filesystem::path readyFile = settings / kReadyMarker;
        // A marker from an earlier run would end the wait before the new process has saved
        // anything.
        std::filesystem::remove(readyFile);
        // Must precede the spawn: the child receives a copy of the environment as it stands at
        // that moment.
        environment.set(kFromGenerationVariable, std::to_string(from));
        pid_t saver = 0;
        ASSERT_EQ(posix_spawn(&saver, program, nullptr, nullptr, arguments, environ), 0);
        // It has saved its first generation once the marker is there.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits at most 60 seconds. The random delay of 0 to 400 milliseconds is added after the
        // marker, so the kill can fall at any stage of the later saves.
        while (!std::filesystem::exists(readyFile) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        // Waits for the process to be gone before the folder is looked at, so no write can still
        // be under way.
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        // The saver has no normal end, so an exit means that one of its own assertions failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself";
        std::filesystem::remove(readyFile);
    }

    // Must stay ahead of the generator, which is initialized from it in declaration order.
    const unsigned seed;
    std::mt19937 random;
};

// A player killed while it saves its settings loses nothing: after each of
// 50 kills at random moments, loading gives a whole generation, the one
// before or the one being saved, never less.
TEST_F(FDefaultPoolKillTest, AKillWhileSavingLeavesTheOldOrTheNewDocumentWhole)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int32 last = -1;
    int killsDuringSaves = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        // The first round starts from 0, since last is still -1 and the saver needs a real
        // generation to count from.
        saveUntilKilled(std::max(last, 0));
        // A fatal assertion in the helper returns from the helper alone, so the test has to stop
        // itself.
        if (HasFatalFailure())
            return;

        auto* pool = new FDefaultPool;
        pool->load();
        pool->finishLoading();
        const int32 generation = wholeGeneration(*pool);
        pool->release();
        ASSERT_NE(generation, -2) << "a generation loaded in part";
        // The saver started from last and counts upwards, so a lower number, or -1 for an empty
        // pool, means a completed save has vanished.
        EXPECT_GE(generation, last) << "a saved generation was lost";
        // A kill inside a save leaves its temporary file (or the backup).
        bool insideASave = exists("Defaults_old.xml");
        for (const auto& entry : std::filesystem::directory_iterator(settings))
            if (entry.path().filename().string().rfind(".Defaults.xml.", 0) == 0) {
                insideASave = true;
                // Taken away so that the next round does not count this file as its own kill
                // during a save.
                std::filesystem::remove(entry.path());
            }
        killsDuringSaves += insideASave ? 1 : 0;
        last = generation;
    }
    // Keeps the test from passing when the loads found nothing at all.
    EXPECT_GT(last, 0) << "no generation was ever saved";
    // Reported but not checked, because how many kills hit a save depends on the timing of the
    // machine.
    std::printf("[ kill test ] 50 kills, last generation %d, %d kills fell during a save\n", last, killsDuringSaves);
}

// Each kill during a save leaves its temporary file behind; the next save
// into the folder removes them all, so after a start and a save the folder
// holds only the settings (their backup lives only while a save runs).
TEST_F(FDefaultPoolKillTest, TheSaveAfterKillsLeavesNoTemporaryFiles)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int leftBehind = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        // The saver loads nothing, so the round number serves as a starting generation.
        saveUntilKilled(kill);
        if (HasFatalFailure())
            return;
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(settings))
            temporaries += entry.path().filename().string().rfind(".Defaults.xml.", 0) == 0 ? 1 : 0;
        // Each saver finishes at least one save before it is killed, and that save removes older
        // leftovers. At most the file of the save that was interrupted remains.
        EXPECT_LE(temporaries, 1) << "the saver removes what the kill before it left";
        leftBehind += temporaries;
    }
    std::printf("[ kill test ] 20 kills left %d temporary files in all\n", leftBehind);

    auto* pool = new FDefaultPool;
    // Loading comes first, as at a real start, so the save below carries on from what the last
    // kill left.
    pool->load();
    pool->finishLoading();
    pool->setInt(kKillGroup, "started", 1);
    EXPECT_TRUE(pool->save(false));
    pool->release();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(settings))
        names.push_back(entry.path().filename().string());
    // The order in which a directory is listed is unspecified. The exact comparison also rules out
    // a Defaults_damaged.xml, which would mean that a kill had left an unreadable document.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>{"Defaults.xml"}) << "the backup goes with the save that completed";
}
