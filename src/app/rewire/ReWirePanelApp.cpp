/*
 * Keeps the application's connection to a ReWire device alive through the panel entries. open()
 * must succeed in opening the library before connect() or loadDevice() can reach it, since closed
 * entries only answer "wrong state". idle() then drives the traffic: it pumps the connection's
 * cell, and each record goes to the current panel's onMessage, where a decoded quit record reaches
 * onQuit. The connection is a heap cell holding a handle, so a null cell means never connected or
 * disconnected, and a zero handle means no live connection. PanelComChannel wraps a bare handle
 * without any of this dispatch.
 */
#include "app/rewire/ReWirePanelApp.h"

#include <cstring>

#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireMessages.h"
#include "platform/rewire/ReWireFolders.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;

namespace {

// Not owned. The panel constructed last takes the place, and a destructor clears it only if it
// still points to that panel.
ReWirePanelApp* gCurrentPanel = nullptr;

constexpr char kFailedToOpen[] = "Failed to open ReWire Subsystem! Please reinstall the application.";
constexpr char kNoMixer[] = "No ReWire Mixer application is present! Please start one.";
constexpr char kNoConnection[] = "Unable to connect to device!";
constexpr char kNoDevice[] = "Unable to load ReWire device. Please make sure it is installed correctly.";

bool existingCandidate(const std::string& folder, const std::string& name, std::string& path)
{
    // Without this an empty folder would turn into a path at the file system root.
    if (folder.empty())
        return false;
    const std::string candidate = folder + "/" + name;
    return rw::pathExists(candidate) && rw::resolvedPath(candidate, path);
}

// The name as given, then, without an extension, as a bundle.
bool findInFolder(const std::string& folder, const std::string& name, std::string& path)
{
    if (existingCandidate(folder, name, path))
        return true;
    // A dot anywhere in the name rules out the second try: "Synth" is looked for as "Synth" and
    // "Synth.bundle", "Synth.v2" only as it stands.
    return name.find('.') == std::string::npos && existingCandidate(folder, name + ".bundle", path);
}

// A file name, not a path: no separator, not "." or "..".
bool isPlainFileName(const char* name)
{
    // A separator would let the name reach outside the folder being searched.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr)
        return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

ReWirePanelApp::ReWirePanelApp()
{
    gCurrentPanel = this;
}

ReWirePanelApp::~ReWirePanelApp()
{
    // The derived destructors have closed what they own; the base closes the
    // panel itself (non-virtually: the derived parts are gone).
    ReWirePanelApp::close();
    if (gCurrentPanel == this)
        gCurrentPanel = nullptr;
}

ReWirePanelApp* ReWirePanelApp::getCurrent()
{
    return gCurrentPanel;
}

bool ReWirePanelApp::open()
{
    // The flag keeps a repeated open() away from RWPOpen, which would answer "already open" and be
    // taken for a failure here.
    if (!libraryOpen)
        libraryOpen = panel::RWPOpen() == rw::kRwResultOK ? 1 : 0;
    if (!libraryOpen)
    {
        showMessage(kFailedToOpen);
        return false;
    }
    uint8_t running = 0;
    // A failed query is treated like an answer of no mixer.
    if (panel::RWIsReWireMixerAppRunning(&running) == rw::kRwResultOK && running != 0)
        return true;
    registerDevice();
    showMessage(kNoMixer);
    return false;
}

void ReWirePanelApp::close()
{
    // Must come before the library closes: afterwards the disconnect entry is null and the call
    // would not reach the library.
    disconnect();
    if (libraryOpen)
    {
        panel::RWPClose();
        libraryOpen = 0;
    }
}

bool ReWirePanelApp::isCloseOK()
{
    if (!libraryOpen)
        return true;
    uint8_t closeOK = 0;
    if (panel::RWPIsCloseOK(&closeOK) == rw::kRwResultOK)
        return closeOK != 0;
    // If the library gives no answer, closing is refused.
    return false;
}

void ReWirePanelApp::registerDevice() {}

void ReWirePanelApp::idle()
{
    if (connection)
        pumpMessages(connection);
}

void ReWirePanelApp::onMessage(const void* record, uint32_t length)
{
    ControlMessage message;
    if (decodeMessage(record, length, message) && message.kind == MessageKind::Quit)
        onQuit();
}

bool ReWirePanelApp::connect(const char* signature)
{
    // The cell outlives a failed attempt, so the next connect() reuses it; disconnect() deletes
    // it.
    if (!connection)
        connection = new uint32_t(0);
    if (panel::RWPComConnect(signature, connection) == rw::kRwResultOK)
        return true;
    showMessage(kNoConnection);
    return false;
}

void ReWirePanelApp::disconnect()
{
    if (!connection)
        return;
    // The handle is already 0 when the pump saw the device leave, and then there is nothing to
    // tell the library.
    if (*connection != 0)
        panel::RWPComDisconnect(*connection);
    delete connection;
    connection = nullptr;
}

bool ReWirePanelApp::sendMessage(const void* record)
{
    if (!record || !connection || *connection == 0)
        return false;
    if (panel::RWPComCheckConnection(*connection) != rw::kRwResultConnected)
        return false;
    uint32_t size = 0;
    // The record carries its own length, so the caller must pass at least the 12 header bytes, and
    // as many in all as the size field says.
    std::memcpy(&size, static_cast<const unsigned char*>(record) + 8, sizeof(size));
    if (size < kMessageHeaderSize || size > kMessageBufferSize)
        return false;
    return panel::RWPComSend(*connection, 0, size, record) == rw::kRwResultOK;
}

void ReWirePanelApp::pumpMessages(uint32_t* connectionCell)
{
    if (!connectionCell || *connectionCell == 0)
        return;
    const int32_t state = panel::RWPComCheckConnection(*connectionCell);
    if (state == rw::kRwResultDisconnected)
    {
        // The device left: the handle is forgotten, the library's
        // connection is not disconnected here.
        *connectionCell = 0;
        return;
    }
    // Any other state keeps the handle, so a later pump asks again.
    if (state != rw::kRwResultConnected)
        return;
    alignas(8) unsigned char buffer[kReceiveBufferSize];
    for (int32 taken = 0; taken < kMaxMessagesPerPump; ++taken)
    {
        uint32_t available = 0;
        if (panel::RWPComBytesAvailable(*connectionCell, 0, &available) != rw::kRwResultOK || available == 0)
            return;
        // Goes in as the buffer's capacity and is used afterwards as the message's length.
        uint32_t size = sizeof(buffer);
        if (panel::RWPComRead(*connectionCell, 0, &size, buffer) != rw::kRwResultOK)
            return;
        // A longer length would make the handler read past the buffer.
        if (size > sizeof(buffer))
            return;
        // Looked up anew for each message, because a handler may change which panel is current;
        // without one the message is read and dropped.
        if (ReWirePanelApp* current = getCurrent())
            current->onMessage(buffer, size);
        // A message handler may have disconnected.
        if (*connectionCell == 0)
            return;
    }
}

bool ReWirePanelApp::loadDevice(const char* name)
{
    // The flag records that a device is loaded, not which one: while it is set, the name is not
    // looked at and the answer is true.
    if (!deviceLoaded)
    {
        deviceLoaded = panel::RWPLoadDevice(name) == rw::kRwResultOK ? 1 : 0;
        if (!deviceLoaded)
            showMessage(kNoDevice);
    }
    return deviceLoaded != 0;
}

void ReWirePanelApp::unloadDevice(const char* name)
{
    if (!deviceLoaded)
        return;
    panel::RWPUnloadDevice(name);
    deviceLoaded = 0;
}

bool ReWirePanelApp::registerReWireDevice(const char* fileName)
{
    std::string path;
    if (!findBundleFile(fileName, path))
        return false;
    const int32_t result = panel::RWPRegisterDevice(path.c_str());
    // A device registered earlier counts as success, so registering on every start does no harm.
    return result == rw::kRwResultOK || result == rw::kRwResultAlreadyRegistered;
}

bool ReWirePanelApp::findBundleFile(const char* fileName, std::string& path)
{
    if (!isPlainFileName(fileName))
        return false;
    const std::string name = fileName;
    std::string folder;
    // An unknown application folder is no failure; the data folders are still searched.
    if (rw::runningApplicationFolder(folder) && findInFolder(folder, name, path))
        return true;
    for (const std::string& dataFolder : rw::dataFolders())
        if (findInFolder(dataFolder, name, path))
            return true;
    return false;
}

// --- PanelComChannel ---

bool PanelComChannel::connect(const char* signature)
{
    // Connecting again would overwrite the old handle, which could then no longer be disconnected.
    disconnect();
    return panel::RWPComConnect(signature, &handle) == rw::kRwResultOK;
}

void PanelComChannel::disconnect()
{
    if (handle != 0)
        panel::RWPComDisconnect(handle);
    // Zeroing makes a second disconnect(), such as the destructor's, do nothing.
    handle = 0;
}

bool PanelComChannel::isConnected() const
{
    return handle != 0 && panel::RWPComCheckConnection(handle) == rw::kRwResultConnected;
}

int32_t PanelComChannel::getBytesAvailable(uint32_t channel, uint32_t* count) const
{
    // Answered here without a library call; count is left unwritten. send() and read() treat a
    // zero handle the same way.
    if (handle == 0)
        return rw::kRwResultNotConnected;
    return panel::RWPComBytesAvailable(handle, channel, count);
}

int32_t PanelComChannel::send(uint32_t channel, uint32_t size, const void* bytes)
{
    if (handle == 0)
        return rw::kRwResultNotConnected;
    return panel::RWPComSend(handle, channel, size, bytes);
}

int32_t PanelComChannel::read(uint32_t channel, uint32_t* size, void* buffer)
{
    if (handle == 0)
        return rw::kRwResultNotConnected;
    return panel::RWPComRead(handle, channel, size, buffer);
}

}  // namespace ReWireFramework
