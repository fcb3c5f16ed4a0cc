/*
 * Exercises the socket, host name and TLS functions over real loopback connections. A Listener
 * supplies a port chosen by the system, so no test depends on a fixed one being free. Plain
 * clients can connect before anybody accepts, because the kernel completes connections into the
 * listener's queue. TLS needs both sides to work at once, so TlsTest::exchange runs its server on
 * a thread of its own.
 */
#include "platform/net/Sockets.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "io/FileTestFolder.h"
#include "io/TestCertificates.h"
#include "platform/net/HostNames.h"
#include "platform/net/Tls.h"
#include "WaitFor.h"

namespace net = tw::platform;

namespace {

constexpr uint32 kLoopback = 0x7F000001u;

// A listener on loopback at a port the system picks.
struct Listener
{
    explicit Listener(int32 backlog = 4)
    {
        descriptor = net::openSocket(net::SocketKind::Stream, 0);
        uint32 address = 0;
        // Port 0 asks the system to pick; socketLocalAddress then reads back the real number. If
        // binding or listening fails, port stays 0.
        if (net::bindSocket(descriptor, kLoopback, 0) && net::listenSocket(descriptor, backlog))
            net::socketLocalAddress(descriptor, address, port);
    }
    ~Listener() { net::closeSocket(descriptor); }

