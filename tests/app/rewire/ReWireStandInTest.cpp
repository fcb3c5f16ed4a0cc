#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireRecords.h"
#include "io/FileTestFolder.h"
#include "platform/rewire/ReWireBuilds.h"
#include "platform/rewire/ReWireLocalSockets.h"
#include "WaitFor.h"

using namespace ReWireFramework;
namespace fs = std::filesystem;
namespace rw = tw::platform::rewire;

namespace {

// A child process that runs a check once, tells the parent 'y' or 'n' over a
// pipe and then waits to be killed; stop() (or the end of the object) kills
// it and closes the pipe.
class AnsweringChild
{
public:
    AnsweringChild() = default;
    // Not copyable: two objects would hold the same process and pipe, and both would kill and
    // close them.
    AnsweringChild(const AnsweringChild&) = delete;
    AnsweringChild& operator=(const AnsweringChild&) = delete;
    ~AnsweringChild() { stop(); }

    template <typename Check>
    bool start(Check check)
    {
        // The pipe must exist before the fork, so that both processes hold its ends.
        if (::pipe(ready) != 0)
            return false;
        pid = ::fork();
        if (pid == 0)
        {
            // The child keeps whatever the check acquired, such as a listening socket, until it is
            // killed. It never returns into the test, and leaving by _exit would skip the parent's
            // destructors and test report.
            const char letter = check() ? 'y' : 'n';
            (void)!::write(ready[1], &letter, 1);
            ::pause();
            ::_exit(0);
        }
        // After a failed fork pid is -1, and stop() then just closes the pipe.
        return pid > 0;
    }

    // The child's answer; 0 when none came.
    char answer()
    {
        // The read waits for the child, so an answer also tells the parent that the check has
        // finished.
        char letter = 0;
        return ::read(ready[0], &letter, 1) == 1 ? letter : 0;
    }

    void stop()
    {
        // The test for a positive number matters, because kill with -1 signals every process
        // within reach. Waiting for the child's end means that what it held has been released when
        // stop() returns.
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // Resetting the number and the pipe ends makes a second stop() harmless, as when the
        // destructor follows an explicit call.
        pid = -1;
        for (int& end : ready)
        {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    }

private:
    int ready[2] = {-1, -1};
    pid_t pid = -1;
};

// Both sides find each other by this four-character signature, which also gives the socket its
// file name.
constexpr char kSignature[] = "TWrw";

// The stand-in library opened through both loader copies, with the user's
// data, runtime and configuration folders in a temporary tree.
class ReWireStandInTest : public ::testing::Test
{
protected:
    // The data folder holds the bundle, and XDG_DATA_DIRS names a folder that does not exist, so a
    // library installed on the machine is not picked up. The runtime folder gets its mode
    // explicitly, as the one it is created with depends on the umask.
    void SetUp() override
    {
        const fs::path bundle = tree.path() / "data" / "ReWire" / "ReWire.bundle" / "Contents" / "x86_64-linux";
        fs::create_directories(bundle);
        fs::create_symlink(rw::kLibraryExecutable, bundle / "ReWire.so");
        fs::create_directories(tree.path() / "runtime");
        ::chmod((tree.path() / "runtime").c_str(), 0700);
        ::setenv("XDG_DATA_HOME", (tree.path() / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (tree.path() / "none").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (tree.path() / "runtime").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (tree.path() / "config").c_str(), 1);
    }

    void TearDown() override
    {
        // Closes only what open() managed to open, device first, so a failed opening does not add
        // a second failure here.
        if (deviceOpen)
        {
            EXPECT_EQ(device::RWDClose(), 1);
        }
        if (panelOpen)
        {
            EXPECT_EQ(panel::RWPClose(), 1);
        }
        // The variables belong to the whole process and would otherwise reach later tests,
        // pointing into a deleted tree.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            ::unsetenv(name);
    }

    void open()
    {
        // A failed ASSERT leaves just this function, so each flag is set right after its own
        // success and tells TearDown how far the opening got.
        ASSERT_EQ(panel::RWPOpen(), 1);
        panelOpen = true;
        ASSERT_EQ(device::RWDOpen(), 1);
        deviceOpen = true;
    }

    // channelCount says how many of the two prepared records are used, so it must not go above 2.
    uint32_t createDevice(uint32_t channelCount = 2)
    {
        RwComChannelRecord channels[2];
        prepareComChannel(&channels[0], 8192, 8192);
        prepareComChannel(&channels[1], 8192, 8192);
        uint32_t handle = 0;
        EXPECT_EQ(device::RWDComCreate(kSignature, channelCount, channels, &handle), 1);
        EXPECT_NE(handle, 0u);
        return handle;
    }

    // Needs a device that is listening and not yet taken; otherwise the connection is answered
    // with 110 and the expectation fails.
    uint32_t connectPanel()
    {
        uint32_t handle = 0;
        EXPECT_EQ(panel::RWPComConnect(kSignature, &handle), 1);
        EXPECT_NE(handle, 0u);
        return handle;
    }

    fs::path channelFolder() const { return tree.path() / "runtime" / "tonewright-rewire"; }

    // Counts sockets only, and gives an empty list while the library has not created the folder
    // yet.
    std::vector<std::string> socketFiles() const
    {
        std::vector<std::string> names;
        if (fs::exists(channelFolder()))
            for (const auto& entry : fs::directory_iterator(channelFolder()))
                if (entry.is_socket())
                    names.push_back(entry.path().filename().string());
        return names;
    }

    // The size goes in as the room in the buffer and comes back as the length of the message. A
    // read that finds nothing gives an empty string, so the result code has to be checked along
    // with the text.
    static std::string readText(uint32_t handle, uint32_t channel, bool fromDevice, int32_t& result)
    {
        char buffer[8192];
        uint32_t size = sizeof buffer;
        result = fromDevice ? device::RWDComRead(handle, channel, &size, buffer)
                            : panel::RWPComRead(handle, channel, &size, buffer);
        return std::string(buffer, size);
    }

    template <typename Condition>
    static bool waitFor(Condition condition)
    {
        return tw::test::waitUntil(condition);
    }

    FileTestFolder tree;
    bool panelOpen = false;
    bool deviceOpen = false;
};

}  // namespace

TEST_F(ReWireStandInTest, DeviceHandleAnswersNotConnectedThenConnectedThenGone)
{
    open();
    const uint32_t deviceHandle = createDevice();
    // The device is listening, shown by its socket file, but no panel has come yet. In this state
    // it may still close.
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 110);
    EXPECT_EQ(socketFiles().size(), 1u);
    uint8_t closeOK = 0;
    EXPECT_EQ(device::RWDIsCloseOK(&closeOK), 1);
    EXPECT_EQ(closeOK, 1);

