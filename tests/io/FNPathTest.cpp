/*
 * Pins down how a native path is split, compared, converted, stored and matched with real files. A
 * path is kept as a directory text and a name in the application's encoding, while POSIX text in
 * UTF-8 is what goes in and comes out, so many tests set one form and read the other. The first
 * groups work on text, archives and attributes alone. The later ones use a temporary folder per
 * test for unique names, type detection and standard locations, the last with environment
 * variables pointed into that folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/TestArchive.h"
#include "core/FClassRegistry.h"
#include "core/FHostClasses.h"
#include "io/FFileStream.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/Volumes.h"
#include "platform/system/StandardFolders.h"

namespace {

namespace fs = std::filesystem;

// Returns a std::string, so the checks against table entries compare characters and not pointers.
std::string directoryOf(const FPath& path)
{
    return path.getDirectory().text();
}

std::string nameOf(const FPath& path)
{
    return path.getName().text();
}

std::string posixOf(FNPath& path)
{
    // The result of the conversion is not looked at: a path that cannot be converted leaves an
    // empty text, and that is what the caller gets.
    char buffer[FNPath::kPosixBufferSize];
    path.getPosixPath(buffer, sizeof buffer);
    return buffer;
}

// A folder of real files for the tests that touch the disk.
class FNPathDiskTest : public ::testing::Test
{
protected:
    // A failure here makes the test framework skip the test body, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    FNPath pathIn(const char* name, int16 kind = FPath::kFile) const
    {
        return FNPath((folder.path() / name).c_str(), kind);
    }

    FileTestFolder folder;
};

TEST(FNPathTest, IsCreatedByNameAsAnEmptyFile)
{
    CmObject* object = FClassRegistry::instance()->createInstance("FNPath");
    ASSERT_NE(object, nullptr);
    // isA() asks for the exact class, while isKindOf() also accepts a base class. This is why
    // "FPath" passes the one and fails the other.
    EXPECT_TRUE(object->isA("FNPath"));
    EXPECT_TRUE(object->isKindOf("FPath"));
    EXPECT_FALSE(object->isA("FPath"));
    auto* path = static_cast<FNPath*>(object);
    EXPECT_TRUE(path->isFile());
    EXPECT_EQ(path->getCachedSize(), 0);
    object->release();
}

TEST(FNPathTest, PosixTextSplitsIntoDirectoryAndName)
{
    struct Case
    {
        const char* text;
        const char* directory;
        const char* name;
        int16 kind;  // starting as a file
    };
    // The last slash separates directory and name, and the directory keeps it. A slash at the end
    // is dropped before the split, so "/Users/x/Music/" gives the name "Music" in "/Users/x/". An
    // empty text becomes the root with no name.
    const Case cases[] = {
        {"/Users/x/Song.aif", "/Users/x/", "Song.aif", FPath::kFile},
        {"/Users/x/Music/", "/Users/x/", "Music", FPath::kFile},
        {"Song.aif", "", "Song.aif", FPath::kFile},
        {"/Song.aif", "/", "Song.aif", FPath::kFile},
        {"", "/", "", FPath::kFile},
        {"//", "/", "", FPath::kFolder},
        {"/", "/", "", FPath::kFile},  // the kind stays
    };
    for (const Case& c : cases) {
        // Starts from other contents, so a part that setPosixPath() failed to replace would show
        // up as "old".
        FNPath path("old", FPath::kFile);
        path.setPosixPath(c.text);
        EXPECT_EQ(directoryOf(path), c.directory) << '"' << c.text << '"';
        EXPECT_EQ(nameOf(path), c.name) << '"' << c.text << '"';
        EXPECT_EQ(path.getKind(), c.kind) << '"' << c.text << '"';
    }
    FNPath untouched("/a/b", FPath::kFile);
    untouched.setPosixPath(nullptr);
    EXPECT_EQ(nameOf(untouched), "b");
}

TEST(FNPathTest, Utf8RoundTripsThroughTheApplicationEncoding)
{
    // The literal is broken after \x9C because a hex escape takes in as many hex digits as follow,
    // and the "b" of "bung" is one.
    const std::string text = "/tmp/Caf\xC3\xA9/\xC3\x9C" "bung.aif";  // "Café/Übung.aif"
    FNPath path(text.c_str(), FPath::kFile);
    // Two UTF-8 bytes become one in the application's encoding: C3 9C turns into 86, and C3 A9 in
    // the directory into 8E. Going out reverses this.
    EXPECT_EQ(nameOf(path), "\x86" "bung.aif");  // Mac Roman 'Ü'
    EXPECT_EQ(directoryOf(path), "/tmp/Caf\x8E/");
    EXPECT_EQ(posixOf(path), text);

    // Not UTF-8: kept byte for byte.
    FNPath raw("/tmp/\xFF" "x", FPath::kFile);
    // A lone FF cannot occur in UTF-8, so there is nothing to convert and the byte stays.
    EXPECT_EQ(nameOf(raw), "\xFF" "x");
}

TEST(FNPathTest, PosixTextsOf1024BytesOrMoreGoOutEmpty)
{
    const std::string fits = "/" + std::string(1022, 'a');  // 1023 bytes and the NUL
    FNPath path(fits.c_str(), FPath::kFile);
    EXPECT_EQ(posixOf(path), fits);
    // One character more: the slash and a name of 1023 make 1024 bytes. That is refused even
    // though the buffer has 2048, so the limit is the path's own and not the buffer's.
    path.setName((std::string(1022, 'a') + "b").c_str());
    char buffer[2048];
    EXPECT_FALSE(path.getPosixPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    char small[8];
    // Nine characters do not fit into eight bytes. The buffer is emptied instead of being filled
    // with a cut path, which could name another file.
    path.setPosixPath("/abcdefgh");
    EXPECT_FALSE(path.getPosixPath(small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(FNPathTest, ComparisonAndHashIgnoreCase)
{
    const FNPath a("/Music/Song.aif", FPath::kFile);
    // Differs from the first path in its kind as well as in case; neither counts for equality.
    const FNPath b("/MUSIC/song.AIF", FPath::kFolder);
    const FNPath other("/Music/Take.aif", FPath::kFile);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_EQ(a.compare(&b), 0);
    // Equal paths must give equal hashes for any table size, or a lookup would search the wrong
    // bucket. The size 0 is a valid argument too.
    for (uint32 size : {0u, 7u, 1009u})
        EXPECT_EQ(a.hash(size), b.hash(size)) << size;
    EXPECT_LT(a.compare(&other), 0);
    EXPECT_GT(other.compare(&a), 0);

    const FPath plain("Song.aif", "/Music/", FPath::kFile);
    // Directory and name are the same as in the native path, but a plain FPath is never equal to
    // it, and compare() answers -1 without looking at the text.
    EXPECT_FALSE(a.isEqual(&plain));
    EXPECT_EQ(a.compare(&plain), -1);
    EXPECT_FALSE(a.isCaseSensitive());
}

TEST(FNPathTest, CopiesKeepTheCachedSizeAssignmentDoesNot)
{
    FNPath listed("/a/b.aif", FPath::kFile);
    listed.setCachedSize(1234);
    listed.setFlags(FPath::kHidden);
    // A copy is the same listing entry, so it takes the size and the flags along; the hidden flag
    // is why it is not plain.
    FNPath copy(listed);
    EXPECT_EQ(copy.getCachedSize(), 1234);
    EXPECT_FALSE(copy.isPlain());

    FNPath assigned("/x/y", FPath::kFolder);
    // Assignment takes over the location and the kind, here turning a folder into a file, but
    // leaves size and flags at their neutral values.
    assigned = listed;
    EXPECT_TRUE(assigned == listed);
    EXPECT_TRUE(assigned.isFile());
    EXPECT_EQ(assigned.getCachedSize(), 0);
    EXPECT_TRUE(assigned.isPlain());

    const FPath plain("c.aif", "/a/", FPath::kFile);
    FNPath fromPlain(plain);
    EXPECT_EQ(posixOf(fromPlain), "/a/c.aif");
    EXPECT_EQ(fromPlain.getCachedSize(), 0);

    // Cloning behaves like the copy constructor and keeps the size. The clone comes with a
    // reference that the caller has to give back.
    CmObject* clone = listed.clone();
    EXPECT_TRUE(clone->isA("FNPath"));
    EXPECT_EQ(static_cast<FNPath*>(clone)->getCachedSize(), 1234);
    clone->release();
}

TEST(FNPathTest, AFolderPathPutsTheNameInside)
{
    const FNPath folder("/a/b", FPath::kFile);  // the folder's kind is not looked at
    const FNPath inside("c.aif", folder, FPath::kFile);
    // The whole folder path becomes the directory, with a slash added: "/a/b" and "c.aif" give
    // "/a/b/" and "c.aif".
    EXPECT_EQ(directoryOf(inside), "/a/b/");
    EXPECT_EQ(nameOf(inside), "c.aif");
}

TEST(FNPathTest, AbsolutenessByDirectory)
{
    struct Case
    {
        const char* directory;
        bool absolute;
    };
    // A leading slash in the directory decides; the name has no say. An empty directory is
    // therefore relative.
    for (const Case& c : {Case{"/a/", true}, Case{"", false}, Case{"../x/", false}, Case{"sub/", false},
                          Case{"/", true}}) {
        FNPath path;
        path.setDirectory(c.directory);
        path.setName("n");
        EXPECT_EQ(path.isAbsolute(), c.absolute) << c.directory;
    }
}

TEST(FNPathTest, AppendExtensionUsesTheTypesExtension)
{
    struct Case
    {
        const char* name;
        const char* dosType;
        bool replace;
        const char* result;
    };
    // An extension that is already right is not added twice. A different one is swapped when
    // replacing and otherwise kept, so "Song.wav" becomes "Song.wav.aif".
    const Case cases[] = {
        {"Song", "aif", false, "Song.aif"},
        {"Song.aif", "aif", false, "Song.aif"},
        {"Song.wav", "aif", true, "Song.aif"},
        {"Song.wav", "aif", false, "Song.wav.aif"},
        {"Song", nullptr, false, "Song."},  // no extension: a lone dot
    };
    for (const Case& c : cases) {
        FNPath path("/a/b", FPath::kFile);
        path.setName(c.name);
        FFileType type("Audio", c.dosType ? "AIFF" : nullptr, c.dosType, nullptr);
        path.setFileType(type);
        path.appendExtension(c.replace);
        EXPECT_EQ(nameOf(path), c.result) << c.name << (c.replace ? " replacing" : "");
    }
    FNPath longName("/a/b", FPath::kFile);
    longName.setName(std::string(1030, 'n').c_str());
    longName.setFileType(FFileType("Audio", nullptr, "aif", nullptr));
    longName.appendExtension(false);
    // The name is cut before the extension is added, so a long name never loses its extension:
    // 1020 + 1 + 3 = 1024.
    EXPECT_EQ(longName.getName().length(), 1024) << "cut to 1020, then the dot and the extension";
}

TEST(FNPathTest, MakeValidNameReplacesWildcards)
{
    FNPath path;
    path.setDirectory("/a*b/c?d/");
    path.setName("x?y*z");
    // With 0 the path picks its own replacements, and they differ by place: in the directory '*'
    // becomes 'x' and '?' becomes 'S', in the name both become '_'.
    EXPECT_TRUE(path.makeValidName(0));
    EXPECT_EQ(directoryOf(path), "/axb/cSd/");
    EXPECT_EQ(nameOf(path), "x_y_z");
    // A slash inside a name would read as a folder boundary, so it is replaced too. With a
    // character given, that one is used in the name and the directory alike.
    path.setName("p/q");
    path.setDirectory("/m*/");
    path.makeValidName('-');
    EXPECT_EQ(nameOf(path), "p-q");
    EXPECT_EQ(directoryOf(path), "/m-/");
}

