#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FClassRegistry.h"
#include "io/FArchiveManager.h"
#include "io/FFileIteratorUrlWrapper.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FNRecursiveIterator.h"
#include "io/FileTestFolder.h"

namespace {

// Copies the text into a std::string, so the result stays usable after the local FString is gone
// and after the path itself is changed.
std::string fullOf(FPath& path)
{
    FString text;
    path.getFullPath(text);
    return text.text();
}

// Lists one folder of the fake archive: plain paths whose full text is the
// folder's text, '/', and the entry's name.
class FakeArchiveIterator : public FFileIterator
{
    CM_CLASS(FakeArchiveIterator, FFileIterator)

public:
    // Turns the folder's text into a prefix ending in exactly one slash: "/Kits" becomes "/Kits/",
    // while "/" stays as it is, so entries read "/Kits/kick.wav" and "/readme.txt". A null folder
    // leaves the prefix empty.
    FakeArchiveIterator(FPath* listed, std::vector<std::pair<std::string, int16>> items)
        : FFileIterator(listed), entries(std::move(items))
    {
        if (listed)
            listed->getFullPath(base);
        // The emptiness test has to come first, because the last character is read at length() -
        // 1.
        if (!base.isEmpty() && base.text()[base.length() - 1] != '/')
            base.append("/");
    }

    // Rebuilds the one path member at each call and returns its address. The iterator keeps
    // ownership, and a pointer from an earlier call shows the newer entry afterwards, so callers
    // must copy what they want to keep.
    FPath* current() override
    {
        if (index >= entries.size())
            return nullptr;
        FString text(base);
        text.append(entries[index].first.c_str());
        path.setFullPath(text.text(), entries[index].second);
        path.setFlags(entries[index].first[0] == '.' ? FPath::kHidden : 0);
        return &path;
    }
    FPath* next() override
    {
        // The path is filled before the index moves on, so the returned pointer still describes
        // the entry just passed. At the end the index stays put and further calls keep returning
        // null.
        FPath* entry = current();
        if (entry)
            ++index;
        return entry;
    }
    void reset() override { index = 0; }

private:
    FString base;
    std::vector<std::pair<std::string, int16>> entries;
    size_t index = 0;
    FPath path;
};

// Copies the index along with the entries, so a clone goes on from the position of its original
// and then moves independently.
CmObject* FakeArchiveIterator::clone() const
{
    return new FakeArchiveIterator(*this);
}

// A file archive presented as a file system: a few folders with entries,
// addressed by inner paths that begin with '/'.
class FakeArchive : public FFileSystem
{
    CM_CLASS(FakeArchive, FFileSystem)

public:
    // Keys carry no trailing slash except the root's own "/"; newIterator brings its argument into
    // the same form before the lookup.
    std::map<std::string, std::vector<std::pair<std::string, int16>>> folders{
        {"/", {{"Kits", FPath::kFolder}, {"readme.txt", FPath::kFile}}},
        {"/Kits", {{"kick.wav", FPath::kFile}, {"Snares", FPath::kFolder}, {".index", FPath::kFile}}},
    };
    // Inner texts in the order they were asked for, including folders that do not exist, which
    // lets a test see exactly what the manager passed on.
    std::vector<std::string> listed;

    FFileIterator* newIterator(FPath* folder, bool resolveAliases) override
    {
        // The archive must be asked with aliases resolved, whatever the outer caller requested; a
        // listing that arrives with false fails the running test.
        EXPECT_TRUE(resolveAliases);
        std::string text = folder ? fullOf(*folder) : std::string();
        // "/Kits/" is cut to "/Kits", but the length check keeps the root "/" from becoming empty
        // and missing its entry in the map.
        if (text.size() > 1 && text.back() == '/')
            text.pop_back();
        listed.push_back(text);
        const auto found = folders.find(text);
        if (found == folders.end())
            return nullptr;
        return new FakeArchiveIterator(folder, found->second);
    }
};

CmObject* FakeArchive::clone() const
{
    return new FakeArchive(*this);
}

// Offers a file system under a scheme and a name, and counts how often it
// was told that the manager let go of it.
class TestMountSource : public MountSource
{
public:
    TestMountSource(FFileSystem* offered, const char* offeredScheme, const char* offeredName, bool accept = true)
        : fileSystem(offered), scheme(offeredScheme), name(offeredName), accepts(accept)
    {
    }
    virtual ~TestMountSource() = default;