    const uint32_t panelHandle = connectPanel();
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 111);
    EXPECT_EQ(panel::RWPComCheckConnection(panelHandle), 111);
    EXPECT_TRUE(socketFiles().empty()) << "a connected channel takes no second panel";
    EXPECT_EQ(device::RWDIsCloseOK(&closeOK), 1);
    EXPECT_EQ(closeOK, 0);

    EXPECT_EQ(panel::RWPComDisconnect(panelHandle), 1);
    // A panel that left gives 112, not the 110 from before it came. The handle keeps that answer
    // until it is destroyed, and only then reads 110 again.
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 112);
    EXPECT_EQ(device::RWDComSend(deviceHandle, 0, 4, "quit"), 112);
    EXPECT_EQ(device::RWDComDestroy(deviceHandle), 1);
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 110);
    EXPECT_TRUE(socketFiles().empty());
}

TEST_F(ReWireStandInTest, DeviceLeavingIsSeenByThePanelAndANewChannelTakesANewPanel)
{
    open();
    uint32_t deviceHandle = createDevice();
    const uint32_t panelHandle = connectPanel();
    EXPECT_EQ(device::RWDComDestroy(deviceHandle), 1);
    EXPECT_EQ(panel::RWPComCheckConnection(panelHandle), 112);
    EXPECT_EQ(panel::RWPComSend(panelHandle, 0, 4, "pKil"), 112);

    // The same signature can be offered again at once. The old panel handle stays dead, so a new
    // connection is needed.
    deviceHandle = createDevice();
    const uint32_t secondPanel = connectPanel();
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 111);
    EXPECT_EQ(panel::RWPComSend(secondPanel, 0, 4, "rInf"), 1);
    int32_t result = 0;
    EXPECT_EQ(readText(deviceHandle, 0, true, result), "rInf");
    EXPECT_EQ(result, 1);
}