// ---- relative paths ----

TEST(FNPathTest, RelativePathsRoundTrip)
{
    struct Case
    {
        const char* target;
        int16 kind;
        const char* directory;
        const char* name;
    };
    // Seen from "/a/b/", "/a/c/d/y.txt" needs one step up and then "c/d/", while "/z.txt" needs
    // two steps up and nothing more. The base itself has no name left to give and becomes ".".
    const Case cases[] = {
        {"/a/c/d/y.txt", FPath::kFile, "../c/d/", "y.txt"},
        {"/a/b/x/y.txt", FPath::kFile, "x/", "y.txt"},
        {"/a/b/y.txt", FPath::kFile, "", "y.txt"},
        {"/a/b", FPath::kFolder, "", "."},
        {"/z.txt", FPath::kFile, "../../", "z.txt"},
        {"/a/B/Q", FPath::kFolder, "", "Q"},  // case does not matter
    };
    const FNPath base("/a/b", FPath::kFolder);
    for (const Case& c : cases) {
        FNPath target(c.target, c.kind);
        FNPath relative;
        ASSERT_TRUE(FNPath::makeRelative(relative, &base, &target)) << c.target;
        EXPECT_EQ(directoryOf(relative), c.directory) << c.target;
        EXPECT_EQ(nameOf(relative), c.name) << c.target;
        EXPECT_EQ(relative.getKind(), c.kind);
        // The answer is a new path with one reference for the caller, or null when there is
        // nothing to resolve.
        FNPath* resolved = relative.resolveRelative(base);
        ASSERT_NE(resolved, nullptr) << c.target;
        // This equality ignores case, so the "/a/B/Q" row passes even if the folder comes back
        // spelled as in the base.
        EXPECT_TRUE(*resolved == target) << c.target << " came back as " << posixOf(*resolved);
        resolved->release();
    }
}

