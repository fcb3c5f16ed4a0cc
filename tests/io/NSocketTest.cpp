#include "io/NSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/FInitializer.h"
#include "io/NAddressLookupImp.h"
#include "io/NServer.h"
#include "io/NStream.h"
#include "WaitFor.h"

namespace {

constexpr uint32 kLoopback = 0x7F000001u;

// A listening socket on loopback and a client socket connected to it.
class NSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(listener.create(NSocket::kFamilyInet, NSocket::kTypeStream, NSocket::kProtocolTcp), 0);
        ASSERT_TRUE(listener.bind(kLoopback, 0));
        ASSERT_TRUE(listener.listen(4));
        uint32 address = 0;
        ASSERT_EQ(listener.getLocalAddress(address, port), 0);
        EXPECT_EQ(address, kLoopback);
        ASSERT_EQ(client.create(NSocket::kFamilyInet, NSocket::kTypeStream, NSocket::kProtocolTcp), 0);
        ASSERT_TRUE(client.connect(kLoopback, port));
    }

    NSocket listener;
    NSocket client;
    uint16 port = 0;
};

TEST_F(NSocketTest, AcceptNamesThePeerAndTheConnectionCarriesBytes)
{
    uint32 address = 0;
    uint16 peerPort = 0;
    NSocket* accepted = listener.accept(&address, &peerPort, false);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(address, kLoopback);
    uint32 local = 0;
    uint16 localPort = 0;
    ASSERT_EQ(client.getLocalAddress(local, localPort), 0);
    EXPECT_EQ(peerPort, localPort);
    EXPECT_EQ(client.send("hi", 2), 2);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(accepted->receive(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 4), std::string("hi\0\0", 4));  // the rest zero-filled
    accepted->release();
}

TEST_F(NSocketTest, WaitPollsWithMinusOneAndBlocksWithZeroUntilReady)
{
    NSocket* accepted = listener.accept(nullptr, nullptr, false);
    ASSERT_NE(accepted, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(accepted->wait(NSocket::kWaitReadable, -1));  // nothing is sent yet: a wait would not end
    EXPECT_LT(std::chrono::steady_clock::now() - start, tw::test::kNoProgress);
    EXPECT_FALSE(accepted->wait(NSocket::kWaitReadable, 30));
    std::thread sender([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client.send("x", 1);
    });
    EXPECT_TRUE(accepted->wait(NSocket::kWaitReadable, 0));
    EXPECT_TRUE(accepted->wait(NSocket::kWaitWritable, -1));
    EXPECT_TRUE(accepted->wait(7, -1));  // an unknown kind does not wait
    sender.join();
    accepted->release();
}

TEST_F(NSocketTest, AClonedSocketClosesOnceAndKeepsTheConnectionUntilTheLastHandle)
{
    auto* copy = static_cast<NSocket*>(client.clone());
    EXPECT_EQ(copy->getDescriptor(), client.getDescriptor());
    copy->release();
    // Dropping the clone left the connection standing.
    EXPECT_FALSE(client.isClosed());
    EXPECT_EQ(client.send("a", 1), 1);

    auto* second = static_cast<NSocket*>(client.clone());
    second->close();
    EXPECT_TRUE(client.isClosed());
    client.close();  // a second close does nothing
    second->close();
    EXPECT_LT(client.send("a", 1), 0);
    second->release();
}

TEST_F(NSocketTest, CloseFromAnotherThreadWakesAWaitingNonBlockingAccept)
{
    NSocket* own = listener.accept(nullptr, nullptr, false);  // the client's own connection
    ASSERT_NE(own, nullptr);
    own->release();
    ASSERT_EQ(listener.setNonBlocking(true), 0);
    EXPECT_EQ(listener.accept(nullptr, nullptr, false), nullptr);  // nothing pending
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        listener.close();
    });
    EXPECT_EQ(listener.accept(nullptr, nullptr, true), nullptr);
    closer.join();
}

TEST_F(NSocketTest, SendingToAClosedPeerFailsWithoutASignal)
{
    NSocket* accepted = listener.accept(nullptr, nullptr, false);
    ASSERT_NE(accepted, nullptr);
    accepted->release();
    // The first send may still be taken; later ones meet the reset, and no
    // SIGPIPE ends the process.
    int64 result = 0;
    tw::test::waitUntil(
        [&] {
            result = client.send("data", 4);
            return result < 0;
        },
        tw::test::kNoProgress, std::chrono::milliseconds(2));
    EXPECT_LT(result, 0);
}

