#include "io/FUrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "archive/TestArchive.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "io/FMemoryStream.h"
#include "io/FUrlHandler.h"

namespace {

using Bytes = std::vector<uint8>;

// A scheme only these tests use, so that default ports can be checked
// without the network handlers; it makes no handlers.
constexpr const char* kTestScheme = "tw-test";
constexpr int32 kTestPort = 4242;

void ensureSchemes()
{
    static const bool registered = UrlMetaHandler::registerScheme(kTestScheme, kTestPort, nullptr);
    (void)registered;
    // The "file" scheme comes from the start-up list, as in the application.
    if (!UrlMetaHandler::findScheme("file"))
        runInitializers();
}

class FUrlTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureSchemes(); }
};

std::string text(const FString& s)
{
    return s.text();
}

std::string printed(const FUrl& url)
{
    FString out;
    url.toString(out);
    return out.text();
}

// ---- parse and print ----------------------------------------------------------------

struct ParseCase
{
    const char* input;
    const char* protocol;
    const char* host;
    uint16 port;
    const char* file;
    const char* user;
    const char* password;
    const char* printed;
    const char* directory;
    const char* name;
    int16 kind;
};

TEST_F(FUrlTest, ParsesAndPrintsEveryForm)
{
    const ParseCase cases[] = {
        {"http://user:secret@example.com:8080/dir/page.html", "http", "example.com", 8080, "dir/page.html", "user",
         "secret", "http://example.com:8080/dir/page.html", "http://example.com:8080/dir", "page.html", FPath::kFile},
        {"tw-test://example.com", "tw-test", "example.com", kTestPort, "", "", "", "tw-test://example.com:4242/",
         "tw-test://example.com:4242", "", FPath::kFolder},
        {"unknown://example.com", "unknown", "example.com", 0, "", "", "", "unknown://example.com/",
         "unknown://example.com", "", FPath::kFolder},
        {"file:////a/b%20c.txt", "file", "", 0, "/a/b%20c.txt", "", "", "file:////a/b%20c.txt", "file:////a",
         "b%20c.txt", FPath::kFile},
        {"file:///a/b", "file", "", 0, "a/b", "", "", "file:///a/b", "file:///a", "b", FPath::kFile},
        {"  http://host:81/folder/  ", "http", "host", 81, "folder/", "", "", "http://host:81/folder/",
         "http://host:81", "folder", FPath::kFolder},
        {"\thttp://host:81/a/b/\n", "http", "host", 81, "a/b/", "", "", "http://host:81/a/b/", "http://host:81/a",
         "b", FPath::kFolder},
        {"example.com", "", "example.com", 0, "", "", "", "://example.com/", "://example.com", "", FPath::kFolder},
        {"host:  99x/p", "", "host", 99, "p", "", "", "://host:99/p", "://host:99", "p", FPath::kFile},
        {"host:70000", "", "host", 4464, "", "", "", "://host:4464/", "://host:4464", "", FPath::kFolder},
        {"host:/p", "", "host", 0, "p", "", "", "://host/p", "://host", "p", FPath::kFile},
        // A registered scheme without a port takes its default port.
        {"http://user@host/", "http", "host", 80, "", "", "", "http://host:80/", "http://host:80", "", FPath::kFolder},
        {"ftp://a:b:c@h:21/x", "ftp", "h", 21, "x", "a", "b:c", "ftp://h:21/x", "ftp://h:21", "x", FPath::kFile},
        {"", "", "", 0, "", "", "", "://", "://", "", FPath::kFolder},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.input);
        FUrl url(c.input);
        EXPECT_EQ(text(url.getProtocol()), c.protocol);
        EXPECT_EQ(text(url.getHost()), c.host);
        EXPECT_EQ(url.getPort(), c.port);
        EXPECT_EQ(text(url.getFile()), c.file);
        EXPECT_EQ(text(url.getUser()), c.user);
        EXPECT_EQ(text(url.getPassword()), c.password);
        EXPECT_EQ(printed(url), c.printed);
        EXPECT_EQ(text(url.getDirectory()), c.directory);
        EXPECT_EQ(text(url.getName()), c.name);
        EXPECT_EQ(url.getKind(), c.kind);

        // What is printed parses back to the same place (user information
        // is never printed, so it cannot come back).
        FUrl again(c.printed);
        EXPECT_EQ(printed(again), c.printed);
        EXPECT_EQ(again.getPort(), c.port);
        EXPECT_EQ(text(again.getFile()), c.file);
    }
}

