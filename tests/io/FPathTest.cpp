/*
 * Pins down how a path stored as directory text, name and kind is split, joined, moved, compared
 * and copied, first on the FPath class and then through its reference-counted interface. Most
 * FPath tests run a table of cases through one method and use the inputs as the failure text. The
 * interface tests share a fixture that holds one path and one interface pointer to the same
 * object, so a change made through either is visible through the other. Interface calls report 0
 * for success and 1 for refusal, and the objects are given back with release().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FClassRegistry.h"
#include "io/FPath.h"

namespace {

// Holds copies of the texts, so the values outlive a temporary path passed to fieldsOf().
struct Fields
{
    std::string directory;
    std::string name;
};

Fields fieldsOf(const FPath& path)
{
    return {path.getDirectory().text(), path.getName().text()};
}

// Sets the global case mode for one test and puts it back.
class CaseModeScope
{
public:
    // saved is filled in the initializer list, before the body changes the mode; reading it later
    // would save the new mode and lose the old one.
    explicit CaseModeScope(int32 mode) : saved(FString::getCaseSensitivity()) { FString::setCaseSensitivity(mode); }
    // Runs on early exits as well, so a failed assertion cannot leave later tests comparing under
    // the wrong mode.
    ~CaseModeScope() { FString::setCaseSensitivity(saved); }

private:
    int32 saved;
};

// The third argument is the text that getDosType() returns; the Mac and Unix types are not given.
FFileType typeWithExtension(const char* extension)
{
    return FFileType("Some Type", nullptr, extension, nullptr);
}

TEST(FPathTest, IsCreatedByNameAsAnEmptyFile)
{
    CmObject* object = FClassRegistry::instance()->createInstance("FPath");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isA("FPath"));
    EXPECT_TRUE(object->isKindOf("CmObject"));
    auto* path = static_cast<FPath*>(object);
    EXPECT_TRUE(path->getName().isEmpty());
    EXPECT_TRUE(path->getDirectory().isEmpty());
    EXPECT_TRUE(path->isFile());
    EXPECT_TRUE(path->isPlain());
    // The factory hands over a single reference, which the release below gives up.
    EXPECT_EQ(path->getRefCount(), 1);
    object->release();
}

TEST(FPathTest, SetFullPathSplitsAtTheLastSeparator)
{
    struct Case
    {
        // The name before the call, which shows whether a text without a name part replaces it or
        // leaves it alone.
        const char* startName;
        const char* text;
        int16 kind;
        const char* directory;
        const char* name;
        int16 resultKind;
    };
    // The "/" row is the one where the stored kind differs from the kind passed in: a root becomes
    // a folder even when kFile is asked for. In the "/a/b/" row the end separator is dropped
    // before the split, which is why b is the name and not an empty text.
    const Case cases[] = {
        {"", "/Users/x/a.txt", FPath::kFile, "/Users/x/", "a.txt", FPath::kFile},
        {"keep", "/", FPath::kFile, "/", "keep", FPath::kFolder},           // a root keeps the old name
        {"x", "abc", FPath::kFile, "abc", "x", FPath::kFile},               // no separator: all directory
        {"", "/a/b/", FPath::kFolder, "/a/", "b", FPath::kFolder},          // one trailing '/' goes
        {"old", "", FPath::kAlias, "", "old", FPath::kAlias},
    };
    for (const Case& c : cases) {
        FPath path(c.startName, "", FPath::kFile);
        EXPECT_TRUE(path.setFullPath(c.text, c.kind));
        EXPECT_EQ(path.getDirectory().text(), std::string(c.directory)) << c.text;
        EXPECT_EQ(path.getName().text(), std::string(c.name)) << c.text;
        EXPECT_EQ(path.getKind(), c.resultKind) << c.text;
    }
}

TEST(FPathTest, FullTextIsDirectoryFollowedByName)
{
    FPath path("a.txt", "/Users/x/", FPath::kFile);
    FString full;
    ASSERT_TRUE(path.getFullPath(full));
    EXPECT_STREQ(full.text(), "/Users/x/a.txt");
    // Parsing the joined text must give back an equal path. That works because the directory keeps
    // its end separator, so joining adds nothing between the two parts.
    FPath parsed(full.text(), FPath::kFile);
    EXPECT_TRUE(parsed == path);
}

TEST(FPathTest, DescendMovesTheNameIntoTheDirectory)
{
    struct Case
    {
        const char* directory;
        const char* name;
        const char* directoryAfter;
    };
    // A separator is added only where one is missing: "/a" and "b" become "/a/" and then "/a/b/".
    // An empty name adds nothing, and an empty directory gets no leading separator, so the path
    // stays relative.
    const Case cases[] = {
        {"/a", "b", "/a/b/"},
        {"/a/", "b", "/a/b/"},
        {"/a/", "", "/a/"},
        {"", "", ""},
        {"", "b", "b/"},
    };
    for (const Case& c : cases) {
        FPath path(c.name, c.directory, FPath::kFolder);
        path.descend("c", FPath::kFile);
        EXPECT_EQ(path.getDirectory().text(), std::string(c.directoryAfter)) << c.directory << " + " << c.name;
        EXPECT_STREQ(path.getName().text(), "c");
        EXPECT_TRUE(path.isFile());
    }
}

TEST(FPathTest, AscendTakesTheLastFolderAsName)
{
    struct Case
    {
        const char* directory;
        const char* name;
        bool moved;
        const char* directoryAfter;
        const char* nameAfter;
    };
    // For "/a/b//" the end separators go first, leaving "/a/b", which splits into "/a/" and "b";
    // the old name x is dropped. At "/" clearing the name still counts as a move, so a second call
    // there is the one that returns false.
    const Case cases[] = {
        {"/a/b//", "x", true, "/a/", "b"},
        {"/", "x", true, "/", ""},
        {"/", "", false, "/", ""},
        {"rel/", "x", false, "rel", "x"},  // the directory stays shortened
        {"", "x", false, "", "x"},
        {"a/b/", "x", true, "a/", "b"},
    };
    for (const Case& c : cases) {
        FPath path(c.name, c.directory, FPath::kFile);
        EXPECT_EQ(path.ascend(), c.moved) << c.directory << c.name;
        EXPECT_EQ(path.getDirectory().text(), std::string(c.directoryAfter)) << c.directory << c.name;
        EXPECT_EQ(path.getName().text(), std::string(c.nameAfter)) << c.directory << c.name;
        EXPECT_TRUE(path.isFolder()) << "the kind becomes folder whatever happens";
    }
}

TEST(FPathTest, AscendingToTheTopEndsAtTheRoot)
{
    FPath path("c", "/a/b/", FPath::kFile);
    int32 steps = 0;
    // The three moves give b in /a/, a in / and then an empty name in /. The fourth call returns
    // false and ends the loop.
    while (path.ascend())
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(path.isRoot());
}

TEST(FPathTest, ExtensionsFollowTheTypeOnceThereIsOne)
{
    struct Case
    {
        const char* name;
        const char* typeExtension;  // null: no type
        const char* extension;      // null: none
        const char* withoutExtension;
    };
    // Only the last dot counts, so "Archive.tar.gz" yields gz. The two methods can disagree: with
    // type xml, "Song.aif" reports no extension, yet its stem is still cut to "Song". When the
    // type matches, the returned text keeps the name's own case, AIF and not aif.
    const Case cases[] = {
        {"Song.aif", nullptr, "aif", "Song"},
        {"Song.take two", nullptr, nullptr, "Song.take two"},  // a blank after the dot
        {"Song.aif", "xml", nullptr, "Song"},                  // not the type's extension
        {"Song.AIF", "aif", "AIF", "Song"},                    // compared without case
        {".profile", nullptr, "profile", ""},
        {"Archive.tar.gz", nullptr, "gz", "Archive.tar"},
        {"plain", nullptr, nullptr, "plain"},
    };
    for (const Case& c : cases) {
        FPath path(c.name, "/", FPath::kFile);
        if (c.typeExtension)
            path.setFileType(typeWithExtension(c.typeExtension));
        // The preset text shows that a failed call leaves the caller's string as it was.
        FString extension("untouched");
        EXPECT_EQ(path.getExtension(extension), c.extension != nullptr) << c.name;
        EXPECT_EQ(extension.text(), std::string(c.extension ? c.extension : "untouched")) << c.name;
        FString stem;
        EXPECT_TRUE(path.getNameWithoutExtension(stem, false));
        EXPECT_EQ(stem.text(), std::string(c.withoutExtension)) << c.name;
    }
}

TEST(FPathTest, DescendantsLieBelowAFolderBoundary)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // A match must end at a separator or at the end of the path: "/a/b" is a prefix of "/a/bc/x",
    // but the next character is c. The root already ends in its separator, so "/x" lies inside it.
    const Case cases[] = {
        {"/a/b/x", "/a/b", true},
        {"/a/bc/x", "/a/b", false},  // a shared prefix is not a folder
        {"/a/b", "/a/b", true},      // a folder holds itself
        {"/a", "/a/b", false},
        {"/x", "/", true},
        {"/A/b/x", "/a/b", false},   // case counts in a plain path
    };
    for (const Case& c : cases) {
        FPath path(c.path, FPath::kFile);
        FPath folder(c.folder, FPath::kFolder);
        EXPECT_EQ(path.isDescendantOf(&folder), c.inside) << c.path << " in " << c.folder;
    }
    FPath path("/a/b/x", FPath::kFile);
    // Same text as a folder that would contain the path, but the kind is file, and a file contains
    // nothing.
    FPath notAFolder("/a/b", FPath::kFile);
    EXPECT_FALSE(path.isDescendantOf(&notAFolder));
    EXPECT_FALSE(path.isDescendantOf(nullptr));
}

TEST(FPathTest, FolderTypesAreDescribedAndFileTypesDerived)
{
    FPath folder("Kits.d", "/", FPath::kFolder);
    folder.setFileType(typeWithExtension("d"));
    // getFileType() returns a reference to the stored type, so this blanks the name in place. The
    // next call finds it empty and fills in "Directory" without touching the extension.
    folder.getFileType().setName("");
    EXPECT_STREQ(folder.getFileType().getName().text(), "Directory");
    EXPECT_STREQ(folder.getFileType().getDosType().text(), "d") << "a folder keeps its extensions";

    struct Case
    {
        const char* name;
        const char* derived;
    };
    for (const Case& c : {Case{"Loop.WAV", "wav"}, Case{"README", "???"}, Case{"a.b c", "???"}}) {
        FPath file(c.name, "/", FPath::kFile);
        const FFileType& type = file.getFileType();
        EXPECT_STREQ(type.getDosType().text(), c.derived) << c.name;
        EXPECT_STREQ(type.getUnixType().text(), c.derived) << c.name;
    }
}

TEST(FPathTest, AbsoluteAndRoot)
{
    EXPECT_TRUE(FPath("x", "/a/", FPath::kFile).isAbsolute());
    // An empty directory counts as absolute; a directory such as "a/" that starts with another
    // character does not.
    EXPECT_TRUE(FPath("x", "", FPath::kFile).isAbsolute());
    EXPECT_FALSE(FPath("x", "a/", FPath::kFile).isAbsolute());
    EXPECT_TRUE(FPath("", "/", FPath::kFolder).isRoot());
    EXPECT_FALSE(FPath("a", "/", FPath::kFolder).isRoot());
}

TEST(FPathTest, PlacesPutTheNameInsideAFolderAndBesideAFile)
{
    const FPath folder("b", "/a/", FPath::kFolder);
    const FPath file("b.txt", "/a/", FPath::kFile);
    // A folder contributes its full path plus a separator, while a file contributes just its
    // directory, making the new path its sibling.
    EXPECT_EQ(fieldsOf(FPath("c", folder, FPath::kFile)).directory, "/a/b/");
    EXPECT_EQ(fieldsOf(FPath("c", file, FPath::kFile)).directory, "/a/");
}

TEST(FPathTest, SetDirectoryEndsInASeparator)
{
    FPath path("n", "", FPath::kFile);
    path.setDirectory("/a");
    EXPECT_STREQ(path.getDirectory().text(), "/a/");
    path.setDirectory("/a/");
    EXPECT_STREQ(path.getDirectory().text(), "/a/");
    // Null empties the directory and adds no separator, so the result is not the root.
    path.setDirectory(nullptr);
    EXPECT_STREQ(path.getDirectory().text(), "");
}

TEST(FPathTest, EqualPathsHashAlikeInEitherCaseMode)
{
    const FPath a("Song.aif", "/Music/", FPath::kFile);
    // Differs from a in kind alone. Equality ignores the kind, so the hash must ignore it too.
    const FPath b("Song.aif", "/Music/", FPath::kFolder);
    const FPath upper("SONG.AIF", "/MUSIC/", FPath::kFile);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_EQ(a.hash(1009), b.hash(1009));
    EXPECT_FALSE(a.isEqual(&upper));
    {
        CaseModeScope insensitive(0);
        EXPECT_TRUE(a.isEqual(&upper));
        // Paths that compare equal must hash alike, or a hash table would look in the wrong
        // bucket. When the mode folds case for isEqual(), it therefore has to fold it for hash()
        // as well.
        EXPECT_EQ(a.hash(1009), upper.hash(1009));
        EXPECT_EQ(a.hash(0), upper.hash(0));
    }
    // A nonzero argument is the table size and bounds the result; 0 asks for the unreduced hash.
    EXPECT_LT(a.hash(7), 7u);
    FFileType notAPath;
    EXPECT_FALSE(a.isEqual(&notAPath));
}

TEST(FPathTest, HashFollowsTheSixBitShiftOverDirectoryThenName)
{
    // h = h * 64 + c, byte by byte over the directory and then the name.
    const FPath path("b", "/", FPath::kFile);
    EXPECT_EQ(path.hash(0), uint32('/') * 64 + uint32('b'));
    // The remainder is taken after each byte. With '/' as 47 and 'b' as 98 this is (47 * 64 + 98)
    // % 100 = 3106 % 100 = 6.
    EXPECT_EQ(path.hash(100), (uint32('/') % 100 * 64 + uint32('b')) % 100);
}

TEST(FPathTest, CopiesAndClonesCarryEveryField)
{
    FPath path("a.aif", "/x/", FPath::kPackage);
    path.setFlags(FPath::kHidden);
    path.setFileType(typeWithExtension("aif"));
    CmObject* copy = path.clone();
    ASSERT_TRUE(copy->isA("FPath"));
    auto* clone = static_cast<FPath*>(copy);
    EXPECT_TRUE(*clone == path);
    EXPECT_TRUE(clone->isPackage());
    EXPECT_FALSE(clone->isPlain());
    EXPECT_STREQ(clone->getFileType().getDosType().text(), "aif");
    copy->release();
}

// ---- the component face ----

class FPathInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        void* face = nullptr;
        ASSERT_EQ(path->queryInterface(IPath2::iid.bytes(), &face), 0);
        // The void pointer must be cast to the interface that was asked for, since a void pointer
        // carries no base class adjustment. The count of 2 below is the fixture's own reference
        // plus the one queryInterface() added.
        ipath = static_cast<IPath2*>(face);
        EXPECT_EQ(path->getRefCount(), 2);
    }
    void TearDown() override
    {
        // Each release gives back one of the two references, and the object goes with the last, so
        // nothing here calls delete.
        ipath->release();
        path->release();
    }

    FPath* path = new FPath("Song.aif", "/Music/", FPath::kFile);
    IPath2* ipath = nullptr;
};

TEST_F(FPathInterfaceTest, BothIdentifiersGiveTheSameFace)
{
    void* first = nullptr;
    ASSERT_EQ(path->queryInterface(IPath::iid.bytes(), &first), 0);
    EXPECT_EQ(first, static_cast<void*>(ipath));
    // A successful query adds a reference even when it returns the same address, so it has to be
    // given back to keep TearDown's count right.
    static_cast<IPath*>(first)->release();
    void* behind = nullptr;
    ASSERT_EQ(ipath->queryInterface(FUID().bytes(), &behind), 0);
    // The cast to CmObject picks that base's address, which may differ from the interface's;
    // comparing void pointers adjusts nothing.
    EXPECT_EQ(behind, static_cast<void*>(static_cast<CmObject*>(path)));
}

TEST_F(FPathInterfaceTest, TextsGoOutWholeOrNotAtAll)
{
    char buffer[1024];
    EXPECT_EQ(ipath->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/Music/Song.aif");
    EXPECT_EQ(ipath->getName(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Song.aif");
    EXPECT_EQ(ipath->getDirectory(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/Music/");
    EXPECT_EQ(ipath->getNameWithoutExtension(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Song");

    char tight[15];  // one byte short for "/Music/Song.aif"
    // The fill makes sure the empty string seen below was written by the call and was not there
    // before.
    std::memset(tight, 'z', sizeof tight);
    EXPECT_EQ(ipath->getFullPath(tight, sizeof tight), 1);
    EXPECT_STREQ(tight, "");
    EXPECT_EQ(ipath->getFullPath(nullptr, 100), 1);
    EXPECT_EQ(ipath->getName(buffer, 0), 1);
}

TEST_F(FPathInterfaceTest, ExtensionsMustFitTheirBuffer)
{
    char extension[32];
    EXPECT_EQ(ipath->getExtension(extension, sizeof extension), 0);
    EXPECT_STREQ(extension, "aif");
    // 31 characters and the NUL fill the 32 bytes exactly; one more character is refused, not cut.
    // A name without an extension gives the same result 1, so a caller cannot tell the two apart.
    path->setName(("x." + std::string(31, 'e')).c_str());
    EXPECT_EQ(ipath->getExtension(extension, sizeof extension), 0);
    path->setName(("x." + std::string(32, 'e')).c_str());
    EXPECT_EQ(ipath->getExtension(extension, sizeof extension), 1);
    path->setName("none");
    EXPECT_EQ(ipath->getExtension(extension, sizeof extension), 1);
}

TEST_F(FPathInterfaceTest, KindsOutsideTheFourBecomeFile)
{
    int32 kind = -1;
    struct Case
    {
        int32 given;
        int32 stored;
    };
    // Both setFullPath() and descend() map a kind outside 0 to 3 to 0, as 7 and -1 show.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 0}, Case{7, 0}, Case{-1, 0}}) {
        EXPECT_EQ(ipath->setFullPath("/a/b", c.given), 0);
        EXPECT_EQ(ipath->getKind(&kind), 0);
        EXPECT_EQ(kind, c.stored) << c.given;
        EXPECT_EQ(ipath->descend("c", c.given), 0);
        EXPECT_EQ(path->getKind(), c.stored) << c.given;
    }
    // Setting the kind on the object itself does no such mapping, so 9 is stored. The interface's
    // getKind() then returns 0 without writing, so a caller must preset its variable to notice.
    path->setKind(9);
    kind = -1;
    EXPECT_EQ(ipath->getKind(&kind), 0);
    EXPECT_EQ(kind, -1) << "no kind test holds: nothing written";
}

TEST_F(FPathInterfaceTest, MovesThroughTheFaceReachThePath)
{
    EXPECT_EQ(ipath->setName("Take.aif"), 0);
    EXPECT_EQ(ipath->descend("Inner", FPath::kFolder), 0);
    EXPECT_EQ(fieldsOf(*path).directory, "/Music/Take.aif/");
    // The first three calls reach Take.aif in /Music/, Music in / and the bare root. Unlike
    // FPath::ascend(), the interface does not report that the fourth had no effect.
    EXPECT_EQ(ipath->ascend(), 0);
    EXPECT_EQ(ipath->ascend(), 0);
    EXPECT_EQ(ipath->ascend(), 0);
    EXPECT_EQ(ipath->ascend(), 0);  // nothing left to go up to: still 0
    EXPECT_TRUE(path->isRoot());
    EXPECT_EQ(ipath->makeUniqueName(), 0);
    EXPECT_EQ(ipath->appendExtension(0x100), 0);  // only the low byte counts
}

TEST_F(FPathInterfaceTest, FileTypeRecordsCutAndLowerCase)
{
    PathFileTypeInfo info;
    // Fills the record with nonzero bytes, so a field has no NUL unless one is written on purpose.
    std::memset(&info, 'q', sizeof info);
    info.macType = int32(FFileType::makeMacType("AIFF"));
    std::memcpy(info.extension, "AIFFLONG", 8);  // fills the field without a NUL
    std::strcpy(info.name, "Audio Interchange");
    EXPECT_EQ(ipath->setFileType(&info), 0);
    const FFileType& type = path->getFileType();
    EXPECT_EQ(type.getMacType(), FFileType::makeMacType("AIFF"));
    // All eight characters arrive, so reading stops at the end of the field and does not run on
    // into the next one. On the way out a NUL must fit as well, which leaves room for seven.
    EXPECT_STREQ(type.getDosType().text(), "aifflong");
    EXPECT_TRUE(type.getUnixType().isEmpty());
    EXPECT_STREQ(type.getName().text(), "Audio Interchange");

    PathFileTypeInfo out;
    EXPECT_EQ(ipath->getFileType(&out), 0);
    EXPECT_EQ(out.macType, info.macType);
    EXPECT_STREQ(out.extension, "aifflon");  // 7 characters and the NUL
    EXPECT_STREQ(out.name, "Audio Interchange");
    EXPECT_EQ(ipath->getFileType(nullptr), 1);
}

TEST_F(FPathInterfaceTest, CloneHandsOutANewPathsFace)
{
    IPath* copy = nullptr;
    ASSERT_EQ(ipath->clone(&copy), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, static_cast<IPath*>(ipath));
    char buffer[64];
    EXPECT_EQ(copy->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/Music/Song.aif");
    // Renaming the copy must leave the original alone, which shows that the two share no name. The
    // copy comes with its own reference, released at the end.
    copy->setName("Other");
    EXPECT_STREQ(path->getName().text(), "Song.aif");
    copy->release();
}

}  // namespace
