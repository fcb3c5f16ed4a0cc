// The compiled form of a description: the cache file written and read
// back byte for byte over every element kind, every reason a cache is not
// used, bitmaps raw and compressed, and damaged or hostile files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/EngineTestKit.h"
#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "frame/UTranslator.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "skin/FBitmapNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/SkinElementSamples.h"
#include "skin/UIDescription.h"

using namespace skintest;
namespace fs = std::filesystem;

namespace compiled_skin_test {

using Bytes = std::vector<uint8_t>;

// Exercises the cache that writeCompiled makes for a skin source and that readCompiled loads in
// its place. The fixture prepares a settings folder, an aged source file and the cache path
// derived from it; tests then write a cache, alter files or build bytes by hand, and read again,
// where null means the cache was refused. A file holds the magic UIDC, version 4106, the language
// code and the source path, then header, resources and scheme (0 when absent) and the templates.
// Freshness rests on file times, so the order in which files are written and backdated matters.
// Bitmap payloads and single records are tested on memory streams.
Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. Rewriting also makes its modification time now, so a patched cache
// stays newer than its source and include, and the altered bytes alone cause the refusal.
void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Low byte first: 4106 (0x100A) becomes 0A 10 00 00. The value is made unsigned before the shift,
// so -1 gives four FF bytes.
void appendInt(Bytes& bytes, int32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(uint32(value) >> shift));
}

// The length counts the closing NUL, and an empty text is a bare 0 with no NUL after it: "n"
// becomes 02 00 00 00 'n' 00.
void appendText(Bytes& bytes, const char* text)
{
    const size_t length = std::strlen(text);
    appendInt(bytes, length ? int32(length + 1) : 0);
    if (length)
        bytes.insert(bytes.end(), text, text + length + 1);
}

// Copies the letters as they lie in memory, so on a little-endian machine appendInt writes them
// out again in reading order. The text must have at least four characters.
int32 fourBytes(const char* text)
{
    int32 value = 0;
    std::memcpy(&value, text, 4);
    return value;
}

// A bitmap of patterned, opaque pixels (alpha, red, green, blue).
UDIBitmap* patternBitmap(int32 width, int32 height)
{
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    uint8* bits = bitmap->getBits();
    for (int32 y = 0; y < height; ++y) {
        // Rows are stepped by the bitmap's own row size, which may exceed width * 4.
        uint8* row = bits + size_t(y) * bitmap->getRowBytes();
        for (int32 x = 0; x < width; ++x) {
            row[x * 4] = 255;
            row[x * 4 + 1] = uint8(x * 7);
            row[x * 4 + 2] = uint8(y * 3);
            // A checkerboard of 4 by 4 blocks: x 0 to 3 in the first row gives 20, x 4 to 7 gives
            // 200. The red ramp above wraps at a byte, so x = 37 gives 259 - 256 = 3.
            row[x * 4 + 3] = uint8((x / 4 + y / 4) & 1 ? 200 : 20);
        }
    }
    bitmap->pixelsChanged();
    return bitmap;
}

// The bitmap must really be a UDIBitmap, since the cast is unchecked. Whole rows are copied,
// including any padding at their ends.
Bytes pixelBytes(UBitmap* bitmap)
{
    auto* pixels = static_cast<const UDIBitmap*>(static_cast<UDIBitmap*>(bitmap));
    const uint8* bits = pixels->getBits();
    return Bytes(bits, bits + pixels->getRowBytes() * size_t(pixels->getHeight()));
}