TEST(FNPathTest, RelativeFormsRefuseWhatTheyCannotExpress)
{
    const FNPath base("/a/b", FPath::kFolder);
    const FNPath notAFolder("/a/b", FPath::kFile);
    FNPath target("/a/c.txt", FPath::kFile);
    FNPath relativeTarget("c.txt", FPath::kFile);
    FNPath result;
    // The base must be a folder and the target absolute. A missing base or target is refused with
    // false as well, not dereferenced.
    EXPECT_FALSE(FNPath::makeRelative(result, &notAFolder, &target));
    EXPECT_FALSE(FNPath::makeRelative(result, &base, &relativeTarget));
    EXPECT_FALSE(FNPath::makeRelative(result, nullptr, &target));
    EXPECT_FALSE(FNPath::makeRelative(result, &base, nullptr));
    EXPECT_EQ(target.resolveRelative(base), nullptr) << "an absolute path has nothing to resolve";
}

TEST(FNPathTest, ResolvingSkipsEmptyComponentsAndCountsParents)
{
    const FNPath base("/a/b", FPath::kFolder);
    FNPath relative;
    // The doubled slash holds an empty component, which is skipped and does not add a level.
    relative.setDirectory("sub//deeper/");
    relative.setName("f.txt");
    ASSERT_TRUE(relative.makeAbsolute(base));
    EXPECT_EQ(posixOf(relative), "/a/b/sub/deeper/f.txt");

    FNPath up;
    // From "/a/b" the two steps lead to "/a" and then to the root, where "x/" is entered: "/x/g".
    up.setDirectory("../../x/");
    up.setName("g");
    EXPECT_EQ(up.countParentSteps(), 2);
    ASSERT_TRUE(up.makeAbsolute(base));
    EXPECT_EQ(posixOf(up), "/x/g");

    FNPath parent;
    // Here the ".." stands in the name and not in the directory. It still counts as a step up, so
    // "/a/b" gives "/a".
    parent.setName("..");
    FNPath* resolved = parent.resolveRelative(base);
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(posixOf(*resolved), "/a");
    resolved->release();
}

