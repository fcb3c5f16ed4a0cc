#include "io/NStream.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/FInitializer.h"
#include "io/FMemoryStream.h"
#include "io/NBroadcastStream.h"
#include "io/NServer.h"
#include "io/NSocket.h"
#include "io/NUDPStream.h"

namespace {

constexpr uint32 kLoopback = 0x7F000001u;

// A connected pair over loopback: the client stream and the server's
// accepted stream.
class NStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!NStream::isNetworkReady())
            runInitializers();
        ASSERT_TRUE(NStream::isNetworkReady());
        server = new NServer(0, NSocket::kProtocolTcp);
        server->setBindAddress(kLoopback);
        ASSERT_TRUE(server->listen(5));
        client = new NStream;
        ASSERT_TRUE(client->connect("127.0.0.1", server->getPort(), NSocket::kProtocolTcp));
        peer = server->accept();
        ASSERT_NE(peer, nullptr);
    }

    void TearDown() override
    {
        if (peer)
            peer->release();
        if (client)
            client->release();
        server->release();
    }

    void peerSends(const std::string& bytes, bool thenClose)
    {
        ASSERT_EQ(peer->writeRaw(bytes.data(), static_cast<int64>(bytes.size())), static_cast<int64>(bytes.size()));
        if (thenClose)
            peer->closeSocket();
    }

    NServer* server = nullptr;
    NStream* client = nullptr;
    NStream* peer = nullptr;
};

TEST_F(NStreamTest, ConnectFillsBothAddressesInDottedForm)
{
    EXPECT_TRUE(client->isConnected());
    EXPECT_STREQ(client->getPeerAddress().text(), "127.0.0.1");
    EXPECT_EQ(client->getPeerPort(), server->getPort());
    EXPECT_STREQ(client->getLocalAddress().text(), "127.0.0.1");
    EXPECT_NE(client->getLocalPort(), 0);
    // The accepted side knows its peer but is not marked connected.
    EXPECT_STREQ(peer->getPeerAddress().text(), "127.0.0.1");
    EXPECT_EQ(peer->getPeerPort(), client->getLocalPort());
    EXPECT_FALSE(peer->isConnected());
}

TEST_F(NStreamTest, ReadLineSplitsCrLfAndLfLinesAndEndsWithMinusOne)
{
    peerSends(std::string("abc\r\nde", 7), true);
    FString line;
    EXPECT_EQ(client->readLine(line), 3);
    EXPECT_STREQ(line.text(), "abc");
    EXPECT_EQ(client->readLine(line), 2);
    EXPECT_STREQ(line.text(), "de");
    EXPECT_EQ(client->readLine(line), -1);
}

TEST_F(NStreamTest, ReadLineTakesLoneLineFeedsAndZeroBytesAsLineEnds)
{
    peerSends(std::string("\nx\0y\n", 5), true);
    FString line;
    EXPECT_EQ(client->readLine(line), 0);
    EXPECT_EQ(client->readLine(line), 1);
    EXPECT_STREQ(line.text(), "x");
    EXPECT_EQ(client->readLine(line), 1);
    EXPECT_STREQ(line.text(), "y");
}

TEST_F(NStreamTest, ReadLineRefusesALineLongerThanTheLimit)
{
    client->setLineLimit(8);
    peerSends("12345678\n123456789\n", true);
    FString line;
    EXPECT_EQ(client->readLine(line), 8);
    EXPECT_EQ(client->readLine(line), NStream::kLineTooLong);
}

TEST_F(NStreamTest, RawReadsMovePositionWritesDoNotAndRewindResets)
{
    peerSends("0123456789", false);
    char buffer[4];
    EXPECT_EQ(client->readRaw(buffer, 4), 4);
    EXPECT_EQ(client->tell(), 4);
    EXPECT_EQ(client->writeRaw("xy", 2), 2);
    EXPECT_EQ(client->tell(), 4);
    EXPECT_EQ(client->seek(0, FStreamer::kSeekSet), 0);
    client->rewind();
    EXPECT_EQ(client->tell(), 0);
}

TEST_F(NStreamTest, TypedValuesTravelBigEndian)
{
    EXPECT_TRUE(client->writeInt32(0x01020304));
    EXPECT_TRUE(client->writeInt16(-2));
    uint8 bytes[6] = {};
    ASSERT_EQ(peer->readRaw(bytes, 6), 6);
    const uint8 expected[6] = {1, 2, 3, 4, 0xFF, 0xFE};
    EXPECT_EQ(std::memcmp(bytes, expected, 6), 0);
}

TEST_F(NStreamTest, RawReadWaitsForTheWholeCountUntilThePeerCloses)
{
    std::thread sender([this] {
        peer->writeRaw("ab", 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        peer->writeRaw("cd", 2);
        peer->closeSocket();
    });
    char buffer[8] = {};
    EXPECT_EQ(client->readRaw(buffer, 8), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(client->readRaw(buffer, 8), 0);
    EXPECT_TRUE(client->isOk());
    sender.join();
}

TEST_F(NStreamTest, ShutdownFromAnotherThreadWakesABlockedRead)
{
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client->shutdown();
    });
    char buffer[4];
    EXPECT_EQ(client->readRaw(buffer, 4), 0);
    stopper.join();
    FString line;
    EXPECT_EQ(client->readLine(line), -1);
    EXPECT_TRUE(client->isShutDown());
}

