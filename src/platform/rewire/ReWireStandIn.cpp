// The stand-in ReWire library, built as "ReWire.bundle": the panel and device
// entries over per-user local sockets (platform/rewire/ReWireLocalSockets.h).
//
// One process-wide state behind one mutex, so any thread may call any entry.
// A device's handle owns a listening socket until a panel connects; each end
// then reads the peer's packets into per-channel queues whenever it is asked
// about the channel. A packet is a 4-byte channel number and the message
// (at most 8192 bytes); anything else from the peer is dropped.
#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rewire/ReWireInterface.h"
#include "platform/rewire/ReWireLocalSockets.h"

#ifndef TW_REWIRE_LIBRARY_VERSION
#define TW_REWIRE_LIBRARY_VERSION 0x01000000u
#endif

#define TW_REWIRE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace rw = tw::platform::rewire;

constexpr std::size_t kPacketHeaderSize = 4;
constexpr std::size_t kMaxPacketSize = kPacketHeaderSize + rw::kMaxMessageSize;
// A peer that sends faster than this side reads is held back by the socket,
// not by this process's memory.
constexpr std::size_t kMaxQueuedMessages = 256;
constexpr std::size_t kMaxPathLength = 1023;

enum class LinkState
{
    Waiting,       // a device's channel without a panel: 110
    Connected,     // 111
    Disconnected,  // the peer left: 112
};

struct Endpoint
{
    bool isDevice = false;
    uint32_t channelCount = rw::kMaxChannels;
    int listener = -1;
    int peer = -1;
    std::string socketPath;
    LinkState state = LinkState::Waiting;
    std::deque<std::vector<unsigned char>> queues[rw::kMaxChannels];

    bool queuesFull() const
    {
        for (uint32_t channel = 0; channel < channelCount; ++channel)
            if (queues[channel].size() >= kMaxQueuedMessages)
                return true;
        return false;
    }
};

struct LibraryState
{
    std::mutex lock;
    std::map<uint32_t, Endpoint> endpoints;
    uint32_t nextHandle = 1;
    int panelOpenCount = 0;
    int deviceOpenCount = 0;
    int mixerMarker = -1;

    ~LibraryState();
};

void closeEndpoint(Endpoint& endpoint);

// Unloading the code or ending the process closes every socket and removes
// the socket files still listening.
LibraryState::~LibraryState()
{
    for (auto& entry : endpoints)
        closeEndpoint(entry.second);
    rw::releaseMixerMarker(mixerMarker);
}

LibraryState& state()
{
    static LibraryState library;
    return library;
}

void dropPeer(Endpoint& endpoint)
{
    rw::closeSocket(endpoint.peer);
    endpoint.peer = -1;
    endpoint.state = LinkState::Disconnected;  // what arrived whole stays readable
}

void closeEndpoint(Endpoint& endpoint)
{
    rw::closeSocket(endpoint.peer);
    rw::closeSocket(endpoint.listener);
    if (endpoint.listener >= 0)
        rw::removeSocketFile(endpoint.socketPath);
    endpoint.peer = -1;
    endpoint.listener = -1;
}

// Takes a waiting panel and reads what the peer sent; answers the state.
void pump(Endpoint& endpoint)
{
    if (endpoint.state == LinkState::Waiting && endpoint.listener >= 0)
    {
        const int peer = rw::acceptChannelPeer(endpoint.listener);
        if (peer >= 0)
        {
            // One panel per channel: later ones find nobody listening.
            rw::closeSocket(endpoint.listener);
            endpoint.listener = -1;
            rw::removeSocketFile(endpoint.socketPath);
            endpoint.peer = peer;
            endpoint.state = LinkState::Connected;
        }
    }
    if (endpoint.state != LinkState::Connected)
        return;
    unsigned char packet[kMaxPacketSize];
    while (!endpoint.queuesFull())
    {
        std::size_t size = 0;
        bool truncated = false;
        const rw::PacketResult result = rw::receivePacket(endpoint.peer, packet, sizeof packet, size, truncated);
        if (result == rw::PacketResult::WouldBlock)
            return;
        if (result != rw::PacketResult::Done)
        {
            dropPeer(endpoint);
            return;
        }
        if (truncated || size < kPacketHeaderSize)
            continue;
        uint32_t channel;
        std::memcpy(&channel, packet, sizeof channel);
        if (channel >= endpoint.channelCount)
            continue;
        endpoint.queues[channel].emplace_back(packet + kPacketHeaderSize, packet + size);
    }
}