TEST_F(FUrlTest, ParsingKeepsFieldsTheTextDoesNotName)
{
    FUrl url("tw-test://old:1/x/y");
    url.setUrl("newhost");
    EXPECT_EQ(text(url.getProtocol()), "tw-test");
    EXPECT_EQ(text(url.getHost()), "newhost");
    EXPECT_EQ(url.getPort(), kTestPort);
    EXPECT_EQ(text(url.getFile()), "x/y");
    EXPECT_EQ(printed(url), "tw-test://newhost:4242/x/y");
}

TEST_F(FUrlTest, ConstructorsFromParts)
{
    FUrl six("http", "  host ", 0, " a/b ", "me", "pw");
    EXPECT_EQ(text(six.getHost()), "host");
    EXPECT_EQ(text(six.getFile()), "a/b");
    EXPECT_EQ(six.getPort(), 0);
    EXPECT_EQ(text(six.getUser()), "me");
    EXPECT_EQ(text(six.getPassword()), "pw");

    FUrl nulls(nullptr, nullptr, 7, nullptr, nullptr, nullptr);
    EXPECT_EQ(printed(nulls), "://:7");  // no host: no lone "/"

    FUrl three("tw-test", "h", "f/");
    EXPECT_EQ(three.getPort(), kTestPort);
    EXPECT_EQ(printed(three), "tw-test://h:4242/f/");
    EXPECT_TRUE(three.isFolder());

    FUrl unknown("nope", "h", "");
    EXPECT_EQ(unknown.getPort(), 0);
    EXPECT_FALSE(unknown.setDefaultPort());
}

TEST_F(FUrlTest, SetPartsDropsUserInformation)
{
    FUrl url("http://me:pw@old/x");
    EXPECT_EQ(url.setParts("tw-test", " h ", 80, " p/q "), 0);
    EXPECT_EQ(printed(url), "tw-test://h:80/p/q");
    EXPECT_TRUE(url.getUser().isEmpty());
    EXPECT_TRUE(url.getPassword().isEmpty());
}

TEST_F(FUrlTest, SetFileEscapesOnlyWhenAsked)
{
    FUrl url("file:///");
    url.setFile("/a b/c", true);
    EXPECT_EQ(text(url.getFile()), "/a%20b/c");
    EXPECT_EQ(text(url.getName()), "c");
    url.setFile("/a b/c", false);
    EXPECT_EQ(text(url.getFile()), "/a b/c");
}

TEST_F(FUrlTest, FullPathBufferHonoursItsSize)
{
    const std::string longFile(1500, 'x');
    FUrl url(("gopher://h/" + longFile).c_str());
    const std::string whole = "gopher://h/" + longFile;

    std::vector<char> buffer(1024, '#');
    EXPECT_EQ(url.getFullPath(buffer.data(), 1024), 0);
    EXPECT_EQ(std::string(buffer.data()), whole.substr(0, 1023));

    char small[6];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(url.getFullPath(small, 5), 0);
    EXPECT_STREQ(small, "goph");
    EXPECT_EQ(small[5], '#');  // nothing written past the size

    EXPECT_EQ(url.getFullPath(nullptr, 10), 2);
    EXPECT_EQ(url.getFullPath(small, 0), 2);

    FString full;
    EXPECT_TRUE(url.getFullPath(full));
    EXPECT_EQ(text(full), whole);
}