    int32 descriptor = -1;
    uint16 port = 0;
};

TEST(SocketsTest, WaitWorksForDescriptorsAboveTheOldSelectLimit)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Moving a descriptor to 1200 fails unless the process may have that many open.
    if (limit.rlim_cur < 1300)
        GTEST_SKIP() << "descriptor limit too low";
    Listener listener;
    const int32 client = net::openSocket(net::SocketKind::Stream, 0);
    ASSERT_TRUE(net::connectSocket(client, kLoopback, listener.port, 1000));
    const int32 accepted = net::acceptSocket(listener.descriptor, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    // An fd_set usually ends at 1024 descriptors, so 1200 is out of select's reach. dup2 makes a
    // second descriptor for the same connection, which is why both are closed below.
    const int32 high = ::dup2(accepted, 1200);
    ASSERT_EQ(high, 1200);
    // Nothing has been sent yet, and a negative limit must come back with 0 instead of waiting
    // without end as it would in poll.
    EXPECT_EQ(net::waitSocket(high, net::SocketReady::Readable, -1), 0);
    ASSERT_EQ(net::sendSocket(client, "x", 1), 1);
    EXPECT_EQ(net::waitSocket(high, net::SocketReady::Readable, 1000), 1);
    net::closeSocket(high);
    net::closeSocket(accepted);
    net::closeSocket(client);
}

TEST(SocketsTest, ConnectGivesUpAfterItsTimeLimit)
{
    // A listener that never accepts and has no room left drops further
    // connection requests: the connect can only run out of time.
    Listener listener(0);
    std::vector<int32> clients;
    bool timedOut = false;
    // How many connections fit in the queue is up to the system, so up to eight are tried and the
    // first to time out ends the loop.
    for (int i = 0; i < 8 && !timedOut; ++i) {
        const int32 client = net::openSocket(net::SocketKind::Stream, 0);
        clients.push_back(client);
        const auto start = std::chrono::steady_clock::now();
        if (!net::connectSocket(client, kLoopback, listener.port, 150)) {
            // errno is read first, before another call can overwrite it.
            EXPECT_EQ(errno, ETIMEDOUT);
            // Ended by its own time, long before the system would give up.
            EXPECT_LT(std::chrono::steady_clock::now() - start, tw::test::kNoProgress);
            timedOut = true;
        }
    }
    EXPECT_TRUE(timedOut);
    for (const int32 client : clients)
        net::closeSocket(client);
}

TEST(SocketsTest, AReceiveRunsOutOfTime)
{
    Listener listener;
    const int32 client = net::openSocket(net::SocketKind::Stream, 0);
    ASSERT_TRUE(net::connectSocket(client, kLoopback, listener.port, 0));
    ASSERT_TRUE(net::setSocketTimeouts(client, 80));
    char byte;
    // The connection is up but nobody sends, so only the 80 ms limit can end this call.
    EXPECT_EQ(net::receiveSocket(client, &byte, 1), -1);
    // POSIX lets these two codes differ, so either is accepted.
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    net::closeSocket(client);
}

TEST(SocketsTest, ShutdownWakesABlockedReceive)
{
    Listener listener;
    const int32 client = net::openSocket(net::SocketKind::Stream, 0);
    ASSERT_TRUE(net::connectSocket(client, kLoopback, listener.port, 0));
    std::thread stopper([client] {
        // Gives the main thread time to block in the receive. If the shutdown came first, the
        // receive would still return 0, only without having been woken.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        net::shutdownSocket(client);
    });
    char byte;
    EXPECT_EQ(net::receiveSocket(client, &byte, 1), 0);
    // Joining before the close keeps the thread from shutting down a descriptor number that is
    // already closed and perhaps in use again.
    stopper.join();
    net::closeSocket(client);
}

TEST(HostNamesTest, DottedAddressesParseStrictlyAndPrintEveryByte)
{
    struct Case
    {
        const char* text;
        bool valid;
        uint32 address;
    };
    const Case cases[] = {
        {"127.0.0.1", true, 0x7F000001u}, {"255.254.128.0", true, 0xFFFE8000u}, {"1.2.3", false, 0},
        {"010.0.0.1", false, 0},          {"256.0.0.1", false, 0},           {"localhost", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        uint32 address = 0;
        EXPECT_EQ(net::parseDottedAddress(c.text, address), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
    // The longest dotted address has 15 characters, so 16 bytes hold it with its null.
    char text[16];
    net::formatDottedAddress(0xC0A880FFu, text, sizeof text);
    EXPECT_STREQ(text, "192.168.128.255");
}

TEST(HostNamesTest, LocalhostResolvesToLoopback)
{
    uint32 address = 0;
    ASSERT_TRUE(net::resolveHostName("localhost", address));
    EXPECT_EQ(address, kLoopback);
    uint32 many[4] = {};
    EXPECT_GE(net::resolveHostAddresses("127.0.0.1", many, 4), 1);
    // A capacity of 0 yields a count of 0, even though the address resolves.
    EXPECT_EQ(net::resolveHostAddresses("127.0.0.1", many, 0), 0);
}

// ---- TLS -----------------------------------------------------------------------------------

class TlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates.isValid());
        trusted = (folder.path() / "trusted.pem").string();
        untrusted = (folder.path() / "untrusted.pem").string();
        ASSERT_TRUE(certificates.writeAuthority(trusted, true));
        ASSERT_TRUE(certificates.writeAuthority(untrusted, false));
    }

    // The trust file is not tied to a session, so without this a test's choice would reach the
    // next one.
    void TearDown() override { net::setTlsTrustFile(nullptr); }

    // Connects to a server thread that answers "pong" to "ping" over TLS;
    // true when the client's session started and the exchange worked.
    bool exchange(const char* hostName)
    {
        Listener listener;
        std::thread server([&] {
            const int32 accepted = net::acceptSocket(listener.descriptor, nullptr, nullptr);
            SSL* ssl = SSL_new(certificates.serverContext());
            SSL_set_fd(ssl, accepted);
            // A client that refuses the certificate makes the handshake fail on this side as well,
            // and the thread goes straight to its cleanup.
            if (SSL_accept(ssl) == 1) {
                char word[4];
                if (SSL_read(ssl, word, 4) == 4)
                    SSL_write(ssl, "pong", 4);
                SSL_shutdown(ssl);
            }
            // SSL_free leaves a descriptor given by SSL_set_fd open, so it is closed separately.
            SSL_free(ssl);
            net::closeSocket(accepted);
        });
        const int32 client = net::openSocket(net::SocketKind::Stream, 0);
        bool worked = false;
        if (net::connectSocket(client, kLoopback, listener.port, 1000)) {
            net::setSocketTimeouts(client, 2000);
            net::TlsSession* session = net::startTlsClient(client, hostName);
            if (session) {
                // The fifth byte stays 0 and ends the string after four bytes are read.
                char word[5] = {};
                worked = net::tlsWrite(session, "ping", 4) == 4 && net::tlsRead(session, word, 4) == 4 &&
                         std::string(word) == "pong";
                net::endTls(session, true);
            }
        }
        // Shutting down first wakes a server still waiting on this connection; otherwise the join
        // could hang. The thread also uses listener by reference, so it must end before this
        // function does.
        net::shutdownSocket(client);
        server.join();
        net::closeSocket(client);
        return worked;
    }

    TestCertificates certificates;
    FileTestFolder folder;
    std::string trusted;
    std::string untrusted;
};

TEST_F(TlsTest, TalksToAServerWhoseCertificateIsTrustedAndNamed)
{
    net::setTlsTrustFile(trusted.c_str());
    EXPECT_TRUE(exchange("localhost"));
}

TEST_F(TlsTest, RefusesAnUnknownAuthorityAndAnotherName)
{
    // Each attempt is wrong in one way only: first the authority with the right name, then two
    // wrong names with the right authority.
    net::setTlsTrustFile(untrusted.c_str());
    EXPECT_FALSE(exchange("localhost"));
    net::setTlsTrustFile(trusted.c_str());
    EXPECT_FALSE(exchange("otherhost"));
    EXPECT_FALSE(exchange("127.0.0.1"));
}

}  // namespace