    // No other interface is offered: the out pointer is cleared and a negative result returned.
    int32 queryInterface(const uint8*, void** obj) override
    {
        if (obj)
            *obj = nullptr;
        return -1;
    }
    // The count is a constant because the tests own these objects, on the stack or through
    // unique_ptr. No release() ever deletes one, so a source has to stay alive until the manager
    // has let go of it.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

    // The out values are filled even when the offer is declined, so a refusal can only be
    // recognised by the return value.
    bool getMountInfo(FFileSystem** offeredSystem, FString* offeredScheme, FString* offeredName) override
    {
        *offeredSystem = fileSystem;
        *offeredScheme = scheme;
        *offeredName = name;
        return accepts;
    }
    void onUnmount() override { ++unmounted; }

    FFileSystem* fileSystem;
    const char* scheme;
    const char* name;
    bool accepts;
    int unmounted = 0;
};

class FArchiveManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = new FArchiveManager;
        ASSERT_TRUE(manager->mount(&samples));
    }
    void TearDown() override
    {
        // A test that releases the manager itself sets the pointer to null, which prevents a
        // second release here. The manager goes before the archive and the source, since letting
        // go of its records still calls onUnmount on the source.
        if (manager)
            manager->release();
        archive->release();
    }

    // Must be declared before samples, whose initializer reads this pointer; members are
    // initialized in the order of declaration.
    FakeArchive* archive = new FakeArchive;
    TestMountSource samples{archive, "arc", "Samples"};
    FArchiveManager* manager = nullptr;
};

// ---- text rules ----------------------------------------------------------------------