Endpoint* find(LibraryState& library, uint32_t handle)
{
    auto it = library.endpoints.find(handle);
    return it == library.endpoints.end() ? nullptr : &it->second;
}

int32_t answerState(const Endpoint& endpoint)
{
    switch (endpoint.state)
    {
    case LinkState::Waiting:
        return rw::kRwResultNotConnected;
    case LinkState::Connected:
        return rw::kRwResultConnected;
    case LinkState::Disconnected:
        return rw::kRwResultDisconnected;
    }
    return rw::kRwResultNotConnected;
}

uint32_t addEndpoint(LibraryState& library, Endpoint&& endpoint)
{
    uint32_t handle = library.nextHandle++;
    if (handle == 0)
        handle = library.nextHandle++;
    library.endpoints.emplace(handle, std::move(endpoint));
    return handle;
}

// Runs action(library, endpoint) under the lock on the endpoint of handle
// when it is one of this side's (device or panel); unknown answers.
template <typename Action>
int32_t withEndpoint(uint32_t handle, bool device, int32_t unknown, Action action)
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    Endpoint* endpoint = find(library, handle);
    if (endpoint == nullptr || endpoint->isDevice != device)
        return unknown;
    return action(library, *endpoint);
}

int32_t checkConnection(uint32_t handle, bool device)
{
    return withEndpoint(handle, device, rw::kRwResultNotConnected, [](LibraryState&, Endpoint& endpoint) {
        pump(endpoint);
        return answerState(endpoint);
    });
}

int32_t destroyEndpoint(uint32_t handle, bool device)
{
    return withEndpoint(handle, device, rw::kRwResultBadArgument, [handle](LibraryState& library, Endpoint& endpoint) {
        closeEndpoint(endpoint);
        library.endpoints.erase(handle);
        return rw::kRwResultOK;
    });
}

int32_t sendTo(Endpoint& endpoint, uint32_t channel, uint32_t size, const void* bytes)
{
    if (channel >= endpoint.channelCount || size > rw::kMaxMessageSize || (size > 0 && bytes == nullptr))
        return rw::kRwResultBadArgument;
    pump(endpoint);
    if (endpoint.state != LinkState::Connected)
        return answerState(endpoint);
    unsigned char packet[kMaxPacketSize];
    std::memcpy(packet, &channel, sizeof channel);
    if (size > 0)
        std::memcpy(packet + kPacketHeaderSize, bytes, size);
    switch (rw::sendPacket(endpoint.peer, packet, kPacketHeaderSize + size))
    {
    case rw::PacketResult::Done:
        return rw::kRwResultOK;
    case rw::PacketResult::Closed:
        dropPeer(endpoint);
        return rw::kRwResultDisconnected;
    default:
        return rw::kRwResultIoError;
    }
}

int32_t sendMessage(uint32_t handle, bool device, uint32_t channel, uint32_t size, const void* bytes)
{
    return withEndpoint(handle, device, rw::kRwResultNotConnected, [&](LibraryState&, Endpoint& endpoint) {
        return sendTo(endpoint, channel, size, bytes);
    });
}