TEST(FNPathTest, MakeRelativeToChangesOnlyAbsolutePaths)
{
    const FNPath base("/a/b", FPath::kFolder);
    FNPath path("/a/b/c/d.txt", FPath::kFile);
    ASSERT_TRUE(path.makeRelativeTo(base));
    EXPECT_EQ(directoryOf(path), "c/");
    // After the first call the path is relative and can serve no longer as a target, so the second
    // call answers false and leaves it alone.
    EXPECT_FALSE(path.makeRelativeTo(base));
    EXPECT_EQ(directoryOf(path), "c/");
    // The cast passes the target as a plain FPath reference. A constructor has no result to report
    // the refusal with, so an empty name is the sign of it.
    const FNPath relativeCopy(base, *static_cast<FPath*>(&path));
    EXPECT_TRUE(relativeCopy.getName().isEmpty()) << "a relative target has no relative form";
}

// ---- persistence ----

TEST(FNPathTest, ArchiveFormRoundTrips)
{
    FNPath path("/Music/Takes/Song.aif", FPath::kPackage);
    path.setFileType(FFileType("Audio", "AIFF", "aif", "aiff"));
    auto* stream = new FMemoryStream;
    {
        // The writer ends with this block, before the stream is rewound for the reader. The stream
        // itself belongs to the test and outlives both archives.
        TestArchive writer(stream, true);
        ASSERT_TRUE(path.writeArchive(writer));
    }
    stream->rewind();
    FNPath read;
    {
        TestArchive reader(stream, false);
        ASSERT_TRUE(read.readArchive(reader));
    }
    // Equality covers the location only, so the kind and the parts of the file type need checks of
    // their own.
    EXPECT_TRUE(read == path);
    EXPECT_TRUE(read.isPackage());
    EXPECT_EQ(read.getFileType().getMacType(), FFileType::makeMacType("AIFF"));
    EXPECT_STREQ(read.getFileType().getUnixType().text(), "aiff");
    EXPECT_STREQ(read.getFileType().getName().text(), "Audio");
    stream->release();
}

// Builds an archived path by hand: name, type, form, kind, then the rest.
FMemoryStream* archivedPath(const char* name, int32 form, const char* directory)
{
    auto* stream = new FMemoryStream;
    stream->writeStringWithLength(name);
    // A zero here is the missing Mac type, and each of the three zeros after it is the length of
    // an empty string: the DOS type, the Unix type and the type's name.
    stream->writeInt32(0);
    for (int i = 0; i < 3; ++i)
        stream->writeInt32(0);
    stream->writeInt32(form);
    stream->writeInt16(FPath::kFile);
    if (directory)
        stream->writeStringWithLength(directory);
    stream->rewind();
    return stream;
}

TEST(FNPathTest, ArchiveFormsReadBack)
{
    struct Case
    {
        int32 form;
        const char* directory;
        const char* expected;
    };
    // The form number says how to read the directory that follows. Form 1 has backslashes, which
    // become slashes; form 2 has slashes already. For a number the reader does not know, the
    // directory ends up empty and the old one is not kept.
    const Case cases[] = {
        {1, "C:\\Data\\", "C:/Data/"},
        {2, "/a/b", "/a/b/"},  // the separator is added when missing
        {5, "/ignored/", ""},
    };
    for (const Case& c : cases) {
        FMemoryStream* stream = archivedPath("n.txt", c.form, c.directory);
        FNPath path("/old/dir/x", FPath::kFile);
        TestArchive reader(stream, false);
        EXPECT_TRUE(path.readArchive(reader));
        EXPECT_EQ(directoryOf(path), c.expected) << c.form;
        EXPECT_EQ(nameOf(path), "n.txt");
        stream->release();
    }
    auto* empty = new FMemoryStream;
    FNPath path("/old/dir/x", FPath::kFile);
    TestArchive reader(empty, false);
    // With nothing to read the call still answers true, and the path loses its old directory. A
    // caller cannot tell an empty stream from the result alone.
    EXPECT_TRUE(path.readArchive(reader)) << "reading never fails as a whole";
    EXPECT_EQ(directoryOf(path), "");
    empty->release();
}