TEST_F(NStreamTest, AReadRunsOutOfTimeAndMarksTheStreamFailed)
{
    client->setTimeout(100);
    char buffer[4];
    EXPECT_EQ(client->readRaw(buffer, 4), 0);
    EXPECT_FALSE(client->isOk());
}

TEST_F(NStreamTest, TheCopyStreamGetsEveryBlockReadAndWritten)
{
    auto* copy = new FMemoryStream;
    client->setCopyStream(copy);
    client->writeRaw("out", 3);
    peerSends("in", false);
    char buffer[2];
    ASSERT_EQ(client->readRaw(buffer, 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->getData()), static_cast<size_t>(copy->getSize())),
              "outin");
    client->clearCopyStream();
    copy->release();
}

TEST_F(NStreamTest, AClonesSharesTheSocketWhichClosesOnceWithItsLastHolder)
{
    auto* copy = static_cast<NStream*>(client->clone());
    EXPECT_EQ(copy->getSocket(), client->getSocket());
    copy->release();
    // The original still talks.
    EXPECT_EQ(client->writeRaw("z", 1), 1);
    char byte = 0;
    EXPECT_EQ(peer->readRaw(&byte, 1), 1);
    client->release();
    client = nullptr;
    // Now the peer sees the end.
    EXPECT_EQ(peer->readRaw(&byte, 1), 0);
}

TEST(NStreamConnect, ARefusedConnectionAnswersFalse)
{
    if (!NStream::isNetworkReady())
        runInitializers();
    NServer probe(0, NSocket::kProtocolTcp);
    probe.setBindAddress(kLoopback);
    ASSERT_TRUE(probe.listen(1));
    const uint16 port = probe.getPort();
    probe.close();
    auto* stream = new NStream;
    EXPECT_FALSE(stream->connect("127.0.0.1", port, NSocket::kProtocolTcp));
    EXPECT_FALSE(stream->isConnected());
    stream->release();
}

TEST(NStreamConnect, AStreamThatIsShutDownNeverConnectsAgain)
{
    if (!NStream::isNetworkReady())
        runInitializers();
    NServer listener(0, NSocket::kProtocolTcp);
    listener.setBindAddress(kLoopback);
    ASSERT_TRUE(listener.listen(1));
    auto* stream = new NStream;
    stream->shutdown();
    EXPECT_FALSE(stream->connect("127.0.0.1", listener.getPort(), NSocket::kProtocolTcp));
    stream->release();
}

// ---- UDP ----------------------------------------------------------------------------------

TEST(NUDPStreamTest, SendsDatagramsToItsConnectedPeer)
{
    if (!NStream::isNetworkReady())
        runInitializers();
    auto* receiver = new NBroadcastStream(NBroadcastStream::kReceiver);
    receiver->setBindAddress(kLoopback);
    ASSERT_TRUE(receiver->open(0));
    auto* sender = new NUDPStream;
    ASSERT_TRUE(sender->connect("127.0.0.1", receiver->getLocalPort(), 17));
    EXPECT_EQ(sender->writeRaw("ping", 4), 4);
    char buffer[16] = {};
    EXPECT_EQ(receiver->readRaw(buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "ping");
    EXPECT_EQ(receiver->getPeerPort(), sender->getLocalPort());
    sender->release();
    receiver->release();
}

// ---- broadcast ----------------------------------------------------------------------------

class NBroadcastStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!NStream::isNetworkReady())
            runInitializers();
        receiver = new NBroadcastStream(NBroadcastStream::kReceiver);
        receiver->setBindAddress(kLoopback);
        ASSERT_TRUE(receiver->open(0));
        sender = new NBroadcastStream(NBroadcastStream::kSender);
        // Tests stay on loopback rather than broadcasting to the network.
        sender->setTargetAddress(kLoopback);
        ASSERT_TRUE(sender->open(receiver->getLocalPort()));
    }

    void TearDown() override
    {
        sender->release();
        receiver->release();
    }

    NBroadcastStream* receiver = nullptr;
    NBroadcastStream* sender = nullptr;
};

TEST_F(NBroadcastStreamTest, OneWriteArrivesAsOneDatagramWithItsSender)
{
    EXPECT_EQ(sender->writeRaw("hello", 5), 5);
    EXPECT_EQ(sender->writeRaw("x", 1), 1);
    char buffer[64] = {};
    EXPECT_EQ(receiver->readRaw(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_STREQ(receiver->getPeerAddress().text(), "127.0.0.1");
    EXPECT_EQ(receiver->readRaw(buffer, sizeof buffer), 1);
}

TEST_F(NBroadcastStreamTest, EachSideRefusesTheOtherDirection)
{
    char buffer[4];
    EXPECT_EQ(receiver->writeRaw("no", 2), 0);
    EXPECT_EQ(sender->readRaw(buffer, 4), 0);
    FString line;
    EXPECT_EQ(receiver->readLine(line), 0);
    EXPECT_TRUE(receiver->closeSocket());
}

TEST_F(NBroadcastStreamTest, ShutdownWakesABlockedReceiver)
{
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        receiver->shutdown();
    });
    char buffer[4];
    EXPECT_EQ(receiver->readRaw(buffer, 4), 0);
    stopper.join();
}

}  // namespace