int32_t readFrom(Endpoint& endpoint, uint32_t channel, uint32_t* size, uint32_t capacity, void* buffer)
{
    if (channel >= endpoint.channelCount)
        return rw::kRwResultBadArgument;
    pump(endpoint);
    auto& queue = endpoint.queues[channel];
    if (queue.empty())
        return endpoint.state == LinkState::Connected ? rw::kRwResultNoMessage : answerState(endpoint);
    const std::vector<unsigned char>& message = queue.front();
    if (message.size() > capacity || (!message.empty() && buffer == nullptr))
        return rw::kRwResultMessageTooLarge;
    if (!message.empty())
        std::memcpy(buffer, message.data(), message.size());
    *size = uint32_t(message.size());
    queue.pop_front();
    return rw::kRwResultOK;
}

int32_t readMessage(uint32_t handle, bool device, uint32_t channel, uint32_t* size, void* buffer)
{
    if (size == nullptr)
        return rw::kRwResultBadArgument;
    const uint32_t capacity = *size;
    *size = 0;
    return withEndpoint(handle, device, rw::kRwResultNotConnected, [&](LibraryState&, Endpoint& endpoint) {
        return readFrom(endpoint, channel, size, capacity, buffer);
    });
}

int32_t bytesAvailable(uint32_t handle, bool device, uint32_t channel, uint32_t* count)
{
    if (count == nullptr)
        return rw::kRwResultBadArgument;
    *count = 0;
    return withEndpoint(handle, device, rw::kRwResultNotConnected, [&](LibraryState&, Endpoint& endpoint) {
        if (channel >= endpoint.channelCount)
            return rw::kRwResultBadArgument;
        pump(endpoint);
        if (!endpoint.queues[channel].empty())
            *count = uint32_t(endpoint.queues[channel].front().size());
        return rw::kRwResultOK;
    });
}

// One more opening of a side (panel or device): openCount is its counter.
int32_t openSide(int32_t version, int LibraryState::*openCount)
{
    if (version != rw::kInterfaceVersion)
        return rw::kRwResultBadArgument;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    ++(library.*openCount);
    return rw::kRwResultOK;
}

// The side's last close drops all of its endpoints.
int32_t closeSide(int LibraryState::*openCount, bool device)
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.*openCount == 0)
        return rw::kRwResultWrongState;
    if (--(library.*openCount) == 0)
    {
        for (auto it = library.endpoints.begin(); it != library.endpoints.end();)
        {
            if (it->second.isDevice != device)
            {
                ++it;
                continue;
            }
            closeEndpoint(it->second);
            it = library.endpoints.erase(it);
        }
    }
    return rw::kRwResultOK;
}

int32_t doesMessageFit(uint32_t size, uint8_t* fits)
{
    if (fits == nullptr)
        return rw::kRwResultBadArgument;
    *fits = size <= rw::kMaxMessageSize ? 1 : 0;
    return rw::kRwResultOK;
}

// Registrations: this user's file, one absolute path a line.
bool isAcceptablePath(const char* path)
{
    if (path == nullptr || path[0] != '/')
        return false;
    const std::size_t length = ::strnlen(path, kMaxPathLength + 1);
    return length <= kMaxPathLength && std::find(path, path + length, '\n') == path + length;
}

std::vector<std::string> readRegistrations(const std::string& file)
{
    std::vector<std::string> paths;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            paths.push_back(line);
    return paths;
}

bool writeRegistrations(const std::string& file, const std::vector<std::string>& paths)
{
    const std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& path : paths)
            out << path << '\n';
        out.flush();
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), file.c_str()) == 0;
}

// Runs edit over this user's registrations under the lock and writes them
// back when it answers OK.
template <typename Edit>
int32_t editRegistrations(const char* devicePath, Edit edit)
{
    if (!isAcceptablePath(devicePath))
        return rw::kRwResultBadArgument;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    const std::string file = rw::registrationsFile();
    if (file.empty())
        return rw::kRwResultIoError;
    std::vector<std::string> paths = readRegistrations(file);
    const int32_t result = edit(paths);
    if (result != rw::kRwResultOK)
        return result;
    return writeRegistrations(file, paths) ? rw::kRwResultOK : rw::kRwResultIoError;
}

}  // namespace