TEST(FNPathTest, ArchivedTypesAreReadByTheFileTypeAsWritten)
{
    auto* stream = new FMemoryStream;
    // The order written here is the format: name, Mac type, DOS type, Unix type, type name, form,
    // kind, directory. A change in the order of reading would break files already stored.
    stream->writeStringWithLength("Song.AIF");
    stream->writeInt32(static_cast<int32>(FFileType::makeMacType("AIFF")));
    stream->writeStringWithLength("AIF");
    stream->writeStringWithLength("Aiff");
    stream->writeStringWithLength("Audio");
    stream->writeInt32(2);
    stream->writeInt16(FPath::kFile);
    stream->writeStringWithLength("/Music/");
    stream->rewind();
    FNPath path;
    // The old type has a MIME type, which the archive does not store. That it is gone after
    // reading shows that no field of the old type shines through.
    path.setFileType(FFileType(nullptr, nullptr, "wav", nullptr, "audio/wav"));
    TestArchive reader(stream, false);
    ASSERT_TRUE(path.readArchive(reader));
    EXPECT_EQ(reader.getError(), FArchive::kNoError);
    EXPECT_STREQ(path.getFileType().getDosType().text(), "AIF") << "kept as written";
    EXPECT_STREQ(path.getFileType().getUnixType().text(), "Aiff");
    EXPECT_TRUE(path.getFileType().getMimeType().isEmpty()) << "the type is replaced whole";
    EXPECT_EQ(posixOf(path), "/Music/Song.AIF");
    stream->release();
}

TEST(FNPathTest, AttributeFormRoundTrips)
{
    FNPath path("/Music/Song.aif", FPath::kAlias);
    path.setFileType(FFileType("Audio", "AIFF", "aif", nullptr));
    auto* attributes = new FAttributes;
    ASSERT_TRUE(path.storeAttributes(*attributes));
    EXPECT_STREQ(attributes->getString("Name"), "Song.aif");
    EXPECT_STREQ(attributes->getString("Path"), "/Music/");
    EXPECT_EQ(attributes->getInt64("Type"), FPath::kAlias);
    // The same number that the archive uses for a directory with slashes.
    EXPECT_EQ(attributes->getInt64("PathType"), 2);
    ASSERT_NE(attributes->getMember("FileType"), nullptr);

    // Equality does not see kind or type, so both are checked separately after restoring.
    FNPath restored;
    ASSERT_TRUE(restored.restoreAttributes(*attributes));
    EXPECT_TRUE(restored == path);
    EXPECT_TRUE(restored.isAlias());
    EXPECT_EQ(restored.getFileType().getMacType(), FFileType::makeMacType("AIFF"));
    EXPECT_STREQ(restored.getFileType().getDosType().text(), "aif");
    attributes->release();
}

TEST(FNPathTest, AttributesWithoutPathTypeAreTheOldForm)
{
    auto* attributes = new FAttributes;
    attributes->setString("Name", "n.txt");
    // Without a "PathType" the directory is read like the archive's form 1: backslashes turn into
    // slashes and the missing one at the end is added.
    attributes->setString("Path", "C:\\Data");
    FNPath path("/x/y", FPath::kFolder);
    ASSERT_TRUE(path.restoreAttributes(*attributes));
    EXPECT_EQ(directoryOf(path), "C:/Data/");
    EXPECT_TRUE(path.isFile()) << "an absent Type is a file";
    attributes->release();

    // Without a "Name" nothing is taken over, not even the "Path" that is there, yet the answer is
    // still true.
    auto* nameless = new FAttributes;
    nameless->setString("Path", "/elsewhere/");
    FNPath kept("/x/y", FPath::kFolder);
    EXPECT_TRUE(kept.restoreAttributes(*nameless));
    EXPECT_EQ(posixOf(kept), "/x/y");
    nameless->release();
}

TEST(FNPathTest, FoldersStoreNoFileType)
{
    FNPath folder("/Music", FPath::kFolder);
    // A type set on a folder is left out on storing; just the kind goes into the attributes.
    folder.setFileType(FFileType("Audio", nullptr, "aif", nullptr));
    auto* attributes = new FAttributes;
    folder.storeAttributes(*attributes);
    EXPECT_FALSE(attributes->contains("FileType"));
    EXPECT_EQ(attributes->getInt64("Type"), FPath::kFolder);
    attributes->release();
}

TEST(FNPathTest, ComponentsGetNewNativePaths)
{
    runStartupFunctions();
    for (const FUID* iid : {&IPath::iid, &IPath2::iid}) {
        FUnknown* offered = FHostClasses::findClass(iid->bytes());
        ASSERT_NE(offered, nullptr);
        void* behind = nullptr;
        ASSERT_EQ(offered->queryInterface(FUID().bytes(), &behind), 0);
        EXPECT_TRUE(static_cast<CmObject*>(behind)->isA("FNPath"));
        // Both pointers lead to one object with one reference, so the single release below is
        // enough and a second would be one too many.
        EXPECT_EQ(static_cast<CmObject*>(behind)->getRefCount(), 1);
        offered->release();
    }
}

// ---- on disk ----

