/*
 * Keeps one instance of a program per user and passes it the arguments of later starts. claim
 * takes a lock in the private folder and tries to connect: an instance that answers gets the
 * arguments as one packet, otherwise this process binds the socket and starts a thread. That
 * thread serves peers one at a time and calls the handler on itself, not on claim's thread. close
 * wakes it through a pipe and joins it before the shared state is cleared.
 */
#include "platform/system/InstanceChannel.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/FittedName.h"
#include "platform/system/LocalSockets.h"

namespace tw::platform {

namespace {

constexpr char kInstanceFolderName[] = "tonewright-instances";
constexpr uint8 kInstanceMagic[4] = {'T', 'W', 'I', 'A'};

// The one listener of this process; socket is -1 while there is none. The thread reads the fields
// without the lock: claim fills them before it starts the thread, and close clears them only after
// the join.
struct Listener
{
    std::mutex lock;
    int socket = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::string path;
    std::thread thread;
    InstanceChannel::ArgumentsHandler handler = nullptr;
    void* userData = nullptr;
};

// Made at the first call. Destroying a joinable std::thread ends the program, so close has to
// follow a successful claim before static objects go.
Listener& listener()
{
    static Listener state;
    return state;
}

// Lowest byte first whatever the machine's order: 0x0102 becomes 02 01 00 00.
void putUInt32(std::vector<uint8>& out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8(value >> shift));
}

uint32 getUInt32(const uint8* bytes)
{
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 | uint32(bytes[3]) << 24;
}

constexpr char kSocketEnding[] = ".socket";

// The socket's path in the folder: the application's name made a file name
// (only what cannot change the path stays), cut with a hash of the whole
// name where the path would be too long for a socket (a deep runtime
// folder, a long name). Empty for no name, or a folder that leaves no room
// even for the hash.
std::string socketPathIn(const std::string& folder, const char* applicationName)
{
    std::string name;
    for (const char* c = applicationName; c && *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_';
        name.push_back(plain ? char(byte) : '_');
    }
    // The slash and the ending count too: a folder of 40 bytes takes 40 + 1 + 7 = 48, and the name
    // gets what remains.
    const std::size_t taken = folder.size() + 1 + std::strlen(kSocketEnding);
    if (name.empty() || taken >= longestLocalSocketPath())
        return {};
    const std::string fitted = fittedName(name, longestLocalSocketPath() - taken, applicationName);
    return fitted.empty() ? std::string() : localSocketPath(folder, fitted + kSocketEnding);
}

// Serves one peer: one message within the time-out, then the peer goes.
void servePeer(int peer)
{
    Listener& state = listener();
    std::vector<uint8> buffer(InstanceChannel::kMaxMessageSize);
    std::size_t size = 0;
    bool truncated = false;
    // The peer's socket does not block, so a receive without the wait could find nothing yet. A
    // packet larger than the buffer is dropped whole.
    if (waitForLocalPacket(peer, InstanceChannel::kPeerTimeoutMilliseconds) &&
        receiveLocalPacket(peer, buffer.data(), buffer.size(), size, truncated) == PacketResult::Done && !truncated) {
        std::vector<std::string> arguments;
        if (InstanceChannel::decodeArguments(buffer.data(), size, arguments) && state.handler)
            state.handler(arguments, state.userData);
    }
    closeLocalSocket(peer);
}

void runListener()
{
    Listener& state = listener();
    for (;;) {
        pollfd waited[2] = {{state.socket, POLLIN, 0}, {state.wakeRead, POLLIN, 0}};
        if (::poll(waited, 2, -1) < 0)
            continue;  // interrupted by a signal
        // Any event counts, not just a byte to read: when close shuts the write end, the hangup
        // ends the thread as well.
        if (waited[1].revents)
            return;
        // The listening socket does not block, so accepting until -1 empties the queue and returns
        // to poll.
        if (waited[0].revents & POLLIN)
            for (int peer = acceptLocalPeer(state.socket); peer >= 0; peer = acceptLocalPeer(state.socket))
                servePeer(peer);
    }
}

// Held while a start decides whether it is the first: two starts at once
// must not both listen.
class StartLock
{
public:
    explicit StartLock(const std::string& folder)
    {
        descriptor = ::open((folder + "/start.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0)
            while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StartLock()
    {
        if (descriptor >= 0)
            ::close(descriptor);  // closing drops the lock
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int descriptor = -1;
};

}  // namespace

std::string InstanceChannel::socketPath(const char* applicationName)
{
    std::string folder;
    if (!applicationName || !*applicationName || !privateRuntimeFolder(kInstanceFolderName, folder))
        return {};
    return socketPathIn(folder, applicationName);
}

// "song.txt" in "/home/me" becomes "/home/me/song.txt". Whatever does not start with a slash
// counts as relative, and ".." stays as written.
std::string InstanceChannel::absoluteArgument(const std::string& argument, const std::string& folder)
{
    if (argument.empty() || argument[0] == '/' || folder.empty())
        return argument;
    return folder.back() == '/' ? folder + argument : folder + "/" + argument;
}

// The message is the magic, the count, then each argument's length and bytes: {"ab"} gives 4 + 4 +
// 4 + 2 = 14 bytes. The first argument that does not fit or holds a NUL ends the list, so those
// after it are left out as well.
void InstanceChannel::encodeArguments(const std::vector<std::string>& arguments, std::vector<uint8>& message)
{
    message.assign(kInstanceMagic, kInstanceMagic + 4);
    // Keeps the count's place; the last loop writes the real number into bytes 4 to 7.
    putUInt32(message, 0);
    uint32 count = 0;
    for (const std::string& argument : arguments) {
        if (count == kMaxArguments || message.size() + 4 + argument.size() > kMaxMessageSize ||
            argument.find('\0') != std::string::npos)
            break;
        putUInt32(message, uint32(argument.size()));
        message.insert(message.end(), argument.begin(), argument.end());
        ++count;
    }
    for (int i = 0; i < 4; ++i)
        message[4 + size_t(i)] = uint8(count >> (8 * i));
}

// Takes only the exact layout encodeArguments writes. On failure arguments is empty, as the list
// is built aside and swapped in at the end.
bool InstanceChannel::decodeArguments(const uint8* bytes, std::size_t size, std::vector<std::string>& arguments)
{
    arguments.clear();
    if (!bytes || size < 8 || size > kMaxMessageSize || std::memcmp(bytes, kInstanceMagic, 4) != 0)
        return false;
    const uint32 count = getUInt32(bytes + 4);
    if (count > kMaxArguments)
        return false;
    std::vector<std::string> read;
    std::size_t at = 8;
    for (uint32 i = 0; i < count; ++i) {
        // at never passes size, so this subtraction cannot wrap.
        if (size - at < 4)
            return false;
        const uint32 length = getUInt32(bytes + at);
        at += 4;
        if (length > size - at || std::memchr(bytes + at, 0, length))
            return false;
        read.emplace_back(reinterpret_cast<const char*>(bytes + at), length);
        at += length;
    }
    // Nothing may follow the last argument.
    if (at != size)
        return false;
    arguments.swap(read);
    return true;
}

// A further call while this process listens changes nothing: the first handler stays.
InstanceChannel::Role InstanceChannel::claim(const char* applicationName, const std::vector<std::string>& arguments,
                                             ArgumentsHandler handler, void* userData, std::string* problem)
{
    Listener& state = listener();
    if (state.socket >= 0)
        return Role::First;
    const auto unavailable = [problem](std::string why) {
        if (problem)
            *problem = std::move(why);
        return Role::Unavailable;
    };
    if (!applicationName || !*applicationName)
        return unavailable("the program has no name");
    std::string folder;
    if (!privateRuntimeFolder(kInstanceFolderName, folder)) {
        const int error = errno;
        struct stat info;
        if (!folder.empty() && ::lstat(folder.c_str(), &info) == 0)
            return unavailable("\"" + folder + "\" is not a folder of this user alone");
        return unavailable("the folder \"" + folder + "\" cannot be made: " + std::strerror(error));
    }
    const std::string path = socketPathIn(folder, applicationName);
    if (path.empty())
        return unavailable("the folder \"" + folder + "\" leaves no room for a socket's name (its path holds " +
                           std::to_string(longestLocalSocketPath()) + " bytes)");

    // Held until the return, so that a second start connects only after the first one listens or
    // has given up.
    const StartLock decided(folder);
    if (const int first = connectToLocalSocket(path); first >= 0) {
        char working[4096];
        // The first instance may run in another folder, so relative arguments are resolved here.
        // Without a known folder they go as they are.
        const std::string here = ::getcwd(working, sizeof working) ? std::string(working) : std::string();
        std::vector<std::string> absolute;
        for (const std::string& argument : arguments)
            absolute.push_back(absoluteArgument(argument, here));
        std::vector<uint8> message;
        encodeArguments(absolute, message);
        const PacketResult sent = sendLocalPacket(first, message.data(), message.size());
        closeLocalSocket(first);
        if (sent == PacketResult::Done)
            return Role::HandedOver;
    }
    // Nobody listens (a socket left by an instance that ended is replaced).
    errno = 0;
    const int socket = listenOnLocalSocket(path);
    // A file of another kind is refused without an error number, hence the zero set before the
    // call.
    if (socket < 0)
        return unavailable("no socket can listen at \"" + path + "\": " +
                           (errno != 0 ? std::strerror(errno) : "something else lies there"));
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        const int error = errno;
        closeLocalSocket(socket);
        removeLocalSocketFile(path);
        return unavailable(std::string("no pipe for the listener: ") + std::strerror(error));
    }
    std::lock_guard<std::mutex> hold(state.lock);
    state.socket = socket;
    state.wakeRead = wake[0];
    state.wakeWrite = wake[1];
    state.path = path;
    state.handler = handler;
    state.userData = userData;
    state.thread = std::thread(runListener);
    return Role::First;
}

// Waits for a handler that is running to finish. Without a listener it does nothing, so a second
// call is harmless.
void InstanceChannel::close()
{
    Listener& state = listener();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.socket < 0)
        return;
    const char stop = 1;
    if (::write(state.wakeWrite, &stop, 1) != 1) {
        // The thread still ends: the pipe's write end closes below.
    }
    ::close(state.wakeWrite);
    if (state.thread.joinable())
        state.thread.join();
    ::close(state.wakeRead);
    // Only after the join, as a descriptor number closed earlier could be reused while the thread
    // still polls it.
    closeLocalSocket(state.socket);
    removeLocalSocketFile(state.path);
    state.socket = state.wakeRead = state.wakeWrite = -1;
    state.path.clear();
    state.handler = nullptr;
    state.userData = nullptr;
}

bool InstanceChannel::isListening()
{
    return listener().socket >= 0;
}

}  // namespace tw::platform