// A settings folder, a source skin file and its cache folder of their own.
class CompiledSkinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Must come before getCompiledPath below, which places the cache under the settings
        // folder.
        environment.set("XDG_CONFIG_HOME", folder.file("config"));
        fs::create_directories(folder.path() / "skins" / "main");
        sourceText = folder.file("skins/main/skin.xml");
        // The descriptions are built by hand, so this file matters for its path and its time, not
        // for its text.
        writeFile(sourceText, Bytes{'<', 's', 'k', 'i', 'n', '/', '>'});
        source.setPosixPath(sourceText.c_str());
        // The cache's folder is not made by the cache.
        FNPath cache = UIDescription::getCompiledPath(source);
        cachePath = pathText(cache);
        fs::create_directories(fs::path(cachePath).parent_path());
        // A cache written during the test is then clearly newer than its source, even where file
        // times are coarse.
        backdate(sourceText, 100);
    }

    static std::string pathText(FNPath& path)
    {
        char text[FNPath::kPosixBufferSize];
        EXPECT_TRUE(path.getPosixPath(text, sizeof text));
        return text;
    }

    // Sets a file's modification time that many seconds before now.
    static void backdate(const std::string& path, int seconds)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }

    // A description with a header, resources holding a loaded bitmap, a
    // scheme colour and templates.
    static UIDescription* makeDescription()
    {
        auto* description = new UIDescription;
        FSkinNode& root = *description->getRoot();
        // This release() belongs to the unique_ptr: it gives the node up to the tree without
        // destroying it.
        root.getHeader()->appendChild(parseNode(4, {{"name", "version"}, {"value", "2"}}).release());
        auto bitmapNode = parseNode(8, {{"name", "knob"}, {"path", "knob.png"}, {"alpha", "200"}});
        UDIBitmap* bitmap = patternBitmap(21, 13);
        static_cast<FBitmapNode&>(*bitmapNode).setBitmap(bitmap);
        // The node holds a reference of its own, so the one from patternBitmap can go.
        bitmap->release();
        root.getResources()->appendChild(bitmapNode.release());
        root.getScheme()->appendChild(parseNode(22, {{"name", "Accent"}, {"value", "#102030"}}).release());
        auto panel = parseNode(47, {{"name", "Panel"}, {"size", "0,0,200,100"}});
        panel->appendChild(parseNode(69, {{"name", "l"}, {"title", "Level"}}).release());
        root.getTemplates()->addChild(panel.release());
        return description;
    }

    // Writes through the source path but reads from cachePath, so it also relies on writeCompiled
    // using the place that getCompiledPath names.
    Bytes writeAndRead(UIDescription& description)
    {
        EXPECT_TRUE(description.writeCompiled(source));
        return readFile(cachePath);
    }

    // Null when the cache is refused; otherwise the caller releases the description.
    UIDescription* read(bool headerOnly = false) { return UIDescription::readCompiled(source, headerOnly); }

    FileTestFolder folder;
    EnvironmentScope environment;
    // Reading a cache can set skin colours in the default scheme, as the scheme tests below show,
    // so that scheme is scoped to the test.
    DefaultSchemeScope defaultScheme;
    std::string sourceText;
    std::string cachePath;
    FNPath source{FPath::kFile};
};

// ---- names ------------------------------------------------------------------

TEST(CompiledSkinName, HashesTheDirectoryTextWithSignedBytes)
{
    // The hash starts at 0, so an empty directory leaves 0. For "/a/" the steps are 5047, then
    // 5047 * 4 + 5097 = 25285, then 25285 * 4 + 5047 = 106187.
    EXPECT_EQ(UIDescription::compiledNameHash(""), 0u);
    // h = h * 4 + c + 5000, c signed: '/' 47, 'a' 97, 0xE9 -23.
    EXPECT_EQ(UIDescription::compiledNameHash("/a/"), 106187u);
    // This comes to 105707. With the middle byte read as unsigned 233 it would be 106731, so the
    // check tells the two readings apart.
    EXPECT_EQ(UIDescription::compiledNameHash("/\xE9/"), ((47u + 5000) * 4 - 23 + 5000) * 4 + 47 + 5000);
    // The sum wraps at 32 bits: only the last 16 bytes count.
    EXPECT_EQ(UIDescription::compiledNameHash("/one/0123456789abcdef/"),
              UIDescription::compiledNameHash("/two/0123456789abcdef/"));
}

TEST(CompiledSkinName, NamesTheFileInCompiledSkinsOfTheSettingsFolder)
{
    FileTestFolder folder;
    EnvironmentScope environment;
    environment.set("XDG_CONFIG_HOME", folder.file("config"));
    // With no directory the hash part of the name is 00000000.
    FPath noFolder("skin.xml", "", FPath::kFile);
    FNPath cache = UIDescription::getCompiledPath(noFolder);
    EXPECT_STREQ(cache.getName().text(), "00000000_skin.xml.compiled");
    FString directory;
    cache.getDirectory(directory);
    EXPECT_NE(std::string(directory.text()).find("/Compiled Skins/"), std::string::npos) << directory.text();

    FNPath source("/a/Player.xml", FPath::kFile);
    // The directory "/a/" hashes to 106187, as worked out in the test above, which is 19ECB in
    // hex, padded to eight digits.
    EXPECT_STREQ(UIDescription::getCompiledPath(source).getName().text(), "00019ECB_Player.xml.compiled");
}