// ---- escaping -----------------------------------------------------------------------

TEST(FUrlEscapeTest, EscapesEverythingButTheSafeSet)
{
    const struct
    {
        const char* input;
        const char* escaped;
    } cases[] = {
        {"a b/?x=1&y=%", "a%20b/?x=1&y=%25"},
        {"\xE9", "%e9"},
        {"\xC3\xA9t\xC3\xA9", "%c3%a9t%c3%a9"},
        {"line\n", "line%0a"},
        {":@#", "%3a%40%23"},
        {"-._~&+=?/AZaz09", "-._~&+=?/AZaz09"},
        {"%25", "%2525"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        FString value(c.input);
        FUrl::escape(value);
        EXPECT_EQ(text(value), c.escaped);
        EXPECT_TRUE(FUrl::unescape(value));
        EXPECT_EQ(text(value), c.input);
    }
}

TEST(FUrlEscapeTest, UnescapeDecodesOnce)
{
    const struct
    {
        const char* input;
        const char* decoded;
    } cases[] = {
        {"%41%4a%6a%6A", "AJjj"},
        {"%e9", "\xE9"},
        {"%E9", "\xE9"},
        {"a%20b", "a b"},
        {"%2541", "%41"},  // a decoded '%' is not decoded again
        {"%25%25", "%%"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        FString value(c.input);
        EXPECT_TRUE(FUrl::unescape(value));
        EXPECT_EQ(text(value), c.decoded);
    }
}

TEST(FUrlEscapeTest, UnescapeRefusesMalformedEscapesAndNul)
{
    for (const char* input : {"%00", "x%00y", "abc%", "%4", "a%0", "%zz", "%4g", "%g4", "ok%41%", "%%41"}) {
        SCOPED_TRACE(input);
        FString value(input);
        EXPECT_FALSE(FUrl::unescape(value));
        EXPECT_EQ(text(value), input);  // unchanged
    }
}

TEST(FUrlEscapeTest, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    FString value(all.c_str());
    FUrl::escape(value);
    for (const char* p = value.text(); *p; ++p)
        EXPECT_NE(static_cast<uint8>(*p), 0x20) << "a space left unescaped";
    EXPECT_TRUE(FUrl::unescape(value));
    EXPECT_EQ(text(value), all);
}

// ---- moving through the file part -----------------------------------------------------

TEST_F(FUrlTest, AscendCutsOneComponentAtATime)
{
    FUrl url("gopher://h/a/b/c");
    const char* expected[] = {"a/b/", "a/", ""};
    for (const char* file : expected) {
        EXPECT_TRUE(url.ascend());
        EXPECT_EQ(text(url.getFile()), file);
        EXPECT_TRUE(url.isFolder());
    }
    EXPECT_TRUE(url.isRoot());
    EXPECT_FALSE(url.ascend());
    EXPECT_EQ(printed(url), "gopher://h/");
}

TEST_F(FUrlTest, DescendAppendsWithOneSeparator)
{
    FUrl url("gopher://h/a");
    url.descend("x", FPath::kFolder);
    EXPECT_EQ(text(url.getFile()), "a/x/");
    EXPECT_EQ(text(url.getName()), "x");
    EXPECT_TRUE(url.isFolder());
    url.descend("f.txt", FPath::kFile);
    EXPECT_EQ(text(url.getFile()), "a/x/f.txt");
    EXPECT_EQ(text(url.getDirectory()), "gopher://h/a/x");
    EXPECT_TRUE(url.isFile());

    FUrl root("gopher://h");
    EXPECT_TRUE(root.isRoot());
    root.descend("top", FPath::kFile);
    EXPECT_EQ(text(root.getFile()), "top");
    EXPECT_FALSE(root.isRoot());
}

TEST_F(FUrlTest, SetNameTouchesOnlyThePathName)
{
    FUrl url("gopher://h/a/b");
    url.setName("other");
    EXPECT_EQ(text(url.getName()), "other");
    EXPECT_EQ(text(url.getFile()), "a/b");
    EXPECT_EQ(printed(url), "gopher://h/a/b");
}

// ---- equality, copies and handlers -------------------------------------------------------

TEST_F(FUrlTest, EqualityCoversEveryFieldButPrintsOnlySome)
{
    const FUrl base("http", "h", 80, "f", "u", "p");
    EXPECT_TRUE(base.isEqual(&base));
    const FUrl same("http", "h", 80, "f", "u", "p");
    EXPECT_TRUE(base.isEqual(&same));
    const FUrl others[] = {
        FUrl("https", "h", 80, "f", "u", "p"), FUrl("http", "g", 80, "f", "u", "p"),
        FUrl("http", "h", 81, "f", "u", "p"),  FUrl("http", "h", 80, "g", "u", "p"),
        FUrl("http", "h", 80, "f", "v", "p"),  FUrl("http", "h", 80, "f", "u", "q"),
    };
    for (const FUrl& other : others) {
        SCOPED_TRACE(printed(other));
        EXPECT_FALSE(base.isEqual(&other));
    }
    const FPath path("f", "http://h:80/", FPath::kFile);
    EXPECT_FALSE(base.isEqual(&path));
    EXPECT_FALSE(base.isEqual(nullptr));
}

TEST_F(FUrlTest, EqualityFollowsTheGlobalCaseMode)
{
    const FUrl lower("gopher://host/file");
    const FUrl upper("GOPHER://HOST/FILE");
    EXPECT_FALSE(lower.isEqual(&upper));
    const int32 saved = FString::getCaseSensitivity();
    FString::setCaseSensitivity(0);
    EXPECT_TRUE(lower.isEqual(&upper));
    FString::setCaseSensitivity(saved);
}

TEST_F(FUrlTest, CopiesMakeTheirOwnHandler)
{
    FUrl url("file:///tmp/x");
    FUrl plainCopy(url);
    EXPECT_EQ(plainCopy.getHandler(), nullptr);

    ASSERT_TRUE(url.findHandler());
    FUrlHandler* first = url.getHandler();
    EXPECT_TRUE(url.findHandler());
    EXPECT_EQ(url.getHandler(), first);  // made once
    EXPECT_EQ(first->getUrl(), &url);

    FUrl copy(url);
    ASSERT_NE(copy.getHandler(), nullptr);
    EXPECT_NE(copy.getHandler(), first);
    EXPECT_EQ(copy.getHandler()->getUrl(), &copy);
    EXPECT_TRUE(copy.isEqual(&url));

    FUrl assigned("tw-test://h/");
    assigned = url;
    ASSERT_NE(assigned.getHandler(), nullptr);
    EXPECT_EQ(assigned.getHandler()->getUrl(), &assigned);

    // Assigning a URL without a handler drops the one it had.
    assigned = FUrl("unknown://h/");
    EXPECT_EQ(assigned.getHandler(), nullptr);
    EXPECT_FALSE(assigned.findHandler());

    std::unique_ptr<CmObject, archivetest::Releaser> cloned(url.clone());
    ASSERT_TRUE(cloned->isA("FUrl"));
    EXPECT_TRUE(cloned->isEqual(&url));
}

TEST_F(FUrlTest, OpenStreamAnswersTheInterfaceResults)
{
    FUrl unknown("nothing://h/f");
    IBStream* stream = reinterpret_cast<IBStream*>(1);
    EXPECT_EQ(unknown.openStream(nullptr), 2);
    EXPECT_EQ(unknown.openStream(&stream), 1);

    FUrl missing("file:////no/such/file/here");
    EXPECT_EQ(missing.openStream(&stream), 1);

    FUrl handlerless(std::string(kTestScheme).append("://h/f").c_str());
    EXPECT_EQ(handlerless.openStream(&stream), 1);  // the scheme's factory makes none
}

// ---- component faces ----------------------------------------------------------------------

TEST_F(FUrlTest, QueryInterfaceAnswersBothFaces)
{
    auto* url = new FUrl("http://h/a/b");
    IUrl* face = nullptr;
    ASSERT_EQ(url->queryInterface(IUrl::iid.bytes(), reinterpret_cast<void**>(&face)), 0);
    ASSERT_EQ(face, static_cast<IUrl*>(url));
    EXPECT_EQ(url->getRefCount(), 2);

    EXPECT_EQ(face->setUrl("tw-test://other/x"), 0);
    char buffer[64];
    EXPECT_EQ(face->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "tw-test://other:4242/x");
    EXPECT_EQ(face->setParts("http", "h", 0, "y"), 0);
    EXPECT_EQ(face->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "http://h/y");

    IPath2* path = nullptr;
    ASSERT_EQ(url->queryInterface(IPath2::iid.bytes(), reinterpret_cast<void**>(&path)), 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "http://h/y");
    IPath* plainPath = nullptr;
    ASSERT_EQ(face->queryInterface(IPath::iid.bytes(), reinterpret_cast<void**>(&plainPath)), 0);
    EXPECT_EQ(url->getRefCount(), 4);

    plainPath->release();
    path->release();
    face->release();
    EXPECT_EQ(url->getRefCount(), 1);
    url->release();
}

TEST_F(FUrlTest, HostClassesOfferNewEmptyUrls)
{
    runStartupFunctions();
    FUnknown* offered = FHostClasses::findClass(IUrl::iid.bytes());
    ASSERT_NE(offered, nullptr);
    auto* face = static_cast<IUrl*>(offered);
    char buffer[16];
    EXPECT_EQ(face->getFullPath(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "://");

    void* behind = nullptr;
    ASSERT_EQ(face->queryInterface(FUID().bytes(), &behind), 0);
    EXPECT_TRUE(static_cast<CmObject*>(behind)->isA("FUrl"));
    EXPECT_EQ(static_cast<CmObject*>(behind)->getRefCount(), 1);
    face->release();
}

// ---- attribute form ------------------------------------------------------------------------

TEST_F(FUrlTest, AttributesStoreTheFieldsAndProtectThePassword)
{
    FUrl url("http", "host", 8080, "dir/f", "me", "s3cret");
    FAttributes attributes;
    ASSERT_TRUE(url.storeAttributes(attributes));
    EXPECT_STREQ(attributes.getString("Protocol"), "http");
    EXPECT_STREQ(attributes.getString("Host"), "host");
    EXPECT_EQ(attributes.getInt64("Port"), 8080);
    EXPECT_EQ(attributes.getString("Port"), nullptr);  // an integer, not a text
    EXPECT_STREQ(attributes.getString("File"), "dir/f");
    EXPECT_STREQ(attributes.getString("User"), "me");
    const std::string stored = attributes.getString("Password");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(stored, text(FUrl::protectPassword("s3cret")));

    FUrl back;
    ASSERT_TRUE(back.restoreAttributes(attributes));
    EXPECT_TRUE(back.isEqual(&url));
    EXPECT_EQ(text(back.getPassword()), "s3cret");
    EXPECT_FALSE(back.wasPasswordReadInClear());
    EXPECT_EQ(text(back.getDirectory()), "http://host:8080/dir");
}

TEST_F(FUrlTest, AttributesLeaveOutEmptyOptionalTexts)
{
    FUrl url("", "", 0, "", "", "");
    FAttributes attributes;
    ASSERT_TRUE(url.storeAttributes(attributes));
    EXPECT_STREQ(attributes.getString("Protocol"), "");
    EXPECT_STREQ(attributes.getString("Host"), "");
    EXPECT_TRUE(attributes.contains("Port"));
    for (const char* key : {"File", "User", "Password"})
        EXPECT_FALSE(attributes.contains(key)) << key;
}

TEST_F(FUrlTest, RestoringWithoutPortKeepsThePort)
{
    FAttributes attributes;
    attributes.setString("Protocol", "http");
    attributes.setString("Host", "h");
    FUrl url("x://old:99/file");
    ASSERT_TRUE(url.restoreAttributes(attributes));
    EXPECT_EQ(url.getPort(), 99);
    EXPECT_TRUE(url.getFile().isEmpty());
    EXPECT_EQ(printed(url), "http://h:99/");
}

TEST_F(FUrlTest, ClearPasswordsOfOlderFilesAreReadButMarked)
{
    FAttributes old;
    old.setString("Protocol", "ftp");
    old.setString("Host", "h");
    old.setInt("Port", 21);
    old.setString("Password", "plain");
    FUrl url;
    ASSERT_TRUE(url.restoreAttributes(old));
    EXPECT_EQ(text(url.getPassword()), "plain");
    EXPECT_TRUE(url.wasPasswordReadInClear());

    FAttributes again;
    ASSERT_TRUE(url.storeAttributes(again));
    EXPECT_FALSE(url.wasPasswordReadInClear());
    EXPECT_STRNE(again.getString("Password"), "plain");
    FString clear;
    ASSERT_TRUE(FUrl::unprotectPassword(again.getString("Password"), clear));
    EXPECT_EQ(text(clear), "plain");
}

TEST(FUrlPasswordTest, ProtectedFormIsToldApartFromClearText)
{
    for (const char* password : {"a", "s3cret", "with space:and@signs", "\xE9\xFF\x01"}) {
        SCOPED_TRACE(password);
        const FString stored = FUrl::protectPassword(password);
        EXPECT_EQ(std::string(stored.text()).find(password), std::string::npos);
        FString clear;
        ASSERT_TRUE(FUrl::unprotectPassword(stored, clear));
        EXPECT_EQ(text(clear), password);
    }
    EXPECT_TRUE(FUrl::protectPassword("").isEmpty());
    // Clear texts, and damaged protected ones, are not taken for the protected form.
    const FString marked = FUrl::protectPassword("xy");
    const std::string prefix = std::string(marked.text()).substr(0, marked.length() - 4);
    for (std::string notProtected : {std::string("plain"), std::string(""), prefix, prefix + "0", prefix + "zz",
                                      std::string(marked.text()) + "1"}) {
        SCOPED_TRACE(notProtected);
        FString clear("untouched");
        EXPECT_FALSE(FUrl::unprotectPassword(notProtected.c_str(), clear));
        EXPECT_EQ(text(clear), "untouched");
    }
}

// ---- archive form --------------------------------------------------------------------------

// An archive whose class version is set by the test, as a real archive sets
// it from the class record it read.
class VersionedArchive : public TestArchive
{
public:
    VersionedArchive(FStream* stream, bool writing, int32 classVersion)
        : TestArchive(stream, writing), fixedVersion(classVersion)
    {
    }
    int32 getVersion() override { return fixedVersion; }

private:
    int32 fixedVersion;
};

void putInt32(Bytes& bytes, int32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8>(static_cast<uint32>(value) >> (8 * i)));
}

void putText(Bytes& bytes, const std::string& value)
{
    if (value.empty()) {
        putInt32(bytes, 0);
        return;
    }
    putInt32(bytes, static_cast<int32>(value.size()) + 1);
    bytes.insert(bytes.end(), value.begin(), value.end());
    bytes.push_back(0);
}

Bytes writtenBy(FUrl& url)
{
    FMemoryStream stream;
    VersionedArchive archive(&stream, true, 1);
    EXPECT_TRUE(url.writeArchive(archive));
    return archivetest::contentOf(stream);
}

bool readInto(FUrl& url, const Bytes& bytes, int32 version)
{
    Bytes copy = bytes.empty() ? Bytes(1) : bytes;
    FMemoryStream stream(copy.data(), static_cast<int32>(bytes.size()));
    VersionedArchive archive(&stream, false, version);
    return url.readArchive(archive);
}

TEST_F(FUrlTest, ArchiveFormIsExact)
{
    FUrl url("http", "host", 0x1F90, "d/f", "me", "pw");
    Bytes expected;
    putText(expected, "http");
    putText(expected, "host");
    expected.push_back(0x90);  // the port, 16 bits in the stream's byte order
    expected.push_back(0x1F);
    putText(expected, "d/f");
    putText(expected, "me");
    putText(expected, text(FUrl::protectPassword("pw")));
    EXPECT_EQ(writtenBy(url), expected);

    FUrl back;
    ASSERT_TRUE(readInto(back, expected, 1));
    EXPECT_TRUE(back.isEqual(&url));
    EXPECT_EQ(text(back.getDirectory()), "http://host:8080/d");
    EXPECT_FALSE(back.wasPasswordReadInClear());
}

TEST_F(FUrlTest, ArchiveWritesEmptyTextsAsZeroLength)
{
    FUrl url("", "", 0, "", "", "");
    Bytes expected;
    putInt32(expected, 0);
    putInt32(expected, 0);
    expected.push_back(0);
    expected.push_back(0);
    for (int i = 0; i < 3; ++i)
        putInt32(expected, 0);
    EXPECT_EQ(writtenBy(url), expected);
}

TEST_F(FUrlTest, VersionZeroArchivesEndAfterTheFile)
{
    Bytes old;
    putText(old, "ftp");
    putText(old, "h");
    old.push_back(21);
    old.push_back(0);
    putText(old, "pub/");
    FUrl url("x://u:p@y/z");
    ASSERT_TRUE(readInto(url, old, 0));
    EXPECT_EQ(printed(url), "ftp://h:21/pub/");
    EXPECT_TRUE(url.getUser().isEmpty());
    EXPECT_TRUE(url.getPassword().isEmpty());
    EXPECT_TRUE(url.isFolder());

    // The same bytes claimed as version 1 lack the user information.
    FUrl strict;
    EXPECT_FALSE(readInto(strict, old, 1));
}

TEST_F(FUrlTest, ArchivedClearPasswordIsReadButMarked)
{
    Bytes old;
    putText(old, "ftp");
    putText(old, "h");
    old.push_back(0);
    old.push_back(0);
    putText(old, "");
    putText(old, "me");
    putText(old, "plain");
    FUrl url;
    ASSERT_TRUE(readInto(url, old, 1));
    EXPECT_EQ(text(url.getPassword()), "plain");
    EXPECT_TRUE(url.wasPasswordReadInClear());
    const Bytes rewritten = writtenBy(url);
    EXPECT_FALSE(url.wasPasswordReadInClear());
    EXPECT_EQ(std::search(rewritten.begin(), rewritten.end(), old.end() - 6, old.end()), rewritten.end())
        << "the clear password was written again";
}

TEST_F(FUrlTest, TruncatedArchiveStopsAtTheFirstMissingText)
{
    FUrl source("http", "host", 80, "file", "me", "pw");
    const Bytes whole = writtenBy(source);
    // Every cut inside the texts fails; the fields read before stay.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        FUrl url;
        EXPECT_FALSE(readInto(url, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), 1));
    }
    Bytes forged;
    putInt32(forged, -5);
    FUrl url;
    EXPECT_FALSE(readInto(url, forged, 1));
}

TEST_F(FUrlTest, ArchiveRoundTripThroughAnObjectArchive)
{
    FUrl url("http", "host", 8080, "a/b/", "me", "pw");
    Bytes first;
    Bytes second;
    archivetest::Ref<> copy = archivetest::roundTrip(&url, first, second);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->isA("FUrl"));
    EXPECT_TRUE(copy->isEqual(&url));
    EXPECT_EQ(first, second);
}

}  // namespace