TEST_F(ReWireStandInTest, ConnectNeedsAListeningDeviceAndAValidSignature)
{
    open();
    // Starts nonzero so that the failed call can be seen to set it to 0.
    uint32_t handle = 99;
    EXPECT_EQ(panel::RWPComConnect(kSignature, &handle), 110);
    EXPECT_EQ(handle, 0u);
    // Too short, too long, and four characters with a newline or the control character 0x7f among
    // them. The last literal is split because the c would otherwise be read as part of the
    // hexadecimal escape.
    for (const char* bad : {"", "abc", "abcde", "ab\ncd", "ab\x7f" "c"})
        EXPECT_EQ(panel::RWPComConnect(bad, &handle), 2) << bad;
    EXPECT_EQ(panel::RWPComConnect(nullptr, &handle), 2);
    // Any four printable characters will do; none of them reaches the path.
    uint32_t deviceHandle = 0;
    // The file name spells the signature in hexadecimal, 2e 2e 2f 78, so the dots and the slash
    // never act as a path. A null channel list is accepted here.
    EXPECT_EQ(device::RWDComCreate("../x", 2, nullptr, &deviceHandle), 1);
    EXPECT_EQ(socketFiles(), std::vector<std::string>{"channel-2e2e2f78"});
    EXPECT_EQ(device::RWDComDestroy(deviceHandle), 1);
    // A device has one or two channels; 3 and 0 are both refused.
    EXPECT_EQ(device::RWDComCreate(kSignature, 3, nullptr, &deviceHandle), 2);
    EXPECT_EQ(device::RWDComCreate(kSignature, 0, nullptr, &deviceHandle), 2);

    deviceHandle = createDevice();
    connectPanel();
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 111);
    // A second panel gets the same 110 as if no device were there, because the socket file goes
    // away once the channel is taken.
    EXPECT_EQ(panel::RWPComConnect(kSignature, &handle), 110) << "one panel per channel";
}

