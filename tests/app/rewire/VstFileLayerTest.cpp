/*
 * Exercises path texts, file streams, file copying and object lifetime, comparing the results with
 * values written out by hand. The path tests set or edit a text and check the string the path then
 * stores; those that need real files, like the stream and copy tests, work in a folder of their
 * own. Typical stream tests write in an inner scope, so that the writing stream is gone before the
 * bytes are examined or read through a second stream. The live object count is shared by the
 * process, so it is compared with a value taken at the start of its test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/rewire/VstFileStream.h"
#include "app/rewire/VstPath.h"
#include "io/FileTestFolder.h"

namespace {

std::string nameOf(const VstPath& path)
{
    // A stored path is at most 1023 bytes, so a buffer of kMaxPathSize has room for whatever name
    // it ends in. The return copies the text into a string before the array goes.
    char buffer[VstPath::kMaxPathSize];
    path.getName(buffer, sizeof(buffer));
    return buffer;
}

// Form 1 is backslash text: the drive letter and colon go, a leading double backslash goes
// entirely, and the other backslashes become slashes. Form 3 (leading slash or file URL) and form
// 2 (relative) are stored unchanged.
TEST(VstPath, FormsOfSetPath)
{
    struct
    {
        const char* text;
        int32 form;
        const char* stored;
    } cases[] = {
        {"C:\\Program Files\\Dev\\a.rwdef", 1, "/Program Files/Dev/a.rwdef"},
        {"\\\\server\\share\\x", 1, "server/share/x"},
        {"/usr/share/x", 3, "/usr/share/x"},
        {"file:///tmp/x", 3, "file:///tmp/x"},
        {"relative/path", 2, "relative/path"},
    };
    for (const auto& c : cases)
    {
        VstPath path;
        EXPECT_EQ(path.getForm(c.text), c.form) << c.text;
        path.setPath(c.text);
        EXPECT_STREQ(path.getString(), c.stored) << c.text;
    }
}

TEST(VstPath, LongTextsAreCutAt1023Bytes)
{
    std::string longText = "/" + std::string(3000, 'a');
    VstPath path(longText.c_str());
    EXPECT_EQ(std::strlen(path.getString()), 1023u);
    path.append("more");
    EXPECT_EQ(std::strlen(path.getString()), 1023u);
    // Eight bytes hold seven characters and the terminator: the slash and six letters.
    char small[8];
    path.copyString(small, sizeof(small));
    EXPECT_STREQ(small, "/aaaaaa");
}

TEST(VstPath, EditingComponents)
{
    VstPath path("/a/b/file.txt");
    EXPECT_EQ(nameOf(path), "file.txt");
    path.setName("other.bin");
    EXPECT_STREQ(path.getString(), "/a/b/other.bin");
    // The step up counts from the folder, not from the file: "/a/b/other.bin" loses its name and
    // also "b". A path that ends in a slash loses just its last folder, and "/a", with nothing
    // above it, stays as it is.
    path.toParent();
    EXPECT_STREQ(path.getString(), "/a/");

    VstPath folder("/a/b/c/");
    folder.toParent();
    EXPECT_STREQ(folder.getString(), "/a/b/");

    VstPath shortPath("/a");
    shortPath.toParent();
    EXPECT_STREQ(shortPath.getString(), "/a");

    VstPath joined("/x");
    joined.append("y");
    joined.append("z");
    EXPECT_STREQ(joined.getString(), "/x/y/z");
    VstPath slashEnded("/x/");
    slashEnded.append("y");
    EXPECT_STREQ(slashEnded.getString(), "/x/y");
    joined.prepend("root");
    EXPECT_STREQ(joined.getString(), "root//x/y/z");

    VstPath empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_STREQ(empty.getString(), "");
    // An empty path answers 1024 here, while a filled one answers its length plus the terminator:
    // "/a/" gives 3 + 1 = 4.
    EXPECT_EQ(empty.getStringSize(), 1024);
    EXPECT_EQ(path.getStringSize(), 4);
    EXPECT_FALSE(empty.set(nullptr));
    VstPath copy;
    path.copyTo(copy);
    EXPECT_TRUE(copy.isEqual(path));
}

TEST(VstPath, UrlParts)
{
    VstPath path("http://example.org/dir/page.html");
    char buffer[VstPath::kMaxPathSize];
    EXPECT_TRUE(path.isUrl());
    path.getScheme(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "http");
    path.getHost(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "example.org");
    path.getUrlPath(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "dir/page.html");
    EXPECT_TRUE(path.setHost("other.net"));
    EXPECT_STREQ(path.getString(), "http://other.net/dir/page.html");

    // A VstUrl counts as a URL whatever its text, and its setPath skips the conversion seen above:
    // VstPath would have dropped the drive and turned the backslash.
    VstUrl url("plain");
    EXPECT_TRUE(url.isUrl());
    url.setPath("C:\\kept");
    EXPECT_STREQ(url.getString(), "C:\\kept");
    EXPECT_FALSE(VstPath("/no/url").isUrl());
}

TEST(VstPath, MakeLegalName)
{
    // Replacement is one for one, so the name is changed in place and keeps its length. Leading
    // spaces become underscores, but the inner space of "fine name" stays. The result tells
    // whether anything was changed.
    char name[] = "  a/b\\c:d*e?f\"g>h<i|j'k\x01z";
    EXPECT_TRUE(VstPath::makeLegalName(name));
    EXPECT_STREQ(name, "__a_b_c_d_e_f_g_h_i_j_k_z");
    char fine[] = "fine name";
    EXPECT_FALSE(VstPath::makeLegalName(fine));
}

TEST(VstPath, FileSystemQuestions)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    folder.write("a.txt", "1");
    folder.write("a1.txt", "1");
    folder.write("plain", "1");

    VstPath path(folder.file("a.txt").c_str());
    EXPECT_TRUE(path.exists());
    // The number goes before the extension and counts up past names already taken: a.txt and
    // a1.txt exist, so a2.txt is the first free one.
    ASSERT_TRUE(path.makeUnique());
    EXPECT_EQ(nameOf(path), "a2.txt");

    VstPath plain(folder.file("plain").c_str());
    ASSERT_TRUE(plain.makeUnique());
    EXPECT_EQ(nameOf(plain), "plain1");

    VstPath created(folder.path().string().c_str());
    // Besides making the folder, the call moves the path into it, with a closing slash.
    EXPECT_TRUE(created.createFolder("sub"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("sub")));
    EXPECT_STREQ(created.getString(), (folder.file("sub") + "/").c_str());

    VstPath older(folder.file("a.txt").c_str());
    EXPECT_NE(older.getCatalogValue(), 0);
    EXPECT_EQ(VstPath().getCatalogValue(), 0);
    EXPECT_FALSE(older.isCatalogValueGreater(VstPath()));
}

TEST(VstFileStream, TypedValuesWithAndWithoutSwapping)
{
    FileTestFolder folder;
    std::string file = folder.file("typed.bin");
    {
        VstFileStream out(file.c_str());
        ASSERT_TRUE(out.open(kVstOpenWrite));
        // Unswapped values go out in the machine's own order, so the expected bytes 04 03 02 01
        // hold on a little-endian machine. Swapping reverses them to 01 02 03 04.
        EXPECT_TRUE(out.write32(int32(0x01020304)));
        out.setSwap(true);
        EXPECT_TRUE(out.write32(int32(0x01020304)));
        EXPECT_TRUE(out.write16(uint16(0xA1B2)));
        EXPECT_TRUE(out.write64(int64(0x1122334455667788)));
        EXPECT_TRUE(out.write32(1.5f));
        EXPECT_TRUE(out.writeByte(uint8(0xEE)));
    }
    std::string bytes = folder.read("typed.bin");
    ASSERT_EQ(bytes.size(), 4u + 4u + 2u + 8u + 4u + 1u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x04\x03\x02\x01\x01\x02\x03\x04", 8));
    EXPECT_EQ(bytes.substr(8, 2), std::string("\xA1\xB2", 2));

    VstFileStream in(file.c_str());
    ASSERT_TRUE(in.open(kVstOpenRead));
    int32 a = 0, b = 0;
    uint16 c = 0;
    int64 d = 0;
    float e = 0;
    uint8 f = 0;
    EXPECT_TRUE(in.read32(a));
    // The reader must switch at the same point as the writer, after the first value, or the later
    // ones come back reversed.
    in.setSwap(true);
    EXPECT_TRUE(in.read32(b));
    EXPECT_TRUE(in.read16(c));
    EXPECT_TRUE(in.read64(d));
    EXPECT_TRUE(in.read32(e));
    EXPECT_TRUE(in.readByte(f));
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, 0x01020304);
    EXPECT_EQ(c, 0xA1B2);
    EXPECT_EQ(d, 0x1122334455667788);
    EXPECT_EQ(e, 1.5f);
    EXPECT_EQ(f, 0xEE);
    EXPECT_FALSE(in.readByte(f));  // short read at the end
    EXPECT_EQ(in.getSize(), int64(bytes.size()));
}

TEST(VstFileStream, ReadLineStopsAtEitherLineEnd)
{
    FileTestFolder folder;
    std::string file = folder.write("lines.txt", "one\r\ntwo\nthree-long-line");
    VstFileStream in(file.c_str());
    ASSERT_TRUE(in.open(kVstOpenRead));
    char line[8];
    EXPECT_EQ(in.readLine(line, sizeof(line)), 3);
    EXPECT_STREQ(line, "one");
    EXPECT_EQ(in.readLine(line, sizeof(line)), 0);  // the "\n" of the pair
    EXPECT_TRUE(in.readLineCheck(line, sizeof(line)));
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(in.readLine(line, sizeof(line)), 7);  // cut at the limit
    EXPECT_STREQ(line, "three-l");
}

TEST(VstFileStream, BufferedReadsAndSeeks)
{
    FileTestFolder folder;
    std::string content;
    // The letters repeat every 26 bytes, so a read from a wrong offset shows up unless it is off
    // by a multiple of 26.
    for (int i = 0; i < 200000; ++i)
        content += char('a' + i % 26);
    std::string file = folder.write("big.bin", content);

    VstFileStream in(file.c_str());
    ASSERT_TRUE(in.open(kVstOpenRead));
    in.setBuffered(true);
    char small[10] = {};
    ASSERT_TRUE(in.read(small, 9));
    EXPECT_EQ(std::string(small), content.substr(0, 9));
    // The position is the caller's, however much the buffer has fetched ahead.
    EXPECT_EQ(in.tell(), 9);
    // Inside the buffer: only the buffer moves.
    ASSERT_TRUE(in.seek(3, 0));
    EXPECT_EQ(in.tell(), 3);
    ASSERT_TRUE(in.read(small, 4));
    EXPECT_EQ(std::string(small, 4), content.substr(3, 4));
    // Outside it.
    ASSERT_TRUE(in.seek(150000, 0));
    ASSERT_TRUE(in.read(small, 5));
    EXPECT_EQ(std::string(small, 5), content.substr(150000, 5));
    // The second argument is the origin: 0 start, 1 current position, 2 end. After five bytes read
    // at 150000, going back 5 gives 150000 again.
    ASSERT_TRUE(in.seek(-5, 1));
    EXPECT_EQ(in.tell(), 150000);
    // Larger than the buffer: straight from the file.
    std::string large(100000, 0);
    ASSERT_TRUE(in.seek(1000, 0));
    ASSERT_TRUE(in.read(large.data(), int64(large.size())));
    EXPECT_EQ(large, content.substr(1000, 100000));
    // A read running over the end fails.
    ASSERT_TRUE(in.seek(-3, 2));
    EXPECT_FALSE(in.read(small, 5));
    EXPECT_EQ(in.getSize(), int64(content.size()));

    std::string whole(content.size(), 0);
    ASSERT_TRUE(in.rewind());
    // 300 items of 1000 bytes are asked for but the file holds 200000 bytes, so 200 whole items
    // come back and exactly fill the string.
    EXPECT_EQ(in.readItems(whole.data(), 1000, 300), 200);
    EXPECT_EQ(whole, content);
}

TEST(VstFileStream, DescriptorStreamsAndPathsInStreams)
{
    FileTestFolder folder;
    std::string file = folder.file("paths.bin");
    {
        VstFileStream out(file.c_str());
        ASSERT_TRUE(out.open(kVstOpenWrite | kVstOpenDescriptor));
        VstPath first("/first/path");
        EXPECT_TRUE(first.writeTo(out));
        EXPECT_TRUE(out.writeString("tail", true));
    }
    VstFileStream in(file.c_str());
    ASSERT_TRUE(in.open(kVstOpenRead | kVstOpenDescriptor));
    VstPath read;
    ASSERT_TRUE(read.readFrom(in));
    EXPECT_STREQ(read.getString(), "/first/path");
    // Eleven characters and their terminator make 12: reading the path must not consume any of the
    // string behind it.
    EXPECT_EQ(in.tell(), 12);
    char tail[5] = {};
    ASSERT_TRUE(in.read(tail, 5));
    EXPECT_STREQ(tail, "tail");
    EXPECT_FALSE(in.truncate(0));

    VstFileStream missing(folder.file("none").c_str());
    EXPECT_FALSE(missing.open(kVstOpenRead));
    EXPECT_FALSE(missing.open(kVstOpenRead | kVstOpenDescriptor));
    EXPECT_FALSE(missing.isOpen());
}

TEST(VstFileStream, ReadWriteStreamSwitchesDirection)
{
    FileTestFolder folder;
    VstFileStream stream(folder.file("rw.txt").c_str());
    ASSERT_TRUE(stream.open(kVstOpenRead | kVstOpenWrite));
    ASSERT_TRUE(stream.writeLine("hello"));
    ASSERT_TRUE(stream.seek(0, 0));
    char line[16];
    EXPECT_EQ(stream.readLine(line, sizeof(line)), 5);
    // No seek comes between this write and the read before it, so the stream has to manage the
    // change of direction itself. The text must land right behind the line end that readLine
    // consumed.
    ASSERT_TRUE(stream.writeString("more", false));
    stream.close();
    EXPECT_EQ(folder.read("rw.txt"), "hello\nmore");
}

class CountingProgress : public IVstProgress
{
public:
    bool onProgress(int64 bytesCopied) override
    {
        last = bytesCopied;
        // True lets the copy go on. The call is counted before the comparison, so cancelAfter = 1
        // refuses at the first report (1 < 1 is false).
        return ++calls < cancelAfter;
    }
    int64 last = 0;
    int32 calls = 0;
    int32 cancelAfter = 1000;
};

TEST(VstFileSystem, CopyFileReportsProgressAndCanBeCancelled)
{
    FileTestFolder folder;
    std::string content(40000, 'q');
    folder.write("source", content);
    VstPath source(folder.file("source").c_str());
    VstPath destination(folder.file("copy").c_str());
    CountingProgress progress;
    ASSERT_TRUE(getVstFileSystem().copyFile(source, destination, &progress));
    EXPECT_EQ(folder.read("copy"), content);
    // The count depends on the size of the pieces copied, so changing that size can change it. The
    // last report is the running total, not the last piece.
    EXPECT_EQ(progress.calls, 3);
    EXPECT_EQ(progress.last, 40000);

    CountingProgress cancelling;
    cancelling.cancelAfter = 1;
    EXPECT_FALSE(getVstFileSystem().copyFile(source, VstPath(folder.file("copy2").c_str()), &cancelling));
    EXPECT_FALSE(getVstFileSystem().copyFile(VstPath(folder.file("none").c_str()), destination, nullptr));
}

TEST(VstPlugObject, ReferenceCountingDeletesAtZero)
{
    int32 live = VstPlugObject::getLiveObjectCount();
    auto* path = new VstPath("/x");
    EXPECT_EQ(VstPlugObject::getLiveObjectCount(), live + 1);
    EXPECT_EQ(path->retain(), 2);
    EXPECT_EQ(path->release(), 1);
    int owner = 0;
    path->setOwner(&owner);
    EXPECT_EQ(path->getOwner(), &owner);
    // The last release deletes the object, so the pointer must not be used after this line, nor
    // deleted by hand.
    EXPECT_EQ(path->release(), 0);
    EXPECT_EQ(VstPlugObject::getLiveObjectCount(), live);
    EXPECT_FALSE(VstPlugObject::hasAllocationFailed());
}

}  // namespace
