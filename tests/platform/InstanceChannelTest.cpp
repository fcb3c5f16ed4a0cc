// One running instance per user: the channel's message form, the first
// start's listener with the arguments of later starts, what it does with
// peers that misbehave or belong to another user, long names in deep
// runtime folders, and what it says where it cannot listen.
#include "platform/system/InstanceChannel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DeepRuntimeFolder.h"
#include "EnvironmentScope.h"
#include "io/FileTestFolder.h"
#include "platform/system/LocalSockets.h"
#include "OtherUser.h"
#include "WaitFor.h"

namespace tp = tw::platform;
using tp::InstanceChannel;

namespace {

TEST(InstanceChannelMessage, FormRoundTripsAndRefusesDamage)
{
    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"/songs/a.fxb", "", "--flag"}, message);
    std::vector<std::string> arguments;
    ASSERT_TRUE(InstanceChannel::decodeArguments(message.data(), message.size(), arguments));
    EXPECT_EQ(arguments, (std::vector<std::string>{"/songs/a.fxb", "", "--flag"}));

    const auto damaged = [&](auto change) {
        std::vector<uint8> copy = message;
        change(copy);
        std::vector<std::string> out = {"stale"};
        const bool read = InstanceChannel::decodeArguments(copy.data(), copy.size(), out);
        return !read && out.empty();
    };
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m[0] = 'X'; }));                 // not ours
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m[4] = 4; }));                   // more arguments than sent
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m[8] = 200; }));                 // a length past the end
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m.push_back(0); }));             // bytes after the last
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m[12] = 0; }));                  // a NUL in an argument
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m.resize(6); }));                // cut short
    EXPECT_TRUE(damaged([](std::vector<uint8>& m) { m[5] = 0xFF; }));                // an absurd count
    EXPECT_FALSE(InstanceChannel::decodeArguments(nullptr, 0, arguments));

    // What does not fit one message stays behind; the rest keeps its order.
    const std::string big(40000, 'x');
    InstanceChannel::encodeArguments({"first", big, big, "last"}, message);
    EXPECT_LE(message.size(), InstanceChannel::kMaxMessageSize);
    ASSERT_TRUE(InstanceChannel::decodeArguments(message.data(), message.size(), arguments));
    EXPECT_EQ(arguments, (std::vector<std::string>{"first", big}));
}

TEST(InstanceChannelMessage, RelativeArgumentsBecomeAbsolute)
{
    EXPECT_EQ("/home/me/song.fxb", InstanceChannel::absoluteArgument("song.fxb", "/home/me"));
    EXPECT_EQ("/home/me/song.fxb", InstanceChannel::absoluteArgument("song.fxb", "/home/me/"));
    EXPECT_EQ("/abs/song.fxb", InstanceChannel::absoluteArgument("/abs/song.fxb", "/home/me"));
    EXPECT_EQ("", InstanceChannel::absoluteArgument("", "/home/me"));
}

class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_RUNTIME_DIR", folder.path().string());
        path = InstanceChannel::socketPath("Channel Test");
        ASSERT_FALSE(path.empty());
    }
    void TearDown() override { InstanceChannel::close(); }

    static void onArguments(const std::vector<std::string>& arguments, void* self)
    {
        auto* test = static_cast<InstanceChannelTest*>(self);
        std::lock_guard<std::mutex> hold(test->lock);
        test->received.push_back(arguments);
        test->arrived.notify_all();
    }
    bool waitForStarts(size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        return arrived.wait_for(hold, tw::test::kNoProgress, [&] { return received.size() >= count; });
    }
    size_t countStarts()
    {
        std::lock_guard<std::mutex> hold(lock);
        return received.size();
    }
    // A peer that sends the bytes as one packet.
    void sendRaw(const std::vector<uint8>& bytes)
    {
        const int peer = tp::connectToLocalSocket(path);
        ASSERT_GE(peer, 0);
        ASSERT_EQ(tp::PacketResult::Done, tp::sendLocalPacket(peer, bytes.data(), bytes.size()));
        tp::closeLocalSocket(peer);
    }
    InstanceChannel::Role claim(const std::vector<std::string>& arguments = {})
    {
        return InstanceChannel::claim("Channel Test", arguments, onArguments, this);
    }
    InstanceChannel::Role claim(const char* name, std::string* problem)
    {
        return InstanceChannel::claim(name, {}, onArguments, this, problem);
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::string path;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::vector<std::string>> received;
};

TEST_F(InstanceChannelTest, TheFirstStartListensAndHearsTheLaterOnes)
{
    EXPECT_EQ(InstanceChannel::Role::First, claim({"mine.fxb"}));
    EXPECT_TRUE(InstanceChannel::isListening());
    struct stat info {};
    ASSERT_EQ(0, ::stat(std::filesystem::path(path).parent_path().c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);  // a folder of this user alone

    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"/songs/a.fxb", "/songs/b.fxp"}, message);
    sendRaw(message);
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(received[0], (std::vector<std::string>{"/songs/a.fxb", "/songs/b.fxp"}));

    InstanceChannel::close();
    EXPECT_FALSE(std::filesystem::exists(path));  // the socket goes with the listener
}