TEST_F(ReWireStandInTest, MessagesArriveWholeAndInOrderOnTheirChannel)
{
    open();
    const uint32_t deviceHandle = createDevice();
    const uint32_t panelHandle = connectPanel();
    for (const char* text : {"a", "bb", "ccc"})
        ASSERT_EQ(panel::RWPComSend(panelHandle, 0, uint32_t(std::strlen(text)), text), 1);
    ASSERT_EQ(panel::RWPComSend(panelHandle, 1, 4, "play"), 1);

    uint32_t count = 0;
    // Channel 1 is read first although its message was sent last: each channel has its own queue,
    // and the three messages on channel 0 do not block it.
    EXPECT_EQ(device::RWDComBytesAvailable(deviceHandle, 1, &count), 1);
    EXPECT_EQ(count, 4u);
    int32_t result = 0;
    EXPECT_EQ(readText(deviceHandle, 1, true, result), "play");
    EXPECT_EQ(result, 1);
    // Channel 1 is empty now, and the 120 comes while channel 0 still holds messages.
    EXPECT_EQ(readText(deviceHandle, 1, true, result), "");
    EXPECT_EQ(result, 120);
    for (const char* text : {"a", "bb", "ccc"})
    {
        EXPECT_EQ(readText(deviceHandle, 0, true, result), text);
        EXPECT_EQ(result, 1);
    }
    // Asking an empty channel for its byte count succeeds with 0, whereas reading it answers 120.
    EXPECT_EQ(device::RWDComBytesAvailable(deviceHandle, 0, &count), 1);
    EXPECT_EQ(count, 0u);

    ASSERT_EQ(device::RWDComSend(deviceHandle, 0, 4, "AInf"), 1);
    EXPECT_EQ(panel::RWPComBytesAvailable(panelHandle, 0, &count), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(readText(panelHandle, 0, false, result), "AInf");
}

TEST_F(ReWireStandInTest, MessagesAreLimitedTo8192BytesAndReadOnlyWhole)
{
    open();
    const uint32_t deviceHandle = createDevice(1);
    const uint32_t panelHandle = connectPanel();
    // One byte over the limit, filled with a pattern so that the last byte received can be checked
    // as well.
    std::vector<unsigned char> big(8193, 0x5A);
    uint8_t fits = 9;
    EXPECT_EQ(panel::RWPComDoesMessageFit(panelHandle, 0, 8192, &fits), 1);
    EXPECT_EQ(fits, 1);
    // The call itself succeeds with 1 either way; whether the message fits is told by the flag.
    EXPECT_EQ(panel::RWPComDoesMessageFit(panelHandle, 0, 8193, &fits), 1);
    EXPECT_EQ(fits, 0);
    EXPECT_EQ(panel::RWPComSend(panelHandle, 0, 8193, big.data()), 2);
    // The device refuses a channel it did not create. The panel's send to that channel below is
    // answered with 1 all the same, and the packet is lost at the device.
    EXPECT_EQ(device::RWDComSend(deviceHandle, 1, 1, "x"), 2) << "a one-channel device has no channel 1";
    ASSERT_EQ(panel::RWPComSend(panelHandle, 0, 8192, big.data()), 1);
    ASSERT_EQ(panel::RWPComSend(panelHandle, 1, 1, "x"), 1);  // the device has no channel 1: dropped

    std::vector<unsigned char> buffer(8192);
    // Too little room gives 121 and a size of 0, but the message stays queued: the next read, with
    // 8192 bytes, gets it whole.
    uint32_t size = 100;
    EXPECT_EQ(device::RWDComRead(deviceHandle, 0, &size, buffer.data()), 121);
    EXPECT_EQ(size, 0u);
    size = 8192;
    EXPECT_EQ(device::RWDComRead(deviceHandle, 0, &size, buffer.data()), 1);
    EXPECT_EQ(size, 8192u);
    EXPECT_EQ(buffer[8191], 0x5A);
    size = 8192;
    EXPECT_EQ(device::RWDComRead(deviceHandle, 0, &size, buffer.data()), 120);
    EXPECT_EQ(device::RWDComRead(deviceHandle, 1, &size, buffer.data()), 2);
    // The size pointer is required, since it carries the room in and the length out.
    EXPECT_EQ(device::RWDComRead(deviceHandle, 0, nullptr, buffer.data()), 2);
}

TEST_F(ReWireStandInTest, PacketsAPeerMadeUpAreDropped)
{
    open();
    const uint32_t deviceHandle = createDevice();
    std::string folder;
    ASSERT_TRUE(rw::channelFolder(folder));
    // Connects below the panel copy, so packets can be sent that RWPComSend would refuse. To the
    // device this is an ordinary panel, and it reports 111.
    const int raw = rw::connectToChannel(rw::channelSocketPath(folder, kSignature));
    ASSERT_GE(raw, 0);
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 111);

    // A packet is a 32-bit channel number followed by the message. This one names channel 5, which
    // does not exist; the next is too short to hold a channel number, and the third carries 9000
    // bytes where 8192 are allowed. Sending still answers Done, because the dropping happens on
    // the receiving side.
    const uint32_t badChannel[2] = {5, 0x41414141};
    EXPECT_EQ(rw::sendPacket(raw, badChannel, sizeof badChannel), rw::PacketResult::Done);
    EXPECT_EQ(rw::sendPacket(raw, "ab", 2), rw::PacketResult::Done);
    std::vector<unsigned char> huge(4 + 9000, 0);
    EXPECT_EQ(rw::sendPacket(raw, huge.data(), huge.size()), rw::PacketResult::Done);
    unsigned char good[8] = {0, 0, 0, 0, 'g', 'o', 'o', 'd'};
    EXPECT_EQ(rw::sendPacket(raw, good, sizeof good), rw::PacketResult::Done);

    int32_t result = 0;
    EXPECT_EQ(readText(deviceHandle, 0, true, result), "good");
    EXPECT_EQ(result, 1);
    // The 120 shows that nothing of the three bad packets was left in the queue, and that they did
    // not end the connection.
    EXPECT_EQ(readText(deviceHandle, 0, true, result), "");
    EXPECT_EQ(result, 120);
    rw::closeSocket(raw);
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 112);
}

TEST_F(ReWireStandInTest, TwoThreadsKeepTheOrderOfManyMessages)
{
    open();
    const uint32_t deviceHandle = createDevice();
    const uint32_t panelHandle = connectPanel();
    constexpr int kMessages = 2000;
    // Message number i carries i as decimal text, so a lost, doubled or swapped message shows up
    // as a wrong number. The sender repeats a message until it is taken; giving up on 122 would
    // leave a gap.
    std::thread sender([&] {
        for (int i = 0; i < kMessages; ++i)
        {
            const std::string text = std::to_string(i);
            while (panel::RWPComSend(panelHandle, 0, uint32_t(text.size()), text.data()) == 122)
                std::this_thread::yield();  // the socket is full until the reader catches up
        }
    });
    int next = 0;
    // Each round reads until the channel is empty and then hands back to the wait, which calls
    // again while the sender goes on.
    const bool all = waitFor([&] {
        int32_t result = 1;
        while (result == 1 && next < kMessages)
        {
            const std::string text = readText(deviceHandle, 0, true, result);
            if (result == 1)
            {
                EXPECT_EQ(text, std::to_string(next++));
            }
        }
        return next == kMessages;
    });
    sender.join();
    EXPECT_TRUE(all);
}