TEST(FArchiveManagerTextTest, SchemeHostAndRootOfTexts)
{
    struct Case
    {
        const char* text;
        const char* scheme;  // null: none
        const char* host;    // null: none
        bool root;
    };
    const Case cases[] = {
        {"arc://SAMPLES", "arc", "SAMPLES", true},
        {"arc://samples/", "arc", "SAMPLES", true},
        {"arc://samples/x", "arc", "SAMPLES", false},
        {"arc://samples/Kits/kick.wav", "arc", "SAMPLES", false},
        {"arc:///", "arc", "", true},
        {"arc:///x", "arc", "", false},
        {"arc://", "arc", nullptr, false},
        {"://samples", nullptr, nullptr, false},
        {"/plain/folder/", nullptr, nullptr, false},
        {"", nullptr, nullptr, false},
        {"a://b://c", "a", "B:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FString scheme("unchanged");
        FString host("unchanged");
        EXPECT_EQ(FArchiveManager::getScheme(c.text, scheme), c.scheme != nullptr);
        if (c.scheme) {
            EXPECT_STREQ(scheme.text(), c.scheme);
        }
        EXPECT_EQ(FArchiveManager::getHost(c.text, host), c.host != nullptr);
        if (c.host) {
            EXPECT_STREQ(host.text(), c.host);
        }
        EXPECT_EQ(FArchiveManager::isArchiveRootText(c.text), c.root);
    }
    EXPECT_FALSE(FArchiveManager::isArchiveRootText(nullptr));
}

// Each step computes (hash * 64 + byte) % buckets. "AB" gives 65 % 10 = 5, then (5 * 64 + 66) % 10
// = 6. The bytes above 0x7F matter because a signed char would turn 0xE9 into -23 instead of 233
// and lead to another bucket.
TEST(FArchiveManagerTextTest, KeyHashIsBase64RemainderOverUnsignedBytes)
{
    struct Case
    {
        const char* key;
        uint32 bucket;
    };
    // SAMPLES by hand: 83 -> 3, 257 -> 7, 525 -> 5, 400 -> 0, 76 -> 6, 453 -> 3, 275 -> 5.
    const Case cases[] = {
        {"", 0},
        {"A", 65 % 10},
        {"AB", (5 * 64 + 66) % 10},
        {"SAMPLES", 5},
        {"\xE9", 233 % 10},
        {"\xFF\xFF", (5 * 64 + 255) % 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FArchiveManager::hashKey(c.key, 10), c.bucket);
    }
    // A null key lands in bucket 0, just like an empty one.
    EXPECT_EQ(FArchiveManager::hashKey(nullptr, 10), 0u);
}

// ---- mounting ------------------------------------------------------------------------

TEST_F(FArchiveManagerTest, NamesAreFoundInAnyCase)
{
    for (const char* name : {"Samples", "SAMPLES", "samples"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(manager->isMounted(name));
        FileSystemEntry* entry = manager->findEntry(name);
        ASSERT_NE(entry, nullptr);
        // The lookup ignores case, but the record keeps the spelling the source offered. Texts
        // built from the record later depend on that.
        EXPECT_STREQ(entry->getName().text(), "Samples");
        EXPECT_STREQ(entry->getScheme().text(), "arc");
        EXPECT_EQ(entry->getFileSystem(), archive);
        EXPECT_EQ(entry->getSource(), &samples);
    }
    EXPECT_FALSE(manager->isMounted("Drums"));
    EXPECT_FALSE(manager->isMounted(""));
    // Takes a whole text and looks up its host, whereas isMounted takes the bare name. A text
    // without a scheme has no host, so "/samples" is not mounted although the name matches.
    EXPECT_TRUE(manager->isMountedText("arc://samples/Kits"));
    EXPECT_FALSE(manager->isMountedText("arc://drums/Kits"));
    EXPECT_FALSE(manager->isMountedText("/samples"));
}

TEST_F(FArchiveManagerTest, MountRefusesWhatCannotBeAddressed)
{
    TestMountSource caseTwin(archive, "arc", "SAMPLES");
    EXPECT_FALSE(manager->mount(&caseTwin));
    // A refused source also gets its onUnmount call, so a source must be ready for that call even
    // though its mount never succeeded.
    EXPECT_EQ(caseTwin.unmounted, 1) << "the discarded record lets go of the source";

    TestMountSource otherScheme(archive, "zip", "samples");
    EXPECT_FALSE(manager->mount(&otherScheme)) << "names are unique whatever the scheme";

    TestMountSource declining(archive, "arc", "Drums", false);
    EXPECT_FALSE(manager->mount(&declining));
    EXPECT_EQ(declining.unmounted, 1);
    EXPECT_FALSE(manager->isMounted("Drums"));

    TestMountSource nameless(archive, "arc", "");
    EXPECT_FALSE(manager->mount(&nameless));
    EXPECT_FALSE(manager->mount(nullptr));

    // Refusing a twin must not disturb the record that already holds the name.
    EXPECT_EQ(samples.unmounted, 0);
}

TEST_F(FArchiveManagerTest, UnmountTellsTheSourceOnce)
{
    // Unmounting goes by the source object, not by a name. One that was never mounted is refused,
    // and so is null.
    TestMountSource stranger(archive, "arc", "Other");
    EXPECT_FALSE(manager->unmount(&stranger));
    EXPECT_FALSE(manager->unmount(nullptr));

    EXPECT_TRUE(manager->unmount(&samples));
    EXPECT_EQ(samples.unmounted, 1);
    EXPECT_FALSE(manager->isMounted("Samples"));
    // The record went with the first call, so a repeated unmount fails and the source is not told
    // again.
    EXPECT_FALSE(manager->unmount(&samples));
    EXPECT_EQ(samples.unmounted, 1);

    // The name is free again.
    EXPECT_TRUE(manager->mount(&samples));
    EXPECT_TRUE(manager->isMounted("samples"));
}

TEST_F(FArchiveManagerTest, ManyMountsShareTheBuckets)
{
    std::vector<std::unique_ptr<TestMountSource>> sources;
    std::vector<std::string> names;
    // All names are built before the first source exists, because each source keeps the c_str()
    // pointer. Adding names later could make the vector grow and move its strings, leaving those
    // pointers dangling.
    for (int i = 0; i < 25; ++i)
        names.push_back("Archive" + std::to_string(i));
    for (const std::string& name : names) {
        sources.push_back(std::make_unique<TestMountSource>(archive, "arc", name.c_str()));
        ASSERT_TRUE(manager->mount(sources.back().get())) << name;
    }
    for (const std::string& name : names)
        EXPECT_TRUE(manager->isMounted(FString(name.c_str()))) << name;
    // Takes one record out while the others remain; Archive17 must still be found, so the removal
    // may not drop any other record that happens to share its chain.
    EXPECT_TRUE(manager->unmount(sources[7].get()));
    EXPECT_FALSE(manager->isMounted("archive7"));
    EXPECT_TRUE(manager->isMounted("archive17"));

    // Releasing here, while the sources are still alive, lets their counters be read. Archive7
    // must stand at 1 as well: it was told when unmounted and may not be told a second time.
    manager->release();
    manager = nullptr;
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(sources[i]->unmounted, 1) << names[i];
    EXPECT_EQ(samples.unmounted, 1);
}

TEST_F(FArchiveManagerTest, CloneKeepsItsOwnHoldOnTheRecords)
{
    // The copy shares the records instead of mounting anew. The source hears onUnmount only when
    // the last manager holding its record goes, so releasing the copy leaves the count at 0 and
    // releasing the original raises it to 1.
    auto* copy = static_cast<FArchiveManager*>(manager->clone());
    EXPECT_TRUE(copy->isMounted("samples"));
    copy->release();
    EXPECT_EQ(samples.unmounted, 0);
    EXPECT_EQ(manager->findEntry("samples")->getFileSystem(), archive);
    manager->release();
    manager = nullptr;
    EXPECT_EQ(samples.unmounted, 1);
}

// ---- paths ---------------------------------------------------------------------------

TEST_F(FArchiveManagerTest, PathsInsideTheArchiveGetTheirInnerPath)
{
    FNPath kick("arc://samples/Kits/kick.wav", FPath::kFile);
    EXPECT_TRUE(manager->containsPath(&kick));
    EXPECT_EQ(manager->fileSystemFor(&kick), archive);
    // Scheme and host are cut off and the rest keeps its leading slash and its kind. The caller
    // owns the returned path and has to release it.
    FPath* inner = manager->innerPath(&kick);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(fullOf(*inner), "/Kits/kick.wav");
    EXPECT_EQ(inner->getKind(), FPath::kFile);
    inner->release();

    FNPath kits("arc://SAMPLES/Kits", FPath::kFolder);
    inner = manager->innerPath(&kits);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(fullOf(*inner), "/Kits");
    EXPECT_TRUE(inner->isFolder());
    inner->release();
}

TEST_F(FArchiveManagerTest, RootsHaveTheInnerPathSlash)
{
    // A root keeps its whole text in the directory.
    for (const char* text : {"arc://SAMPLES", "arc://samples/"}) {
        SCOPED_TRACE(text);
        // The empty first argument is the name and the second the directory, so the manager has to
        // recognise a root from the full text rather than from the name.
        FPath root("", text, FPath::kFolder);
        EXPECT_TRUE(manager->containsPath(&root));
        FPath* inner = manager->innerPath(&root);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(fullOf(*inner), "/");
        inner->release();
    }
    FPath notRoot("", "arc://samples/x/", FPath::kFolder);
    EXPECT_FALSE(FArchiveManager::isArchiveRootText("arc://samples/x"));
    FPath* inner = manager->innerPath(&notRoot);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(fullOf(*inner), "/x");
    inner->release();
}

TEST_F(FArchiveManagerTest, PathsOutsideAnyArchiveAreRefused)
{
    // Three different reasons for the same refusal: no scheme at all, a name that is not mounted,
    // and an empty host.
    FNPath plain("/tmp/kick.wav", FPath::kFile);
    FNPath otherName("arc://drums/kick.wav", FPath::kFile);
    FPath emptyHost("", "arc:///", FPath::kFolder);
    // The casts give the braced list one element type; without them FNPath* and FPath* would not
    // deduce to a common one.
    for (FPath* path : {static_cast<FPath*>(&plain), static_cast<FPath*>(&otherName), &emptyHost}) {
        SCOPED_TRACE(fullOf(*path));
        EXPECT_FALSE(manager->containsPath(path));
        EXPECT_EQ(manager->fileSystemFor(path), nullptr);
        EXPECT_EQ(manager->newIteratorFor(path), nullptr);
    }
    EXPECT_EQ(manager->innerPath(&plain), nullptr);
    EXPECT_EQ(manager->innerPath(nullptr), nullptr);
    EXPECT_FALSE(manager->containsPath(nullptr));

}

TEST_F(FArchiveManagerTest, MountedRootsAndVolumes)
{
    FNPath* root = manager->mountedRoot("SAMPLES");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(fullOf(*root), "arc://Samples");
    EXPECT_TRUE(root->isFolder());
    root->release();
    EXPECT_EQ(manager->mountedRoot("Drums"), nullptr);

    FakeArchive drumArchive;
    TestMountSource drums(&drumArchive, "zip", "Drums");
    ASSERT_TRUE(manager->mount(&drums));
    CmLinkedList volumes;
    // The list owns the paths added to it, so nothing in the loop below releases them.
    volumes.setOwnership(CmContainer::kOwned);
    manager->addMountedVolumes(&volumes);
    ASSERT_EQ(volumes.getCount(), 2);
    std::vector<std::string> texts;
    for (int32 i = 0; i < volumes.getCount(); ++i) {
        auto* volume = static_cast<FNPath*>(volumes.at(i));
        EXPECT_TRUE(volume->isFolder());
        texts.push_back(fullOf(*volume));
    }
    // The order of the volumes depends on how the manager stores its records, so the texts are
    // sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"arc://Samples", "zip://Drums"}));
    manager->addMountedVolumes(nullptr);
    // Both the source and its archive live on this stack frame. They must be unmounted here,
    // because the fixture releases the manager only after they are destroyed.
    EXPECT_TRUE(manager->unmount(&drums));
}

// ---- listing -------------------------------------------------------------------------

TEST_F(FArchiveManagerTest, ListingKeepsTheNameAsTheSourceReportedIt)
{
    FNPath kits("arc://samples/Kits", FPath::kFolder);
    FFileIterator* iterator = manager->newIteratorFor(&kits);
    ASSERT_NE(iterator, nullptr);
    EXPECT_TRUE(iterator->isA("FFileIteratorUrlWrapper"));
    // The archive was asked once, with the inner path and not the outer text.
    EXPECT_EQ(archive->listed, (std::vector<std::string>{"/Kits"}));

    std::vector<std::pair<std::string, int16>> seen;
    FPath* peeked = iterator->current();
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(fullOf(*peeked), "arc://Samples/Kits/kick.wav");
    bool hiddenSeen = false;
    while (FPath* entry = iterator->next()) {
        EXPECT_TRUE(entry->isKindOf("FNPath"));
        // Text and kind are copied out at once, because the entry belongs to the iterator and may
        // be reused by the next call.
        seen.emplace_back(fullOf(*entry), entry->getKind());
        if (entry->getName() == FString(".index"))
            hiddenSeen = (entry->getFlags() & FPath::kHidden) != 0;
        else
            EXPECT_EQ(entry->getFlags() & FPath::kHidden, 0);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int16>>{{"arc://Samples/Kits/kick.wav", FPath::kFile},
                                                                {"arc://Samples/Kits/Snares", FPath::kFolder},
                                                                {"arc://Samples/Kits/.index", FPath::kFile}}));
    EXPECT_TRUE(hiddenSeen);

    // A wrapper cannot be rewound.
    iterator->reset();
    // The loop has run to the end, and the fake listing underneath could be rewound. Getting null
    // here shows that the wrapper does not pass reset() on.
    EXPECT_EQ(iterator->next(), nullptr);
    iterator->release();
}

TEST_F(FArchiveManagerTest, TheArchiveRootIsListedThroughTheInnerSlash)
{
    FPath root("", "arc://samples", FPath::kFolder);
    FFileIterator* iterator = manager->newIteratorFor(&root);
    ASSERT_NE(iterator, nullptr);
    FPath* first = iterator->next();
    ASSERT_NE(first, nullptr);
    // The root's inner listing yields "/Kits", which is joined to the prefix without doubling the
    // slash.
    EXPECT_EQ(fullOf(*first), "arc://Samples/Kits");
    EXPECT_TRUE(first->isFolder());
    iterator->release();
    EXPECT_EQ(archive->listed, (std::vector<std::string>{"/"}));
}

TEST_F(FArchiveManagerTest, WrapperCloneSharesTheInnerListing)
{
    FNPath kits("arc://samples/Kits", FPath::kFolder);
    auto* iterator = static_cast<FFileIteratorUrlWrapper*>(manager->newIteratorFor(&kits));
    ASSERT_NE(iterator, nullptr);
    EXPECT_STREQ(iterator->getPrefix().text(), "arc://Samples");
    // Moves past kick.wav before cloning. The copy then has to continue with Snares, and it must
    // do so after the original is released, so it needs its own hold on the listing.
    ASSERT_NE(iterator->next(), nullptr);
    auto* copy = static_cast<FFileIteratorUrlWrapper*>(iterator->clone());
    iterator->release();
    FPath* second = copy->next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fullOf(*second), "arc://Samples/Kits/Snares");
    copy->release();
}