// ---- writing and reading ------------------------------------------------------------

TEST_F(CompiledSkinTest, EveryElementKindReadsBackAsWrittenByteForByte)
{
    UIDescription* description = makeDescription();
    // Every kind with a node class, as a child of a template.
    auto all = parseNode(47, {{"name", "All"}});
    // Nodes are added in the order of kSamples, which lets the check after reading compare them by
    // index. A sample without text skips setText, so the node keeps the state its attributes gave
    // it.
    for (const Sample& sample : kSamples) {
        std::unique_ptr<FTagNode> node(createTagNode(sample.kind));
        AttributeList list(sample.attributes);
        node->parseAttributes(list.get());
        if (sample.text)
            node->setText(sample.text);
        all->appendChild(node.release());
    }
    description->getRoot()->getTemplates()->addChild(all.release());
    const Bytes first = writeAndRead(*description);
    ASSERT_GT(first.size(), 16u);

    UIDescription* back = read();
    ASSERT_NE(back, nullptr);
    const FTagNode* templates = back->getRoot()->findSection(FTemplatesNode::kKind);
    ASSERT_NE(templates, nullptr);
    const FTagNode* readAll = templates->lookupChild("All", 0);
    ASSERT_NE(readAll, nullptr);
    // An assertion, not an expectation: the loop below indexes kSamples by child number and needs
    // the counts to agree.
    ASSERT_EQ(readAll->countChildren(), int32(std::size(kSamples)));
    for (int32 i = 0; i < readAll->countChildren(); ++i) {
        SCOPED_TRACE(getTagName(kSamples[i].kind));
        EXPECT_EQ(readAll->getChild(i)->getTagIndex(), kSamples[i].kind);
    }
    auto* knob = static_cast<FBitmapNode*>(back->findBitmapNode("knob"));
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(knob->getBitmap(), nullptr);
    // The fixture makes no knob.png, so these pixels were carried in the cache file.
    EXPECT_EQ(pixelBytes(knob->getBitmap()), pixelBytes(static_cast<FBitmapNode*>(description->findBitmapNode("knob"))->getBitmap()));
    EXPECT_EQ(static_cast<UDIBitmap*>(knob->getBitmap())->getAlpha(), 200);

    // Writing the description that was read must give the same file again; anything dropped or
    // reordered by the reader would show here. The first bytes are already in memory, so
    // overwriting the file does no harm.
    const Bytes second = writeAndRead(*back);
    ASSERT_EQ(second.size(), first.size());
    // The sizes agree by now, so both indexes are valid. A mismatch prints up to 200 bytes before
    // it, which helps to find the record concerned.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "at byte " << i << " after " << std::string(first.begin() + long(i > 200 ? i - 200 : 0), first.begin() + long(i));
    back->release();
    description->release();
}

TEST_F(CompiledSkinTest, AHeaderOnlyReadHasTheHeaderAlone)
{
    UIDescription* description = makeDescription();
    writeAndRead(*description);
    // The file holds resources and templates too, so the failed lookups below show that reading
    // stopped after the header.
    UIDescription* back = read(true);
    ASSERT_NE(back, nullptr);
    FString version;
    EXPECT_TRUE(back->getInfo("version", version));
    EXPECT_STREQ(version.text(), "2");
    EXPECT_EQ(back->findTemplate("Panel"), nullptr);
    EXPECT_EQ(back->findBitmapNode("knob"), nullptr);
    back->release();
    description->release();
}