TEST_F(FNPathDiskTest, UniqueNamesCountUpFromWhatIsThere)
{
    struct Case
    {
        std::vector<const char*> present;
        const char* start;
        const char* result;
    };
    // The number continues from the highest one in use, not from the first gap: "Take-01" and
    // "Take 12", with a dash or a space, lead to "Take-13". A name that is free stays as it is. An
    // empty name becomes "Untitled", and one that is nothing but an extension gets "file" in
    // front.
    const Case cases[] = {
        {{"Song.aif"}, "Song.aif", "Song-01.aif"},
        {{"Song.aif", "Song-01.aif"}, "Song.aif", "Song-02.aif"},
        {{"Song-07.aif"}, "Song-07.aif", "Song-08.aif"},
        {{"Take.aif", "Take-01.aif", "Take 12.aif"}, "Take.aif", "Take-13.aif"},
        {{}, "", "Untitled"},
        {{"Untitled"}, "", "Untitled-01"},
        {{"Free.aif"}, "Other.aif", "Other.aif"},
        {{".aif"}, ".aif", "file-01.aif"},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Each case has a folder to itself, because files left from an earlier one would count as
        // taken names.
        const fs::path place = folder.path() / ("case" + std::to_string(round++));
        fs::create_directory(place);
        for (const char* name : c.present)
            std::ofstream(place / name) << "x";
        // The placeholder just sets the directory; the name follows separately so that it can also
        // be empty.
        FNPath path((place / "placeholder").c_str(), FPath::kFile);
        path.setName(c.start);
        EXPECT_TRUE(path.makeUniqueName());
        EXPECT_EQ(nameOf(path), c.result) << c.start;
    }
}

// A volume reference and a folder id name the folder the item lies in: the
// volume's root for the ids 0 to 2, else the folder with that number.
TEST_F(FNPathDiskTest, AClassicRecordNamesItsItemInTheFolderItsNumbersFind)
{
    fs::create_directories(folder.path() / "a" / "b");
    struct stat status {};
    ASSERT_EQ(::stat((folder.path() / "a" / "b").c_str(), &status), 0);
    // The folder's inode number serves as its id, and an id has 32 bits with a sign. A larger
    // number cannot be passed, so the test has nothing to check there.
    if (status.st_ino > 0x7FFFFFFF)
        GTEST_SKIP() << "this file system numbers folders beyond an id";
    const auto id = int32(status.st_ino);
    folder.write("a/note.txt", "x");
    ASSERT_EQ(::stat(folder.file("a/note.txt").c_str(), &status), 0);
    const auto fileId = int32(status.st_ino);  // names no folder
    tw::platform::VolumeInfo root;
    root.root = "/";
    tw::platform::VolumeInfo scratch;
    scratch.root = folder.path().string();
    // The references count downwards from -1 in the order of this list: -1 is "/", -2 the test's
    // folder, and -3 already lies past the end.
    tw::platform::setScriptedVolumes({root, scratch});
    const std::string base = folder.path().string();
    struct Case
    {
        int16 volume;
        int32 folderId;
        const char* name;
        const char* posix;  // null: refused, the path unchanged
    };
    // A reference of 0 means the root volume, while a positive one is refused. So is an id that
    // belongs to a file, and a name that is not a single component, such as ".." or "a/b", since
    // it would lead out of the folder found.
    const Case cases[] = {
        {-2, id, "song.aif", nullptr},  // posix filled in below
        {-2, 2, "song.aif", nullptr},
        {0, 2, "etc", "/etc"},
        {-1, 0, "tmp", "/tmp"},
        {-2, fileId, "song.aif", nullptr},
        {-3, 2, "song.aif", nullptr},
        {1, 2, "song.aif", nullptr},
        {-2, id, "..", nullptr},
        {-2, id, "a/b", nullptr},
    };
    const std::string expected[] = {base + "/a/b/song.aif", base + "/song.aif"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The first two rows need the temporary folder's name, which is not known when the table
        // is written; for them the text comes from the other array.
        const char* posix = i < std::size(expected) ? expected[i].c_str() : c.posix;
        SCOPED_TRACE(std::to_string(c.volume) + " " + std::to_string(c.folderId) + " " + c.name);
        FNPath path("/unchanged", FPath::kFile);
        // The length of the name is passed along with it. After a refusal the path must still be
        // the one it started as.
        EXPECT_EQ(path.setFSSpec(c.volume, c.folderId, c.name, int32(std::strlen(c.name))), posix != nullptr);
        EXPECT_EQ(posixOf(path), posix ? posix : "/unchanged");
    }
    // The scripted list applies to the whole process. The loop uses no ASSERT, so this line is
    // reached even when a case fails.
    tw::platform::clearScriptedVolumes();
}

TEST_F(FNPathDiskTest, AFolderInTheWayCountsAsTaken)
{
    fs::create_directory(folder.path() / "Kit");
    // The path is meant as a file and the thing in its way is a folder, yet the name cannot be
    // used twice in one directory.
    FNPath path = pathIn("Kit");
    path.makeUniqueName();
    EXPECT_EQ(nameOf(path), "Kit-01");

    FNPath folderPath = pathIn("Kit", FPath::kFolder);
    folderPath.makeUniqueName();
    EXPECT_EQ(nameOf(folderPath), "Kit-01");
}

