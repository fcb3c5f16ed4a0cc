/*
 * Exercises folder preset lists against real files in a temporary settings folder. Each case gets
 * its list from the shared pool under a name, acts on it, and then checks both the list's answers
 * and the files on disk, since the two must agree. A list reads its folder when it is first
 * opened, so files meant to be seen are put in place before the open call. The fixture keeps the
 * opened list in one field and gives it back at the end; a case that releases its list early has
 * to open another before it finishes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FFilePresetList.h"
#include "archive/FPresetPool.h"
#include "archive/SettingsFolder.h"
#include "core/CmString.h"
#include "io/FNPath.h"

namespace fs = std::filesystem;

namespace {

// Answers null for a missing object and for one of another class. EXPECT_STREQ takes a null
// pointer as unequal to any text, so a preset that could not be read fails the check instead of
// crashing it.
const char* textOf(CmObject* object)
{
    return object && object->isKindOf("CmString") ? static_cast<CmString*>(object)->text() : nullptr;
}

// An object that refuses to store itself: its preset file cannot be written.
class Refusing : public CmObject
{
public:
    bool storeAttributes(FAttributes&) override { return false; }
};

// Folder lists live in "Presets" of a temporary settings folder.
class FFilePresetListTest : public SettingsFolderTest
{
protected:
    void TearDown() override
    {
        // The field stays null in cases that build their own list or keep the pool's answer in a
        // local variable; those cases handle the release themselves.
        if (list)
            list->releaseList();
    }

    fs::path presets() const { return settings / "Presets"; }
    fs::path listFolder(const std::string& name) const { return presets() / name; }
    // Makes the parent folders first, because a stream does not create them. Binary mode keeps
    // carriage returns and line feeds exactly as given.
    void putFile(const fs::path& path, const std::string& content) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string fileText(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Asks the pool for a folder list and checks its real class before the cast. EXPECT is used
    // because the ASSERT macros need a function returning void. Each successful call counts as one
    // more user, so it must be matched by one releaseList.
    FFilePresetList* open(const char* name)
    {
        FPresetList* found = FPresetPool::instance()->getList(name, FPresetList::kFolder);
        EXPECT_NE(nullptr, found);
        EXPECT_TRUE(found && found->isA("FFilePresetList"));
        return static_cast<FFilePresetList*>(found);
    }

    FFilePresetList* list = nullptr;
};

}  // namespace

TEST_F(FFilePresetListTest, ReadsPresetFilesSortedAndSubFoldersAsSubLists)
{
    // "b" is written before "a" so that the order checked below comes from sorting, not from
    // creation. The text file must not be listed, and the folder "More" must turn up as a sub-list
    // rather than a preset.
    putFile(listFolder("Synth") / "b.xml", "x");
    putFile(listFolder("Synth") / "a.xml", "x");
    putFile(listFolder("Synth") / "notes.txt", "x");
    fs::create_directories(listFolder("Synth") / "More");
    list = open("Synth");
    ASSERT_EQ(2, list->countPresets());
    EXPECT_STREQ("a", list->getPresetName(0));
    EXPECT_STREQ("b", list->getPresetName(1));
    EXPECT_TRUE(list->isModifiable(0));
    ASSERT_EQ(1, list->countSubLists());
    EXPECT_STREQ("More", list->getSubList(0)->getName().text());
    EXPECT_EQ(list->getSubList(0), list->findSubList("More"));
    EXPECT_EQ(FPresetList::kFolder, list->getStorageKind());
    CmArray out;
    EXPECT_FALSE(list->collectObjects(out));
}

TEST_F(FFilePresetListTest, RootPrefixReplacesSpacesAndNamesTheRootElement)
{
    list = open("My Presets");
    // An XML element name cannot hold a space, so the prefix has an underscore in its place. The
    // folder keeps its space: the file lands in "My Presets", while its root element is
    // "My_Presets" followed by "Preset".
    EXPECT_STREQ("My_Presets", list->getRootPrefix().text());
    EXPECT_EQ(0, list->addPreset(new CmString("value"), "first", true, -1));
    const std::string content = fileText(listFolder("My Presets") / "first.xml");
    EXPECT_NE(std::string::npos, content.find("<My_PresetsPreset"));
    EXPECT_NE(std::string::npos, content.find("Can Modify"));
    CmObject* object = list->getPresetObject(0);
    EXPECT_STREQ("value", textOf(object));
    if (object)
        object->release();
}

TEST_F(FFilePresetListTest, AddingKeepsNamesSortedAndNeverOverwrites)
{
    list = open("Keys");
    // The answer is the index where the preset landed. The last argument does not decide it: 7 on
    // an empty list gives 0, and -1 for "a" also gives 0, which moves "b" to index 1.
    EXPECT_EQ(0, list->addPreset(new CmString("B"), "b", true, 7));
    EXPECT_EQ(0, list->addPreset(new CmString("A"), "a", true, -1));
    const std::string before = fileText(listFolder("Keys") / "a.xml");
    // A name already in use answers -1. The bytes are compared too, because a refusal that came
    // after the file was opened for writing would already have emptied it.
    EXPECT_EQ(-1, list->addPreset(new CmString("other"), "a", true, -1));
    EXPECT_EQ(before, fileText(listFolder("Keys") / "a.xml"));
    EXPECT_EQ(2, list->countPresets());
}

TEST_F(FFilePresetListTest, NamesMustBePlainNamesInsideTheFolder)
{
    list = open("Pads");
    // Each of these would name the folder itself, its parent, a deeper folder or an absolute path.
    // From the folder "Pads", "../escape" would end up as "escape.xml" directly in "Presets",
    // which is the path looked at below.
    for (const char* name : {"", ".", "..", "../escape", "a/b", "/abs"})
        EXPECT_EQ(-1, list->addPreset(new CmString("x"), name, true, -1)) << name;
    EXPECT_EQ(-1, list->addPreset(new CmString("x"), nullptr, true, -1));
    EXPECT_FALSE(fs::exists(presets() / "escape.xml"));
    EXPECT_EQ(nullptr, list->newSubList(".."));
    EXPECT_EQ(nullptr, list->newSubList("a/b"));
    ASSERT_EQ(0, list->addPreset(new CmString("x"), "kept", true, -1));
    EXPECT_FALSE(list->renamePreset(0, "../moved"));
    EXPECT_TRUE(fs::exists(listFolder("Pads") / "kept.xml"));
    // The pool holds list names to the same rule and answers null, so no list can be opened on a
    // folder outside "Presets".
    for (const char* name : {"..", "../x", "a/b", ""})
        EXPECT_EQ(nullptr, FPresetPool::instance()->getList(name, FPresetList::kFolder)) << name;
}

TEST_F(FFilePresetListTest, AFailedWriteAnswersMinusOneAndLeavesNothing)
{
    list = open("Broken");
    // The object itself reports the failure through storeAttributes. The preset must then appear
    // neither in the list nor on disk, not even as an empty file.
    EXPECT_EQ(-1, list->addPreset(new Refusing, "refused", true, -1));
    EXPECT_EQ(0, list->countPresets());
    EXPECT_FALSE(fs::exists(listFolder("Broken") / "refused.xml"));
}

TEST_F(FFilePresetListTest, AFileOfAnotherRootElementYieldsNoObject)
{
    putFile(listFolder("Lead") / "foreign.xml", "<?xml version=\"1.0\"?>\r<OtherPreset>\r</OtherPreset>\r");
    putFile(listFolder("Lead") / "garbage.xml", "not xml at all");
    list = open("Lead");
    // Both files are listed because the listing goes by file name and does not look at the
    // contents. Index 0 is "foreign", whose root element is not this list's; index 1 is "garbage";
    // index 2 lies past the end and also answers null.
    ASSERT_EQ(2, list->countPresets());
    EXPECT_EQ(nullptr, list->getPresetObject(0));
    EXPECT_EQ(nullptr, list->getPresetObject(1));
    EXPECT_EQ(nullptr, list->getPresetObject(2));
}

TEST_F(FFilePresetListTest, RenameMovesTheFileButNeverOntoAnother)
{
    list = open("Bass");
    list->addPreset(new CmString("1"), "one", true, -1);
    list->addPreset(new CmString("2"), "two", true, -1);
    EXPECT_FALSE(list->renamePreset(0, "two"));
    EXPECT_TRUE(fs::exists(listFolder("Bass") / "one.xml"));
    // "three" sorts before "two", so the renamed preset stays at index 0 and the checks below can
    // go on using that index.
    EXPECT_TRUE(list->renamePreset(0, "three"));
    EXPECT_STREQ("three", list->getPresetName(0));
    EXPECT_TRUE(list->isRenamed(0));
    EXPECT_FALSE(fs::exists(listFolder("Bass") / "one.xml"));
    CmObject* object = list->getPresetObject(0);
    EXPECT_STREQ("1", textOf(object));
    if (object)
        object->release();
}

TEST_F(FFilePresetListTest, RemoveDeletesTheFileOfModifiablePresets)
{
    list = open("Drums");
    // The third argument decides whether a preset may be changed later. Sorted order puts
    // "factory" at 0 and "mine" at 1, so the refused removal leaves index 1 still pointing at
    // "mine".
    list->addPreset(new CmString("f"), "factory", false, -1);
    list->addPreset(new CmString("m"), "mine", true, -1);
    EXPECT_FALSE(list->removePreset(0));
    EXPECT_TRUE(list->removePreset(1));
    EXPECT_FALSE(fs::exists(listFolder("Drums") / "mine.xml"));
    EXPECT_TRUE(fs::exists(listFolder("Drums") / "factory.xml"));
    EXPECT_EQ(1, list->countPresets());
}

TEST_F(FFilePresetListTest, SubListsMadeAtRunTimeReadBackAfterANewListing)
{
    list = open("Strings");
    FPresetList* sub = list->newSubList("Warm");
    ASSERT_NE(nullptr, sub);
    // Making a sub-list does not create its folder; the checks rely on the folder coming with the
    // first preset stored in it.
    EXPECT_FALSE(fs::exists(listFolder("Strings") / "Warm"));
    EXPECT_EQ(0, sub->addPreset(new CmString("warm"), "pad", true, -1));
    // Giving back the last use makes the next open read the folder anew, so what follows comes
    // from disk and not from memory. The pointer in sub is not used after this.
    list->releaseList();

    list = open("Strings");
    FPresetList* again = list->findSubList("Warm");
    ASSERT_NE(nullptr, again);
    CmObject* object = again->getPresetObject(0);
    EXPECT_STREQ("warm", textOf(object));
    if (object)
        object->release();
}

TEST_F(FFilePresetListTest, UsersShareOneListUntilTheLastReleases)
{
    list = open("Shared");
    FFilePresetList* second = open("Shared");
    EXPECT_EQ(list, second);
    EXPECT_EQ(2, list->getRefCount());
    // Trace of the count: "x" is added through the list, giving 1; "late.xml" goes straight to
    // disk and stays unseen; after both users release, a new list finds both files and answers 2.
    list->addPreset(new CmString("x"), "x", true, -1);
    putFile(listFolder("Shared") / "late.xml", "x");
    EXPECT_EQ(1, list->countPresets());  // read once: later files are not seen
    second->releaseList();
    EXPECT_TRUE(FPresetPool::instance()->getFolderLists().contains(list));
    list->releaseList();
    list = open("Shared");
    EXPECT_EQ(1, list->getRefCount());
    EXPECT_EQ(2, list->countPresets());
}

TEST_F(FFilePresetListTest, AListWithoutFolderIsEmpty)
{
    // Built directly and not through the pool, so it has no name and no folder. It has to answer
    // as an empty list and refuse additions.
    FFilePresetList empty;
    EXPECT_EQ(0, empty.countPresets());
    EXPECT_EQ(-1, empty.addPreset(new CmString("x"), "x", true, -1));
    EXPECT_EQ(nullptr, empty.newSubList("sub"));
}

TEST_F(FFilePresetListTest, AParentFolderHoldsItsOwnPresetsFolder)
{
    // With a parent given, the list lives in "Presets/Local" below that parent instead of below
    // the settings folder. The local variable found is released here because TearDown only knows
    // the field.
    FNPath parent((folder.path() / "elsewhere").string().c_str(), FPath::kFolder);
    FPresetList* found = FPresetPool::instance()->getList("Local", FPresetList::kFolder, &parent);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0, found->addPreset(new CmString("x"), "p", true, -1));
    EXPECT_TRUE(fs::exists(folder.path() / "elsewhere" / "Presets" / "Local" / "p.xml"));
    found->releaseList();
}
