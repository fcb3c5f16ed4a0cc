/*
 * Tests the messenger from its wire format upward: frames written to and read from memory streams,
 * presence datagrams built and parsed as text, then whole messengers talking over loopback. Both
 * ends of a connection live in this one process, so a message sent over the network comes back to
 * a recorder in the same process. It reaches that recorder through the FMessenger queue, which is
 * why tests that expect a delivery pump processMessages on their own thread while they wait. The
 * fixture owns the messengers and the recorder and takes them down in a fixed order. The last
 * tests use raw sockets, a lowered descriptor limit and a replaced recv to bring about the
 * crowding, shortage and timing that a real messenger seldom meets on demand.
 */
#include "io/NMessenger.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/CmString.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "io/FMemoryStream.h"
#include "io/FUrl.h"
#include "io/FUrlHandler.h"
#include "io/NFrameCollector.h"
#include "io/NMessage.h"
#include "io/NServer.h"
#include "io/NSocket.h"
#include "io/NStream.h"
#include "io/NUrlMsgHandler.h"
#include "platform/DescriptorLimit.h"
#include "WaitFor.h"

namespace {

using Bytes = std::vector<uint8>;

constexpr uint32 kLoopback = 0x7F000001u;
// A frame reaches the recorder only when this name is both registered with FMessenger, which SetUp
// does, and allowed on the receiving messenger with allowReceiver.
constexpr const char* kTestReceiver = "NMessengerTest Receiver";
// A frame time-out that no test run outlasts.
constexpr int32 kNeverWithinATest = int32(10 * tw::test::kNoProgress.count());

// Checks before it runs the initializers, so tests can call it in whatever order they run, alone
// or together, without setting the network up twice.
void ensureNetwork()
{
    if (!NStream::isNetworkReady())
        runInitializers();
}

// Copies from the first byte to the stream's size, wherever its position stands. A null data
// pointer gives an empty vector, so no pointer arithmetic is done on it.
Bytes contentOf(const FMemoryStream& stream)
{
    const uint8* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// A stream positioned at the start of the bytes, for the frame reader.
struct BytesStream
{
    explicit BytesStream(const Bytes& bytes)
    {
        // Frames hold their integers big-endian, so the stream must be set to that before
        // readFrame takes the first length from it.
        stream.byteOrder = FStreamer::kBigEndian;
        // The cut of 0 bytes in DropsDamagedFrames comes through here: data() of an empty vector
        // may be null, so nothing is written then.
        if (!bytes.empty())
            stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
        // Writing leaves the position behind the last byte; without the rewind the reader would
        // start at the end and find nothing.
        stream.rewind();
    }
    FMemoryStream stream;
};

// Borrows the message: the caller still has to release it. A null receiver gives a frame whose
// name length is 0. A failed write is recorded by EXPECT_TRUE, but the bytes written so far are
// still returned.
Bytes frameOf(const char* receiver, FMessage* message)
{
    FMemoryStream stream;
    EXPECT_TRUE(NMessenger::writeFrame(stream, receiver, message));
    return contentOf(stream);
}

// Writes the most significant byte first. The cast to unsigned comes before the shift, so a
// negative value is taken as its bit pattern. For example, 50001 is 0x0000C351 and becomes 00 00
// C3 51.
void appendInt32(Bytes& bytes, int32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8>(static_cast<uint32>(value) >> shift));
}

// The length counts the closing zero byte, which is written too: "Hi" becomes 00 00 00 03, then
// 'H', 'i', 00, seven bytes in all.
void appendText(Bytes& bytes, const char* text)
{
    appendInt32(bytes, static_cast<int32>(std::strlen(text) + 1));
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
}

// A free UDP port on loopback, for a messenger's presence datagrams.
uint16 freeUdpPort()
{
    NSocket socket;
    socket.create(NSocket::kFamilyInet, NSocket::kTypeDatagram, 0);
    // Port 0 lets the system choose a free port. It must be read back before the socket is closed,
    // as the closed socket has no address any more.
    socket.bind(kLoopback, 0);
    uint32 address = 0;
    uint16 port = 0;
    socket.getLocalAddress(address, port);
    socket.close();
    return port;
}

// Pumps the main loop until the condition holds or the time is up.
bool deliverUntil(const std::function<bool()>& condition, int32 milliseconds = int(tw::test::kNoProgress.count()))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        // Pumped on the test's own thread: the recorder is not locked, so its notify has to run on
        // the thread that also looks at what it received.
        FMessenger::instance()->processMessages();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more round after the deadline, so a message that came in during the last sleep still
    // counts, and so a time of 0 still pumps once.
    FMessenger::instance()->processMessages();
    return condition();
}

// Keeps a copy of every message it is sent.
class Recorder : public CmObject
{
public:
    // Gives back the clones that notify made; pointers handed out by first() are dead from here
    // on.
    ~Recorder() override
    {
        for (FMessage* message : received)
            message->release();
    }
    // Stores a clone and leaves the original alone, since the sender may release or change it
    // after this call. That is why tests can look at attributes long after delivery.
    int32 notify(FMessage* message) override
    {
        received.push_back(static_cast<FMessage*>(message->clone()));
        return 1;
    }
    int32 count(const char* id) const
    {
        int32 found = 0;
        for (FMessage* message : received)
            if (message->is(id))
                ++found;
        return found;
    }
    // Returns the earliest arrival with this id, or null when there is none. The pointer is
    // borrowed from the recorder, so the caller must not release it.
    FMessage* first(const char* id) const
    {
        for (FMessage* message : received)
            if (message->is(id))
                return message;
        return nullptr;
    }
    // Owned clones in order of arrival. There is no lock: notify appends here while tests iterate,
    // so both must stay on one thread.
    std::vector<FMessage*> received;
};

// The same text may be stored as a CmString object or as a plain string, so both forms are tried,
// the object first. An absent attribute reads as "", which a test cannot tell from an empty one.
std::string stringAttr(FMessage* message, const char* name)
{
    CmObject* object = message->getObjectAttr(name);
    if (object && object->isKindOf("CmString"))
        return static_cast<CmString*>(object)->text();
    const char* text = message->getStringAttr(name);
    return text ? text : "";
}

// ---- frames ----------------------------------------------------------------------------