FFileType* songDetector(const unsigned char* bytes, int32 count);

FFileType& songType()
{
    // Static because its address is handed to the registry, so the object has to stay in place
    // after the test ends.
    static FFileType type("Test Song", "TSNG", "twsong", nullptr);
    return type;
}

FFileType& probedType()
{
    static FFileType type("Probed", "PRBD", "twprobe", nullptr);
    return type;
}

FFileType* songDetector(const unsigned char* bytes, int32 count)
{
    // The count is checked before the bytes are compared, so a file shorter than the mark is never
    // read past its end.
    return count >= 5 && std::memcmp(bytes, "TWPRB", 5) == 0 ? &probedType() : nullptr;
}

void registerTestTypes()
{
    // Several tests call this function in one process; the static value makes the registration run
    // once.
    static const bool registered = [] {
        FFileType::registerType(&songType());
        FFileType::registerDetector(songDetector);
        return true;
    }();
    (void)registered;
}

TEST_F(FNPathDiskTest, TypesComeFromRegistryContentOrExtension)
{
    registerTestTypes();
    // The file can be empty because its extension alone finds the registered type.
    folder.write("a.twsong", "");
    folder.write("probed.bin", "TWPRB and more");
    folder.write("plain.Txt", "hello");
    folder.write("README", "hello");

    FNPath registered = pathIn("a.twsong");
    registered.detectFileType(false);
    EXPECT_STREQ(registered.getFileType().getName().text(), "Test Song");

    FNPath probed = pathIn("probed.bin");
    // With true the content is read, and its mark wins over the extension "bin". The same file
    // asked with false gets its type from the extension.
    probed.detectFileType(true);
    EXPECT_STREQ(probed.getFileType().getName().text(), "Probed");
    FNPath notProbed = pathIn("probed.bin");
    notProbed.detectFileType(false);
    EXPECT_STREQ(notProbed.getFileType().getDosType().text(), "bin");

    FNPath plain = pathIn("plain.Txt");
    plain.detectFileType(true);
    // A type made from the extension is in lower case, so "Txt" becomes "txt", and it has no Mac
    // type.
    EXPECT_STREQ(plain.getFileType().getDosType().text(), "txt");
    EXPECT_STREQ(plain.getFileType().getUnixType().text(), "txt");
    EXPECT_EQ(plain.getFileType().getMacType(), 0u);

    FNPath none = pathIn("README");
    none.detectFileType(true);
    EXPECT_STREQ(none.getFileType().getDosType().text(), "???");

    // There is no file to read, so detection falls back on the extension instead of failing. The
    // type has the same extension as the probed one but was not found through content.
    FNPath missing = pathIn("missing.twprobe");
    missing.detectFileType(true);
    EXPECT_STREQ(missing.getFileType().getDosType().text(), "twprobe");
}

// Opening a file whose type is still unknown takes the type from the bytes
// the open stream reads, and the stream still starts at the first byte.
TEST_F(FNPathDiskTest, OpeningForReadTypesTheStreamFromItsOwnBytes)
{
    registerTestTypes();
    folder.write("probed.bin", "TWPRB and more");
    folder.write("plain.Txt", "hello");
    struct Case
    {
        const char* name;
        int32 mode;
        const char* dosType;
        const char* content;
    };
    // The first file is opened in both modes, so detection has to work however the stream reads
    // its file.
    const Case cases[] = {
        {"probed.bin", 0, "twprobe", "TWPRB and more"},
        {"probed.bin", FFileStream::kModeDescriptor, "twprobe", "TWPRB and more"},
        {"plain.Txt", 0, "txt", "hello"},
    };
    FNFileSystem* files = FNFileSystem::getInstance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FNPath path = pathIn(c.name);
        FStream* stream = files->openForRead(&path, c.mode, nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_STREQ(stream->getFileType().getDosType().text(), c.dosType);
        // The type found goes to the path as well as to the stream, so the caller's path object is
        // changed by opening it.
        EXPECT_STREQ(path.getFileType().getDosType().text(), c.dosType);
        // One byte is kept back, so the text stays terminated.
        char bytes[32] = {};
        const int64 got = stream->readRaw(bytes, sizeof bytes - 1);
        // Bytes that detection used up would be missing at the start here. An error count below
        // zero is read as an empty content.
        EXPECT_EQ(std::string(bytes, size_t(got > 0 ? got : 0)), c.content);
        files->closeStream(stream);
    }
}

