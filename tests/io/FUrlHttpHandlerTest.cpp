#include "io/FUrlHttpHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FInitializer.h"
#include "core/FMessenger.h"
#include "gui/dialogs/UCommonDialog.h"
#include "io/FNFileSystem.h"
#include "io/FUrl.h"
#include "io/FUrlStream.h"
#include "io/FileTestFolder.h"
#include "io/NStream.h"
#include "io/ScriptedHttpServer.h"
#include "io/TestCertificates.h"
#include "platform/net/Tls.h"
#include "WaitFor.h"

namespace {

const std::string kAgent = "User-Agent: Korvalund HTTP URL Handler\r\n";

std::string ok(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string redirectTo(uint16_t port, const std::string& file)
{
    return "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(port) + "/" + file + "\r\n\r\n";
}

const std::string kBasicChallenge = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n";

class FUrlHttpHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!UrlMetaHandler::findScheme("http") || !NStream::isNetworkReady())
            runInitializers();
        ASSERT_NE(UrlMetaHandler::findScheme("http"), nullptr);
        ASSERT_NE(UrlMetaHandler::findScheme("https"), nullptr);
        UCommonDialog::clearScript();
        FUrlHttpHandler::setTimeouts(2000, 2000);
    }

    void TearDown() override
    {
        if (FDefaultPool* pool = FDefaultPool::instance())
            pool->removeGroup("HttpHandlerDefaults", 0);
        UCommonDialog::clearScript();
        FUrlHttpHandler::setTimeouts(FUrlHttpHandler::kDefaultConnectTimeout, FUrlHttpHandler::kDefaultReadTimeout);
    }

    static void useProxy(uint16_t port, const char* user, const char* password)
    {
        FDefaults* group = FDefaultPool::instance()->getGroup("HttpHandlerDefaults", 0, true);
        ASSERT_NE(group, nullptr);
        group->setString("Proxy Host", "127.0.0.1");
        group->setInt64("Proxy Port", port);
        group->setInt64("Use Proxy", 1);
        group->setString("Proxy User", user);
        group->setString("Proxy Passwd", FUrl::protectPassword(password).text());
    }

    static std::string url(uint16_t port, const std::string& file, const char* scheme = "http",
                           const char* host = "127.0.0.1")
    {
        return std::string(scheme) + "://" + host + ":" + std::to_string(port) + "/" + file;
    }

    static FUrlHttpHandler* handlerOf(FUrl& target)
    {
        return target.findHandler() ? static_cast<FUrlHttpHandler*>(target.getHandler()) : nullptr;
    }

    static std::string readBody(FStream* stream)
    {
        std::string body;
        char buffer[256];
        for (;;) {
            const int64 got = stream->readRaw(buffer, sizeof buffer);
            if (got <= 0)
                break;
            body.append(buffer, static_cast<size_t>(got));
        }
        return body;
    }
};

TEST_F(FUrlHttpHandlerTest, SendsTheExactRequestAndHandsOutTheBody)
{
    ScriptedHttpServer server({ok("hello")});
    FUrl target(url(server.port(), "a b.txt").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(handler->getContentLength(), 5);
    EXPECT_EQ(handler->getStatus(), 200);
    ASSERT_NE(handler->getStream(), nullptr);
    EXPECT_TRUE(handler->getStream()->isKindOf("FUrlStream"));
    EXPECT_EQ(readBody(handler->getStream()), "hello");
    EXPECT_TRUE(handler->close());
    EXPECT_FALSE(handler->close());
    server.stop();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /a%20b.txt HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kAgent + "\r\n");
}

TEST_F(FUrlHttpHandlerTest, AUrlWithoutFileAsksForTheRoot)
{
    ScriptedHttpServer server({ok("")});
    FUrl target(("http://127.0.0.1:" + std::to_string(server.port())).c_str());
    ASSERT_TRUE(handlerOf(target)->open());
    server.stop();
    EXPECT_EQ(server.requests()[0].substr(0, 16), "GET / HTTP/1.0\r\n");
}