TEST(NSocketBasics, WithoutDescriptorAddressesFailAndModesAreRecorded)
{
    NSocket socket;
    uint32 address = 1;
    uint16 port = 1;
    EXPECT_EQ(socket.getPeerAddress(address, port), NSocket::kAddressFailed);
    EXPECT_EQ(port, 0);
    EXPECT_EQ(socket.getLocalAddress(address, port), NSocket::kAddressFailed);
    EXPECT_EQ(socket.setNonBlocking(true), 0);
    ASSERT_EQ(socket.create(NSocket::kFamilyInet, NSocket::kTypeDatagram, 0), 0);
    EXPECT_TRUE(socket.isNonBlocking());
    EXPECT_EQ(socket.create(99, NSocket::kTypeStream, 0), NSocket::kCreateFailed);
    EXPECT_EQ(socket.getReceiveBufferSize(), 0);
}

TEST(NSocketBasics, BufferSizesCanBeSetAndRead)
{
    NSocket socket;
    ASSERT_EQ(socket.create(NSocket::kFamilyInet, NSocket::kTypeStream, NSocket::kProtocolTcp), 0);
    EXPECT_EQ(socket.setReceiveBufferSize(65536), 0);
    EXPECT_GE(socket.getReceiveBufferSize(), 65536);
    EXPECT_EQ(socket.setSendBufferSize(32768), 0);
    EXPECT_GE(socket.getSendBufferSize(), 32768);
}

// ---- NServer -------------------------------------------------------------------------------

TEST(NServerTest, ListensAcceptsAndTellsItsPort)
{
    if (!NStream::isNetworkReady())
        runInitializers();
    NServer server(0, NSocket::kProtocolTcp);
    server.setBindAddress(kLoopback);
    EXPECT_EQ(server.getState(), NServer::kCreated);
    ASSERT_TRUE(server.listen(5));
    EXPECT_EQ(server.getState(), NServer::kListening);
    const uint16 port = server.getPort();
    ASSERT_NE(port, 0);
    auto* client = new NStream;
    ASSERT_TRUE(client->connect("127.0.0.1", port, NSocket::kProtocolTcp));
    NStream* accepted = server.accept();
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->getPeerPort(), client->getLocalPort());
    accepted->release();
    client->release();
    EXPECT_STREQ(server.getAddress().text(), "127.0.0.1");
}

TEST(NServerTest, AListenOnAPortInUseFailsAndClosesTheSocket)
{
    NServer first(0, NSocket::kProtocolTcp);
    first.setBindAddress(kLoopback);
    ASSERT_TRUE(first.listen(5));
    NServer second(first.getPort(), NSocket::kProtocolTcp);
    second.setBindAddress(kLoopback);
    EXPECT_FALSE(second.listen(5));
    EXPECT_EQ(second.getState(), NServer::kClosed);
    EXPECT_TRUE(second.getSocket().isClosed());
    EXPECT_FALSE(second.listen(5));
}

TEST(NServerTest, CloseFromAnotherThreadMakesABlockedAcceptAnswerNull)
{
    NServer server(0, NSocket::kProtocolTcp);
    server.setBindAddress(kLoopback);
    ASSERT_TRUE(server.listen(5));
    std::thread closer([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        server.close();
    });
    EXPECT_EQ(server.accept(), nullptr);
    closer.join();
    EXPECT_EQ(server.getState(), NServer::kClosed);
}

// ---- NAddressLookupImp ---------------------------------------------------------------------

TEST(NAddressLookupImpTest, ListsEachAddressOnceWithinTheCapacity)
{
    auto* lookup = new NAddressLookupImp;
    const char* addresses[NAddressLookupImp::kMaxAddresses + 1] = {};
    const char* name = nullptr;
    ASSERT_EQ(lookup->getLocalAddresses(addresses, NAddressLookupImp::kMaxAddresses + 1, &name), 0);
    ASSERT_NE(name, nullptr);
    int32 count = 0;
    while (addresses[count])
        ++count;
    EXPECT_GE(count, 1);
    // Asked again: the same list, not doubled.
    const char* again[NAddressLookupImp::kMaxAddresses + 1] = {};
    ASSERT_EQ(lookup->getLocalAddresses(again, NAddressLookupImp::kMaxAddresses + 1, &name), 0);
    int32 second = 0;
    while (again[second])
        ++second;
    EXPECT_EQ(second, count);
    for (int32 i = 0; i < second; ++i) {
        for (int32 k = i + 1; k < second; ++k)
            EXPECT_STRNE(again[i], again[k]);
    }
    // A capacity of one has room for the final null only.
    const char* none[1] = {"sentinel"};
    EXPECT_EQ(lookup->getLocalAddresses(none, 1, &name), 0);
    EXPECT_EQ(none[0], nullptr);
    EXPECT_EQ(lookup->getLocalAddresses(none, 0, &name), 1);
    EXPECT_EQ(name, nullptr);
    lookup->release();
}

TEST(NAddressLookupImpTest, AnswersItsInterface)
{
    auto* lookup = new NAddressLookupImp;
    void* face = nullptr;
    ASSERT_EQ(lookup->queryInterface(INetAddressLookup::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<INetAddressLookup*>(lookup));
    static_cast<INetAddressLookup*>(face)->release();
    lookup->release();
}

}  // namespace