TEST_F(CompiledSkinTest, TheStoredSchemeReplacesTheDefaultSchemesSkinColours)
{
    UIDescription* description = makeDescription();
    writeAndRead(*description);
    UColor accent;
    // Writing the cache has not touched the default scheme, so the colour found there later must
    // come from the read.
    EXPECT_FALSE(UScheme::getDefaultScheme()->getSkinColor("Accent", -1, accent));
    UIDescription* back = read();
    ASSERT_NE(back, nullptr);
    UColor color;
    ASSERT_TRUE(back->getColor("Accent", color));
    EXPECT_EQ(color.getRGB(), 0x102030u);
    ASSERT_TRUE(UScheme::getDefaultScheme()->getSkinColor("Accent", -1, accent));
    EXPECT_EQ(accent.getRGB(), 0x102030u);
    back->release();
    description->release();
}

TEST_F(CompiledSkinTest, NoSchemeEntriesWritesZeroAndLeavesTheDefaultScheme)
{
    auto* description = new UIDescription;
    // A lone template leaves header, resources and scheme empty, which gives the three zeros
    // expected below.
    description->getRoot()->getTemplates()->addChild(parseNode(47, {{"name", "T"}}).release());
    const Bytes bytes = writeAndRead(*description);
    // Magic, version, language, source path, then 0 for the header, the
    // resources and the scheme before the templates.
    Bytes expected;
    appendInt(expected, fourBytes("UIDC"));
    appendInt(expected, 4106);
    appendText(expected, UTranslator::instance()->getLanguageCode());
    appendText(expected, sourceText.c_str());
    appendInt(expected, 0);
    appendInt(expected, 0);
    appendInt(expected, 0);
    appendInt(expected, fourBytes("TMPL"));
    // Strictly greater, because the template count and the record follow the compared part.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + long(expected.size())), expected);

    // Set before the read: a cache with a stored scheme replaces the skin colours, while one with
    // a 0 in that place must leave this entry alone.
    UScheme::getDefaultScheme()->setSkinColor("Kept", UColor(1, 2, 3));
    UIDescription* back = read();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->findTemplate("T"), nullptr);
    UColor kept;
    EXPECT_TRUE(UScheme::getDefaultScheme()->getSkinColor("Kept", -1, kept));
    back->release();
    description->release();
}

TEST_F(CompiledSkinTest, AFileThatCannotBeWrittenGivesFalse)
{
    // A folder stands where the file would go.
    fs::create_directory(cachePath);
    auto* description = new UIDescription;
    EXPECT_FALSE(description->writeCompiled(source));
    description->release();
}

// ---- freshness ------------------------------------------------------------------------

struct Refusal
{
    const char* name;
    // A header-only read is refused too (the damage is not past the header).
    bool headerToo;
    // Changes the files after a good cache was written.
    void (*change)(CompiledSkinTest& test, const std::string& source, const std::string& cache);
};

// Replaces the bytes at offset in the cache file.
void patch(const std::string& cache, size_t offset, const Bytes& bytes)
{
    // The bytes are exchanged in place, so the file keeps its length and later fields keep their
    // offsets. A patch reaching past the end fails the test before anything is written.
    Bytes content = readFile(cache);
    ASSERT_LE(offset + bytes.size(), content.size());
    std::copy(bytes.begin(), bytes.end(), content.begin() + long(offset));
    writeFile(cache, content);
}