TEST_F(FUrlHttpHandlerTest, ReadsResponseLinesEndedByLineFeedAlone)
{
    ScriptedHttpServer server({"HTTP/1.0 200 OK\nContent-Length: 3\nContent-Type: text/plain\n\nabc"});
    FUrl target(url(server.port(), "x").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(handler->getContentLength(), 3);
    EXPECT_STREQ(handler->getHeader().text(), "HTTP/1.0 200 OK\nContent-Length: 3\nContent-Type: text/plain\n");
    EXPECT_EQ(readBody(handler->getStream()), "abc");
}

TEST_F(FUrlHttpHandlerTest, ReadsTheContentLengthAfterItsColonWithOrWithoutBlank)
{
    const std::string headers[] = {"Content-Length: 1234", "Content-Length:1234", "content-length:   1234"};
    for (const std::string& line : headers) {
        ScriptedHttpServer server({"HTTP/1.0 200 OK\r\n" + line + "\r\nContent-Type: text/html\r\n\r\n"});
        FUrl target(url(server.port(), "x").c_str());
        FUrlHttpHandler* handler = handlerOf(target);
        ASSERT_TRUE(handler->open()) << line;
        EXPECT_EQ(handler->getContentLength(), 1234) << line;
    }
}

TEST_F(FUrlHttpHandlerTest, TheBodyEndsAtTheAnnouncedLength)
{
    ScriptedHttpServer server({"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\n0123456789"});
    FUrl target(url(server.port(), "x").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(readBody(handler->getStream()), "0123");
}

TEST_F(FUrlHttpHandlerTest, ErrorStatusesAndEmptyAnswersFail)
{
    struct Case
    {
        std::string response;
        bool opens;
        const char* header;
    };
    const Case cases[] = {
        {"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\nmissing", false,
         "HTTP/1.0 404 Not Found\nContent-Type: text/html\n"},
        {"HTTP/1.0 500 Oops\r\n\r\n", false, "HTTP/1.0 500 Oops\n"},
        {"HTTP/1.0 200 OK\r\n", true, "HTTP/1.0 200 OK\n"},  // closed right after the status line
        {"", false, ""},                                      // closed without a byte
    };
    for (const Case& c : cases) {
        ScriptedHttpServer server({c.response});
        FUrl target(url(server.port(), "x").c_str());
        FUrlHttpHandler* handler = handlerOf(target);
        EXPECT_EQ(handler->open(), c.opens) << c.response;
        EXPECT_STREQ(handler->getHeader().text(), c.header);
        EXPECT_EQ(handler->getStream() != nullptr, c.opens);
    }
}

TEST_F(FUrlHttpHandlerTest, FollowsARedirectionToAnotherHttpUrl)
{
    ScriptedHttpServer second({ok("moved here")});
    ScriptedHttpServer first({redirectTo(second.port(), "new/place")});
    FUrl target(url(first.port(), "old").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(readBody(handler->getStream()), "moved here");
    EXPECT_EQ(target.getPort(), second.port());
    EXPECT_STREQ(target.getFile().text(), "new/place");
    second.stop();
    EXPECT_EQ(second.requests()[0].substr(0, 24), "GET /new/place HTTP/1.0\r");
}

// The redirected request asks for the Location as it stands when that is a
// proper URL; only what may not stand in one is escaped.
TEST_F(FUrlHttpHandlerTest, ARedirectionIsRequestedAsItStands)
{
    struct Case
    {
        const char* location;
        const char* requested;
    };
    for (const Case& c : {Case{"new%20place", "GET /new%20place "}, Case{"a%2Fb?x=1&y=%7E", "GET /a%2Fb?x=1&y=%7E "},
                          Case{"50%-off", "GET /50%25-off "}, Case{"say\"hi\"", "GET /say%22hi%22 "},
                          Case{"a:b@c;d,e!", "GET /a:b@c;d,e! "}}) {
        ScriptedHttpServer second({ok("")});
        ScriptedHttpServer first({redirectTo(second.port(), c.location)});
        FUrl target(url(first.port(), "old").c_str());
        ASSERT_TRUE(handlerOf(target)->open()) << c.location;
        second.stop();
        ASSERT_EQ(second.requests().size(), 1u) << c.location;
        const std::string expected(c.requested);
        EXPECT_EQ(second.requests()[0].substr(0, expected.size()), expected) << c.location;
    }
}

TEST_F(FUrlHttpHandlerTest, StopsAfterFiveRedirections)
{
    // Every answer sends the client back to the same server.
    ScriptedHttpServer server(std::vector<std::string>(
        10, "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:" + std::string(ScriptedHttpServer::kOwnPort) +
                "/again\r\n\r\n"));
    FUrl target(url(server.port(), "again").c_str());
    EXPECT_FALSE(handlerOf(target)->open());
    server.stop();
    EXPECT_EQ(server.requests().size(), 1u + FUrlHttpHandler::kMaxRepeats);
}

TEST_F(FUrlHttpHandlerTest, ABasicChallengeRepeatsTheRequestWithTheTypedLogin)
{
    ScriptedHttpServer server({kBasicChallenge, ok("secret")});
    FUrl target(url(server.port(), "private").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    UCommonDialog::scriptLogin(true, "user", "pass");
    // Opened on the main thread: the handler shows the dialog itself.
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(readBody(handler->getStream()), "secret");
    EXPECT_EQ(UCommonDialog::getLoginCount(), 1);
    EXPECT_STREQ(UCommonDialog::getLastLoginTitle().text(), "Authentication needed");
    server.stop();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1], "GET /private HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic dXNlcjpwYXNz\r\n" +
                                        kAgent + "\r\n");
}

TEST_F(FUrlHttpHandlerTest, ACancelledLoginFails)
{
    ScriptedHttpServer server({kBasicChallenge});
    FUrl target(url(server.port(), "private").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    EXPECT_FALSE(handler->open());  // an empty script cancels
    EXPECT_EQ(handler->getStream(), nullptr);
    EXPECT_EQ(UCommonDialog::getLoginCount(), 1);
}

TEST_F(FUrlHttpHandlerTest, AnOpeningOnAnotherThreadWaitsForTheMainThreadsDialog)
{
    ScriptedHttpServer server({kBasicChallenge, ok("done")});
    FUrl target(url(server.port(), "private").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    UCommonDialog::scriptLogin(true, "worker", "pw");
    std::atomic<int> result{-1};
    std::thread opener([&] { result = handler->open() ? 1 : 0; });
    const auto deadline = std::chrono::steady_clock::now() + tw::test::kNoProgress;
    while (result == -1 && std::chrono::steady_clock::now() < deadline) {
        FMessenger::instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    opener.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(UCommonDialog::getLoginCount(), 1);
    server.stop();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests()[1].find("Authorization: Basic d29ya2VyOnB3\r\n"), std::string::npos);
}

TEST_F(FUrlHttpHandlerTest, ServerCredentialsNeverFollowARedirection)
{
    ScriptedHttpServer elsewhere({ok("other host")});
    ScriptedHttpServer server({kBasicChallenge, redirectTo(elsewhere.port(), "landing")});
    FUrl target(url(server.port(), "private").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    UCommonDialog::scriptLogin(true, "user", "pass");
    ASSERT_TRUE(handler->open());
    elsewhere.stop();
    server.stop();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests()[1].find("Authorization:"), std::string::npos);
    ASSERT_EQ(elsewhere.requests().size(), 1u);
    EXPECT_EQ(elsewhere.requests()[0].find("Authorization:"), std::string::npos);
}

TEST_F(FUrlHttpHandlerTest, AChallengingServerIsAskedAtMostFiveTimesMore)
{
    ScriptedHttpServer server(std::vector<std::string>(10, kBasicChallenge));
    for (int i = 0; i < 10; ++i)
        UCommonDialog::scriptLogin(true, "user", "wrong");
    FUrl target(url(server.port(), "private").c_str());
    EXPECT_FALSE(handlerOf(target)->open());
    server.stop();
    EXPECT_EQ(server.requests().size(), 1u + FUrlHttpHandler::kMaxRepeats);
}

TEST_F(FUrlHttpHandlerTest, AProxyGetsTheAbsoluteUrlAndItsCredentialsAfterItsChallenge)
{
    ScriptedHttpServer proxy({"HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n",
                              ok("via proxy")});
    useProxy(proxy.port(), "proxyuser", "proxypw");
    FUrl target("http://example.test:8080/dir/page.html");
    FUrlHttpHandler* handler = handlerOf(target);
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(readBody(handler->getStream()), "via proxy");
    proxy.stop();
    ASSERT_EQ(proxy.requests().size(), 2u);
    EXPECT_EQ(proxy.requests()[0],
              "GET http://example.test:8080/dir/page.html HTTP/1.0\r\nHost: example.test\r\n" + kAgent + "\r\n");
    EXPECT_EQ(proxy.requests()[1], "GET http://example.test:8080/dir/page.html HTTP/1.0\r\nHost: example.test\r\n"
                                   "Proxy-Authorization: Basic cHJveHl1c2VyOnByb3h5cHc=\r\n" +
                                       kAgent + "\r\n");
}

TEST_F(FUrlHttpHandlerTest, AServerReachedDirectlyCannotAskForProxyCredentials)
{
    ScriptedHttpServer server(
        {"HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n", ok("")});
    FUrl target(url(server.port(), "x").c_str());
    EXPECT_FALSE(handlerOf(target)->open());
    server.stop();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FUrlHttpHandlerTest, OversizedLinesAndHeadersAreRefused)
{
    const std::string longLine = "HTTP/1.0 200 OK\r\nX-Long: " + std::string(FUrlHttpHandler::kMaxLineLength, 'a') + "\r\n\r\n";
    std::string manyLines = "HTTP/1.0 200 OK\r\n";
    while (manyLines.size() <= static_cast<size_t>(FUrlHttpHandler::kMaxHeaderSize) * 2)
        manyLines += "X-Filler: " + std::string(100, 'b') + "\r\n";
    manyLines += "\r\n";
    const std::string tooLong = "HTTP/1.0 200 OK\r\nContent-Length: " +
                                std::to_string(FUrlHttpHandler::kMaxBodySize + 1) + "\r\n\r\n";
    const std::string responses[] = {longLine, manyLines, tooLong};
    for (const std::string& response : responses) {
        SCOPED_TRACE(response.substr(0, 40));
        ScriptedHttpServer server({response});
        FUrl target(url(server.port(), "x").c_str());
        FUrlHttpHandler* handler = handlerOf(target);
        EXPECT_FALSE(handler->open());
        EXPECT_EQ(handler->getStream(), nullptr);
    }
}

TEST_F(FUrlHttpHandlerTest, ASilentServerRunsIntoTheReadTimeout)
{
    FUrlHttpHandler::setTimeouts(2000, 200);
    ScriptedHttpServer server({ScriptedHttpServer::kStall});
    FUrl target(url(server.port(), "x").c_str());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handlerOf(target)->open());  // the server never answers: only the time-out ends it
    EXPECT_LT(std::chrono::steady_clock::now() - start, tw::test::kNoProgress);
}

TEST_F(FUrlHttpHandlerTest, AbortFromAnotherThreadEndsABlockedOpening)
{
    FUrlHttpHandler::setTimeouts(0, 0);
    ScriptedHttpServer server({ScriptedHttpServer::kStall});
    FUrl target(url(server.port(), "x").c_str());
    FUrlHttpHandler* handler = handlerOf(target);
    std::thread stopper([handler] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handler->abort();
    });
    EXPECT_FALSE(handler->open());
    stopper.join();
}

TEST_F(FUrlHttpHandlerTest, TheFileSystemClosesAUrlStreamThroughItsHandler)
{
    ScriptedHttpServer server({ok("via file system")});
    auto* target = new FUrl(url(server.port(), "f").c_str());
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    ASSERT_NE(fileSystem, nullptr);
    FStream* stream = fileSystem->openForRead(target, FFileSystem::kModeUrl, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(static_cast<FUrlStream*>(stream)->getUrl(), target);
    EXPECT_EQ(readBody(stream), "via file system");
    EXPECT_TRUE(fileSystem->closeStream(stream));
    EXPECT_EQ(target->getHandler()->getStream(), nullptr);
    target->release();
}

// ---- https ---------------------------------------------------------------------------------

class FUrlHttpsHandlerTest : public FUrlHttpHandlerTest
{
protected:
    void SetUp() override
    {
        FUrlHttpHandlerTest::SetUp();
        ASSERT_TRUE(certificates.isValid());
        ASSERT_TRUE(folder.isValid());
        trustFile = (folder.path() / "authority.pem").string();
        otherFile = (folder.path() / "other.pem").string();
        ASSERT_TRUE(certificates.writeAuthority(trustFile, true));
        ASSERT_TRUE(certificates.writeAuthority(otherFile, false));
        tw::platform::setTlsTrustFile(trustFile.c_str());
    }

    void TearDown() override
    {
        tw::platform::setTlsTrustFile(nullptr);
        FUrlHttpHandlerTest::TearDown();
    }

    TestCertificates certificates;
    FileTestFolder folder;
    std::string trustFile;
    std::string otherFile;
};

TEST_F(FUrlHttpsHandlerTest, FetchesOverTlsFromATrustedServer)
{
    ScriptedHttpServer server({ok("over tls")}, certificates.serverContext());
    FUrl target(url(server.port(), "s", "https", "localhost").c_str());
    ASSERT_TRUE(target.findHandler());
    FUrlHandler* handler = target.getHandler();
    EXPECT_TRUE(handler->isKindOf("FUrlHttpsHandler"));
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(readBody(handler->getStream()), "over tls");
    server.stop();
    EXPECT_EQ(server.requests()[0], "GET /s HTTP/1.0\r\nHost: localhost\r\n" + kAgent + "\r\n");
}

TEST_F(FUrlHttpsHandlerTest, RefusesAnUntrustedOrMisnamedServer)
{
    {
        tw::platform::setTlsTrustFile(otherFile.c_str());
        ScriptedHttpServer server({ok("never")}, certificates.serverContext());
        FUrl target(url(server.port(), "s", "https", "localhost").c_str());
        ASSERT_TRUE(target.findHandler());
        EXPECT_FALSE(target.getHandler()->open());
        server.stop();
        EXPECT_TRUE(server.requests().empty());
    }
    {
        // Trusted authority, but the certificate names localhost, not the address.
        tw::platform::setTlsTrustFile(trustFile.c_str());
        ScriptedHttpServer server({ok("never")}, certificates.serverContext());
        FUrl target(url(server.port(), "s", "https", "127.0.0.1").c_str());
        ASSERT_TRUE(target.findHandler());
        EXPECT_FALSE(target.getHandler()->open());
        server.stop();
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(FUrlHttpsHandlerTest, IsNeverSentThroughAProxy)
{
    ScriptedHttpServer proxy({ok("never")});
    useProxy(proxy.port(), "", "");
    FUrl target("https://localhost/s");
    ASSERT_TRUE(target.findHandler());
    EXPECT_FALSE(target.getHandler()->open());
    proxy.stop();
    EXPECT_EQ(proxy.connections(), 0);
}

TEST_F(FUrlHttpsHandlerTest, ARedirectionFromHttpToHttpsIsNotFollowed)
{
    ScriptedHttpServer server({"HTTP/1.0 301 Moved\r\nLocation: https://localhost/x\r\n\r\n"});
    FUrl target(url(server.port(), "x").c_str());
    EXPECT_FALSE(handlerOf(target)->open());
    EXPECT_STREQ(target.getProtocol().text(), "https");
}

}  // namespace
