#pragma once
#include <cstdint>
#include <string>

#include "core/FTypes.h"

// The application's side of a ReWire device, over the library's panel
// entries: opens the library, checks that a mixer runs (registering the
// device module for next time when none does), connects the message channel
// to the device and pumps its messages. Derived classes decide what a
// message means (onMessage, onQuit) and how texts reach the user
// (showMessage). One panel application exists at a time: the constructor
// makes it the current one, which every pump hands its messages to.
// Main thread only.

namespace ReWireFramework {

class ReWirePanelApp
{
public:
    // The receive buffer of one pump: the longest message the channel carries.
    static constexpr uint32_t kReceiveBufferSize = 8192;
    // Messages one pump takes at most: a peer that never stops sending must
    // not keep the main thread in the pump.
    static constexpr int32 kMaxMessagesPerPump = 256;

    ReWirePanelApp();
    virtual ~ReWirePanelApp();
    ReWirePanelApp(const ReWirePanelApp&) = delete;
    ReWirePanelApp& operator=(const ReWirePanelApp&) = delete;

    // The current panel application, or null.
    static ReWirePanelApp* getCurrent();

    // Opens the library (once) and asks whether a mixer runs; true when one
    // does. Without a mixer registerDevice runs and the library stays open.
    virtual bool open();
    // Disconnects and closes the library.
    virtual void close();
    // The library's answer; true while it is closed.
    virtual bool isCloseOK();
    // Registers the device module with the library; nothing here.
    virtual void registerDevice();
    // Pumps the messages of the connection, when there is one.
    virtual void idle();
    // A 'quit' control message calls onQuit; everything else is ignored.
    virtual void onMessage(const void* record, uint32_t length);
    virtual void onQuit() = 0;
    virtual void showMessage(const char* text) = 0;

    // Connects the message channel to the device with this signature (four
    // characters); true when the library answered 1.
    bool connect(const char* signature);
    void disconnect();
    // Sends a record on channel 0, its length its size field (at +8); false
    // without a live connection or when the library refused it.
    bool sendMessage(const void* record);
    // Reads every waiting message of the connection in the cell into the
    // receive buffer and hands it to the current panel application; a lost
    // connection (112) zeroes the handle in the cell.
    static void pumpMessages(uint32_t* connectionCell);

    bool loadDevice(const char* name);
    void unloadDevice(const char* name);
    // Looks the device module up with findBundleFile and registers it; true
    // when the library answered 1 or 105.
    bool registerReWireDevice(const char* fileName);
    // The first existing candidate (symbolic links resolved): the folder of
    // the running application, then each XDG data folder, user first. A
    // name without an extension is also looked for as "<name>.bundle".
    static bool findBundleFile(const char* fileName, std::string& path);

    bool isLibraryOpen() const { return libraryOpen != 0; }
    bool isDeviceLoaded() const { return deviceLoaded != 0; }
    // The connection handle, 0 for none.
    uint32_t getConnection() const { return connection ? *connection : 0; }
    bool hasConnectionCell() const { return connection != nullptr; }

protected:
    uint8 libraryOpen = 0;
    uint8 deviceLoaded = 0;
    uint32_t* connection = nullptr;
};

// A connection of the message channel on its own; answers 110 without a
// handle. The application's panel does not use it.
class PanelComChannel
{
public:
    PanelComChannel() = default;
    ~PanelComChannel() { disconnect(); }
    PanelComChannel(const PanelComChannel&) = delete;
    PanelComChannel& operator=(const PanelComChannel&) = delete;

    bool connect(const char* signature);
    void disconnect();
    bool isConnected() const;
    int32_t getBytesAvailable(uint32_t channel, uint32_t* count) const;
    int32_t send(uint32_t channel, uint32_t size, const void* bytes);
    int32_t read(uint32_t channel, uint32_t* size, void* buffer);
    uint32_t getHandle() const { return handle; }

private:
    uint32_t handle = 0;
};

}  // namespace ReWireFramework