TEST_F(InstanceChannelTest, PeersThatMisbehaveAreDropped)
{
    ASSERT_EQ(InstanceChannel::Role::First, claim());
    // Silent: connects and sends nothing; the next peer is served after it.
    const int silent = tp::connectToLocalSocket(path);
    ASSERT_GE(silent, 0);
    sendRaw({'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    sendRaw(std::vector<uint8>(InstanceChannel::kMaxMessageSize + 100, 'T'));  // too large: cut, refused
    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"good"}, message);
    sendRaw(message);
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(received[0], (std::vector<std::string>{"good"}));
    tp::closeLocalSocket(silent);
    // Peers are heard in turn: nothing came of the misbehaving ones once a
    // later good one is heard as the second start.
    InstanceChannel::encodeArguments({"later"}, message);
    sendRaw(message);
    ASSERT_TRUE(waitForStarts(2));
    EXPECT_EQ(2u, countStarts());
    EXPECT_EQ(received[1], (std::vector<std::string>{"later"}));
}

TEST_F(InstanceChannelTest, AnotherUsersPeerIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing to another user needs root";
    ASSERT_EQ(InstanceChannel::Role::First, claim());
    // Let the other user reach the socket at all: the check left is the
    // listener's own look at the peer's credentials.
    const std::string socketFolder = std::filesystem::path(path).parent_path();
    ASSERT_EQ(0, ::chmod(folder.path().c_str(), 0711));
    ASSERT_EQ(0, ::chmod(socketFolder.c_str(), 0711));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0777));
    if (!tw::test::holdsForOtherUser([&] { return ::access(socketFolder.c_str(), X_OK) == 0; }))
        GTEST_SKIP() << "the other user cannot reach " << socketFolder << ": a folder above it is closed to them";
    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"from someone else"}, message);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!tw::test::becomeOtherUser())
            ::_exit(2);
        const int peer = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (peer < 0 || ::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        // The listener may refuse (close) the connection before the
        // message goes out: that is the refusal too.
        const bool sent = ::send(peer, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
        ::_exit(sent || errno == EPIPE || errno == ECONNRESET ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ::chmod(socketFolder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the other user's peer could not even connect";
    // Peers are heard in turn: once a later one of this user's is heard,
    // the other user's would have been.
    std::vector<uint8> mine;
    InstanceChannel::encodeArguments({"mine"}, mine);
    sendRaw(mine);
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(1u, countStarts());
    EXPECT_EQ(received[0], (std::vector<std::string>{"mine"}));
}

TEST_F(InstanceChannelTest, ASocketLeftBehindIsTakenOver)
{
    // An instance that ended without removing its socket.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int stale = tp::listenOnLocalSocket(path);
    ASSERT_GE(stale, 0);
    tp::closeLocalSocket(stale);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(InstanceChannel::Role::First, claim());
    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"after"}, message);
    sendRaw(message);
    EXPECT_TRUE(waitForStarts(1));
}

// A long name in the deepest runtime folder still gets a socket of its own,
// its name cut with a hash of the whole name, and a later start reaches the
// first through it.
TEST_F(InstanceChannelTest, ALongNameInTheDeepestRuntimeFolderListensOnASocketOfItsOwn)
{
    const std::string longName = "Organ of the Upper Church, Swell Division With Principal and Flute Stops";
    const std::filesystem::path runtime =
        tw::test::runtimeFolderOfLength(folder.path(), tw::test::kDeepestRuntimeFolder);
    ASSERT_FALSE(runtime.empty()) << folder.path() << " is too long";
    environment.set("XDG_RUNTIME_DIR", runtime.string());
    path = InstanceChannel::socketPath(longName.c_str());
    ASSERT_FALSE(path.empty());
    EXPECT_LE(path.size(), tp::longestLocalSocketPath());
    // A name alike up to the cut lies elsewhere.
    EXPECT_NE(InstanceChannel::socketPath((longName + " 2").c_str()), path);
    std::string problem;
    ASSERT_EQ(InstanceChannel::Role::First, claim(longName.c_str(), &problem)) << problem;
    std::vector<uint8> message;
    InstanceChannel::encodeArguments({"/songs/a.fxb"}, message);
    sendRaw(message);
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(received[0], (std::vector<std::string>{"/songs/a.fxb"}));
}

// Where no socket can be made, the start runs on alone, and the claim says
// why in words that name the folder.
TEST_F(InstanceChannelTest, WhereNoSocketCanBeMadeTheClaimSaysWhy)
{
    const std::filesystem::path file = folder.path() / "a file";
    { std::ofstream(file) << "not a folder"; }
    const std::filesystem::path tooDeep =
        tw::test::runtimeFolderOfLength(folder.path(), tw::test::kDeepestRuntimeFolder + 1);
    ASSERT_FALSE(tooDeep.empty());
    struct Case
    {
        const char* what;
        std::filesystem::path runtime;
        std::string said;
    };
    const Case cases[] = {
        {"a file", file, "the folder \"" + (file / "tonewright-instances").string() + "\" cannot be made: "},
        {"a byte too deep", tooDeep,
         "the folder \"" + (tooDeep / "tonewright-instances").string() + "\" leaves no room for a socket's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.set("XDG_RUNTIME_DIR", c.runtime.string());
        std::string problem;
        EXPECT_EQ(InstanceChannel::Role::Unavailable, claim("Channel Test", &problem));
        EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
        EXPECT_FALSE(InstanceChannel::isListening());
    }
}

}  // namespace