// The patch offsets follow the file's head: magic at 0, version at 4, length of the language code
// at 8 and its text from 12. The version bytes 0B 10 make 4107 where 4106 is expected.
const Refusal kRefusals[] = {
    {"NoSource", true, [](CompiledSkinTest&, const std::string& source, const std::string&) { fs::remove(source); }},
    {"NoCache", true, [](CompiledSkinTest&, const std::string&, const std::string& cache) { fs::remove(cache); }},
    {"CacheOlderThanSource", true,
     [](CompiledSkinTest&, const std::string& source, const std::string& cache) {
         fs::last_write_time(source, fs::last_write_time(cache) + std::chrono::seconds(5));
     }},
    {"OtherMagic", true, [](CompiledSkinTest&, const std::string&, const std::string& cache) { patch(cache, 0, {'U', 'I', 'D', 'X'}); }},
    {"OtherVersion", true, [](CompiledSkinTest&, const std::string&, const std::string& cache) { patch(cache, 4, {0x0B, 0x10}); }},
    // Another user-interface language: the stored code differs.
    {"OtherLanguage", true,
     [](CompiledSkinTest&, const std::string&, const std::string& cache) {
         const char* code = UTranslator::instance()->getLanguageCode();
         // Chooses a letter that differs from the real first one: 'z', or 'y' when the code itself
         // starts with 'z'. The length stays the same, so the fields after it still line up.
         Bytes other{uint8_t(code[0] == 'z' ? 'y' : 'z')};
         patch(cache, 12, other);
     }},
    {"Truncated", false,
     [](CompiledSkinTest&, const std::string&, const std::string& cache) {
         Bytes content = readFile(cache);
         // The three bytes come off the end, in the templates, so a header-only read does not
         // reach the damage and still succeeds.
         content.resize(content.size() - 3);
         writeFile(cache, content);
     }},
    {"IncludeChangedAfterwards", true,
     [](CompiledSkinTest&, const std::string& source, const std::string& cache) {
         // The name matches the include entry that the test puts in the header, taken relative to
         // the source's folder.
         const std::string included = fs::path(source).parent_path() / "parts.xml";
         writeFile(included, Bytes{'<', 'x', '/', '>'});
         fs::last_write_time(included, fs::last_write_time(cache) + std::chrono::seconds(5));
     }},
};

class CompiledSkinRefusalTest : public CompiledSkinTest, public testing::WithParamInterface<Refusal>
{
};

TEST_P(CompiledSkinRefusalTest, GivesNoDescription)
{
    UIDescription* description = makeDescription();
    // This entry makes the cache depend on parts.xml as well as on the source.
    description->getRoot()->getHeader()->appendChild(parseNode(5, {{"file", "parts.xml"}}).release());
    writeAndRead(*description);
    // The ages are now 100 seconds for the source, 50 for the include and 10 for the cache. A
    // change that sets a file 5 seconds past the cache still gives a time in the past.
    backdate(cachePath, 10);
    // The include exists and is older than the cache: the cache is good.
    const std::string included = fs::path(sourceText).parent_path() / "parts.xml";
    writeFile(included, Bytes{'<', 'x', '/', '>'});
    backdate(included, 50);
    // Proves that the cache is accepted before the change, so the refusal afterwards is due to
    // that change.
    UIDescription* good = read();
    ASSERT_NE(good, nullptr);
    good->release();

    GetParam().change(*this, sourceText, cachePath);
    EXPECT_EQ(read(), nullptr);
    UIDescription* header = read(true);
    // Both sides are booleans: the header must be missing exactly when headerToo is set.
    EXPECT_EQ(header == nullptr, GetParam().headerToo);
    if (header)
        header->release();
    description->release();
}

// The name becomes part of the test's name, so gtest needs it to be unique and free of spaces and
// punctuation.
std::string refusalName(const testing::TestParamInfo<Refusal>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryReason, CompiledSkinRefusalTest, testing::ValuesIn(kRefusals), refusalName);

TEST_F(CompiledSkinTest, AnotherSourcesFileOfTheSameNameIsRefused)
{
    // Two folders whose last 16 bytes agree give the same cache file name.
    const std::string otherText = folder.file("skins/other/0123456789abcdef/skin.xml");
    const std::string ownText = folder.file("skins/own/0123456789abcdef/skin.xml");
    fs::create_directories(fs::path(otherText).parent_path());
    fs::create_directories(fs::path(ownText).parent_path());
    writeFile(otherText, Bytes{'<', 's', '/', '>'});
    writeFile(ownText, Bytes{'<', 's', '/', '>'});
    backdate(otherText, 100);
    backdate(ownText, 100);
    FNPath other(otherText.c_str(), FPath::kFile);
    FNPath own(ownText.c_str(), FPath::kFile);
    // The hash multiplies by 4 at each character, and 4 to the power 16 is 2 to the power 32, so a
    // character with 16 more after it drops out. The differing "other" and "own" lie further back
    // than that.
    FNPath otherCache = UIDescription::getCompiledPath(other);
    FNPath ownCache = UIDescription::getCompiledPath(own);
    ASSERT_EQ(pathText(otherCache), pathText(ownCache));

    UIDescription* description = makeDescription();
    ASSERT_TRUE(description->writeCompiled(other));
    UIDescription* back = UIDescription::readCompiled(other, false);
    EXPECT_NE(back, nullptr);
    if (back)
        back->release();
    // Name, language, version and times would all fit; the source path stored in the file is what
    // gives the mismatch away.
    EXPECT_EQ(UIDescription::readCompiled(own, false), nullptr);
    description->release();
}