TEST_F(FArchiveManagerTest, FolderMissingInTheArchiveListsNothing)
{
    FNPath missing("arc://samples/Nothing", FPath::kFolder);
    FFileIterator* iterator = manager->newIteratorFor(&missing);
    // The archive returned null for this folder, yet the caller gets an iterator that is simply
    // empty. Null from newIteratorFor is thus kept for paths that lie in no mounted archive.
    ASSERT_NE(iterator, nullptr);
    EXPECT_EQ(iterator->current(), nullptr);
    EXPECT_EQ(iterator->next(), nullptr);
    iterator->release();
}

TEST(FFileIteratorUrlWrapperTest, MadeByNameListsNothing)
{
    FClass* meta = FClassRegistry::instance()->findClass("FFileIteratorUrlWrapper");
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(meta->getParent(), nullptr);
    EXPECT_STREQ(meta->getParent()->getName(), "FFileIterator");
    // Creation by name supplies neither a listing nor a prefix, so the wrapper has to cope with
    // having nothing to wrap.
    CmObject* made = FClassRegistry::instance()->createInstance("FFileIteratorUrlWrapper");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("FFileIterator"));
    EXPECT_EQ(static_cast<FFileIterator*>(made)->next(), nullptr);
    EXPECT_EQ(static_cast<FFileIterator*>(made)->current(), nullptr);
    made->release();
}