TEST(NMessengerFrameTest, WritesTheNameTheZeroAndTheMessageBigEndian)
{
    auto* message = new FMessage("Hi");
    // Eight different bytes, so a swapped or shortened integer shows up at the exact place where
    // it went wrong.
    message->setIntAttr("n", 0x0102030405060708LL);
    const Bytes written = frameOf("Rx", message);
    message->release();

    // Built by hand rather than with the writer, so the layout itself is pinned: name 4+3 bytes,
    // zero 4, id 4+3, attribute count 4, attribute name 4+2, value tag 2, value 8, together 38
    // bytes.
    Bytes expected;
    appendText(expected, "Rx");
    appendInt32(expected, 0);
    appendText(expected, "Hi");
    appendInt32(expected, 1);  // attributes
    appendText(expected, "n");
    expected.insert(expected.end(), {0x00, 0x01});  // an integer value
    expected.insert(expected.end(), {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(written, expected);
}

TEST(NMessengerFrameTest, WithoutANameTheLengthIsZero)
{
    auto* message = new FMessage("Hi");
    const Bytes written = frameOf(nullptr, message);
    message->release();
    Bytes expected;
    // The first zero is the name's length and the second is the int32 that follows any name. A
    // frame without a name therefore starts with eight zero bytes, and the second four must not be
    // left out.
    appendInt32(expected, 0);
    appendInt32(expected, 0);
    appendText(expected, "Hi");
    appendInt32(expected, 0);
    EXPECT_EQ(written, expected);
}

TEST(NMessengerFrameTest, ReadsBackNameIdAndAttributesOfStringsAndMessages)
{
    auto* message = new FMessage("Greeting");
    message->setIntAttr("count", -5);
    message->setStringAttr("text", "hello");
    message->setObjectAttr("object", new CmString("world"), 1);
    message->setObjectAttr("inner", new FMessage("Inner"), 1);
    BytesStream input(frameOf("Somebody", message));
    // The frame is turned into bytes before the message is released, so what is read back below
    // can only come from those bytes and not from objects shared with the original.
    message->release();

    FString name;
    FMessage* read = NMessenger::readFrame(input.stream, name);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(name.text(), "Somebody");
    EXPECT_TRUE(read->is("Greeting"));
    EXPECT_EQ(read->getIntAttr("count"), -5);
    EXPECT_EQ(stringAttr(read, "text"), "hello");
    EXPECT_EQ(stringAttr(read, "object"), "world");
    CmObject* inner = read->getObjectAttr("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(static_cast<FMessage*>(inner)->is("Inner"));
    read->release();
}

TEST(NMessengerFrameTest, RefusesFramesThatWouldCreateOtherClasses)
{
    auto* message = new FMessage("Greeting");
    // frameOf expects the write to succeed, so it is the reader that turns the frame down: strings
    // and messages are accepted as attribute objects in the test above, an FUrl is not.
    message->setObjectAttr("url", new FUrl("stmp://10.0.0.1:7000/"), 1);
    BytesStream input(frameOf("Somebody", message));
    message->release();
    FString name;
    EXPECT_EQ(NMessenger::readFrame(input.stream, name), nullptr);
}

TEST(NMessengerFrameTest, DropsDamagedFrames)
{
    auto* message = new FMessage("Greeting");
    message->setStringAttr("text", "hello");
    const Bytes good = frameOf("Rx", message);
    message->release();

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes marker = good;
    // Index 10 is the last byte of that int32: bytes 0 to 3 hold the name length, 4 to 6 hold "Rx"
    // and its zero, and 7 to 10 hold the marker, big-endian.
    marker[4 + 3 + 3] = 1;  // the int32 after the name reads 1
    cases.push_back({"a marker other than 0", marker});
    // The cuts fall before the first byte, inside the name length, inside the marker (byte 9 of 7
    // to 10), in the middle, and just one byte short of a good frame.
    for (size_t cut : {size_t(0), size_t(3), size_t(9), good.size() / 2, good.size() - 1})
        cases.push_back({"a frame cut short", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    Bytes negative = good;
    // The length 00 00 00 03 becomes FF 00 00 03, which is -16777213 as an int32; it must be
    // refused before it is used as a size.
    negative[0] = 0xFF;  // a negative name length
    cases.push_back({"a negative name length", negative});

    for (const Case& entry : cases) {
        BytesStream input(entry.bytes);
        FString name;
        FMessage* read = NMessenger::readFrame(input.stream, name);
        EXPECT_EQ(read, nullptr) << entry.what << " (" << entry.bytes.size() << " bytes)";
        if (read)
            read->release();
    }
}

TEST(NMessengerFrameTest, AnOverlongNameIsSkippedAndReadsAsEmpty)
{
    Bytes bytes;
    appendInt32(bytes, 50001);
    // Exactly as many bytes as the length promises. The reader has to skip all 50001 of them to
    // land on the marker; stopping earlier would make it read "xxxx" as the marker and drop the
    // frame.
    bytes.insert(bytes.end(), 50001, 'x');
    appendInt32(bytes, 0);
    appendText(bytes, "Hi");
    appendInt32(bytes, 0);
    BytesStream input(bytes);
    // Starts with a value so the test can tell a name that was cleared from one that was merely
    // left untouched.
    FString name("stale");
    FMessage* read = NMessenger::readFrame(input.stream, name);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(read->is("Hi"));
    read->release();
}

TEST(NMessengerFrameTest, AFrameLargerThanTheCapIsDropped)
{
    auto* message = new FMessage("Big");
    // The text alone is as long as the cap, so with the name, the id and the length fields around
    // it the frame is certain to exceed it. The writer has no such limit: frameOf expects it to
    // succeed.
    const std::string big(static_cast<size_t>(NMessenger::kMaxFrameBytes), 'b');
    message->setStringAttr("text", big.c_str());
    BytesStream input(frameOf("Rx", message));
    message->release();
    FString name;
    EXPECT_EQ(NMessenger::readFrame(input.stream, name), nullptr);
}

TEST(NMessengerFrameTest, AFrameMustArriveWithinItsTime)
{
    ensureNetwork();
    NServer server(0, NSocket::kProtocolTcp);
    server.setBindAddress(kLoopback);
    ASSERT_TRUE(server.listen(1));
    auto* client = new NStream;
    ASSERT_TRUE(client->connect("127.0.0.1", server.getPort(), NSocket::kProtocolTcp));
    // The connection already waits in the listener's queue, so accept can run on the same thread
    // after connect without blocking for good.
    NStream* accepted = server.accept();
    ASSERT_NE(accepted, nullptr);
    // A name of 100 bytes, sent one byte now and then: every receive is
    // quick, the whole would take seconds.
    std::atomic<bool> done{false};
    std::atomic<int32> sent{0};
    std::thread trickle([&] {
        Bytes head;
        appendInt32(head, 100);
        client->writeRaw(head.data(), 4);
        // At one byte every 50 ms the name takes about 5 seconds, while the read below is given
        // 300 ms, time for some six bytes. A limit applied to single receives would never be
        // reached.
        for (; sent < 100 && !done; ++sent) {
            client->writeRaw("x", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    FString name;
    FMessage* read = NMessenger::readFrame(*accepted, name, 300);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Taken before done is set, as the other thread goes on counting until it sees the flag.
    const int32 sentWhenGivenUp = sent;
    done = true;
    // The thread writes to client, so it has to end before client is released below; done makes it
    // leave its loop at the next check.
    trickle.join();
    EXPECT_EQ(read, nullptr);
    // The lower bound shows that the read really waited rather than failing at once; it leaves 50
    // ms of slack under the limit of 300.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(sentWhenGivenUp, 100) << "the read gave up before the whole name came, however slowly it came";
    accepted->release();
    client->release();
}

// What the connections' reader sees as bytes arrive: every part of a good
// frame is incomplete, the whole is read, and damage shows at once.
TEST(NMessengerFrameTest, ReceivedBytesAreIncompleteReadOrDamaged)
{
    auto* message = new FMessage("Greeting");
    message->setStringAttr("text", "hello");
    const Bytes good = frameOf("Rx", message);
    message->release();
    auto* refused = new FMessage("Greeting");
    refused->setObjectAttr("url", new FUrl("stmp://10.0.0.1:7000/"), 1);
    // A complete frame, but with an FUrl inside. More bytes could not repair it, so it must be
    // told apart from one that is still arriving.
    const Bytes other = frameOf("Rx", refused);
    refused->release();
    Bytes marker = good;
    marker[4 + 3 + 3] = 1;
    Bytes tooLong;
    // Only the four length bytes are given. The answer must already be Damaged: a reader that
    // asked for more would collect bytes for a frame it can never accept.
    appendInt32(tooLong, int32(NMessenger::kMaxFrameBytes));  // a name longer than any frame may be

    struct Case
    {
        const char* what;
        Bytes bytes;
        NMessenger::FrameState state;
    };
    std::vector<Case> cases = {
        {"whole", good, NMessenger::FrameState::Read},
        {"another class", other, NMessenger::FrameState::Damaged},
        {"a marker other than 0", marker, NMessenger::FrameState::Damaged},
        {"a name past the cap", tooLong, NMessenger::FrameState::Damaged},
    };
    // Covers each length from 0 to one byte short of the whole, so no cut inside a length, a text
    // or a value may be mistaken for damage.
    for (size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"a part", Bytes(good.begin(), good.begin() + static_cast<long>(cut)),
                         NMessenger::FrameState::Incomplete});
    for (const Case& entry : cases) {
        FString name;
        FMessage* read = nullptr;
        EXPECT_EQ(NMessenger::readReceivedFrame(entry.bytes.data(), static_cast<int64>(entry.bytes.size()), name, read),
                  entry.state)
            << entry.what << " (" << entry.bytes.size() << " bytes)";
        // The message pointer is set in the Read state alone; in the other two it stays null, so a
        // caller has nothing to release.
        EXPECT_EQ(read != nullptr, entry.state == NMessenger::FrameState::Read) << entry.what;
        if (read) {
            EXPECT_TRUE(read->is("Greeting"));
            EXPECT_STREQ(name.text(), "Rx");
            read->release();
        }
    }
}

// ---- presence datagrams ------------------------------------------------------------------

TEST(NMessengerDatagramTest, TheHelloPrefixIsTwentyFourBytesEndingInASpace)
{
    const std::string prefix = NMessenger::kHelloPrefix;
    // An assertion that ends the test, because back() on an empty string is undefined.
    ASSERT_EQ(prefix.size(), 24u);
    EXPECT_EQ(prefix.back(), ' ');
}

TEST(NMessengerDatagramTest, AGoodbyeIsTheKindFollowedByTheFields)
{
    // A space separates the fields, so spaces inside a name or version are written as underscores.
    // The program name follows "bye bye" directly, whereas the hello prefix ends in a space of its
    // own. The addresses come last because their number varies.
    const FString text = NMessenger::makeDatagram(false, "My App", "1.0 b", 6991, "mac1", {FString("10.0.0.5")});
    EXPECT_STREQ(text.text(), "bye byeMy_App 1.0_b 6991 mac1 10.0.0.5");

    const FString hello =
        NMessenger::makeDatagram(true, "P", "2", 65535, "host", {FString("10.0.0.5"), FString("192.168.1.2")});
    EXPECT_EQ(std::string(hello.text()), std::string(NMessenger::kHelloPrefix) + "P 2 65535 host 10.0.0.5 192.168.1.2");
}

TEST(NMessengerDatagramTest, ReadsEveryFieldBack)
{
    const FString text = NMessenger::makeDatagram(true, "My App", "1.0 b", 7000, "mac1",
                                                  {FString("10.0.0.5"), FString("10.0.0.6")});
    NPresence presence;
    // The length includes the closing zero. The parser turns underscores back into spaces, so
    // My_App on the wire reads as "My App".
    ASSERT_TRUE(NMessenger::parseDatagram(text.text(), text.length() + 1, presence));
    EXPECT_EQ(presence.kind, NPresence::kHello);
    EXPECT_STREQ(presence.programName.text(), "My App");
    EXPECT_STREQ(presence.programVersion.text(), "1.0 b");
    EXPECT_EQ(presence.port, 7000);
    EXPECT_STREQ(presence.hostName.text(), "mac1");
    ASSERT_EQ(presence.addresses.size(), 2u);
    EXPECT_STREQ(presence.addresses[1].text(), "10.0.0.6");
}

TEST(NMessengerDatagramTest, AcceptsOrIgnoresTexts)
{
    const std::string hello = NMessenger::kHelloPrefix;
    struct Case
    {
        std::string text;
        bool accepted;
        int32 port;
    };
    // Name, version, port and host are required, addresses are not. Spaces around the text are
    // tolerated, other leading characters are not, and the kind is case-sensitive. The port is
    // read up to the first non-digit, so 7000x gives 7000, and cut to 16 bits, so 70000 gives
    // 70000 - 65536 = 4464, but 0, negative numbers and 99999999999999 are refused. In the last
    // case the empty field takes the port's place, so the text is refused.
    const std::vector<Case> cases = {
        {"bye byeA B 6991 host", true, 6991},
        {"bye bye", false, 0},
        {"bye byeA B 6991", false, 0},
        {" " + hello + "A B 6991 host ", true, 6991},
        {"x" + hello + "A B 6991 host", false, 0},
        {"Bye byeA B 6991 host", false, 0},
        {"bye byeA B 0 host", false, 0},
        {"bye byeA B abc host", false, 0},
        {"bye byeA B -4 host", false, 0},
        {"bye byeA B 7000x host", true, 7000},
        {"bye byeA B 70000 host", true, 70000 & 0xFFFF},
        {"bye byeA B 99999999999999 host", false, 0},
        // Two spaces make an empty field: here the empty version.
        {"bye byeA  6991 host", true, 6991},
        {"bye byeA B  6991 host", false, 0},
    };
    for (const Case& entry : cases) {
        NPresence presence;
        const bool accepted = NMessenger::parseDatagram(entry.text.c_str(), int64(entry.text.size() + 1), presence);
        EXPECT_EQ(accepted, entry.accepted) << entry.text;
        // The port is compared only for accepted texts; the 0 in the refused cases is just a
        // filler.
        if (accepted && entry.accepted) {
            EXPECT_EQ(presence.port, entry.port) << entry.text;
        }
    }
}

TEST(NMessengerDatagramTest, OnlyTheFirstKilobyteAndTheTextBeforeANulCount)
{
    std::string text = "bye byeA B 6991 host";
    // The zero is added as a one-character string, and the call passes data() with the full size,
    // so the parser really is given the tail it has to ignore.
    std::string withTail = text + std::string(1, '\0') + "garbage";
    NPresence presence;
    ASSERT_TRUE(NMessenger::parseDatagram(withTail.data(), int64(withTail.size()), presence));
    EXPECT_STREQ(presence.hostName.text(), "host");

    // The length passed in covers no zero byte here, so only the cap can end the text. The 20
    // characters of text and one space are counted first, which leaves kMaxDatagram - 21
    // characters for the single address.
    std::string longText = text + " " + std::string(2000, '1');
    ASSERT_TRUE(NMessenger::parseDatagram(longText.data(), int64(longText.size()), presence));
    ASSERT_EQ(presence.addresses.size(), 1u);
    EXPECT_EQ(presence.addresses[0].length(), NMessenger::kMaxDatagram - int32(text.size()) - 1);
}

// ---- the messenger ----------------------------------------------------------------------

class NMessengerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureNetwork();
        recorder = new Recorder;
        ASSERT_TRUE(FMessenger::instance()->registerReceiver(kTestReceiver, recorder));
    }

    void TearDown() override
    {
        // The messengers go first, while the recorder is still registered and alive, so that one
        // of them that still has something to deliver does not meet a dead receiver.
        for (NMessenger* messenger : messengers)
            messenger->release();
        FMessenger::instance()->unregisterReceiver(kTestReceiver);
        // Unregistering ends new deliveries by name; what is already queued for the recorder has
        // to be dropped as well before its reference is given up.
        FMessenger::instance()->removePending(recorder);
        recorder->release();
    }

    NMessenger* make()
    {
        auto* messenger = new NMessenger;
        // Message port 0 lets the system choose at start, and a presence port of its own keeps two
        // messengers in one test from competing for the same one.
        messenger->setPorts(0, freeUdpPort());
        // The fixture holds the reference from here on and releases it in TearDown, so tests must
        // not release the result themselves.
        messengers.push_back(messenger);
        return messenger;
    }

    // Starts both; the receiver takes kTestReceiver from the network and the
    // sender knows it as a peer.
    bool startLinked(NMessenger* sender, NMessenger* receiver)
    {
        if (!sender->start() || !receiver->start())
            return false;
        // Done after both have started, because getPort gives the real port only then. The link
        // goes one way: the receiver is not told about the sender.
        receiver->allowReceiver(kTestReceiver);
        sender->addPeer("127.0.0.1", receiver->getPort());
        return true;
    }

    // A hello that carries this machine's own name is ignored, so a test that plays another
    // instance needs a different one. The added text makes the name longer, so it cannot be equal
    // in upper or lower case either.
    std::string otherHost() const { return "not-" + std::string(NMessenger().getLocalHostName().text()) + "-x"; }

    Recorder* recorder = nullptr;
    std::vector<NMessenger*> messengers;
};

TEST_F(NMessengerTest, NothingListensOrSendsUntilStarted)
{
    NMessenger* messenger = make();
    EXPECT_FALSE(messenger->isStarted());
    EXPECT_EQ(messenger->getPort(), 0);
    // A peer is known, so if nothing is sent below, it is because the messenger was not started
    // and not for want of an address.
    messenger->addPeer("127.0.0.1", 9);
    auto* message = new FMessage("Ping");
    messenger->sendToAll(kTestReceiver, message);
    message->release();
    EXPECT_EQ(NMessenger::getSenderThreadCount(), 0);
}

TEST_F(NMessengerTest, StartsOnLoopbackOnceAndStops)
{
    NMessenger* messenger = make();
    ASSERT_TRUE(messenger->start());
    EXPECT_EQ(messenger->getBindAddress(), kLoopback);
    const uint16 port = messenger->getPort();
    EXPECT_NE(port, 0);
    // A second start reports success and changes nothing; the port compared below would differ had
    // the messenger opened a new listener.
    EXPECT_TRUE(messenger->start());
    EXPECT_EQ(messenger->getPort(), port);
    NStream probe;
    EXPECT_TRUE(probe.connect("127.0.0.1", port, NSocket::kProtocolTcp));
    probe.closeSocket();
    messenger->stop();
    EXPECT_FALSE(messenger->isStarted());
}

TEST_F(NMessengerTest, ASettingNamesTheInterfaceToServe)
{
    FDefaults* settings = FDefaultPool::instance()->getGroup(NMessenger::kSettingsGroup, 0, true);
    ASSERT_NE(settings, nullptr);
    settings->setString(NMessenger::kInterfaceKey, "127.0.0.2");
    NMessenger* messenger = make();
    const bool started = messenger->start();
    // Removed before the first assertion that could leave the test, since the settings pool is
    // shared and the setting would otherwise move later messengers to 127.0.0.2.
    FDefaultPool::instance()->removeGroup(NMessenger::kSettingsGroup, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(messenger->getBindAddress(), 0x7F000002u);
    NStream elsewhere;
    EXPECT_FALSE(elsewhere.connect("127.0.0.1", messenger->getPort(), NSocket::kProtocolTcp));
    NStream there;
    EXPECT_TRUE(there.connect("127.0.0.2", messenger->getPort(), NSocket::kProtocolTcp));
    there.closeSocket();
}

TEST_F(NMessengerTest, ATakenPortMakesStartFailAndAnnounces65535)
{
    NServer blocker(0, NSocket::kProtocolTcp);
    blocker.setBindAddress(kLoopback);
    ASSERT_TRUE(blocker.listen(1));
    NMessenger* messenger = make();
    // The blocker still listens on this port and stays in scope to the end of the test, so the
    // messenger cannot bind it.
    messenger->setPorts(blocker.getPort(), freeUdpPort());
    EXPECT_FALSE(messenger->start());
    EXPECT_EQ(messenger->getPort(), 65535);
}

TEST_F(NMessengerTest, TwoMessengersPassAMessageByReceiverName)
{
    NMessenger* sender = make();
    NMessenger* receiver = make();
    ASSERT_TRUE(startLinked(sender, receiver));

    auto* message = new FMessage("Ping");
    message->setIntAttr("value", 42);
    message->setObjectAttr("text", new CmString("over the wire"), 1);
    sender->sendToAll(kTestReceiver, message);
    // Released right after the call, while the sending may still be under way: sendToAll may not
    // rely on the caller's reference.
    message->release();

    ASSERT_TRUE(deliverUntil([&] { return recorder->count("Ping") == 1; }));
    FMessage* arrived = recorder->first("Ping");
    EXPECT_EQ(arrived->getIntAttr("value"), 42);
    EXPECT_EQ(stringAttr(arrived, "text"), "over the wire");
    // The sender set neither of the two remote attributes; they are added on the receiving side
    // from the connection.
    EXPECT_EQ(stringAttr(arrived, "kMsgRemoteIPAddr"), "127.0.0.1");
    EXPECT_GT(arrived->getIntAttr("kMsgRemotePort"), 0);
    // No clock was set on either messenger here, so no stamp may appear; EachSendStampsItsOwnCopy
    // checks the opposite.
    EXPECT_FALSE(arrived->hasAttr("iTcK"));
}

TEST_F(NMessengerTest, OnlyReceiversAllowedForTheNetworkAreReached)
{
    NMessenger* sender = make();
    NMessenger* receiver = make();
    ASSERT_TRUE(startLinked(sender, receiver));
    // Registered locally, but not for the network.
    auto* secret = new Recorder;
    // The name exists locally, so a frame for it could be delivered. What must stop it is that
    // allowReceiver was never called for this name.
    ASSERT_TRUE(FMessenger::instance()->registerReceiver("NMessengerTest Secret", secret));

    auto* refused = new FMessage("Refused");
    sender->sendToAll("NMessengerTest Secret", refused);
    refused->release();
    // The messenger's own name takes nothing but the answer to a hello.
    auto* bye = new FMessage("kNetByeByeMessage");
    bye->setIntAttr("kMsgRemotePort", receiver->getPort());
    // The receiver gets itself as a peer, and the goodbye above names exactly that port. If the
    // goodbye were let through, notify would remove this entry, so finding it later proves the
    // refusal.
    receiver->addPeer("127.0.0.1", receiver->getPort());
    sender->sendToAll(NMessenger::kReceiverName, bye);
    bye->release();
    // Frames are handled in the order their connections came: once this
    // one is through, the others were handled too.
    ASSERT_TRUE(deliverUntil([] { return NMessenger::getSenderThreadCount() == 0; }));
    auto* accepted = new FMessage("Accepted");
    sender->sendToAll(kTestReceiver, accepted);
    accepted->release();
    ASSERT_TRUE(deliverUntil([&] { return recorder->count("Accepted") == 1; }));
    EXPECT_TRUE(secret->received.empty());
    EXPECT_TRUE(receiver->hasPeer("127.0.0.1", receiver->getPort()));

    FMessenger::instance()->unregisterReceiver("NMessengerTest Secret");
    secret->release();
    receiver->disallowReceiver(kTestReceiver);
    EXPECT_FALSE(receiver->isReceiverAllowed(kTestReceiver));
    // Nobody allowed this name explicitly: it is open from the start, since the answer to a hello
    // is addressed to it.
    EXPECT_TRUE(receiver->isReceiverAllowed(NMessenger::kReceiverName));
}

TEST_F(NMessengerTest, TheMessengerForwardsNamedMessagesToItsPeers)
{
    NMessenger* first = make();  // the global one
    // The first messenger made becomes the global one, and posting by name forwards through that
    // one. If another were global, it would have no peer and the count below would stay at 1.
    ASSERT_EQ(NMessenger::getGlobal(), first);
    NMessenger* peer = make();
    ASSERT_TRUE(startLinked(first, peer));

    // Posted locally and, forwarded, received from the peer as well.
    FMessenger::instance()->postByName(kTestReceiver, new FMessage("Forwarded"), true);
    ASSERT_TRUE(deliverUntil([&] { return recorder->count("Forwarded") == 2; }));
    // Of the two arrivals just one may carry a remote address: the local post has none, the copy
    // that went through the peer does.
    int32 remote = 0;
    for (FMessage* message : recorder->received)
        if (message->is("Forwarded") && message->hasAttr("kMsgRemoteIPAddr"))
            ++remote;
    EXPECT_EQ(remote, 1);
}

class TestClock : public NClock
{
public:
    // Counts up before it returns, so the first reading is 101 and a real stamp is greater than
    // 100, which is what the test compares with.
    int64 getCount() override { return ++count; }
    // Atomic because the messengers may ask for the time from several threads at once.
    std::atomic<int64> count{100};
};

TEST_F(NMessengerTest, EachSendStampsItsOwnCopy)
{
    NMessenger* sender = make();
    NMessenger* receiver = make();
    ASSERT_TRUE(sender->start());
    ASSERT_TRUE(receiver->start());
    receiver->allowReceiver(kTestReceiver);
    auto* clock = new TestClock;
    sender->setClock(clock);
    receiver->setClock(clock);
    // Both messengers were given the clock first; the test only drops its own reference and does
    // not use the pointer again.
    clock->release();
    // Two entries for one listening messenger: two jobs at once.
    sender->addPeer("127.0.0.1", receiver->getPort());
    sender->addPeer("localhost", receiver->getPort());

    auto* message = new FMessage("Stamped");
    sender->sendToAll(kTestReceiver, message);
    ASSERT_TRUE(deliverUntil([&] { return recorder->count("Stamped") == 2; }));
    // Two sends work from the same message, so a stamp has to go on a copy; written on the
    // original, one send could change what the other is sending.
    EXPECT_FALSE(message->hasAttr("oTcK"));
    message->release();
    for (FMessage* arrived : recorder->received) {
        EXPECT_GT(arrived->getIntAttr("oTcK"), 100);
        EXPECT_GT(arrived->getIntAttr("iTcK"), 100);
    }
}

TEST_F(NMessengerTest, APeerThatCannotBeReachedIsDropped)
{
    NMessenger* sender = make();
    ASSERT_TRUE(sender->start());
    // The system picks a port for the probe, and the inner block ends the probe's life. Nothing
    // listens on that port afterwards, so the connection is refused at once rather than timing
    // out.
    uint16 closedPort = 0;
    {
        NServer probe(0, NSocket::kProtocolTcp);
        probe.setBindAddress(kLoopback);
        ASSERT_TRUE(probe.listen(1));
        closedPort = probe.getPort();
    }
    sender->addPeer("127.0.0.1", closedPort);
    auto* message = new FMessage("Lost");
    sender->sendToAll(kTestReceiver, message);
    message->release();
    // The failure is noticed where the sending happens, not in sendToAll, so the removal has to be
    // waited for.
    EXPECT_TRUE(deliverUntil([&] { return sender->getPeerCount() == 0; }));
}

TEST_F(NMessengerTest, PeersAreKeptOncePerHostAndPortAndCapped)
{
    NMessenger* messenger = make();
    messenger->addPeer("10.0.0.1", 7000);
    messenger->addPeer("10.0.0.1", 7000);
    EXPECT_EQ(messenger->getPeerCount(), 1);
    messenger->addPeer("10.0.0.1", 7001);
    EXPECT_EQ(messenger->getPeerCount(), 2);
    // A null host, port 0 and a port above 65535 are ignored without a word: the count stays at 2.
    messenger->addPeer(nullptr, 7000);
    messenger->addPeer("10.0.0.2", 0);
    messenger->addPeer("10.0.0.2", 70000);
    EXPECT_EQ(messenger->getPeerCount(), 2);
    messenger->removePeer("10.0.0.1", 7001);
    EXPECT_TRUE(messenger->hasPeer("10.0.0.1", 7000));
    EXPECT_FALSE(messenger->hasPeer("10.0.0.1", 7001));
    // One peer is left at this point, so 201 are offered in all. The test means something as long
    // as kMaxPeers is smaller than that.
    for (int32 port = 1; port <= 200; ++port)
        messenger->addPeer("10.0.0.3", port);
    EXPECT_EQ(messenger->getPeerCount(), NMessenger::kMaxPeers);
}

TEST_F(NMessengerTest, SendingThreadsAreCapped)
{
    // A listener that never accepts: once its queue is full, connections
    // hang until their time limit, and so do the threads that send on them.
    NServer stuck(0, NSocket::kProtocolTcp);
    stuck.setBindAddress(kLoopback);
    // A backlog of 0 asks for the shortest queue, so only a few connections are needed to fill it.
    ASSERT_TRUE(stuck.listen(0));
    NMessenger* sender = make();
    ASSERT_TRUE(sender->start());
    FUrl url("stmp", "127.0.0.1", stuck.getPort(), "", nullptr, nullptr);
    auto* message = new FMessage("Flood");
    int32 most = 0;
    for (int32 i = 0; i < 3 * NMessenger::kMaxSenderThreads; ++i) {
        sender->sendToPeer(&url, kTestReceiver, message);
        // Sampled after each send, since threads may end in between and a single look at the end
        // could miss the peak.
        most = std::max(most, NMessenger::getSenderThreadCount());
    }
    message->release();
    EXPECT_LE(most, NMessenger::kMaxSenderThreads);
    // Without this the upper bound would hold even if no thread had ever been started.
    EXPECT_GE(most, 1);
    stuck.close();
}

TEST_F(NMessengerTest, AnsweringAHelloAddsThePeerFromTheConnection)
{
    NMessenger* messenger = make();
    auto* hello = new FMessage("kSendHalloMsg");
    // The peer is made up of the port named in the message and the address the connection put on
    // it; here the test supplies both and calls notify directly.
    hello->setIntAttr("msgPort", 7000);
    hello->setObjectAttr("kMsgRemoteIPAddr", new CmString("10.0.0.7"), 1);
    EXPECT_TRUE(messenger->notify(hello));
    hello->release();
    EXPECT_TRUE(messenger->hasPeer("10.0.0.7", 7000));

    auto* bye = new FMessage("kNetByeByeMessage");
    // A goodbye for port 7001 is accepted as handled but leaves the entry for 7000 alone, as host
    // and port must both match. The address is a plain string this time and a CmString in the
    // hello above; both forms have to be understood.
    bye->setIntAttr("kMsgRemotePort", 7001);
    bye->setStringAttr("kMsgRemoteIPAddr", "10.0.0.7");
    EXPECT_TRUE(messenger->notify(bye));
    EXPECT_TRUE(messenger->hasPeer("10.0.0.7", 7000));
    bye->setIntAttr("kMsgRemotePort", 7000);
    messenger->notify(bye);
    EXPECT_FALSE(messenger->hasPeer("10.0.0.7", 7000));
    bye->release();

    auto* other = new FMessage("Other");
    EXPECT_FALSE(messenger->notify(other));
    other->release();
}

TEST_F(NMessengerTest, AHelloAddsItsSourceAddressNotTheAddressesItClaims)
{
    NMessenger* messenger = make();
    auto* listener = new Recorder;
    ASSERT_TRUE(messenger->addListener(listener));
    const FString text = NMessenger::makeDatagram(true, "Other App", "2.0", 7000, otherHost().c_str(),
                                                  {FString("10.9.9.9"), FString("10.8.8.8")});
    // The last argument is the address the datagram came from. It becomes the peer, together with
    // the port from the text; the two addresses inside the text are claims and add nothing.
    messenger->handleDatagram(text.text(), text.length() + 1, "127.0.0.5");
    ASSERT_TRUE(deliverUntil([&] { return listener->count("kNetAvailableMessage") == 1; }));
    FMessage* available = listener->first("kNetAvailableMessage");
    EXPECT_EQ(stringAttr(available, "kMsgRemoteIPAddr"), "127.0.0.5");
    EXPECT_EQ(stringAttr(available, "Sender"), otherHost());
    EXPECT_EQ(stringAttr(available, "kNetProgramName"), "Other App");
    EXPECT_EQ(stringAttr(available, "kNetProgramVersion"), "2.0");
    EXPECT_EQ(available->getIntAttr("kMsgRemotePort"), 7000);
    EXPECT_TRUE(messenger->hasPeer("127.0.0.5", 7000));
    EXPECT_FALSE(messenger->hasPeer("10.9.9.9", 7000));
    EXPECT_EQ(messenger->getPeerCount(), 1);

    const FString bye = NMessenger::makeDatagram(false, "Other App", "2.0", 7000, otherHost().c_str(), {});
    // The goodbye is matched by the same source address and port, so the entry made by the hello
    // disappears although the text lists no address.
    messenger->handleDatagram(bye.text(), bye.length() + 1, "127.0.0.5");
    ASSERT_TRUE(deliverUntil([&] { return listener->count("kNetByeByeMessage") == 1; }));
    EXPECT_EQ(messenger->getPeerCount(), 0);

    // The same order as in TearDown: no new messages, then none left in the queue, and only then
    // the reference goes.
    messenger->removeListener(listener);
    FMessenger::instance()->removePending(listener);
    listener->release();
}

TEST_F(NMessengerTest, AHelloFromTheSameHostNameIsIgnoredInAnyCase)
{
    NMessenger* messenger = make();
    FString local = messenger->getLocalHostName();
    ASSERT_FALSE(local.isEmpty());
    // Changes only the case of the name, so a plain comparison of bytes would take this for
    // another host wherever the real name has capitals.
    local.toLower();
    const FString text = NMessenger::makeDatagram(true, "App", "1", 7000, local.text(), {});
    messenger->handleDatagram(text.text(), text.length() + 1, "127.0.0.5");
    // The condition never holds: this simply pumps for 50 ms, so a peer or message that should not
    // exist has time to show up.
    deliverUntil([] { return false; }, 50);
    EXPECT_EQ(messenger->getPeerCount(), 0);
}

TEST_F(NMessengerTest, AHelloOverTheNetworkIsAnsweredWithTheMessagePort)
{
    NMessenger* messenger = make();
    ASSERT_TRUE(messenger->start());
    // The other instance's message port: it reads the answer.
    auto* other = new NServer(0, NSocket::kProtocolTcp);
    other->setBindAddress(kLoopback);
    ASSERT_TRUE(other->listen(5));
    FString answerName;
    FMessage* answer = nullptr;
    std::thread reader([&] {
        if (NStream* connection = other->accept()) {
            answer = NMessenger::readFrame(*connection, answerName);
            connection->release();
        }
    });

    const FString text = NMessenger::makeDatagram(true, "Other", "1", other->getPort(), otherHost().c_str(), {});
    NSocket udp;
    udp.create(NSocket::kFamilyInet, NSocket::kTypeDatagram, 0);
    // Again until heard: the receiver may not be reading yet.
    const bool peered = deliverUntil([&] {
        // Sending the hello several times does no harm, because a peer is kept once per host and
        // port.
        udp.sendTo(text.text(), text.length() + 1, kLoopback, messenger->getConfiguredBroadcastPort());
        return messenger->hasPeer("127.0.0.1", other->getPort());
    });
    udp.close();
    const bool answered = deliverUntil([&] { return answer != nullptr; });
    // Comes before the join, as the reader may still sit in accept when no answer was sent.
    other->close();
    reader.join();
    other->release();
    // The assertions wait until the thread is joined: leaving the function with a joinable
    // std::thread would end the whole program.
    ASSERT_TRUE(peered);
    ASSERT_TRUE(answered);
    EXPECT_STREQ(answerName.text(), NMessenger::kReceiverName);
    EXPECT_TRUE(answer->is("kSendHalloMsg"));
    // The answer names the port for messages, not the presence port the hello was sent to, so the
    // other side knows where to connect.
    EXPECT_EQ(answer->getIntAttr("msgPort"), messenger->getPort());
    answer->release();
}

TEST_F(NMessengerTest, StartsAgainAfterStop)
{
    NMessenger* messenger = make();
    ASSERT_TRUE(messenger->start());
    messenger->stop();
    EXPECT_FALSE(messenger->isStarted());
    // The first run must leave nothing behind that keeps the ports or threads from being set up
    // anew.
    EXPECT_TRUE(messenger->start());
}

// ---- the "stmp" handler and NMessage --------------------------------------------------------

TEST(NUrlMsgHandlerTest, ConnectsToTheUrlsHostAndPort)
{
    ensureNetwork();
    NServer server(0, NSocket::kProtocolTcp);
    server.setBindAddress(kLoopback);
    ASSERT_TRUE(server.listen(1));
    FUrl url("stmp", "127.0.0.1", server.getPort(), "", nullptr, nullptr);
    ASSERT_TRUE(url.findHandler());
    FUrlHandler* handler = url.getHandler();
    EXPECT_TRUE(handler->isA("NUrlMsgHandler"));
    ASSERT_TRUE(handler->open());
    NStream* accepted = server.accept();
    ASSERT_NE(accepted, nullptr);
    ASSERT_NE(handler->getStream(), nullptr);
    EXPECT_EQ(handler->getStream()->writeRaw("ab", 2), 2);
    // Closed before the other side has read anything: bytes already sent still arrive ahead of the
    // end of the connection.
    EXPECT_TRUE(handler->close());
    // Four zero bytes, of which the read fills two, so the buffer is a terminated string for the
    // comparison.
    char buffer[4] = {};
    EXPECT_EQ(accepted->readRaw(buffer, 2), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(handler->getContentLength(), 0);
    accepted->release();
}

TEST(NUrlMsgHandlerTest, TheSchemeDefaultsToTheMessagePort)
{
    ensureNetwork();
    const UrlMetaHandler* scheme = UrlMetaHandler::findScheme(FString("stmp"));
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->getDefaultPort(), 6991);
    // This constructor is given no port, so the one registered for the scheme is used.
    FUrl url("stmp", "127.0.0.1", "");
    EXPECT_EQ(url.getPort(), 6991);
}

TEST(NMessageTest, HoldsACloneOfTheObjectAndClonesShareIt)
{
    auto* original = new CmString("attached");
    auto* message = new NMessage("Carry", original);
    ASSERT_NE(message->getObject(), nullptr);
    // A different pointer with the same text: the message keeps its own clone, so releasing the
    // original below does not touch it.
    EXPECT_NE(message->getObject(), original);
    EXPECT_STREQ(static_cast<CmString*>(message->getObject())->text(), "attached");
    original->release();

    auto* copy = static_cast<NMessage*>(message->clone());
    // Cloning the message copies the pointer and not the object. Both messages therefore need a
    // hold on it, which the check after the first release confirms.
    EXPECT_EQ(copy->getObject(), message->getObject());
    EXPECT_TRUE(copy->is("Carry"));
    EXPECT_TRUE(copy->isKindOf("FMessage"));
    EXPECT_STREQ(copy->getClassName(), "NMessage");
    message->release();
    EXPECT_STREQ(static_cast<CmString*>(copy->getObject())->text(), "attached");
    copy->release();

    auto* empty = new NMessage("None", nullptr);
    EXPECT_EQ(empty->getObject(), nullptr);
    empty->release();
}

}  // namespace

// ---- connections side by side ----------------------------------------------------------

namespace {

// A connected client socket to the messenger's port; null when it fails.
NSocket* connectTo(uint16 port)
{
    auto* socket = new NSocket;
    // The two calls report success differently: create returns 0, connect returns true.
    if (socket->create(NSocket::kFamilyInet, NSocket::kTypeStream, NSocket::kProtocolTcp) != 0 ||
        !socket->connect(kLoopback, port)) {
        socket->release();
        return nullptr;
    }
    return socket;
}

// Sends the bytes from index from up to, but not including, index to. An empty range sends nothing
// and counts as success, which the empty receive test relies on.
bool sendAll(NSocket& socket, const Bytes& bytes, size_t from, size_t to)
{
    while (from < to) {
        // A stream socket may take fewer bytes than offered, so the loop goes on from where the
        // last send stopped.
        const int64 sent = socket.send(bytes.data() + from, static_cast<int64>(to - from));
        if (sent <= 0)
            return false;
        from += static_cast<size_t>(sent);
    }
    return true;
}

// A peer that has sent the first half of a frame ("Half") to a receiver
// started with the given frame time-out; peer is null when that failed.
struct HalfFrame
{
    // Stays 0 when the receiver did not start; peer is null then as well, so tests check peer
    // first.
    uint16 port = 0;
    Bytes frame;
    // Owned by the test, which has to release it. While it is open, the receiver sees a connection
    // that may still send the rest.
    NSocket* peer = nullptr;
};

HalfFrame sendHalfAFrame(NMessenger* receiver, int32 frameTimeout)
{
    HalfFrame half;
    // Set before start, so the very first connection already falls under this time-out.
    receiver->setFrameTimeout(frameTimeout);
    if (!receiver->start())
        return half;
    receiver->allowReceiver(kTestReceiver);
    half.port = receiver->getPort();
    auto* message = new FMessage("Half");
    half.frame = frameOf(kTestReceiver, message);
    message->release();
    half.peer = connectTo(half.port);
    if (half.peer && !sendAll(*half.peer, half.frame, 0, half.frame.size() / 2)) {
        half.peer->release();
        half.peer = nullptr;
    }
    return half;
}

// Sends a good frame from a new peer; the milliseconds until it reached the
// receiver, or -1.
double sendAndTime(uint16 port, const char* id, Recorder& recorder)
{
    auto* message = new FMessage(id);
    const Bytes frame = frameOf(kTestReceiver, message);
    message->release();
    NSocket* peer = connectTo(port);
    if (!peer)
        return -1;
    // Taken after the connection is made, so the figure covers sending, reading and delivery but
    // not the connecting.
    const auto start = std::chrono::steady_clock::now();
    double elapsed = -1;
    if (sendAll(*peer, frame, 0, frame.size())) {
        // A loop of its own instead of deliverUntil, whose sleep of 5 ms would be too coarse for
        // the times measured here.
        while (std::chrono::steady_clock::now() - start < tw::test::kNoProgress) {
            FMessenger::instance()->processMessages();
            // Counts exactly one, so the id must not have been used with this recorder before; a
            // second use would wait to the end and return -1.
            if (recorder.count(id) == 1) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    peer->release();
    return elapsed;
}

}  // namespace

TEST_F(NMessengerTest, AThousandIdlePeersDelayNoGoodFrame)
{
    // Both ends of every connection live in this process.
    constexpr int32 kIdle = 1000;
    // Each connection takes one descriptor at either end: 2 * 1000, and 200 more for whatever else
    // the process has open.
    if (!tw::test::raiseDescriptorLimit(2 * kIdle + 200))
        GTEST_SKIP() << "this process may not hold " << 2 * kIdle + 200 << " descriptors";
    NMessenger* receiver = make();
    // Idle peers that a receiver waited on in turn would each hold the good
    // frame up for longer than any test waits: it comes only when none is.
    receiver->setFrameTimeout(kNeverWithinATest);
    ASSERT_TRUE(receiver->start());
    receiver->allowReceiver(kTestReceiver);
    const uint16 port = receiver->getPort();

    const double alone = sendAndTime(port, "Alone", *recorder);
    std::vector<NSocket*> idle;
    for (int32 i = 0; i < kIdle; ++i) {
        NSocket* socket = connectTo(port);
        ASSERT_NE(socket, nullptr) << "connection " << i;
        idle.push_back(socket);
    }
    // Let the receiver take them all in before the good peer comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double crowded = sendAndTime(port, "Crowded", *recorder);
    std::printf("[ messenger ] a good frame arrived in %.1f ms alone, in %.1f ms beside %d idle connections\n", alone,
                crowded, kIdle);
    // Both figures are only checked for having arrived, -1 being the failure. They are printed,
    // not compared, so a busy machine does not fail the test.
    EXPECT_GE(alone, 0);
    EXPECT_GE(crowded, 0) << "an idle peer held the good frame up";
    for (NSocket* socket : idle)
        socket->release();
}

namespace {

// A non-blocking TCP socket of the test's at descriptor from or above; -1
// on failure.
int socketAbove(int from)
{
    const int made = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (made < 0)
        return -1;
    // F_DUPFD_CLOEXEC gives the lowest free descriptor that is not below from. The copy shares the
    // socket's status flags, so it is non-blocking too, and the original number is freed right
    // after.
    const int moved = ::fcntl(made, F_DUPFD_CLOEXEC, from);
    ::close(made);
    return moved;
}

// Connects the socket to the port on loopback: the connection is made once
// the listener's system has taken it in, accepted or not.
bool connectNow(int socket, uint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopback);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    // A non-blocking connect normally returns before the handshake is done and reports
    // EINPROGRESS; any other error is final.
    if (errno != EINPROGRESS)
        return false;
    // The socket becomes writable when the connection is made and also when it fails, so SO_ERROR
    // has to tell the two apart afterwards.
    pollfd writable{socket, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    return ::poll(&writable, 1, 60'000) == 1 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
           error == 0;
}

// This process's soft limit of open descriptors, lowered for a scope.
class LoweredDescriptorLimit
{
public:
    explicit LoweredDescriptorLimit(rlim_t limit)
    {
        lowered = ::getrlimit(RLIMIT_NOFILE, &saved) == 0;
        // Only the soft limit changes. With the hard limit kept as it was, the destructor may
        // raise the soft one again without special rights.
        rlimit less = saved;
        less.rlim_cur = limit;
        lowered = lowered && ::setrlimit(RLIMIT_NOFILE, &less) == 0;
    }
    // Not copyable, because a copy's destructor would restore the limit while the first object is
    // still meant to hold it down.
    LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
    LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;
    ~LoweredDescriptorLimit()
    {
        if (lowered)
            ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    bool isLowered() const { return lowered; }

private:
    rlimit saved{};
    bool lowered = false;
};

// True once this process has no descriptor left below its limit; open is
// one of its descriptors.
bool descriptorsExhausted(int open)
{
    // dup needs a free number below the limit, just as accept does, so it shows whether the
    // receiver could still take a connection. A spare it does get is closed at once.
    const int spare = ::dup(open);
    if (spare >= 0) {
        ::close(spare);
        return false;
    }
    // Only EMFILE means that this process is at its limit; a different failure of dup says nothing
    // about that.
    return errno == EMFILE;
}

// Counts the CPU time of all threads together. A receiver thread that sleeps adds next to nothing,
// one that spins adds about a second per second.
double processCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

// More idle peers than the receiver has descriptors for: the connections
// it cannot accept do not make it spin, the oldest idle ones make room, and
// a good frame gets through long before the idle ones' time-out.
TEST_F(NMessengerTest, IdlePeersPastTheDescriptorLimitDelayNoGoodFrame)
{
    constexpr int32 kIdle = 1100;
    constexpr rlim_t kLimit = 1024;
    // The peers' own descriptors lie above the limit, so only the receiver
    // runs short.
    constexpr int kPeersFrom = 1200;
    // Spare idle peers, connected only while the receiver still has room: on
    // a starved machine the kernel may give up a handshake the receiver was
    // too slow to take, and the receiver must still run short.
    constexpr int32 kSpare = 400;
    constexpr int kDescriptors = kPeersFrom + kIdle + kSpare + 100;
    if (!tw::test::raiseDescriptorLimit(kDescriptors))
        GTEST_SKIP() << "this process may not hold " << kDescriptors << " descriptors";
    NMessenger* receiver = make();
    // Twice the 60 seconds the good frame is given below, so no idle peer can leave by its own
    // time-out and make room that way.
    receiver->setFrameTimeout(120'000);
    ASSERT_TRUE(receiver->start());
    receiver->allowReceiver(kTestReceiver);
    const uint16 port = receiver->getPort();
    auto* message = new FMessage("PastTheLimit");
    const Bytes frame = frameOf(kTestReceiver, message);
    message->release();
    // The counter belongs to the class and may already hold shortages from earlier tests, so only
    // the difference is judged.
    const int64 shortagesBefore = NFrameCollector::getDescriptorShortageCount();

    // The idle peers, then the good one; made before the limit is lowered,
    // which then allows no new descriptor up there.
    std::vector<int> peers;
    // One more than the idle and spare peers together: 1501 sockets, of which the last is the good
    // one. From 1200 upward they reach 2700, inside the 2800 asked for.
    for (int32 i = 0; i <= kIdle + kSpare; ++i) {
        peers.push_back(socketAbove(kPeersFrom));
        ASSERT_GE(peers.back(), kPeersFrom) << "peer " << i;
    }
    const int good = peers.back();
    // One frame through before: the sanitizers' first check of a type
    // needs a descriptor, and there will be none.
    ASSERT_GE(sendAndTime(port, "BeforeTheLimit", *recorder), 0);
    ASSERT_EQ(recorder->count("PastTheLimit"), 0);
    bool delivered = false;
    double cpuSeconds = 0;
    double milliseconds = 0;
    {
        // Descriptors already open above 1024 stay usable; only new ones are refused. The block
        // restores the old limit on every way out, failed assertions included.
        LoweredDescriptorLimit limit(kLimit);
        ASSERT_TRUE(limit.isLowered());
        // One after the other, each connected before the next, so that none
        // waits for its connection request to be sent again.
        for (int32 i = 0; i < kIdle; ++i) {
            ASSERT_TRUE(connectNow(peers[static_cast<size_t>(i)], port)) << "peer " << i;
        }
        // The good peer comes once the receiver holds every descriptor. While
        // it has room, another spare peer joins now and then.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int32 spare = kIdle;
        auto nextSpare = std::chrono::steady_clock::now();
        while (!descriptorsExhausted(good) && std::chrono::steady_clock::now() < giveUp) {
            // At most one spare every 50 ms, and only while dup still finds room, so the receiver
            // gets time to accept before more are offered.
            if (spare < kIdle + kSpare && std::chrono::steady_clock::now() >= nextSpare) {
                ASSERT_TRUE(connectNow(peers[static_cast<size_t>(spare)], port)) << "spare peer " << spare;
                ++spare;
                nextSpare = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(descriptorsExhausted(good)) << "the receiver never took the descriptors";
        const double cpuBefore = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(connectNow(good, port)) << "the good peer never connected";
        // The fresh connection's buffer is empty, so the small frame goes out in one call.
        // MSG_NOSIGNAL turns a connection closed by the receiver into an error instead of a signal
        // that ends the program.
        ASSERT_EQ(::send(good, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
        // Well inside the idle peers' time-out: only room made for it lets
        // the frame through.
        delivered = deliverUntil([&] { return recorder->count("PastTheLimit") == 1; }, 60'000);
        // Read before the limit is lifted and the peers are closed, so that work is not charged to
        // the receiver's wait.
        cpuSeconds = processCpuSeconds() - cpuBefore;
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    for (int peer : peers)
        ::close(peer);
    const int64 shortages = NFrameCollector::getDescriptorShortageCount() - shortagesBefore;
    std::printf("[ messenger ] %d idle peers under a limit of %d descriptors: %lld accepts found none, the good "
                "frame came in %.1f ms using %.2f s of CPU time\n",
                kIdle, static_cast<int>(kLimit), static_cast<long long>(shortages), milliseconds, cpuSeconds);
    EXPECT_TRUE(delivered);
    // Guards the test itself: had the receiver always found a descriptor, the good frame's arrival
    // would prove nothing.
    EXPECT_GT(shortages, 0) << "the receiver never ran short: the test shows nothing";
    EXPECT_LT(cpuSeconds, 5.0) << "the receiver spun while it waited for descriptors";
}

TEST_F(NMessengerTest, AHalfFrameHoldsUpNobody)
{
    // A receiver that waited for the rest of the half frame would hold the
    // good one up for longer than any test waits.
    const HalfFrame half = sendHalfAFrame(make(), kNeverWithinATest);
    ASSERT_NE(half.peer, nullptr);

    EXPECT_GE(sendAndTime(half.port, "Meanwhile", *recorder), 0) << "the half frame held the good one up";
    // The slow peer is still served: the rest of its frame counts.
    ASSERT_TRUE(sendAll(*half.peer, half.frame, half.frame.size() / 2, half.frame.size()));
    EXPECT_TRUE(deliverUntil([&] { return recorder->count("Half") == 1; }));
    half.peer->release();
}

TEST_F(NMessengerTest, AHalfFrameTimesOut)
{
    constexpr int32 kTimeout = 1000;
    // Taken before the receiver starts, so the span measured can only be longer than the one the
    // receiver counts itself.
    const auto start = std::chrono::steady_clock::now();
    const HalfFrame half = sendHalfAFrame(make(), kTimeout);
    ASSERT_NE(half.peer, nullptr);

    // The receiver ends the slow connection at its time-out, not before: the
    // peer then reads the end.
    ASSERT_TRUE(half.peer->wait(NSocket::kWaitReadable, int32(tw::test::kNoProgress.count())));
    uint8 byte = 0;
    // A receive of 0 bytes is the orderly end of the connection; a negative result would be an
    // error instead.
    EXPECT_EQ(half.peer->receive(&byte, 1), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeout - 50));
    // The result is ignored on purpose: the receiver has closed its end, so the send may succeed
    // or fail.
    sendAll(*half.peer, half.frame, half.frame.size() / 2, half.frame.size());
    EXPECT_FALSE(deliverUntil([&] { return recorder->count("Half") > 0; }, 200)) << "a frame that came late counts";
    half.peer->release();
}

// ---- bytes that come while the receiver looks ---------------------------------------------

namespace {

// A moment inside the system's receive for a test: once armed, the first
// receive on a connection to the port that finds nothing runs the action in
// the receiving thread before it returns, as if the peer sent just after the
// receive and before the receiver looks again. Every other receive of the
// program is the system's own.
std::atomic<bool> emptyReceiveArmed{false};
// Neither this nor the action is atomic: both are written before the flag is set and read only
// after it was seen set.
uint16 emptyReceivePort = 0;
std::function<void(int descriptor)> emptyReceiveAction;

// The flag is stored last, which makes the port and the action visible to the receiving thread
// that finds it set.
void afterAnEmptyReceive(uint16 port, std::function<void(int descriptor)> action)
{
    emptyReceivePort = port;
    emptyReceiveAction = std::move(action);
    emptyReceiveArmed = true;
}

}  // namespace

// Defined with C linkage under the system's name, so calls to recv from this program land here
// first. It has to behave like the original in its result and errno for all sockets, including
// those of other tests.
extern "C" ssize_t recv(int descriptor, void* buffer, size_t length, int flags)
{
    using Receive = ssize_t (*)(int, void*, size_t, int);
    // RTLD_NEXT finds the next recv after this one, which is the system's; a plain call by name
    // would come back here without end. The static is set once, also when several threads arrive
    // together.
    static const Receive real = reinterpret_cast<Receive>(::dlsym(RTLD_NEXT, "recv"));
    const ssize_t got = real(descriptor, buffer, length, flags);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && emptyReceiveArmed) {
        // getsockname and the action make system calls that can change errno, and the caller
        // decides by it whether the connection is empty or broken, so it is put back before the
        // return.
        const int failure = errno;
        sockaddr_in local{};
        socklen_t size = sizeof local;
        // An accepted connection has the listener's port as its local port, while the peer's end
        // has it as the remote one and does not match. The exchange comes last, so a socket on
        // another port leaves the hook armed and only one receive can run the action.
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
            ntohs(local.sin_port) == emptyReceivePort && emptyReceiveArmed.exchange(false))
            emptyReceiveAction(descriptor);
        errno = failure;
    }
    return got;
}

// A peer writes its frame in several sends and then ends its connection:
// the next bytes or the end may come between a receive that found nothing
// and the receiver's next look. They are the peer's, and the frame counts.
TEST(NFrameCollectorTest, WhatComesRightAfterAnEmptyReceiveCounts)
{
    ensureNetwork();
    struct Case
    {
        const char* what;
        bool halfBefore;  // only the first half is there before; else the whole frame
    };
    const Case cases[] = {
        {"the rest of the frame and the end", true},
        {"the end after the whole frame", false},
    };
    auto* message = new FMessage("Whole");
    const Bytes frame = frameOf(kTestReceiver, message);
    message->release();
    for (const Case& entry : cases) {
        NServer server(0, NSocket::kProtocolTcp);
        server.setBindAddress(kLoopback);
        ASSERT_TRUE(server.listen(1));
        int32 frames = 0;
        // No thread is involved: the collector works only inside serve, on this thread, which is
        // why frames can be a plain int.
        NFrameCollector collector(
            server, kNeverWithinATest,
            [&](FMessage* read, const FString&, NStream&, int64) {
                frames += read->is("Whole") ? 1 : 0;
                // The callback is handed the message and has to release it.
                read->release();
            },
            nullptr);
        NSocket* peer = connectTo(server.getPort());
        ASSERT_NE(peer, nullptr) << entry.what;
        // With the whole frame sent first, the range left for the action is empty, and only the
        // end of the connection comes during the receive.
        const size_t before = entry.halfBefore ? frame.size() / 2 : frame.size();
        ASSERT_TRUE(sendAll(*peer, frame, 0, before)) << entry.what;
        std::atomic<bool> cameThen{false};
        afterAnEmptyReceive(server.getPort(), [&](int descriptor) {
            sendAll(*peer, frame, before, frame.size());
            peer->close();
            // Waits until the bytes or the end have reached the receiving descriptor. Without it
            // the receiver could look again too early, and the moment under test would not occur.
            pollfd arrived{descriptor, POLLIN, 0};
            cameThen = ::poll(&arrived, 1, int(tw::test::kNoProgress.count())) == 1;
        });
        const bool done = tw::test::waitUntil(
            [&] {
                collector.serve(10);
                // Also ends when the connection is gone without a frame, so a lost frame fails
                // quickly instead of using up the whole waiting time.
                return frames > 0 || (cameThen && collector.getConnectionCount() == 0);
            },
            tw::test::kNoProgress, std::chrono::milliseconds(0));
        // Disarmed and emptied before peer is released and the loop's variables end, since the
        // action refers to them and recv is called by other tests too.
        emptyReceiveArmed = false;
        emptyReceiveAction = nullptr;
        peer->release();
        EXPECT_TRUE(done) << entry.what;
        EXPECT_TRUE(cameThen) << entry.what << ": the receiver never found its connection empty";
        // Exactly one: the frame must not be lost, nor counted again when the end of the
        // connection is handled.
        EXPECT_EQ(frames, 1) << entry.what;
    }
}
