/*
 * Checks how a tree is stored and read back in two forms: a binary archive with three entry
 * versions, and an XML attribute form. Expected archives are put together from small byte
 * builders, so each length and offset can be worked out by hand, and are compared with stored
 * fixtures and with what the tree writes. The helpers write(), read(), xmlOf() and
 * restoreFromXml() run one direction each over a memory stream, and the tests chain them into
 * round trips. Further tests feed in cut, altered and self-referring archives. A tree from read()
 * belongs to the caller, who must release it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "editing/TreeTestSupport.h"
#include "io/FMemoryStream.h"

namespace {

using Bytes = std::vector<uint8>;

// The order of the parts is the order in the archive. Offsets used further down depend on it, so
// adding a part moves those behind it.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Goes through uint32 so that negative markers shift as plain bits: -2 becomes FE FF FF FF, lowest
// byte first.
Bytes int32le(int32 value)
{
    const auto v = uint32(value);
    return {uint8(v), uint8(v >> 8), uint8(v >> 16), uint8(v >> 24)};
}

// The archive's length-prefixed text with its NUL.
Bytes text(const std::string& s)
{
    // The length counts the closing NUL: "a" is stored as 2, 'a', 0 and takes six bytes, "Top"
    // takes eight.
    Bytes bytes = int32le(int32(s.size() + 1));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
    return bytes;
}

// A marker, the class name and a two-byte version. "GTreeEntry" takes 4 + 4 + 11 + 2 = 21 bytes,
// and its version starts 19 bytes in.
Bytes record(int32 marker, const std::string& name, uint8 version)
{
    return concat({int32le(marker), text(name), {version, 0}});
}

// 19 bytes for "CmObject" and 16 for "GTree" make 35, or 0x23, where the tree's length field
// begins. These constants must stay above the archives built from them, as objects in a file are
// initialised from top to bottom.
const Bytes kTreeHead = concat({record(-2, "CmObject", 0), record(-1, "GTree", 2)});
// Starts at 0x23 + 4 = 0x27 and is 19 bytes long, so the "GTreeEntry" record behind it lands at
// 0x3a.
const Bytes kEntryClass = concat({record(-2, "CmIDLink", 0)});
// Entries after the first refer to the class record at offset 0x3a.
const Bytes kEntryRef = int32le(int32(0x8000003au));
// A null object is four zero bytes. In the archives below it stands where an entry's data object
// would be, and in version 1 also for a missing list.
const Bytes kNull = int32le(0);
// The low byte comes first, so this is 0x0260.
const Bytes kFlags260 = {0x60, 0x02};

// Top { a } as written in version 3: with ids.
const Bytes kVersion3 = concat({kTreeHead, int32le(98), kEntryClass, record(-1, "GTreeEntry", 3), int32le(50), kNull,
                                kFlags260, int32le(1), kEntryRef, int32le(20), kNull, kFlags260, int32le(0), text("a"),
                                int32le(1), text("Top"), int32le(0), int32le(0)});
// The same in version 2: no ids.
const Bytes kVersion2 = concat({kTreeHead, int32le(90), kEntryClass, record(-1, "GTreeEntry", 2), int32le(42), kNull,
                                kFlags260, int32le(1), kEntryRef, int32le(16), kNull, kFlags260, int32le(0), text("a"),
                                text("Top"), int32le(0)});
// Version 1: the sub-entries as a stored list object (owned, mode 1).
const Bytes kVersion1 =
    concat({kTreeHead, int32le(143), kEntryClass, record(-1, "GTreeEntry", 1), int32le(95), kNull, kFlags260,
            record(-2, "CmContainer", 0), record(-1, "CmIDLinkedList", 0), int32le(30), {0x01, 0x00}, int32le(1),
            kEntryRef, int32le(16), kNull, kFlags260, kNull, text("a"), text("Top"), int32le(0)});

// A file that can't be opened gives an empty vector, which then shows up as a failed comparison in
// the calling test.
Bytes fixture(const char* name)
{
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/tree-archive/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The object is not const because writing changes it: a tree loses its modified flag. The bytes
// are copied out before the stream goes.
Bytes write(CmObject* object)
{
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    EXPECT_TRUE(archive.writeObject(object));
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// Reads a tree; null when the archive fails.
GTree* read(const Bytes& bytes)
{
    // The stream works on this copy, which has to live as long as the archive reads from it and
    // leaves the shared constants untouched.
    Bytes copy = bytes;
    FMemoryStream stream(copy.data(), int32(copy.size()));
    FNewArchive archive(&stream, false);
    CmObject* object = archive.readObject("GTree");
    // An archive can fail and still hand back a partly read object; it is released here so that
    // callers see one sign of failure, null.
    if (archive.getError() != FArchive::kNoError && object)
    {
        object->release();
        return nullptr;
    }
    return static_cast<GTree*>(object);
}

std::string xmlOf(GTree& tree)
{
    FAttributes set;
    EXPECT_TRUE(tree.storeAttributes(set));
    FMemoryStream stream;
    FXmlArchive archive(&stream, true);
    EXPECT_TRUE(archive.write("Tree", set));
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

// False means either that the text could not be read or that the tree refused the attributes; the
// caller can't tell which.
bool restoreFromXml(GTree& tree, const std::string& xml)
{
    std::string copy = xml;
    FMemoryStream stream(copy.data(), int32(copy.size()));
    FXmlArchive archive(&stream, false);
    FAttributes set;
    if (!archive.read("Tree", set))
        return false;
    return tree.restoreAttributes(set);
}

}  // namespace

TEST(GTreeArchive, TheBinaryFormIsWrittenByteForByte)
{
    GTree tree("Top", nullptr, 0);
    tree.addEntry(tree.getRoot(), "a");
    // The lengths add up: the sub-entry has 4 + 2 + 4 + 6 + 4 = 20 bytes, the root 18 before it,
    // 20 and 12 after, 50 in all, and the tree 19 + 21 + 4 + 50 + 4 = 98. A length never counts
    // its own four bytes.
    EXPECT_EQ(write(&tree), kVersion3);
}

TEST(GTreeArchive, TheStoredFixturesAreTheFormsByteForByte)
{
    // Ties the constants above to files on disk, so a change to the byte builders can't quietly
    // alter what counts as the old formats.
    EXPECT_EQ(fixture("tree-v3.bin"), kVersion3);
    EXPECT_EQ(fixture("tree-v2.bin"), kVersion2);
    EXPECT_EQ(fixture("tree-v1.bin"), kVersion1);
}

TEST(GTreeArchive, EveryStoredVersionReadsBack)
{
    struct Case
    {
        const char* what;
        const Bytes* bytes;
        int32 idOfA;
    };
    // Versions 1 and 2 carry no ids, so "a" comes back with id 0, and so does the tree's last id.
    for (const Case& c : {Case{"3", &kVersion3, 1}, Case{"2", &kVersion2, 0}, Case{"1", &kVersion1, 0}})
    {
        GTree* tree = read(*c.bytes);
        ASSERT_NE(tree, nullptr) << c.what;
        EXPECT_EQ(walkNames(tree, GTreeIterator::kEveryEntry), (std::vector<std::string>{"Top", ".a"})) << c.what;
        GTreeEntry* a = tree->getRoot()->getFirstSubEntry();
        EXPECT_EQ(a->getId(), c.idOfA) << c.what;
        EXPECT_EQ(a->getParent(), tree->getRoot()) << c.what;
        // Parents are not in the archive bytes and must be set again on reading; the root's parent
        // is the tree itself.
        EXPECT_EQ(tree->getRoot()->getParent(), tree) << c.what;
        EXPECT_EQ(tree->getLastId(), c.idOfA) << c.what;
        tree->release();
    }
}

TEST(GTreeArchive, ARoundTripKeepsEntriesNamesFlagsAndIds)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(a, "b");
    tree.addEntry(tree.getRoot(), "c");
    // Uses up id 4 and leaves no entry with it. That makes the last id handed out differ from the
    // largest one stored.
    tree.removeEntry(tree.addEntry(tree.getRoot(), "gone"));
    tree.setExpanded(a, true);
    tree.setMarked(a, true);
    b->setFlag(GTreeEntry::kStoreMark, true);
    GTree* back = read(write(&tree));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(tree.getFlags() & GTree::kModified, 0u);  // writing clears it in the tree itself
    EXPECT_EQ(walkNames(back, GTreeIterator::kEveryEntry), walkNames(&tree, GTreeIterator::kEveryEntry));
    // The copy has entries of its own, so they are matched by id and not by pointer.
    GTreeEntry* a2 = back->findEntryById(a->getId());
    ASSERT_NE(a2, nullptr);
    // The marked flag is dropped from the stored form, while the others, such as the expanded one
    // set above, are kept. kStoreMark, checked next, is a separate flag and does survive.
    EXPECT_EQ(a2->getFlags(), uint16(a->getFlags() & ~GTreeEntry::kMarked));
    EXPECT_TRUE(back->findEntryById(b->getId())->hasFlag(GTreeEntry::kStoreMark));
    EXPECT_EQ(back->getLastId(), 3);  // the largest id stored, not the 4 handed out
    // An exact match also shows that a tree just read does not count as modified.
    EXPECT_EQ(back->getFlags(), uint32(GTree::kSorted));
    back->release();
}

TEST(GTreeArchive, DataObjectsTravelAsArchivedObjects)
{
    GTree tree("Top", nullptr, GTree::kSharesData);
    GTreeInformer informer(&tree, 0);
    auto* model = new GModel("model");
    tree.addEntry(tree.getRoot(), model, nullptr);
    // The tree has its own hold on the model by now, so the test's reference can go.
    model->release();
    GTree* back = read(write(&tree));
    ASSERT_NE(back, nullptr);
    GTreeInformer backInformer(back, 0);
    // From here on the second informer keeps the tree alive, so it must stay in scope while the
    // checks below use back.
    back->release();
    GTreeEntry* entry = back->getRoot()->getFirstSubEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(back->getEntryName(entry), "model");
    EXPECT_TRUE(entry->hasFlag(GTreeEntry::kHoldsData));
    // One reference means that the entry alone holds the model and that reading left none behind.
    EXPECT_EQ(entry->getDataObject()->getRefCount(), 1);
}

TEST(GTreeArchive, EntriesLoadedOnDemandAreStoredWithoutTheirSubEntries)
{
    struct Case
    {
        uint32 treeFlags;
        int32 storedChildren;
        bool loadedAfter;
    };
    // The same expanded folder with two sub-entries is stored twice: without the flag none are
    // written, with kStoresLoaded both are.
    for (const Case& c : {Case{0, 0, false}, Case{GTree::kStoresLoaded, 2, true}})
    {
        GTree tree("Top", nullptr, c.treeFlags);
        TestInformer informer(&tree);
        GModel* folder = informer.folder("f", {"x", "y"});
        tree.setRoot(folder);
        // Expanding the root loads "x" and "y" into the tree, so there is something to leave out
        // in the first case.
        ASSERT_TRUE(tree.setExpanded(tree.getRoot(), true));

        // Binary: the root loaded on demand is still written, never as null.
        GTree* back = read(write(&tree));
        ASSERT_NE(back, nullptr) << c.treeFlags;
        GTreeEntry* root = back->getRoot();
        EXPECT_NE(root->getDataObject(), nullptr);
        EXPECT_EQ(root->getChildCount(false), c.storedChildren) << c.treeFlags;
        EXPECT_EQ(root->hasFlag(GTreeEntry::kLoaded), c.loadedAfter) << c.treeFlags;
        EXPECT_EQ(root->hasFlag(GTreeEntry::kExpanded), c.loadedAfter) << c.treeFlags;
        back->release();

        // Attributes: the same rule, 0x100 and 0x10 cleared where the
        // sub-entries were not stored, so the entry loads again.
        GTree restored(nullptr, nullptr, 0);
        ASSERT_TRUE(restoreFromXml(restored, xmlOf(tree))) << c.treeFlags;
        // Attached after the restore, so the counts below show what was stored and not what an
        // informer loaded in the meantime.
        TestInformer restoredInformer(&restored);
        GTreeEntry* restoredRoot = restored.getRoot();
        EXPECT_EQ(restoredRoot->getChildCount(false), c.storedChildren) << c.treeFlags;
        EXPECT_EQ(restoredRoot->hasFlag(GTreeEntry::kLoaded), c.loadedAfter) << c.treeFlags;
        EXPECT_EQ(restoredRoot->hasFlag(GTreeEntry::kExpanded), c.loadedAfter) << c.treeFlags;
    }
}

TEST(GTreeArchive, TheAttributeFormRoundTrips)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    tree.addEntry(a, "b");
    a->setFlag(GTreeEntry::kStoreMark, true);
    const std::string xml = xmlOf(tree);
    EXPECT_NE(xml.find("\"SubEntries\""), std::string::npos);
    GTree back(nullptr, nullptr, 0);
    ASSERT_TRUE(restoreFromXml(back, xml));
    EXPECT_EQ(walkNames(&back, GTreeIterator::kEveryEntry), (std::vector<std::string>{"Top", ".a", "..b"}));
    // "a" got id 1 and "b" id 2, so the largest id read is 2; the lookups below rely on the same
    // numbers.
    EXPECT_EQ(back.getLastId(), 2);
    EXPECT_EQ(back.getFlags(), uint32(GTree::kSorted));
    EXPECT_TRUE(back.findEntryById(1)->hasFlag(GTreeEntry::kStoreMark));
    EXPECT_EQ(back.findEntryById(2)->getParent(), back.findEntryById(1));
}

TEST(GTreeArchive, RestoringWithoutARootKeepsTheOldOne)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* root = tree.getRoot();
    FAttributes set;
    // The flags are valid by themselves. That they stay 0 below shows that the restore fails as a
    // whole and does not apply half of the set.
    set.setInt("Flags", 4);
    EXPECT_FALSE(tree.restoreAttributes(set));
    EXPECT_EQ(tree.getRoot(), root);
    EXPECT_EQ(tree.getFlags(), 0u);
}

TEST(GTreeArchive, ALiveEntryOfAnotherTreeIsNeverTakenOver)
{
    GTree other("Other", nullptr, 0);
    GTree tree("Top", nullptr, 0);
    FAttributes set;
    // The entry already has a tree as its parent. Taking it over would leave two trees claiming
    // the same root, so the restore is refused and the parent stays as it was.
    set.setObject("Root", other.getRoot(), false);
    EXPECT_FALSE(tree.restoreAttributes(set));
    EXPECT_EQ(other.getRoot()->getParent(), &other);
}

TEST(GTreeArchive, DamagedArchivesFailWithoutHarm)
{
    // Every cut of a good archive reads as a failure or a smaller tree.
    for (size_t length = 0; length < kVersion3.size(); ++length)
    {
        GTree* tree = read(Bytes(kVersion3.begin(), kVersion3.begin() + long(length)));
        if (tree)
            tree->release();
    }
    // A version-0 entry is refused.
    Bytes zero = kVersion3;
    // The entry record starts at 0x3a; its marker, name length and 11 bytes of name come before
    // the version's low byte, at offset 77.
    zero[size_t(0x3a + 4 + 4 + 11)] = 0;
    EXPECT_EQ(read(zero), nullptr);
    // A sub-entry count beyond the limit is refused before anything is read.
    Bytes huge = kVersion3;
    const Bytes count = int32le(0x7fffffff);
    // Past the 21-byte record lie the length, the null data object and the two flag bytes, so the
    // root's sub-entry count is at 0x3a + 31 = 89.
    std::copy(count.begin(), count.end(), huge.begin() + 0x3a + 21 + 4 + 4 + 2);
    EXPECT_EQ(read(huge), nullptr);
}
TEST(GTreeArchive, AnEntryNeverHoldsTheTreeItIsReadInto)
{
    // The tree's object id is the offset of its length field (0x23): an
    // entry naming it as its data object would keep the tree that owns the
    // entry alive, and the whole tree would leak. The first case is the
    // 129-byte archive the tree-archive fuzz target found.
    const Bytes kTreeId = int32le(0x23);
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // In both archives the tree's id replaces a null data object. Both take four bytes, so the
    // lengths stay as in the well-formed versions: 42 and 90, or 50 and 98.
    const Case cases[] = {
        {"sub-entry, version 2",
         concat({kTreeHead, int32le(90), kEntryClass, record(-1, "GTreeEntry", 2), int32le(42), kNull, kFlags260,
                 int32le(1), kEntryRef, int32le(16), kTreeId, kFlags260, int32le(0), text("a"), text("Top"),
                 int32le(0)})},
        {"root, version 3",
         concat({kTreeHead, int32le(98), kEntryClass, record(-1, "GTreeEntry", 3), int32le(50), kTreeId, kFlags260,
                 int32le(1), kEntryRef, int32le(20), kNull, kFlags260, int32le(0), text("a"), int32le(1), text("Top"),
                 int32le(0), int32le(0)})},
    };
    EXPECT_EQ(cases[0].bytes.size(), 129u);
    for (const Case& c : cases)
    {
        GTree* tree = read(c.bytes);
        ASSERT_NE(tree, nullptr) << c.what;
        // The caller's reference must be the only one. A second would mean that an entry holds its
        // own tree, which a release could then never free.
        EXPECT_EQ(tree->getRefCount(), 1) << c.what;
        for (GTreeEntry* entry : {tree->getRoot(), tree->getRoot()->getFirstSubEntry()})
        {
            ASSERT_NE(entry, nullptr) << c.what;
            EXPECT_EQ(entry->getDataObject(), nullptr) << c.what;
            // The flag has to go together with the object, or the entry would claim data that it
            // does not have.
            EXPECT_FALSE(entry->hasFlag(GTreeEntry::kHoldsData)) << c.what;
        }
        // Written again, the tree reads back whole and alone.
        GTree* again = read(write(tree));
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_EQ(walkNames(again, GTreeIterator::kEveryEntry), walkNames(tree, GTreeIterator::kEveryEntry)) << c.what;
        EXPECT_EQ(again->getRefCount(), 1) << c.what;
        again->release();
        tree->release();
    }
}

TEST(GTreeArchive, TheAttributeFormWritesTheKeysInOrder)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    tree.addEntry(tree.getRoot(), "a");
    // Object ids are addresses: left out of the comparison.
    std::string xml = std::regex_replace(xmlOf(tree), std::regex(" ID=\"[0-9]+\""), "");
    const Bytes stored = fixture("tree.xml");
    // The fixture is read in binary mode, so its lone carriage returns reach the comparison
    // unchanged.
    EXPECT_EQ(xml, std::string(stored.begin(), stored.end()));
    // An entry's keys come as Flags, Name, SubEntries and ID, and "a" has no SubEntries key
    // because it has no sub-entries. The tree's own flags follow the root: 4, for kSorted.
    EXPECT_EQ(xml, "<Tree>\r"
                   "   <obj class=\"GTreeEntry\" name=\"Root\">\r"
                   "      <int name=\"Flags\" value=\"610\"/>\r"
                   "      <string name=\"Name\" value=\"Top\"/>\r"
                   "      <list name=\"SubEntries\" type=\"obj\">\r"
                   "         <obj class=\"GTreeEntry\">\r"
                   "            <int name=\"Flags\" value=\"610\"/>\r"
                   "            <string name=\"Name\" value=\"a\"/>\r"
                   "            <int name=\"ID\" value=\"1\"/>\r"
                   "         </obj>\r"
                   "      </list>\r"
                   "      <int name=\"ID\" value=\"0\"/>\r"
                   "   </obj>\r"
                   "   <int name=\"Flags\" value=\"4\"/>\r"
                   "</Tree>\r");
}
