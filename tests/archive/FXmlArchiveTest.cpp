/*
 * Checks FXmlArchive from both ends: the exact text it writes for an attribute set, and the set it
 * builds from a text. Format and reading tests go through writeDocument() and readDocument(),
 * which wrap a memory stream, while the file tests call the static save and load functions inside
 * a temporary folder reached through environment variables. XmlArchiveThing is the object that
 * gets stored, and its registration lets the reader create it by class name. Objects are reference
 * counted by hand, so a test has to give back what it creates or is handed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "archive/FXmlObject.h"
#include "core/CmBuffer.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

// A persistent object for the tests: a number, an optional child object
// stored under "child", and a switch that makes storing fail.
class XmlArchiveThing : public CmObject
{
    // clone() is defined below without a declaration in this class body, so the macro has to bring
    // the declaration.
    CM_REGISTERED_CLASS(XmlArchiveThing, CmObject)

public:
    // Both constructors count up and the destructor counts down, so alive also covers copies from
    // clone(), which go through the value constructor, and objects on the stack.
    XmlArchiveThing() { ++alive; }
    explicit XmlArchiveThing(int64 value) : value(value) { ++alive; }
    ~XmlArchiveThing() override
    {
        --alive;
        if (child)
            child->release();
    }

    // Takes a reference of its own and drops the one to the former child; null just clears. The
    // new child is referenced before the old one is released: if both are the same object and this
    // is its last reference, the other order would destroy it before it is stored.
    void setChild(CmObject* object)
    {
        if (object)
            object->addRef();
        if (child)
            child->release();
        child = object;
    }

    bool storeAttributes(FAttributes& attributes) override
    {
        // Refuses before anything is set, so the archive learns of the failure from the result
        // alone. Tests switch this on to see how far up a failing store is reported.
        if (refuse)
            return false;
        attributes.setInt("value", value);
        // With false the set does not take over this object's reference to the child; the
        // destructor still releases it.
        if (child)
            attributes.setObject("child", child, false);
        return true;
    }

    bool restoreAttributes(FAttributes& attributes) override
    {
        attributes.getInt("value", value);
        // The former child goes first, so restoring from a set without "child" ends with none
        // instead of keeping an old one.
        setChild(nullptr);
        // getObject() hands out a reference that belongs to the caller. setChild() adds its own,
        // so the one received is released again; without that the child would outlive its parent.
        if (CmObject* object = attributes.getObject("child")) {
            setChild(object);
            object->release();
        }
        return true;
    }

    int64 value = 0;
    CmObject* child = nullptr;
    bool refuse = false;
    // Shared by all tests in the process, so compare it with a value taken earlier and not with
    // zero.
    static inline int alive = 0;  // how many exist
};

// The copy shares the child with the original instead of cloning it; setChild() gives the copy its
// own reference.
CmObject* XmlArchiveThing::clone() const
{
    auto* copy = new XmlArchiveThing(value);
    copy->setChild(child);
    return copy;
}

// Makes the class known by name, which is how a document's class="XmlArchiveThing" turns into an
// object. The test with NoSuchClass shows what an unregistered name gives: the read succeeds and
// the entry yields null.
CM_REGISTER_CLASS(XmlArchiveThing, CmObject, 0);

namespace {

namespace fs = std::filesystem;

// The archive uses an object's address, written as a signed decimal number, as its ID. The
// expected IDs therefore change from run to run and have to be computed from the live pointer.
std::string idText(const void* object)
{
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64>(reinterpret_cast<std::uintptr_t>(object)));
    return text;
}

// Writes the set as a plain document; the text, or "<failed>".
std::string writeDocument(FAttributes& set, const char* root = "Defaults")
{
    // The second constructor argument picks the direction: true makes an archive that writes,
    // false one that reads.
    FMemoryStream stream;
    FXmlArchive archive(&stream, true);
    if (!archive.write(root, set))
        return "<failed>";
    // Built from pointer and length, so the text does not depend on a terminating zero in the
    // stream's data.
    return std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
}

// A stream holding text, positioned at 0; one reference for the caller.
FMemoryStream* streamOf(const std::string& text)
{
    // Writing leaves the position behind the last byte, so without the rewind() a reader would
    // start at the end and find nothing.
    auto* stream = new FMemoryStream;
    stream->writeRaw(text.data(), static_cast<int64>(text.size()));
    stream->rewind();
    return stream;
}

// Entries are read into the set passed in, which need not be empty. The default filter is an empty
// function and holds back no class; the tests that read objects without naming a filter rely on
// that.
bool readDocument(const std::string& text, FAttributes& set, const char* root = "Defaults",
                  const FAttributeArchiveBase::ClassFilter& filter = {})
{
    FMemoryStream* stream = streamOf(text);
    FXmlArchive archive(stream, false);
    archive.setClassFilter(filter);
    const bool ok = archive.read(root, set);
    stream->release();
    return ok;
}

// Lines with CR ends, joined.
std::string lines(std::initializer_list<const char*> parts)
{
    // lines({"a", "b"}) gives "a\rb\r", so the last line ends with CR too. Callers may pass
    // c_str() of a temporary string, because temporaries live until the end of the full expression
    // and the text is copied here.
    std::string text;
    for (const char* part : parts)
        text.append(part).append("\r");
    return text;
}

// ---- the document format, byte for byte ----

TEST(FXmlArchiveFormat, NumbersAndTexts)
{
    FAttributes set;
    set.setInt("a", 5);
    // 0.1 has no exact binary form. The document carries the full decimal expansion of the stored
    // double, so the value read back compares equal without a tolerance.
    set.setFloat("b", 0.1);
    // Below the 32-bit minimum of -2147483648, so a step that narrowed the number on its way out
    // or in would show.
    set.setInt("negative", -9000000000LL);
    // Contains the characters that would end or break an attribute value; they have to come out as
    // entities and be turned back when read.
    set.setString("text", "x<y & \"z\"");
    EXPECT_EQ(writeDocument(set),
              lines({"<Defaults>", "   <int name=\"a\" value=\"5\"/>",
                     "   <float name=\"b\" value=\"0.1000000000000000055511151231257827021181583404541\"/>",
                     "   <int name=\"negative\" value=\"-9000000000\"/>",
                     "   <string name=\"text\" value=\"x&lt;y &amp; &quot;z&quot;\"/>", "</Defaults>"}));

    FAttributes back;
    ASSERT_TRUE(readDocument(writeDocument(set), back));
    EXPECT_EQ(back.getInt64("a"), 5);
    EXPECT_EQ(back.getFloat("b"), 0.1);
    EXPECT_EQ(back.getInt64("negative"), -9000000000LL);
    EXPECT_STREQ(back.getString("text"), "x<y & \"z\"");
}

TEST(FXmlArchiveFormat, NestedMembers)
{
    // Indentation grows by three spaces per level: "outer" stands at 3, "inner" at 6 and "deep" at
    // 9.
    FAttributes set;
    auto* outer = new FAttributes;
    auto* inner = new FAttributes;
    inner->setInt("deep", 1);
    // True hands the creating reference over to the set, which is why the test releases neither
    // "inner" nor "outer".
    outer->setObject("inner", inner, true);
    outer->setString("empty", "");
    set.setObject("outer", outer, true);
    // An empty set is still written as an opening and a closing tag, so the entry exists after
    // reading. An empty list behaves differently, as the next test shows.
    set.setObject("none", new FAttributes, true);
    EXPECT_EQ(writeDocument(set), lines({"<Defaults>", "   <member name=\"outer\">", "      <member name=\"inner\">",
                                          "         <int name=\"deep\" value=\"1\"/>", "      </member>",
                                          "      <string name=\"empty\" value=\"\"/>", "   </member>",
                                          "   <member name=\"none\">", "   </member>", "</Defaults>"}));
    FAttributes back;
    ASSERT_TRUE(readDocument(writeDocument(set), back));
    // getMember() returns a pointer that is not released here, unlike getObject(), whose result
    // belongs to the caller.
    ASSERT_NE(back.getMember("outer"), nullptr);
    ASSERT_NE(back.getMember("outer")->getMember("inner"), nullptr);
    EXPECT_EQ(back.getMember("outer")->getMember("inner")->getInt64("deep"), 1);
    EXPECT_STREQ(back.getMember("outer")->getString("empty"), "");
    EXPECT_NE(back.getMember("none"), nullptr);
}

TEST(FXmlArchiveFormat, EveryListKind)
{
    FAttributes set;
    // The first append creates the list and later ones extend it. The expected text follows the
    // order in which the entries were made, not an alphabetical one.
    set.appendInt("ints", 1);
    set.appendInt("ints", -2);
    set.appendFloat("floats", 0.5);
    set.appendString("texts", "a&b");
    auto* sub = new FAttributes;
    sub->setInt("x", 3);
    set.appendSubAttributes("sets", sub);
    set.appendInt("empty", 1);
    auto* thing = new XmlArchiveThing(7);
    set.appendObject("objects", thing, true);
    // Each append with true uses up one reference. The object was created with a single one, so
    // the second append needs another.
    thing->addRef();
    set.appendObject("objects", thing, true);
    const std::string id = idText(thing);

    // An empty list writes nothing.
    set.remove("empty");
    // A list that exists but has no items. It leaves no trace in the text, so the set read back
    // does not contain "emptyList".
    set.setObject("emptyList", new FIntList, true);

    EXPECT_EQ(writeDocument(set),
              lines({"<Defaults>", "   <list name=\"ints\" type=\"int\">", "      <item value=\"1\"/>",
                     "      <item value=\"-2\"/>", "   </list>", "   <list name=\"floats\" type=\"float\">",
                     "      <item value=\"0.5\"/>", "   </list>", "   <list name=\"texts\" type=\"string\">",
                     "      <item value=\"a&amp;b\"/>", "   </list>", "   <list name=\"sets\" type=\"list\">",
                     "      <item>", "         <int name=\"x\" value=\"3\"/>", "      </item>", "   </list>",
                     "   <list name=\"objects\" type=\"obj\">",
                     ("      <obj class=\"XmlArchiveThing\" ID=\"" + id + "\">").c_str(),
                     "         <int name=\"value\" value=\"7\"/>", "      </obj>",
                     ("      <item value=\"" + id + "\"/>").c_str(), "   </list>", "</Defaults>"}));

    FAttributes back;
    ASSERT_TRUE(readDocument(writeDocument(set), back));
    int64 value = 0;
    // The next functions walk a list: each call yields the following item, so the order of these
    // calls matters.
    EXPECT_TRUE(back.nextInt("ints", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(back.nextInt("ints", value));
    EXPECT_EQ(value, -2);
    double real = 0;
    EXPECT_TRUE(back.nextFloat("floats", real));
    EXPECT_EQ(real, 0.5);
    FString text;
    EXPECT_TRUE(back.nextString("texts", text));
    EXPECT_STREQ(text.text(), "a&b");
    FAttributes* item = back.nextSubAttributes("sets");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getInt64("x"), 3);
    // Unlike a pointer from getMember(), an item from nextSubAttributes() comes with a reference
    // that has to be given back.
    item->release();
    EXPECT_FALSE(back.contains("emptyList"));
    CmObject* first = back.nextObject("objects", "XmlArchiveThing");
    CmObject* second = back.nextObject("objects", "XmlArchiveThing");
    ASSERT_NE(first, nullptr);
    // The first list item was written as a full instance and the second as a bare ID. Both have to
    // lead to one object, not to two with equal content.
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<XmlArchiveThing*>(first)->value, 7);
    first->release();
    second->release();
}

TEST(FXmlArchiveFormat, BinaryBlocksAsHexLines)
{
    // A line holds 32 bytes as 64 digits, so 33 bytes are the smallest block that spills over: the
    // second line carries a single byte.
    std::vector<uint8> bytes(33);
    // The values wrap past 255: index 13 gives FB and index 14 gives 02. The block thus includes
    // bytes whose first hex digit is a zero that must not be lost.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8>(i * 7 + 0xA0);
    FAttributes set;
    set.setBinary("block", bytes.data(), 33, true);
    // A buffer without bytes keeps its entry: the block is written with no lines between the tags
    // and read back with size 0.
    set.setObject("none", new CmBuffer, true);
    const uint8 two[] = {0x00, 0xFF};
    set.setBinary("borrowed", two, 2, false);

    std::string hex;
    for (uint8 b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        hex += pair;
    }
    // Hex lines start with two tabs, not with the three-space steps used for elements.
    const std::string firstLine = "\t\t" + hex.substr(0, 64);
    const std::string secondLine = "\t\t" + hex.substr(64);
    EXPECT_EQ(writeDocument(set),
              lines({"<Defaults>", "   <bin name=\"block\">", firstLine.c_str(), secondLine.c_str(), "   </bin>",
                     "   <bin name=\"none\">", "   </bin>", "   <bin name=\"borrowed\">", "\t\t00FF", "   </bin>",
                     "</Defaults>"}));

    FAttributes back;
    ASSERT_TRUE(readDocument(writeDocument(set), back));
    ASSERT_EQ(back.getBinarySize("block"), 33);
    std::vector<uint8> read(33);
    ASSERT_TRUE(back.getBinary("block", read.data(), 33));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(back.getBinarySize("none"), 0);
    EXPECT_TRUE(back.contains("none"));
    EXPECT_EQ(back.getBinarySize("borrowed"), 2);

    // A written-back stream starts at 0, so it writes the same lines again.
    EXPECT_EQ(writeDocument(back), writeDocument(set));
}

TEST(FXmlArchiveFormat, HexIgnoresLayoutAndDropsALoneNibble)
{
    // Digits pair up across blanks, tabs and line ends, in either case. Here they run 0 a b C 1 f
    // 3, which makes 0A, BC and 1F; the 3 has no partner and is dropped.
    FAttributes back;
    ASSERT_TRUE(readDocument(lines({"<Defaults>", "<bin name=\"b\">", " 0a b\tC", "1f 3", "</bin>", "</Defaults>"}),
                             back));
    ASSERT_EQ(back.getBinarySize("b"), 3);
    const auto* data = static_cast<const uint8*>(back.getBinaryData("b"));
    EXPECT_EQ(data[0], 0x0A);
    EXPECT_EQ(data[1], 0xBC);
    EXPECT_EQ(data[2], 0x1F);
}

TEST(FXmlArchiveFormat, ObjectHeldTwiceIsWrittenOnce)
{
    auto* thing = new XmlArchiveThing(42);
    FAttributes set;
    // Whichever entry is written first carries the class and the content; the later one has only
    // its name and the ID. On reading, both names lead to the same object.
    set.setObject("first", thing, false);
    set.setObject("second", thing, false);
    const std::string id = idText(thing);
    EXPECT_EQ(writeDocument(set), lines({"<Defaults>", ("   <obj class=\"XmlArchiveThing\" name=\"first\" ID=\"" + id + "\">").c_str(),
                                         "      <int name=\"value\" value=\"42\"/>", "   </obj>",
                                         ("   <obj name=\"second\" ID=\"" + id + "\"/>").c_str(), "</Defaults>"}));

    FAttributes back;
    ASSERT_TRUE(readDocument(writeDocument(set), back));
    CmObject* a = back.getObject("first", "XmlArchiveThing");
    CmObject* b = back.getObject("second", "XmlArchiveThing");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<XmlArchiveThing*>(a)->value, 42);
    a->release();
    b->release();

    // Written again from the archived form, the document keeps its shape.
    FAttributes again;
    // No getObject() is called on this set, so its objects are still in the form they were read
    // in. The text must match to the byte, which means the IDs from the document are kept.
    ASSERT_TRUE(readDocument(writeDocument(set), again));
    EXPECT_EQ(writeDocument(again), writeDocument(set));
    thing->release();
}

TEST(FXmlArchiveFormat, ObjectsDeeperThanSevenAreWrittenAfterTheEntries)
{
    // Eight objects, each the child of the one before.
    std::vector<XmlArchiveThing*> chain;
    // The loop makes nine objects with the values 0 to 8. chain[0] is stored at depth 1, so
    // chain[7] is the one at depth 8 and chain[8] is its child.
    for (int i = 0; i < 9; ++i) {
        chain.push_back(new XmlArchiveThing(i));
        if (i > 0)
            chain[i - 1]->setChild(chain[i]);
    }
    FAttributes set;
    set.setObject("top", chain[0], false);
    const std::string text = writeDocument(set);
    // The object at depth 8 is a reference in place and an instance after
    // an empty line at the end.
    const std::string reference = "<obj name=\"child\" ID=\"" + idText(chain[7]) + "\"/>\r";
    // Depth 8 at three spaces a level gives an indentation of 24, the place where the instance
    // would have stood.
    EXPECT_NE(text.find(std::string(8 * 3, ' ') + reference), std::string::npos);
    const std::string tail = "\r   <obj class=\"XmlArchiveThing\" ID=\"" + idText(chain[7]) + "\">\r";
    const size_t at = text.find(tail);
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the ending compared: eleven characters for the closing tag and a CR on
    // each side.
    EXPECT_EQ(text.substr(text.size() - 13), "\r</Defaults>\r");

    FAttributes back;
    ASSERT_TRUE(readDocument(text, back));
    CmObject* top = back.getObject("top", "XmlArchiveThing");
    ASSERT_NE(top, nullptr);
    int depth = 0;
    // Follows the children without taking references; top keeps the chain alive. Reaching depth 9
    // shows that the reference at depth 8 was resolved although its instance comes later in the
    // document.
    for (auto* walk = static_cast<XmlArchiveThing*>(top); walk; walk = static_cast<XmlArchiveThing*>(walk->child)) {
        EXPECT_EQ(walk->value, depth);
        ++depth;
    }
    EXPECT_EQ(depth, 9);
    top->release();
    // Gives back the reference each object was created with. Children stay alive as long as their
    // parent holds them.
    for (auto* thing : chain)
        thing->release();
}

TEST(FXmlArchiveFormat, RootObjectsDocument)
{
    auto* shared = new XmlArchiveThing(1);
    auto* inline_ = new XmlArchiveThing(2);
    FMemoryStream stream;
    {
        FXmlArchive archive(&stream, true);
        // A root reference is written as a name and an ID, with the instance following after the
        // rootObjects block. A root object has its attributes written in place, without class or
        // ID.
        archive.addRootReference("shared", shared);
        archive.addRootObject("settings", inline_);
        ASSERT_TRUE(archive.writeRootObjects("Presets"));
    }
    const std::string id = idText(shared);
    const std::string text(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
    EXPECT_EQ(text, lines({"<Presets>", "   <rootObjects>", ("      <root name=\"shared\" ID=\"" + id + "\"/>").c_str(),
                           "      <root name=\"settings\">", "         <int name=\"value\" value=\"2\"/>",
                           "      </root>", "   </rootObjects>", "",
                           ("   <obj class=\"XmlArchiveThing\" ID=\"" + id + "\">").c_str(),
                           "      <int name=\"value\" value=\"1\"/>", "   </obj>", "", "</Presets>"}));

    // The writer left the position at the end of the document it produced, and the same stream is
    // read next.
    stream.rewind();
    FXmlArchive reader(&stream, false);
    ASSERT_TRUE(reader.readRootObjects("Presets"));
    CmObject* back = reader.getRootReference("shared", "XmlArchiveThing");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<XmlArchiveThing*>(back)->value, 1);
    back->release();
    XmlArchiveThing restored;
    // The entry names no class, so nothing can be created from it. The caller supplies an object,
    // which is filled from the stored attributes.
    EXPECT_TRUE(reader.restoreRootObject("settings", &restored));
    EXPECT_EQ(restored.value, 2);
    EXPECT_FALSE(reader.restoreRootObject("missing", &restored));
    // "settings" was stored in place and has no ID, so looking it up as a reference yields null
    // although the name exists.
    EXPECT_EQ(reader.getRootReference("settings"), nullptr);
    shared->release();
    inline_->release();
}

TEST(FXmlArchiveFormat, RootEntryWithoutObjectFailsTheWrite)
{
    FMemoryStream stream;
    FXmlArchive archive(&stream, true);
    auto* thing = new XmlArchiveThing(1);
    thing->refuse = true;
    archive.addRootObject("refusing", thing);
    // The refusal of a single root object has to fail the whole document, not just leave its entry
    // out.
    EXPECT_FALSE(archive.writeRootObjects("Presets"));
    thing->release();
}

// ---- writing failures ----

TEST(FXmlArchiveWrite, RefusingObjectsFailTheWriteWhereTheyStand)
{
    auto* refusing = new XmlArchiveThing(1);
    refusing->refuse = true;

    FAttributes direct;
    direct.setObject("x", refusing, false);
    EXPECT_EQ(writeDocument(direct), "<failed>");

    FAttributes inList;
    // The append below takes over a reference. The extra one keeps the object alive for the
    // remaining cases and for the release() at the end.
    refusing->addRef();
    inList.appendObject("list", refusing, true);
    EXPECT_EQ(writeDocument(inList), "<failed>");

    // Inside a member or a sub-list item too: a document cut short there
    // would lose the entries after it.
    FAttributes inMember;
    auto* member = new FAttributes;
    member->setObject("x", refusing, false);
    inMember.setObject("m", member, true);
    EXPECT_EQ(writeDocument(inMember), "<failed>");

    FAttributes inItem;
    auto* item = new FAttributes;
    item->setObject("x", refusing, false);
    inItem.appendSubAttributes("items", item);
    EXPECT_EQ(writeDocument(inItem), "<failed>");
    refusing->release();
}

TEST(FXmlArchiveWrite, NestingTheReaderCannotTakeFailsTheWrite)
{
    FAttributes top;
    FAttributes* walk = &top;
    // Together with the root this makes 301 nested elements, which has to lie above
    // FXmlParser::kMaxDepth. If that limit is raised to 301 or more, the loop has to grow with it.
    for (int i = 0; i < 300; ++i) {
        auto* next = new FAttributes;
        walk->setObject("m", next, true);
        walk = next;
    }
    EXPECT_EQ(writeDocument(top), "<failed>");

    // A set that holds itself would recurse without end.
    FAttributes loop;
    // False matters here: the set lives on the stack and must not be handed a reference to itself
    // to give back.
    loop.setObject("self", &loop, false);
    EXPECT_EQ(writeDocument(loop), "<failed>");
}

TEST(FXmlArchiveWrite, DeepestReadableNestingRoundTrips)
{
    // The root is one open element; members fill the rest up to the limit.
    FAttributes top;
    FAttributes* walk = &top;
    int members = 0;
    // One less than the limit because the root counts as well: with a limit of 10 this would make
    // 9 members.
    for (; members < FXmlParser::kMaxDepth - 1; ++members) {
        auto* next = new FAttributes;
        walk->setObject("m", next, true);
        walk = next;
    }
    // The number stands inside the deepest member as an element that closes itself. It has to be
    // readable there, so it may not count as a further open level.
    walk->setInt("leaf", 9);
    const std::string text = writeDocument(top);
    ASSERT_NE(text, "<failed>");
    FAttributes back;
    ASSERT_TRUE(readDocument(text, back));
    FAttributes* read = &back;
    // Stops at the first missing member, so that a lost level is reported by the check below
    // instead of following a null pointer.
    for (int i = 0; i < members && read; ++i)
        read = read->getMember("m");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getInt64("leaf"), 9);
}

// ---- reading ----

TEST(FXmlArchiveRead, MalformedElementsFailTheRead)
{
    // The cases in order: an object item with ID 0, an obj with no attributes, an instance with ID
    // 0, an unknown element inside a member, a wrong root name, a member without a name, text
    // inside a list item, and an obj with a name but no class or ID. The rest break off early or
    // hold no element.
    const char* cases[] = {
        "<Defaults><list name=\"l\" type=\"obj\"><item value=\"0\"/></list></Defaults>",
        "<Defaults><obj/></Defaults>",
        "<Defaults><obj class=\"XmlArchiveThing\" ID=\"0\"></obj></Defaults>",
        "<Defaults><member name=\"m\"><unknown/></member></Defaults>",
        "<Presets></Presets>",
        "<Defaults><member><int name=\"a\" value=\"1\"/></member></Defaults>",
        "<Defaults><list name=\"l\" type=\"int\"><item value=\"1\">x</item></list></Defaults>",
        "<Defaults><obj name=\"x\"/></Defaults>",
        // cut short
        "<Defaults><member name=\"m\"><int name=\"a\" value=\"1\"/>",
        "<Defaults>",
        "",
        "just text",
    };
    for (const char* text : cases) {
        // A fresh set for each case, so entries left by a failed read cannot affect the next one.
        FAttributes set;
        EXPECT_FALSE(readDocument(text, set)) << text;
    }
}

TEST(FXmlArchiveRead, TolerableElementsAreSkipped)
{
    // A string without a value and a number without a name leave no entry, while a number without
    // a value is stored as 0. A list of unknown type is skipped, and so are root elements,
    // including the content of "q". Only "i" remains, hence the count of 1.
    FAttributes set;
    ASSERT_TRUE(readDocument("<Defaults><string name=\"s\"/><int value=\"4\"/><int name=\"i\"/>"
                             "<list name=\"l\" type=\"other\"/><root name=\"r\" ID=\"5\"/>"
                             "<root name=\"q\"><int name=\"inside\" value=\"1\"/></root></Defaults>",
                             set));
    EXPECT_FALSE(set.contains("s"));
    EXPECT_EQ(set.getInt64("i"), 0);
    EXPECT_TRUE(set.contains("i"));
    EXPECT_FALSE(set.contains("l"));
    EXPECT_FALSE(set.contains("inside"));
    EXPECT_EQ(set.countEntries(), 1);
}

TEST(FXmlArchiveRead, ReadingMergesIntoTheSet)
{
    FAttributes set;
    set.setInt("kept", 1);
    set.setInt("replaced", 1);
    ASSERT_TRUE(readDocument("<Defaults><int name=\"replaced\" value=\"2\"/></Defaults>", set));
    EXPECT_EQ(set.getInt64("kept"), 1);
    EXPECT_EQ(set.getInt64("replaced"), 2);
}

TEST(FXmlArchiveRead, UnknownClassesAndUnresolvedReferencesYieldNull)
{
    // The class of "a" is not registered and no instance has ID 77. Neither fails the read, and
    // "after" shows that the elements behind them are still taken.
    FAttributes set;
    ASSERT_TRUE(readDocument("<Defaults><obj class=\"NoSuchClass\" name=\"a\" ID=\"5\"></obj>"
                             "<obj name=\"b\" ID=\"77\"/><int name=\"after\" value=\"3\"/></Defaults>",
                             set));
    EXPECT_EQ(set.getObject("a"), nullptr);
    EXPECT_EQ(set.getObject("b"), nullptr);
    EXPECT_EQ(set.getInt64("after"), 3);
}

TEST(FXmlArchiveRead, ReferencesReplacedWhileReadingAreSafe)
{
    // The second "b" replaces the first reference before resolving.
    FAttributes set;
    // The instance with ID 9 comes last, so both references have to wait for it. By then the entry
    // made for the first one is gone, and only the second may be filled in.
    ASSERT_TRUE(readDocument("<Defaults><obj name=\"b\" ID=\"9\"/><obj name=\"b\" ID=\"9\"/>"
                             "<obj class=\"XmlArchiveThing\" name=\"a\" ID=\"9\"><int name=\"value\" value=\"6\"/></obj>"
                             "</Defaults>",
                             set));
    CmObject* b = set.getObject("b", "XmlArchiveThing");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<XmlArchiveThing*>(b)->value, 6);
    b->release();
}

TEST(FXmlArchiveRead, ClassFilterLimitsWhatADocumentCreates)
{
    const std::string text = "<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"5\"><int name=\"value\" "
                             "value=\"1\"/></obj><obj name=\"b\" ID=\"5\"/><int name=\"after\" value=\"3\"/></Defaults>";
    FAttributes refused;
    // The filter is asked with the class name, and false keeps the object from being created. The
    // entry is left out, the reference to its ID yields null, and reading goes on.
    ASSERT_TRUE(readDocument(text, refused, "Defaults",
                             [](const char* name) { return std::string(name) != "XmlArchiveThing"; }));
    EXPECT_FALSE(refused.contains("a"));
    EXPECT_EQ(refused.getObject("b"), nullptr);
    EXPECT_EQ(refused.getInt64("after"), 3);

    FAttributes allowed;
    ASSERT_TRUE(readDocument(text, allowed, "Defaults",
                             [](const char* name) { return std::string(name) == "XmlArchiveThing"; }));
    CmObject* a = allowed.getObject("a", "XmlArchiveThing");
    ASSERT_NE(a, nullptr);
    a->release();
}

TEST(FXmlArchiveRead, NestingBeyondTheLimitFails)
{
    std::string text = "<Defaults>";
    for (int i = 0; i < 400; ++i)
        text += "<member name=\"m\">";
    FAttributes set;
    EXPECT_FALSE(readDocument(text, set));
}

// Elements inside a container that store where the container itself is
// stored (a "root" of the same name) must not free it while it is filled.
TEST(FXmlArchiveRead, ContainersReplacedWhileTheyAreFilledAreSafe)
{
    // In the first text the inner root "b" takes the place of the outer one while the outer is
    // still open, and then x is stored into the outer. The other two do the same from inside a
    // member and a list item, where the replaced container is further up.
    const char* const documents[] = {
        // The minimised document the fuzzer found, 88 bytes.
        "<Presets><root name=\"b\"><root name=\"b\"></root><int name=\"x\" value=\"1\"/></root></Presets>",
        "<Presets><root name=\"b\"><member name=\"m\"><root name=\"b\"></root><int name=\"x\" value=\"1\"/>"
        "</member></root></Presets>",
        "<Presets><root name=\"b\"><list name=\"l\" type=\"list\"><item><root name=\"b\"/><int name=\"x\" "
        "value=\"1\"/></item></list></root></Presets>",
    };
    // Pins the length of the first text, so an accidental edit to it does not go unnoticed.
    EXPECT_EQ(88u, std::string(documents[0]).size());
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        FMemoryStream* stream = streamOf(document);
        {
            FXmlArchive reader(stream, false);
            // The result is not checked: what matters is that filling a replaced container does
            // not touch freed memory.
            reader.readRootObjects("Presets");
        }
        stream->release();
    }
}

// An object that holds a reference to itself, or two that hold each other,
// would keep each other alive for ever: the reference that closes the circle
// yields null, and everything goes with the set.
TEST(FXmlArchiveRead, ObjectsReferringToThemselvesDoNotLeak)
{
    struct Case
    {
        const char* name;
        const char* document;
    } const cases[] = {
        {"itself", "<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"1\"><obj name=\"child\" ID=\"1\"/>"
                   "</obj></Defaults>"},
        {"itself, deeper", "<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"1\"><member name=\"m\">"
                           "<list name=\"l\" type=\"obj\"><item value=\"1\"/></list></member></obj></Defaults>"},
        {"each other", "<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"1\"><obj name=\"child\" ID=\"2\"/>"
                       "</obj><obj class=\"XmlArchiveThing\" name=\"b\" ID=\"2\"><obj name=\"child\" ID=\"1\"/>"
                       "</obj></Defaults>"},
        {"through a nested one",
         "<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"1\"><obj class=\"XmlArchiveThing\" "
         "name=\"child\" ID=\"2\"><obj name=\"child\" ID=\"1\"/></obj></obj></Defaults>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, before anything is read, so the comparison at the end covers
        // just this document's objects.
        const int before = XmlArchiveThing::alive;
        // On the heap, so that the set and what it holds can go before the objects are counted.
        auto* set = new FAttributes;
        ASSERT_TRUE(readDocument(c.document, *set));
        CmObject* a = set->getObject("a", "XmlArchiveThing");
        ASSERT_NE(a, nullptr);
        // References held by the test have to be returned before the set goes, or the count would
        // stay up for a reason other than a circle.
        a->release();
        // Only the "each other" case has a "b" at the top level; in the others this yields null.
        if (CmObject* b = set->getObject("b", "XmlArchiveThing"))
            b->release();
        set->release();
        // In "each other", object 1 wants 2 as its child and 2 wants 1. If both links were kept,
        // each count would stay at one after the set is gone and alive would end two too high.
        EXPECT_EQ(before, XmlArchiveThing::alive);
    }

    // A reference to an object beside it, not inside it, still resolves.
    FAttributes set;
    // Here "a" points to "b" but "b" does not point back, so there is no circle and the link must
    // be kept, even though "b" comes later in the document.
    ASSERT_TRUE(readDocument("<Defaults><obj class=\"XmlArchiveThing\" name=\"a\" ID=\"1\"><obj name=\"child\" "
                             "ID=\"2\"/></obj><obj class=\"XmlArchiveThing\" name=\"b\" ID=\"2\"></obj></Defaults>",
                             set));
    auto* a = static_cast<XmlArchiveThing*>(set.getObject("a", "XmlArchiveThing"));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->child, nullptr);
    a->release();
}

// ---- UAlert's preset answer ----

TEST(UAlertTest, PresetAnswerIsClampedToTheButtons)
{
    // The preset answer is shared state that the file tests use as well, so it is put back at the
    // end.
    const int32 saved = UAlert::getDefaultAnswer();
    UAlert::setDefaultAnswer(2);
    EXPECT_EQ(UAlert::askSaveChanges("m", "a", "b"), 2);
    UAlert::setDefaultAnswer(3);
    // Answers count from 1. With two buttons a preset of 3 becomes 2, with three it stays 3, and 0
    // is raised to 1.
    EXPECT_EQ(UAlert::askSaveChanges("m", "a", "b"), 2);
    EXPECT_EQ(UAlert::askSaveChanges("m", "a", "b", "c"), 3);
    UAlert::setDefaultAnswer(0);
    EXPECT_EQ(UAlert::askSaveChanges("m", "a", "b"), 1);
    UAlert::setDefaultAnswer(saved);
}

// ---- the file helpers ----

class FXmlArchiveFileTest : public ::testing::Test
{
protected:
    // The file helpers take a bare name and find the folders through the environment, so both
    // variables have to be set before the first save or load. Otherwise the tests would work on
    // the user's own settings.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, (folder.path() / "Contents").string());
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        // The settings folder is named after the running application, so the name is asked for and
        // not written out here.
        settings = folder.path() / "config" / application;
        contents = folder.path() / "Contents";
        fs::create_directories(settings);
        fs::create_directories(contents);
        savedAnswer = UAlert::getDefaultAnswer();
    }
    void TearDown() override
    {
        UAlert::setDefaultAnswer(savedAnswer);
        std::error_code ignored;
        // A test may leave the folder without write permission, which would get in the way of
        // deleting it. The error code form does not throw, also when SetUp() stopped before the
        // path was set.
        fs::permissions(settings, fs::perms::owner_all, ignored);
    }

    std::string settingsFile(const std::string& name) const { return (settings / name).string(); }
    std::string readFile(const fs::path& path) const
    {
        // Binary mode on reading and writing keeps the CR line ends as they are, which the byte
        // comparisons need.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const fs::path& path, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and can be read right after.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Members are destroyed in reverse order, so the environment object goes before the folder its
    // variables point into.
    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path settings;
    fs::path contents;
    // The starting value is used only when SetUp() stops early, because TearDown() still runs then
    // and sets it.
    int32 savedAnswer = 1;
};

TEST_F(FXmlArchiveFileTest, SaveAndLoadRoundTrip)
{
    XmlArchiveThing thing(11);
    // Names are given without an extension; the file on disk is "Thing.xml". The last argument
    // tells whether to ask before an existing file is replaced.
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Thing", "Things", &thing, false));
    EXPECT_TRUE(FXmlArchive::settingsFileExists("Thing"));
    EXPECT_EQ(readFile(settings / "Thing.xml"), lines({"<Things>", "   <int name=\"value\" value=\"11\"/>", "</Things>"}));

    XmlArchiveThing back;
    ASSERT_TRUE(FXmlArchive::loadObjectFromFile("Thing", "Things", &back));
    EXPECT_EQ(back.value, 11);
    // The file is there and well formed, but its root element has another name than the one asked
    // for, so nothing is loaded.
    EXPECT_FALSE(FXmlArchive::loadObjectFromFile("Thing", "Other", &back));

    FAttributes set;
    set.setString("s", "v");
    ASSERT_TRUE(FXmlArchive::saveAttributesToFile("Set", "Root", set, false));
    FAttributes read;
    // Loading a file merges just as reading a stream does: entries the document does not name stay
    // in the set.
    read.setInt("kept", 1);
    ASSERT_TRUE(FXmlArchive::loadAttributesFromFile("Set", "Root", read));
    EXPECT_STREQ(read.getString("s"), "v");
    EXPECT_EQ(read.getInt64("kept"), 1);

    EXPECT_TRUE(FXmlArchive::removeSettingsFile("Set"));
    EXPECT_FALSE(FXmlArchive::settingsFileExists("Set"));
    EXPECT_FALSE(FXmlArchive::loadAttributesFromFile("Set", "Root", read));
}

TEST_F(FXmlArchiveFileTest, LoadingFallsBackToTheContentsFolder)
{
    // With no file in the settings folder, the one in the contents folder is read. Once both exist
    // the settings folder wins, which the values 3 and 4 tell apart.
    writeFile(contents / "Factory.xml", lines({"<Things>", "   <int name=\"value\" value=\"3\"/>", "</Things>"}));
    XmlArchiveThing thing;
    ASSERT_TRUE(FXmlArchive::loadObjectFromFile("Factory", "Things", &thing));
    EXPECT_EQ(thing.value, 3);

    writeFile(settings / "Factory.xml", lines({"<Things>", "   <int name=\"value\" value=\"4\"/>", "</Things>"}));
    ASSERT_TRUE(FXmlArchive::loadObjectFromFile("Factory", "Things", &thing));
    EXPECT_EQ(thing.value, 4);

    EXPECT_FALSE(FXmlArchive::loadObjectFromFile("Missing", "Things", &thing));
}

TEST_F(FXmlArchiveFileTest, NamesThatLeaveTheSettingsFolderAreRefused)
{
    XmlArchiveThing thing(1);
    for (const char* name : {"../escape", "a/b", "..", ".", ""})
        EXPECT_FALSE(FXmlArchive::saveObjectToFile(name, "Things", &thing, false)) << name;
    // "../escape" would have ended up one level above the settings folder, so that is where a
    // stray file is looked for.
    EXPECT_FALSE(fs::exists(settings.parent_path() / "escape.xml"));
}

TEST_F(FXmlArchiveFileTest, CutShortDocumentsLeaveTheSetAlone)
{
    // The document sets a to 1 before it breaks off inside a member. The set must still hold 5 and
    // nothing else, so loading may not pass on entries until the whole document has been read.
    writeFile(settings / "Broken.xml", "<Root>\r   <int name=\"a\" value=\"1\"/>\r   <member name=\"m\">\r");
    FAttributes set;
    set.setInt("a", 5);
    EXPECT_FALSE(FXmlArchive::loadAttributesFromFile("Broken", "Root", set));
    EXPECT_EQ(set.getInt64("a"), 5);
    EXPECT_EQ(set.countEntries(), 1);
}

// A save cut short by a crash may leave the previous document only as the
// backup, or a settings document may be damaged otherwise: loading takes a
// whole backup then, and says so once.
TEST_F(FXmlArchiveFileTest, ADocumentThatDoesNotReadWholeGivesWayToItsBackup)
{
    // Each source has its own number, so the value loaded tells where it came from: 1 is the
    // backup, 2 the document itself, and 5 what the target held before, left as it was.
    const std::string whole = lines({"<Root>", "   <int name=\"value\" value=\"1\"/>", "</Root>"});
    struct Case
    {
        const char* name;
        const char* document;  // null: none
        const char* backup;    // null: none
        bool read;
        int64 value;
        const char* said;
    } const cases[] = {
        {"cut short, whole backup", "<Root>\r   <int name=\"value\" value=\"2\"/>\r   <member", whole.c_str(), true, 1,
         "Settings document \"Doc\" does not read whole; its backup \"Doc_old\" was read instead\n"},
        {"missing, whole backup", nullptr, whole.c_str(), true, 1,
         "Settings document \"Doc\" is missing; its backup \"Doc_old\" was read instead\n"},
        {"whole, backup beside it", "<Root><int name=\"value\" value=\"2\"/></Root>", whole.c_str(), true, 2, ""},
        {"cut short, backup cut short too", "<Root><member", "<Root><int", false, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole test, so the files of the previous case have to be
        // removed here.
        fs::remove(settings / "Doc.xml");
        fs::remove(settings / "Doc_old.xml");
        if (c.document)
            writeFile(settings / "Doc.xml", c.document);
        if (c.backup)
            writeFile(settings / "Doc_old.xml", c.backup);
        // Both ways of loading run on the same files without rewriting them. The second one
        // expects the same message, so the first may not have repaired or removed anything.
        for (const bool asObject : {false, true}) {
            FAttributes set;
            set.setInt("value", 5);
            XmlArchiveThing thing(5);
            testing::internal::CaptureStderr();
            const bool read = asObject ? FXmlArchive::loadObjectFromFile("Doc", "Root", &thing)
                                       : FXmlArchive::loadAttributesFromFile("Doc", "Root", set);
            // Compared as a whole, so a load that needs no backup, or finds none that reads whole,
            // has to stay silent.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
            EXPECT_EQ(read, c.read);
            EXPECT_EQ(asObject ? thing.value : set.getInt64("value"), c.value);
        }
    }
}

TEST_F(FXmlArchiveFileTest, ReplacingAsksFirst)
{
    XmlArchiveThing thing(1);
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Ask", "Things", &thing, true));
    const std::string before = readFile(settings / "Ask.xml");

    thing.value = 2;
    UAlert::setDefaultAnswer(2);  // "Cancel"
    // Cancelling counts as a save that did not happen: the result is false and the file keeps its
    // old content.
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("Ask", "Things", &thing, true));
    EXPECT_EQ(readFile(settings / "Ask.xml"), before);

    UAlert::setDefaultAnswer(1);  // "Replace"
    EXPECT_TRUE(FXmlArchive::saveObjectToFile("Ask", "Things", &thing, true));
    EXPECT_NE(readFile(settings / "Ask.xml"), before);
    // The old document may be kept as a backup while it is being replaced, but not after the save
    // has succeeded.
    EXPECT_FALSE(fs::exists(settings / "Ask_old.xml"));
}

TEST_F(FXmlArchiveFileTest, FailedStoreKeepsThePreviousFile)
{
    XmlArchiveThing thing(1);
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Keep", "Things", &thing, false));
    const std::string before = readFile(settings / "Keep.xml");
    // The document is made before the folder is touched: a save that fails
    // leaves the file, and a backup an earlier crash left, as they were.
    writeFile(settings / "Keep_old.xml", "stale");

    thing.refuse = true;
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("Keep", "Things", &thing, false));
    EXPECT_EQ(readFile(settings / "Keep.xml"), before);
    EXPECT_EQ(readFile(settings / "Keep_old.xml"), "stale");
    // Just Keep.xml and Keep_old.xml: the failed save may not leave a temporary file either.
    EXPECT_EQ(std::distance(fs::directory_iterator(settings), fs::directory_iterator()), 2);

    // A refusing object deeper down fails the write the same way.
    auto* child = new XmlArchiveThing(5);
    child->refuse = true;
    thing.refuse = false;
    thing.setChild(child);
    // setChild() has added its own reference, so the creating one is given back and the child now
    // lives and goes with its parent.
    child->release();
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("Keep", "Things", &thing, false));
    EXPECT_EQ(readFile(settings / "Keep.xml"), before);

    // A first save that fails leaves no file behind.
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("New", "Things", &thing, false));
    EXPECT_FALSE(fs::exists(settings / "New.xml"));
}

TEST_F(FXmlArchiveFileTest, ReadOnlyFolderKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores permissions";
    XmlArchiveThing thing(1);
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Locked", "Things", &thing, false));
    const std::string before = readFile(settings / "Locked.xml");

    // Without write permission on the folder, files in it can still be read, but none can be
    // created, renamed or removed.
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_exec);
    thing.value = 2;
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("Locked", "Things", &thing, false));
    EXPECT_FALSE(FXmlArchive::saveObjectToFile("Created", "Things", &thing, false));
    fs::permissions(settings, fs::perms::owner_all);

    EXPECT_EQ(readFile(settings / "Locked.xml"), before);
    EXPECT_FALSE(fs::exists(settings / "Locked_old.xml"));
    EXPECT_FALSE(fs::exists(settings / "Created.xml"));
}

TEST_F(FXmlArchiveFileTest, SecondSaveReplacesTheFirst)
{
    XmlArchiveThing thing(1);
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Plain", "Things", &thing, false));
    thing.value = 2;
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Plain", "Things", &thing, false));
    XmlArchiveThing back;
    ASSERT_TRUE(FXmlArchive::loadObjectFromFile("Plain", "Things", &back));
    EXPECT_EQ(back.value, 2);
}

// A save of the document the file already holds (the same settings at
// every quit) leaves the file alone: nothing is replaced, so nothing waits
// for the disk. A document that differs, also only in an object held by
// another one, replaces it.
TEST_F(FXmlArchiveFileTest, ASaveThatChangesNothingLeavesTheFileAsItIs)
{
    // Replacing a file by a new one changes its inode number, so an unchanged number means the
    // file was left in place. 0 stands for a file that is not there.
    const auto fileId = [&] {
        struct stat status {};
        return ::stat((settings / "Same.xml").c_str(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    XmlArchiveThing thing(1);
    thing.setChild(new XmlArchiveThing(5));
    thing.child->release();
    ASSERT_TRUE(FXmlArchive::saveObjectToFile("Same", "Things", &thing, false));
    const ino_t first = fileId();
    ASSERT_NE(first, ino_t(0));
    const std::string before = readFile(settings / "Same.xml");

    // The same content, held by other objects than the first time.
    XmlArchiveThing again(1);
    again.setChild(new XmlArchiveThing(5));
    again.child->release();
    EXPECT_TRUE(FXmlArchive::saveObjectToFile("Same", "Things", &again, false));
    EXPECT_EQ(fileId(), first) << "the file was replaced";
    EXPECT_EQ(readFile(settings / "Same.xml"), before);
    // One entry means that no backup or temporary file was left beside the document.
    EXPECT_EQ(std::distance(fs::directory_iterator(settings), fs::directory_iterator()), 1);

    // Changes only the child, so the comparison has to look into nested objects and not just at
    // the outer values.
    static_cast<XmlArchiveThing*>(again.child)->value = 6;
    EXPECT_TRUE(FXmlArchive::saveObjectToFile("Same", "Things", &again, false));
    EXPECT_NE(fileId(), first);
    XmlArchiveThing back;
    ASSERT_TRUE(FXmlArchive::loadObjectFromFile("Same", "Things", &back));
    ASSERT_NE(back.child, nullptr);
    EXPECT_EQ(static_cast<XmlArchiveThing*>(back.child)->value, 6);
}

// A document that differs from the file only in which object a reference
// names is a change: its IDs stand one for one for the file's, or it is
// written.
TEST_F(FXmlArchiveFileTest, ASaveWhoseReferenceNamesAnotherObjectReplacesTheFile)
{
    // Both objects hold the same value, so their instances differ in nothing but the ID and only
    // the references can tell the two documents apart.
    auto* a = new XmlArchiveThing(1);
    auto* b = new XmlArchiveThing(1);
    FAttributes set;
    set.setObject("first", a, false);
    set.setObject("second", b, false);
    set.setObject("third", a, false);
    ASSERT_TRUE(FXmlArchive::saveAttributesToFile("Refs", "Root", set, false));
    const std::string before = readFile(settings / "Refs.xml");

    // The references go from a, b, a to a, b, b. Matching old to new IDs, the first entry pairs a
    // with a, but the third would need a to stand for b as well, so the file has to be replaced.
    set.setObject("third", b, false);
    ASSERT_TRUE(FXmlArchive::saveAttributesToFile("Refs", "Root", set, false));
    EXPECT_NE(readFile(settings / "Refs.xml"), before);
    FAttributes read;
    ASSERT_TRUE(FXmlArchive::loadAttributesFromFile("Refs", "Root", read));
    CmObject* second = read.getObject("second");
    CmObject* third = read.getObject("third");
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, second);
    // Two references come from getObject() and two from creating the objects. The casts give the
    // list a single element type, and the null check keeps a failed lookup from crashing the
    // cleanup.
    for (CmObject* object : {second, third, static_cast<CmObject*>(a), static_cast<CmObject*>(b)})
        if (object)
            object->release();
}

}  // namespace