TW_REWIRE_EXPORT uint32_t RWLibraryVersionImp()
{
    return TW_REWIRE_LIBRARY_VERSION;
}

TW_REWIRE_EXPORT int32_t RWMAnnounceMixerImp()
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.mixerMarker >= 0)
        return rw::kRwResultOK;
    library.mixerMarker = rw::holdMixerMarker();
    return library.mixerMarker >= 0 ? rw::kRwResultOK : rw::kRwResultWrongState;
}

TW_REWIRE_EXPORT int32_t RWMRetireMixerImp()
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    rw::releaseMixerMarker(library.mixerMarker);
    library.mixerMarker = -1;
    return rw::kRwResultOK;
}

TW_REWIRE_EXPORT int32_t RWIsReWireMixerAppRunningImp(uint8_t* running)
{
    if (running == nullptr)
        return rw::kRwResultBadArgument;
    *running = rw::isMixerMarkerHeld() ? 1 : 0;
    return rw::kRwResultOK;
}

// Panel API.

TW_REWIRE_EXPORT int32_t RWPOpenImp(int32_t version)
{
    return openSide(version, &LibraryState::panelOpenCount);
}

TW_REWIRE_EXPORT int32_t RWPCloseImp()
{
    return closeSide(&LibraryState::panelOpenCount, false);
}

TW_REWIRE_EXPORT int32_t RWPIsCloseOKImp(uint8_t* closeOK)
{
    if (closeOK == nullptr)
        return rw::kRwResultBadArgument;
    *closeOK = 1;
    return rw::kRwResultOK;
}

TW_REWIRE_EXPORT int32_t RWPRegisterDeviceImp(const char* devicePath)
{
    return editRegistrations(devicePath, [devicePath](std::vector<std::string>& paths) {
        if (std::find(paths.begin(), paths.end(), devicePath) != paths.end())
            return rw::kRwResultAlreadyRegistered;
        paths.emplace_back(devicePath);
        return rw::kRwResultOK;
    });
}

TW_REWIRE_EXPORT int32_t RWPUnregisterDeviceImp(const char* devicePath)
{
    return editRegistrations(devicePath, [devicePath](std::vector<std::string>& paths) {
        const auto end = std::remove(paths.begin(), paths.end(), std::string(devicePath));
        if (end == paths.end())
            return rw::kRwResultNotFound;
        paths.erase(end, paths.end());
        return rw::kRwResultOK;
    });
}

// Loading a device is the mixer's business; the stand-in only answers
// whether the device is registered.
TW_REWIRE_EXPORT int32_t RWPLoadDeviceImp(const char* devicePath)
{
    if (!isAcceptablePath(devicePath))
        return rw::kRwResultBadArgument;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    const std::string file = rw::registrationsFile();
    const std::vector<std::string> paths = file.empty() ? std::vector<std::string>() : readRegistrations(file);
    return std::find(paths.begin(), paths.end(), devicePath) != paths.end() ? rw::kRwResultOK : rw::kRwResultNotFound;
}

TW_REWIRE_EXPORT int32_t RWPUnloadDeviceImp(const char* devicePath)
{
    return RWPLoadDeviceImp(devicePath);
}

TW_REWIRE_EXPORT int32_t RWPComConnectImp(const char* signature, uint32_t* handle)
{
    if (handle == nullptr)
        return rw::kRwResultBadArgument;
    *handle = 0;
    std::string folder;
    if (!rw::isValidSignature(signature))
        return rw::kRwResultBadArgument;
    if (!rw::channelFolder(folder))
        return rw::kRwResultIoError;
    const int peer = rw::connectToChannel(rw::channelSocketPath(folder, signature));
    if (peer < 0)
        return rw::kRwResultNotConnected;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    Endpoint endpoint;
    endpoint.peer = peer;
    endpoint.state = LinkState::Connected;
    *handle = addEndpoint(library, std::move(endpoint));
    return rw::kRwResultOK;
}