TEST(FArchiveManagerSingletonTest, OneInstanceUntilReleased)
{
    FArchiveManager* first = FArchiveManager::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FArchiveManager::getInstance(), first);
    EXPECT_TRUE(first->isKindOf("FArchiveManager"));

    FArchiveManager::releaseInstance();
    FArchiveManager::releaseInstance();  // nothing left to release
    FArchiveManager* second = FArchiveManager::getInstance();
    ASSERT_NE(second, nullptr);
    // A new instance could be placed at the old address, so comparing pointers would prove
    // nothing; the check is that no mount is present.
    EXPECT_FALSE(second->isMounted("anything"));
}

}  // namespace

// ---- through the native file system --------------------------------------------------

namespace {

class FArchiveManagerNativeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FArchiveManager::getInstance()->mount(&samples)); }
    void TearDown() override
    {
        // The shared manager outlives this fixture, so the source has to be unmounted before the
        // fixture, and samples with it, is destroyed.
        FArchiveManager::getInstance()->unmount(&samples);
        archive->release();
    }

    class ExistingFakeArchive : public FakeArchive
    {
    public:
        // Answers from the folder map only, so a file such as /Kits/kick.wav is reported as
        // missing. A trailing slash is dropped first, except for the root.
        bool fileExists(FPath* path) override
        {
            std::string text = fullOf(*path);
            if (text.size() > 1 && text.back() == '/')
                text.pop_back();
            return folders.count(text) > 0;
        }
    };

    FakeArchive* archive = new ExistingFakeArchive;
    TestMountSource samples{archive, "arc", "Samples"};
};