TEST_F(ReWireStandInTest, APanelInAnotherProcessConnectsSendsAndLeaves)
{
    open();
    const uint32_t deviceHandle = createDevice();
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    // The fork comes after open(), so the child starts with the library already loaded, but it
    // makes a connection of its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        uint32_t handle = 0;
        int status = 1;
        // The child cannot report through the test framework, so success of both calls travels
        // back as exit code 0.
        if (panel::RWPComConnect(kSignature, &handle) == 1 && panel::RWPComSend(handle, 0, 4, "rInf") == 1)
            status = 0;
        char go = 0;
        (void)!::read(done[0], &go, 1);  // stays connected until the device has read
        ::_exit(status);
    }
    // The child runs at its own pace, so both its connection and its message have to be waited
    // for.
    EXPECT_TRUE(waitFor([&] { return device::RWDComCheckConnection(deviceHandle) == 111; }));
    uint32_t count = 0;
    EXPECT_TRUE(waitFor([&] { return device::RWDComBytesAvailable(deviceHandle, 0, &count) == 1 && count == 4; }));
    int32_t result = 0;
    EXPECT_EQ(readText(deviceHandle, 0, true, result), "rInf");
    EXPECT_EQ(result, 1);
    (void)!::write(done[1], "x", 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child ended without disconnecting. Its sockets closed with the process, and since
    // waitpid has returned, the 112 can be expected without another wait.
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 112);
    ::close(done[0]);
    ::close(done[1]);
}