// ---- damaged and hostile files -------------------------------------------------------------

// A cache file's head for the source, then the given sections.
Bytes cacheHead(const std::string& sourceText)
{
    // These are the fields that the zero-scheme test compares with a really written file, so a
    // refusal of a hand-made file comes from the sections appended to it.
    Bytes bytes;
    appendInt(bytes, fourBytes("UIDC"));
    appendInt(bytes, 4106);
    appendText(bytes, UTranslator::instance()->getLanguageCode());
    appendText(bytes, sourceText.c_str());
    return bytes;
}

// depth nested records of the plain node kind under one template.
Bytes nestedTemplates(const std::string& sourceText, int32 depth)
{
    Bytes bytes = cacheHead(sourceText);
    appendInt(bytes, 0);
    appendInt(bytes, 0);
    appendInt(bytes, 0);
    appendInt(bytes, fourBytes("TMPL"));
    appendInt(bytes, 1);
    for (int32 level = 0; level < depth; ++level) {
        appendInt(bytes, fourBytes("NODE"));
        appendInt(bytes, 0);
        appendText(bytes, "n");
        appendText(bytes, "");
        // The innermost record announces no children; the others announce one, which is the record
        // that follows. For depth 2 the counts are 1 and 0.
        appendInt(bytes, level + 1 < depth ? 1 : 0);
    }
    return bytes;
}

TEST_F(CompiledSkinTest, RecordsNestNoDeeperThanTheCap)
{
    // The accepted 200 levels show that the hand-made form is valid, so the 100000 levels below
    // are refused for their depth. A reader that recursed without a cap could run out of stack
    // there.
    writeFile(cachePath, nestedTemplates(sourceText, 200));
    UIDescription* back = read();
    ASSERT_NE(back, nullptr);
    back->release();
    writeFile(cachePath, nestedTemplates(sourceText, 100000));
    EXPECT_EQ(read(), nullptr);
}