TEST_F(FNPathDiskTest, DetectionReadsInvisibilityAndStoredCodes)
{
    folder.write(".secret", "x");
    FNPath hidden = pathIn(".secret");
    // Building the path does not look at the name's leading dot; the flag comes with detection,
    // even without reading the content.
    EXPECT_TRUE(hidden.isPlain());
    hidden.detectFileType(false);
    EXPECT_FALSE(hidden.isPlain());

    const std::string coded = folder.write("coded.dat", "x");
    const uint32 code = FFileType::makeMacType("TWcd");
    ASSERT_TRUE(tw::platform::setTypeAndCreator(coded.c_str(), code, 0));
    uint32 type = 0, creator = 0;
    // Whether the code was really kept shows when it is read back, so this and not the result of
    // storing decides if the test can go on.
    if (!tw::platform::getTypeAndCreator(coded.c_str(), type, creator))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    FNPath path = pathIn("coded.dat");
    path.detectFileType(false);
    // The stored code fills the Mac type, while the extension still supplies the DOS type.
    EXPECT_EQ(path.getFileType().getMacType(), code);
    EXPECT_STREQ(path.getFileType().getDosType().text(), "dat");
}

TEST_F(FNPathDiskTest, FoldersGetNoTypeButTheDirectoryDescription)
{
    fs::create_directory(folder.path() / "Synth.vst");
    FNPath path = pathIn("Synth.vst", FPath::kFolder);
    // Set beforehand to show that detection clears an old type. The folder's "vst" extension must
    // not bring it back.
    path.setFileType(FFileType("x", nullptr, "vst", nullptr));
    path.detectFileType(true);
    EXPECT_FALSE(path.getFileType().isDefined());
    EXPECT_STREQ(path.getFileType().getName().text(), "Directory");
}

// ---- standard locations ----

class FNPathLocationTest : public FNPathDiskTest
{
protected:
    void SetUp() override
    {
        // Goes first because the variables below point into the folder that it checks.
        FNPathDiskTest::SetUp();
        environment.set("TMPDIR", (folder.path() / "tmp").string());
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, (folder.path() / "Contents").string());
        // Only the temporary folder is made. The settings and Contents folders stay missing, since
        // the tests check what happens then.
        fs::create_directory(folder.path() / "tmp");
    }

    std::string in(const std::string& relative) const { return (folder.path() / relative).string(); }

    EnvironmentScope environment;
};

TEST_F(FNPathLocationTest, LocationsFollowTheEnvironment)
{
    FNPath temporary("t.txt", FNPath::kTemporaryFolder, FPath::kFile);
    EXPECT_EQ(directoryOf(temporary), in("tmp") + "/");
    EXPECT_EQ(nameOf(temporary), "t.txt");

    char application[256];
    ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
    FNPath preferences("Defaults", FNPath::kPreferencesFolder, FPath::kFile);
    // Settings lie one level below the configuration folder, in a folder with the application's
    // name.
    const std::string settings = in("config") + "/" + application;
    EXPECT_EQ(directoryOf(preferences), settings + "/");
    struct stat status {};
    ASSERT_EQ(::stat(settings.c_str(), &status), 0) << "the settings folder is made when missing";
    // The settings folder is for its owner alone: read, write and enter, and nothing for group or
    // others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    FNPath unused("x", FNPath::kUnusedFolder, FPath::kFile);
    EXPECT_EQ(directoryOf(unused), "/");
}

TEST_F(FNPathLocationTest, SubFoldersAreMadeOnlyWhenAsked)
{
    FNPath missingBase("n", FNPath::kContentsFolder, FPath::kFile, "Skins", false);
    // The folder to start from must exist when nothing may be made; naming a subfolder does not
    // help.
    EXPECT_FALSE(missingBase.setLocation(FNPath::kContentsFolder, "Skins", false))
        << "the Contents folder itself does not exist";

    fs::create_directory(in("Contents"));
    FNPath skins("n", FPath::kFile);
    // Now the start exists, and that is enough: the subfolder is set in the path although it is
    // missing on disk.
    EXPECT_TRUE(skins.setLocation(FNPath::kContentsFolder, "Skins", false));
    EXPECT_EQ(directoryOf(skins), in("Contents") + "/Skins/");
    EXPECT_FALSE(fs::exists(in("Contents/Skins")));

    EXPECT_TRUE(skins.setLocation(FNPath::kContentsFolder, "Skins", true));
    EXPECT_TRUE(fs::is_directory(in("Contents/Skins")));

    FNPath made("n", FPath::kFile);
    made.setDirectory(in("fresh/deep").c_str());
    // Location 0 starts from the path's own directory. That one is missing and may not be made, so
    // the answer is false.
    EXPECT_FALSE(made.setLocation(0, nullptr, false));
    // When asked, the whole chain is made, here "fresh", "deep" and "sub" in one call.
    EXPECT_TRUE(made.setLocation(0, "sub", true));
    EXPECT_EQ(directoryOf(made), in("fresh/deep") + "/sub/");
    EXPECT_TRUE(fs::is_directory(in("fresh/deep/sub")));

    // A file has the name that the subfolder needs, so no folder can be made there.
    folder.write("blocker", "x");
    FNPath blocked("n", FPath::kFile);
    blocked.setDirectory(folder.path().c_str());
    EXPECT_FALSE(blocked.setLocation(0, "blocker", true));
    // The path has already been changed when the failure shows, so a caller that gets false must
    // not go on using its directory.
    EXPECT_EQ(directoryOf(blocked), folder.path().string() + "/blocker") << "no final '/' after a failure";
}

}  // namespace