TEST_F(ReWireStandInTest, TheChannelFolderMustBePrivate)
{
    open();
    // With mode 0755 other users could enter the folder, and neither side will use it: both answer
    // 122.
    fs::create_directories(channelFolder());
    ::chmod(channelFolder().c_str(), 0755);
    uint32_t handle = 0;
    EXPECT_EQ(device::RWDComCreate(kSignature, 2, nullptr, &handle), 122);
    EXPECT_EQ(panel::RWPComConnect(kSignature, &handle), 122);

    fs::remove(channelFolder());
    fs::create_directories(tree.path() / "elsewhere");
    ::chmod((tree.path() / "elsewhere").c_str(), 0700);
    // The target has the right mode, but a link in place of the folder is refused all the same.
    fs::create_directory_symlink(tree.path() / "elsewhere", channelFolder());
    EXPECT_EQ(device::RWDComCreate(kSignature, 2, nullptr, &handle), 122);

    // Removes just the link. With nothing in its place, the library creates the folder itself.
    fs::remove(channelFolder());
    createDevice();
    struct stat info;
    // lstat describes the entry itself, so a link could not pass for the folder here.
    ASSERT_EQ(::lstat(channelFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ReWireStandInTest, AStaleSocketOfThisUserIsReplacedAnythingElseIsNot)
{
    open();
    std::string folder;
    ASSERT_TRUE(rw::channelFolder(folder));
    const std::string path = rw::channelSocketPath(folder, kSignature);
    // Closing a listener leaves its socket file on disk, which is just what a process that ended
    // abruptly leaves behind.
    rw::closeSocket(rw::listenOnChannel(path));  // left behind, as by a crashed mixer
    ASSERT_EQ(socketFiles().size(), 1u);
    const uint32_t deviceHandle = createDevice();
    connectPanel();
    EXPECT_EQ(device::RWDComCheckConnection(deviceHandle), 111);
    EXPECT_EQ(device::RWDComDestroy(deviceHandle), 1);

    // Destroying the device removed its socket, so the name is free for a plain file. Such a file
    // is neither replaced nor deleted, and creating the channel fails with 122.
    std::ofstream(path) << "not a socket";
    uint32_t handle = 0;
    EXPECT_EQ(device::RWDComCreate(kSignature, 2, nullptr, &handle), 122);
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(ReWireStandInTest, RegistrationsArePerUserAndAnswer105WhenPresent)
{
    open();
    // The test creates no such bundle; the answers below follow from the list of registrations.
    const char* module = "/opt/mixer/ZephonReWire.bundle";
    EXPECT_EQ(panel::RWPRegisterDevice(module), 1);
    EXPECT_EQ(panel::RWPRegisterDevice(module), 105);
    EXPECT_EQ(panel::RWPLoadDevice(module), 1);
    const fs::path file = tree.path() / "config" / "tonewright-rewire" / "registrations";
    // The list holds one path on each line and the second registration added none. This format is
    // also why a path with a newline is refused below.
    EXPECT_EQ(tree.read("config/tonewright-rewire/registrations"), std::string(module) + "\n");
    struct stat info;
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_EQ(panel::RWPUnregisterDevice(module), 1);
    // Once the entry is gone, unregistering and loading both answer 9, and the path can be
    // registered afresh.
    EXPECT_EQ(panel::RWPUnregisterDevice(module), 9);
    EXPECT_EQ(panel::RWPLoadDevice(module), 9);
    EXPECT_EQ(panel::RWPRegisterDevice(module), 1);
    for (const char* bad : {"relative/path", "", "/with\nnewline"})
        EXPECT_EQ(panel::RWPRegisterDevice(bad), 2) << bad;
    // The path is absolute and has no newline, so its 1100 characters are what gets it refused.
    EXPECT_EQ(panel::RWPRegisterDevice(std::string(1100, '/').c_str()), 2);
}

TEST_F(ReWireStandInTest, AMixerRunsWhileItsAnnouncementIsHeld)
{
    open();
    // Both entries are looked up by name in the loaded library and cast to their types, so a
    // missing one shows up as null before it is called.
    auto announce = reinterpret_cast<RWMAnnounceMixerProc>(resolveReWireEntry(panel::libraryState(), "RWMAnnounceMixerImp"));
    auto retire = reinterpret_cast<RWMRetireMixerProc>(resolveReWireEntry(panel::libraryState(), "RWMRetireMixerImp"));
    ASSERT_NE(announce, nullptr);
    ASSERT_NE(retire, nullptr);
    // Starts at a value that is neither yes nor no, so the 0 below must have been written.
    uint8_t running = 9;
    EXPECT_EQ(panel::RWIsReWireMixerAppRunning(&running), 1);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(announce(), 1);
    EXPECT_EQ(panel::RWIsReWireMixerAppRunning(&running), 1);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(retire(), 1);
    EXPECT_EQ(panel::RWIsReWireMixerAppRunning(&running), 1);
    EXPECT_EQ(running, 0);

    // A mixer process that ends without retiring leaves no announcement.
    AnsweringChild child;
    // The child is a copy of this process, so the entry found above is valid there too.
    ASSERT_TRUE(child.start([&] { return announce() == 1; }));
    // Without waiting for the answer, the parent could ask before the child has made its
    // announcement.
    EXPECT_EQ(child.answer(), 'y');
    EXPECT_EQ(panel::RWIsReWireMixerAppRunning(&running), 1);
    EXPECT_EQ(running, 1);
    // The child is killed outright and cannot run any clean-up, so the announcement has to end
    // with the process itself.
    child.stop();
    EXPECT_EQ(panel::RWIsReWireMixerAppRunning(&running), 1);
    EXPECT_EQ(running, 0);
}

// A listener or a connecting peer of another user is refused even where the
// file system would let it through.
TEST(ReWireLocalSocketsTest, PeersOfAnotherUserAreRefused)
{
    // Only root may switch the child to another user, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to make a peer of another user";
    // The tree and our socket are opened to everybody, so file permissions stop nobody and a
    // refusal has to come from checking who the peer is.
    FileTestFolder tree;
    ::chmod(tree.path().c_str(), 0777);
    const std::string theirs = (tree.path() / "theirs").string();
    const std::string ours = (tree.path() / "ours").string();
    const int ourListener = rw::listenOnChannel(ours);
    ASSERT_GE(ourListener, 0);
    ::chmod(ours.c_str(), 0777);

    AnsweringChild child;
    ASSERT_TRUE(child.start([&] {
        // The group goes first: once the user has been changed, the process may no longer change
        // its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return false;
        // This listener stays open while the child waits to be killed, so the parent's attempt
        // below meets a live socket and is not refused for want of one.
        const int listener = rw::listenOnChannel(theirs);
        const int peer = rw::connectToChannel(ours);  // refused: we are another user
        return listener >= 0 && peer < 0;
    }));
    // After this answer the other user's listener is up and its attempt on ours is over, which
    // both checks below rely on.
    EXPECT_EQ(child.answer(), 'y');
    EXPECT_LT(rw::connectToChannel(theirs), 0);
    EXPECT_LT(rw::acceptChannelPeer(ourListener), 0) << "the other user's connection is dropped";
    child.stop();
    rw::closeSocket(ourListener);
}