TEST_F(CompiledSkinTest, DamagedRecordsGiveNoDescription)
{
    struct Case
    {
        const char* name;
        Bytes sections;
    };
    // Writes the child count without writing children, so a case can promise more than the file
    // holds.
    auto record = [](int32 tag, int32 kind, int32 children) {
        Bytes bytes;
        appendInt(bytes, tag);
        appendInt(bytes, kind);
        appendText(bytes, "n");
        appendText(bytes, "");
        appendInt(bytes, children);
        return bytes;
    };
    auto templates = [](int32 count, const Bytes& records) {
        Bytes bytes;
        // No header, no resources, no scheme.
        for (int i = 0; i < 3; ++i)
            appendInt(bytes, 0);
        appendInt(bytes, fourBytes("TMPL"));
        appendInt(bytes, count);
        bytes.insert(bytes.end(), records.begin(), records.end());
        return bytes;
    };
    // For the huge counts the reader has to give up when the data ends; the count itself is no
    // measure of what follows or of how much to allocate.
    const Case cases[] = {
        {"wrong tag", templates(1, record(fourBytes("NODX"), 0, 0))},
        {"unknown kind", templates(1, record(fourBytes("NODE"), 93, 0))},
        {"kind without a factory", templates(1, record(fourBytes("NODE"), -1, 0))},
        {"negative child count", templates(1, record(fourBytes("NODE"), 0, -1))},
        {"a child missing", templates(1, record(fourBytes("NODE"), 0, 1))},
        {"huge child count", templates(1, record(fourBytes("NODE"), 0, 0x7FFFFFFF))},
        {"a template missing", templates(2, record(fourBytes("NODE"), 47, 0))},
        {"huge template count", templates(0x7FFFFFFF, record(fourBytes("NODE"), 47, 0))},
        {"a header that is no header", [&] {
             // The section tag announces a header, but the record after it has kind 47, which the
             // tests here use for templates.
             Bytes bytes;
             appendInt(bytes, fourBytes("SHDR"));
             const Bytes node = record(fourBytes("NODE"), 47, 0);
             bytes.insert(bytes.end(), node.begin(), node.end());
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = cacheHead(sourceText);
        bytes.insert(bytes.end(), c.sections.begin(), c.sections.end());
        writeFile(cachePath, bytes);
        EXPECT_EQ(read(), nullptr);
    }
}

// ---- bitmap payloads -------------------------------------------------------------------------

class BitmapPayloadTest : public testing::Test
{
protected:
    // Payloads written with a quality above 0 are compressed, so the engines must be in place
    // before a test runs.
    void SetUp() override { enginetest::installEngines(); }
};

TEST_F(BitmapPayloadTest, RawAndCompressedPayloadsReadBackThePixels)
{
    UDIBitmap* bitmap = patternBitmap(64, 40);
    // 64 pixels of 4 bytes make 256 bytes a row, so 40 rows take 10240 bytes when rows have no
    // padding.
    const int64 rawBytes = int64(bitmap->getRowBytes()) * 40;
    for (const float quality : {0.0f, 0.8f}) {
        SCOPED_TRACE(quality);
        FMemoryStream stream;
        ASSERT_TRUE(UIDescription::writeBitmapPayload(stream, *bitmap, quality));
        // A marker behind the payload: reading it back intact at the end shows that the reader
        // consumed exactly its own bytes.
        ASSERT_TRUE(stream.writeInt32(0x7A7A7A7A));
        const uint8* data = stream.getData();
        // The payload starts with four integers, among them width, height and, last, the data
        // size. The flag byte follows at offset 16 and the data at 17, hence the 17 taken off
        // below, with 4 more for the marker.
        int32 field[4];
        std::memcpy(field, data, sizeof field);
        EXPECT_EQ(field[0], 64);
        EXPECT_EQ(field[1], 40);
        EXPECT_EQ(data[16], quality > 0 ? 1 : 0);
        // The size field counts exactly the bytes after the flag.
        EXPECT_EQ(int64(field[3]), stream.getSize() - 17 - 4);
        if (quality > 0) {
            EXPECT_LT(field[3], rawBytes / 2) << "the rows are packed";
        } else {
            EXPECT_EQ(field[3], rawBytes);
        }
        stream.rewind();
        UBitmap* back = UIDescription::readBitmapPayload(stream);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixelBytes(back), pixelBytes(bitmap));
        int32 after = 0;
        EXPECT_TRUE(stream.readInt32(after));
        EXPECT_EQ(after, 0x7A7A7A7A) << "reading goes on after the data";
        back->release();
    }
    bitmap->release();
}

TEST_F(BitmapPayloadTest, DamagedOrOversizedPayloadsGiveNoBitmap)
{
    UDIBitmap* bitmap = patternBitmap(16, 16);
    FMemoryStream packed;
    ASSERT_TRUE(UIDescription::writeBitmapPayload(packed, *bitmap, 0.8f));
    const Bytes good(packed.getData(), packed.getData() + packed.getSize());
    bitmap->release();
    // Copies the good payload and overwrites one integer of its head: offset 0 is the width, 4 the
    // height and 12 the data size.
    auto with = [&](size_t offset, int32 value) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    Bytes corrupt = good;
    // Both changed bytes lie behind the 17-byte head, so the head still reads as valid and the
    // unpacking has to notice the damage.
    corrupt[17 + 4] ^= 0x5A;
    corrupt[17 + 9] ^= 0xA5;
    Bytes raw;
    // Two rows of two 32-bit pixels need 16 bytes, yet the size says 100. The 100 bytes are really
    // there, so the mismatch with the rows is the fault, not a short file.
    for (int32 value : {2, 2, 32, 100})
        appendInt(raw, value);
    raw.push_back(0);
    raw.resize(raw.size() + 100);
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zero width", with(0, 0)},
        {"negative height", with(4, -5)},
        {"side over the limit", with(0, 40000)},
        {"rows over the byte cap", [] {
             Bytes bytes;
             // The sides stay below the 40000 refused above, but 32767 * 32767 * 4 is 4294705156
             // bytes, which also overflows a signed 32-bit size. The flag marks the data as
             // packed, so its 1000 bytes need not equal the rows' size.
             for (int32 value : {32767, 32767, 32, 1000})
                 appendInt(bytes, value);
             bytes.push_back(1);
             bytes.resize(bytes.size() + 1000);
             return bytes;
         }()},
        {"negative size", with(12, -1)},
        {"size past the end", with(12, int32(good.size()))},
        {"corrupt packed data", corrupt},
        {"raw size not the rows' size", raw},
        {"cut short", Bytes(good.begin(), good.end() - 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FMemoryStream stream;
        stream.writeRaw(c.bytes.data(), int64(c.bytes.size()));
        stream.rewind();
        UBitmap* back = UIDescription::readBitmapPayload(stream);
        EXPECT_EQ(back, nullptr);
        if (back)
            back->release();
    }
}

TEST(CompiledValues, ColourRectangleAndPointRecords)
{
    FMemoryStream stream;
    ASSERT_TRUE(UIDescription::writeColor(stream, UColor(uint32(0x123456))));
    ASSERT_TRUE(UIDescription::writeRect(stream, FTypes::Rect(-1, 2, 300, 4000)));
    ASSERT_TRUE(UIDescription::writePoint(stream, FTypes::Point(7, -8)));
    // The colour takes 6 bytes, the rectangle four 4-byte integers and the point two. No room is
    // left for tags, so values must be read in the order they were written.
    EXPECT_EQ(stream.getSize(), 6 + 16 + 8);
    stream.rewind();
    UColor color;
    FTypes::Rect rect;
    FTypes::Point point;
    ASSERT_TRUE(UIDescription::readColor(stream, color));
    ASSERT_TRUE(UIDescription::readRect(stream, rect));
    ASSERT_TRUE(UIDescription::readPoint(stream, point));
    EXPECT_EQ(color.getRGB(), 0x123456u);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.bottom, 4000);
    EXPECT_EQ(point.v, -8);
    // The three records used up the stream, so one more read must report failure.
    EXPECT_FALSE(UIDescription::readPoint(stream, point));
}

}  // namespace compiled_skin_test