TEST_F(FArchiveManagerNativeTest, NativeRootsOfAMountedArchiveKeepTheirWholeText)
{
    for (const char* text : {"arc://SAMPLES", "arc://samples/"}) {
        SCOPED_TRACE(text);
        FNPath root(text, FPath::kFolder);
        // While the archive is mounted, a native path must not split its root text into directory
        // and name; otherwise "SAMPLES" would become the name of an entry. The path to x below is
        // split as usual.
        EXPECT_TRUE(root.getName().isEmpty());
        FPath* inner = FArchiveManager::getInstance()->innerPath(&root);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(fullOf(*inner), "/");
        inner->release();
    }
    FNPath notRoot("arc://samples/x", FPath::kFolder);
    EXPECT_STREQ(notRoot.getName().text(), "x");
}

TEST_F(FArchiveManagerNativeTest, NativeFileSystemListsArchiveFoldersThroughTheWrapper)
{
    FNPath kits("arc://samples/Kits", FPath::kFolder);
    // False is passed here, while FakeArchive expects true: the native file system hands the path
    // to the manager, which makes its own choice about aliases.
    FFileIterator* iterator = FNFileSystem::getInstance()->newIterator(&kits, false);
    ASSERT_NE(iterator, nullptr);
    EXPECT_TRUE(iterator->isA("FFileIteratorUrlWrapper"));
    FPath* first = iterator->next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fullOf(*first), "arc://Samples/Kits/kick.wav");
    iterator->release();

    CmLinkedList volumes;
    volumes.setOwnership(CmContainer::kOwned);
    FNFileSystem::getInstance()->enumerateVolumes(&volumes, FNFileSystem::kVolumeArchive);
    ASSERT_EQ(volumes.getCount(), 1);
    EXPECT_EQ(fullOf(*static_cast<FPath*>(volumes.at(0))), "arc://Samples");
}

TEST_F(FArchiveManagerNativeTest, WalksPassOverArchiveVolumes)
{
    // The archive's root exists, but a native lister cannot read it.
    FNPath root("arc://samples", FPath::kFolder);
    EXPECT_TRUE(FNFileSystem::getInstance()->folderExists(&root));

    // Its text read as a POSIX path would name a folder below the working
    // folder; one that exists there must not be listed instead.
    FileTestFolder decoy;
    ASSERT_TRUE(decoy.isValid());
    std::filesystem::create_directories(decoy.path() / "arc:" / "Samples");
    decoy.write("arc:/Samples/decoy.txt", "");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is restored before the final check and
    // before the decoy folder goes away, so later tests do not run inside a deleted folder.
    std::filesystem::current_path(decoy.path());
    FNPath* seen = nullptr;
    {
        // The inner block ends the walk while the decoy is still the working folder. Afterwards
        // the result is only compared with null and never followed.
        FNRecursiveIterator walk(FNFileSystem::kVolumeArchive);
        seen = walk.next();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