TW_REWIRE_EXPORT int32_t RWPComCheckConnectionImp(uint32_t handle)
{
    return checkConnection(handle, false);
}

TW_REWIRE_EXPORT int32_t RWPComDisconnectImp(uint32_t handle)
{
    return destroyEndpoint(handle, false);
}

TW_REWIRE_EXPORT int32_t RWPComDoesMessageFitImp(uint32_t, uint32_t, uint32_t size, uint8_t* fits)
{
    return doesMessageFit(size, fits);
}

TW_REWIRE_EXPORT int32_t RWPComSendImp(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes)
{
    return sendMessage(handle, false, channel, size, bytes);
}

TW_REWIRE_EXPORT int32_t RWPComReadImp(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer)
{
    return readMessage(handle, false, channel, size, buffer);
}

TW_REWIRE_EXPORT int32_t RWPComBytesAvailableImp(uint32_t handle, uint32_t channel, uint32_t* count)
{
    return bytesAvailable(handle, false, channel, count);
}

// Device API.

TW_REWIRE_EXPORT int32_t RWDOpenImp(int32_t version)
{
    return openSide(version, &LibraryState::deviceOpenCount);
}

TW_REWIRE_EXPORT int32_t RWDCloseImp()
{
    return closeSide(&LibraryState::deviceOpenCount, true);
}

TW_REWIRE_EXPORT int32_t RWDIsCloseOKImp(uint8_t* closeOK)
{
    if (closeOK == nullptr)
        return rw::kRwResultBadArgument;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    bool connected = false;
    for (auto& entry : library.endpoints)
        if (entry.second.isDevice)
        {
            pump(entry.second);
            connected |= entry.second.state == LinkState::Connected;
        }
    *closeOK = connected ? 0 : 1;
    return rw::kRwResultOK;
}

// The channel records' buffer sizes are taken as given; every channel
// carries whole messages of at most 8192 bytes.
TW_REWIRE_EXPORT int32_t RWDComCreateImp(const char* signature, uint32_t channelCount, const RwComChannelRecord*,
                                         uint32_t* handle)
{
    if (handle == nullptr)
        return rw::kRwResultBadArgument;
    *handle = 0;
    if (!rw::isValidSignature(signature) || channelCount == 0 || channelCount > rw::kMaxChannels)
        return rw::kRwResultBadArgument;
    std::string folder;
    if (!rw::channelFolder(folder))
        return rw::kRwResultIoError;
    Endpoint endpoint;
    endpoint.isDevice = true;
    endpoint.channelCount = channelCount;
    endpoint.socketPath = rw::channelSocketPath(folder, signature);
    endpoint.listener = rw::listenOnChannel(endpoint.socketPath);
    if (endpoint.listener < 0)
        return rw::kRwResultIoError;
    LibraryState& library = state();
    std::lock_guard<std::mutex> guard(library.lock);
    *handle = addEndpoint(library, std::move(endpoint));
    return rw::kRwResultOK;
}

TW_REWIRE_EXPORT int32_t RWDComCheckConnectionImp(uint32_t handle)
{
    return checkConnection(handle, true);
}

TW_REWIRE_EXPORT int32_t RWDComDestroyImp(uint32_t handle)
{
    return destroyEndpoint(handle, true);
}

TW_REWIRE_EXPORT int32_t RWDComDoesMessageFitImp(uint32_t, uint32_t, uint32_t size, uint8_t* fits)
{
    return doesMessageFit(size, fits);
}

TW_REWIRE_EXPORT int32_t RWDComSendImp(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes)
{
    return sendMessage(handle, true, channel, size, bytes);
}

TW_REWIRE_EXPORT int32_t RWDComReadImp(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer)
{
    return readMessage(handle, true, channel, size, buffer);
}

TW_REWIRE_EXPORT int32_t RWDComBytesAvailableImp(uint32_t handle, uint32_t channel, uint32_t* count)
{
    return bytesAvailable(handle, true, channel, count);
}