namespace compiled_skin_test {

TEST(CompiledBitmapRecord, APlainBitmapEntryCarriesItsPixelsWithAlphaAndMask)
{
    auto node = parseNode(8, {{"name", "b"}, {"path", "b.png"}, {"mask", "#FF00FF"}, {"alpha", "90"}});
    UDIBitmap* bitmap = patternBitmap(9, 5);
    static_cast<FBitmapNode&>(*node).setBitmap(bitmap);
    FMemoryStream first;
    ASSERT_TRUE(node->writeBinary(first));
    first.rewind();
    // A blank node of the same kind: its attributes and its bitmap both have to come from the
    // record.
    std::unique_ptr<FTagNode> back(createTagNode(8));
    ASSERT_TRUE(back->readBinary(first));
    auto* carried = static_cast<UDIBitmap*>(static_cast<FBitmapNode&>(*back).getBitmap());
    ASSERT_NE(carried, nullptr);
    // Alpha and mask are set on the new bitmap again, from the attributes 90 and #FF00FF.
    EXPECT_EQ(carried->getAlpha(), 90);
    EXPECT_TRUE(carried->hasTransparentColor());
    FMemoryStream second;
    ASSERT_TRUE(back->writeBinary(second));
    // Equal sizes are asserted first, which keeps the memcmp below within both buffers.
    ASSERT_EQ(second.getSize(), first.getSize());
    EXPECT_EQ(std::memcmp(second.getData(), first.getData(), size_t(first.getSize())), 0);

    // A film strip makes its bitmap again from the entry it names.
    auto strip = parseNode(9, {{"name", "f"}, {"path", "f.png"}, {"framecount", "2"}});
    static_cast<FBitmapNode&>(*strip).setBitmap(bitmap);
    FMemoryStream stripRecord;
    ASSERT_TRUE(strip->writeBinary(stripRecord));
    FMemoryStream bare;
    static_cast<FBitmapNode&>(*strip).setBitmap(nullptr);
    ASSERT_TRUE(strip->writeBinary(bare));
    // The same strip written with and without a bitmap gives records of one size, so no pixels
    // went into the first.
    EXPECT_EQ(stripRecord.getSize(), bare.getSize());
    bitmap->release();
}

}  // namespace compiled_skin_test
