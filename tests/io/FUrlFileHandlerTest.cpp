#include "io/FUrlFileHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/FInitializer.h"
#include "io/FStream.h"
#include "io/FUrl.h"
#include "io/FileTestFolder.h"

namespace {

struct Releaser
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};

class FUrlFileHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "file" is registered by the start-up list, as in the application.
        if (!UrlMetaHandler::findScheme("file"))
            runInitializers();
        ASSERT_NE(UrlMetaHandler::findScheme("file"), nullptr);
        ASSERT_TRUE(folder.isValid());
    }

    // A "file" URL naming the native path, its file part escaped.
    static FUrl urlOf(const std::string& posix)
    {
        FUrl url("file", "", nullptr);
        url.setFile(posix.c_str(), true);
        return url;
    }

    static std::string readAll(FStream* stream)
    {
        std::string content;
        char buffer[64];
        for (;;) {
            const int64 got = stream->readRaw(buffer, sizeof buffer);
            if (got <= 0)
                break;
            content.append(buffer, static_cast<size_t>(got));
        }
        return content;
    }

    FileTestFolder folder;
};

TEST_F(FUrlFileHandlerTest, OpensAFileAndReportsItsLength)
{
    const std::string path = folder.write("song notes.txt", "twelve bytes");
    FUrl url = urlOf(path);
    EXPECT_NE(std::string(url.getFile().text()).find("%20"), std::string::npos);

    IBStream* face = nullptr;
    ASSERT_EQ(url.openStream(&face), 0);
    FUrlHandler* handler = url.getHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->isA("FUrlFileHandler"));
    EXPECT_EQ(handler->getContentLength(), 12);
    ASSERT_NE(handler->getStream(), nullptr);
    EXPECT_EQ(face, static_cast<IBStream*>(handler->getStream()));

    char buffer[16] = {};
    int32 read = 0;
    EXPECT_EQ(face->read(buffer, 6, &read), 0);
    EXPECT_EQ(read, 6);
    EXPECT_STREQ(buffer, "twelve");

    EXPECT_TRUE(handler->close());
    EXPECT_EQ(handler->getStream(), nullptr);
    EXPECT_FALSE(handler->close());  // nothing left to close
}

TEST_F(FUrlFileHandlerTest, ParsedFileUrlWithFourSlashesOpensTheAbsolutePath)
{
    folder.write("a b.txt", "xyz");
    // "file://", an empty host, the "/" before the file part, then the
    // absolute path with its own leading "/".
    FUrl url(("file:///" + folder.path().string() + "/a%20b.txt").c_str());
    EXPECT_EQ(url.getFile().text()[0], '/');
    ASSERT_TRUE(url.findHandler());
    ASSERT_TRUE(url.getHandler()->open());
    EXPECT_EQ(readAll(url.getHandler()->getStream()), "xyz");
    EXPECT_TRUE(url.getHandler()->close());

    // With one "/" less the file part is relative and names another file.
    FUrl relative(("file://" + folder.path().string() + "/a%20b.txt").c_str());
    EXPECT_NE(relative.getFile().text()[0], '/');
}

TEST_F(FUrlFileHandlerTest, DecodesTheFilePartExactlyOnce)
{
    // "%2541" names the file "%41", never "A".
    folder.write("A", "wrong");
    folder.write("%41", "right");
    FUrl url(("file:///" + folder.path().string() + "/%2541").c_str());
    ASSERT_TRUE(url.findHandler());
    ASSERT_TRUE(url.getHandler()->open());
    EXPECT_EQ(readAll(url.getHandler()->getStream()), "right");
    EXPECT_TRUE(url.getHandler()->close());
}

TEST_F(FUrlFileHandlerTest, RefusesFilePartsThatDoNotDecode)
{
    folder.write("x", "content");
    const std::string base = "file:///" + folder.path().string() + "/";
    for (const char* tail : {"x%00", "x%", "x%4", "%zz"}) {
        SCOPED_TRACE(tail);
        FUrl url((base + tail).c_str());
        ASSERT_TRUE(url.findHandler());
        EXPECT_FALSE(url.getHandler()->open());
        EXPECT_EQ(url.getHandler()->getStream(), nullptr);
        EXPECT_EQ(url.getHandler()->getContentLength(), 0);
        IBStream* face = nullptr;
        EXPECT_EQ(url.openStream(&face), 1);
    }
}

TEST_F(FUrlFileHandlerTest, MissingFileLeavesTheHandlerClosed)
{
    FUrl url = urlOf(folder.file("absent.bin"));
    ASSERT_TRUE(url.findHandler());
    EXPECT_FALSE(url.getHandler()->open());
    EXPECT_EQ(url.getHandler()->getStream(), nullptr);
    EXPECT_FALSE(url.getHandler()->close());
}

TEST_F(FUrlFileHandlerTest, ReopeningReplacesTheStream)
{
    const std::string path = folder.write("data", "0123456789");
    FUrl url = urlOf(path);
    ASSERT_TRUE(url.findHandler());
    FUrlHandler* handler = url.getHandler();
    ASSERT_TRUE(handler->open());
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(handler->getContentLength(), 10);
    EXPECT_EQ(readAll(handler->getStream()), "0123456789");
    EXPECT_TRUE(handler->close());
}

TEST_F(FUrlFileHandlerTest, CloneSharesTheStream)
{
    const std::string path = folder.write("shared", "abc");
    FUrl url = urlOf(path);
    ASSERT_TRUE(url.findHandler());
    ASSERT_TRUE(url.getHandler()->open());
    std::unique_ptr<CmObject, Releaser> copy(url.getHandler()->clone());
    auto* clone = static_cast<FUrlHandler*>(copy.get());
    EXPECT_EQ(clone->getUrl(), &url);
    EXPECT_EQ(clone->getStream(), url.getHandler()->getStream());
    EXPECT_EQ(clone->getContentLength(), 3);
    // The URL's handler gives its stream back; the clone still holds its own
    // reference and releases it when destroyed.
    EXPECT_TRUE(url.getHandler()->close());
}

TEST_F(FUrlFileHandlerTest, DestroyingAnOpenUrlReleasesTheStream)
{
    const std::string path = folder.write("left open", "abc");
    auto* url = new FUrl(urlOf(path));
    ASSERT_TRUE(url->findHandler());
    ASSERT_TRUE(url->getHandler()->open());
    url->release();  // leak checks catch a stream left behind
}

}  // namespace
