#pragma once
#include "containers/CmLinkedList.h"
#include "core/GModel.h"
#include "devices/IDeviceList.h"

class FAttributes;
class FMessage;
class FNewArchive;
class FNode;
class PDevice;
class PDeviceNode;
class PDeviceTree;
class PPanelMaker;
class UMenu;
class UView;
class UWindow;

// The one registry of all devices of the application. Every device is a
// child of the studio's device tree (root "Device Root"); the studio adds,
// finds, numbers, opens, closes, activates and removes them, keeps the
// stored set-up and the state of absent devices, runs device detection and
// follows the port registry while its devices are open. It offers itself to
// components as IDeviceList2 (not reference counted: addRef and release
// answer 1). The application makes exactly one (getStudio() reaches it) and
// deletes it at shut-down after removeAllDevices. Main thread only.
class PStudio : public GModel, public IDeviceList2
{
    CM_CLASS(PStudio, GModel)

public:
    // Bits of a device's flag word that the studio reads and sets.
    static constexpr int32 kFixedDevice = 0x080;
    static constexpr int32 kStoredDevice = 0x100;
    static constexpr int32 kNotInDeviceList = 0x200;
    static constexpr int32 kOpenFailed = 0x400;
    // Bits of the studio's own state.
    static constexpr int32 kDevicesOpen = 0x4;
    static constexpr int32 kDevicesActive = 0x8;
    // Change codes the studio announces.
    static constexpr int32 kDeviceListChanged = 102;
    static constexpr int32 kPanelListChanged = 103;

    PStudio();
    PStudio(const PStudio& other);
    PStudio& operator=(const PStudio&) = delete;
    ~PStudio() override;

    // The global studio, null while none exists.
    static PStudio* getStudio();

    // FUnknown (both faces): no counting, answers 1.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    void update(CmObject* changedObject, int32 message) override;
    int32 notify(FMessage* message) override;

    // True when a stored device (0x100) or one of its nodes has unsaved changes.
    bool isModified() override;
    void clearModified() override;
    void resetModified();

    // IDeviceList2
    int32 countDevices() override;
    IDevice* getDevice(int32 index) override;
    int32 countDevicesOfType(const char* typeName) override;
    IDevice* getDeviceOfType(const char* typeName, int32 n) override;
    IDevice* createDeviceByID(const uint8* classId, int32 number, bool flag) override;
    IDevice* createDevice(const char* category, const char* className, int32 number, bool flag) override;
    int32 removeDevice(FUnknown* device) override;

    // The device carries the reference the studio keeps; on false the caller
    // still owns it.
    bool addDevice(PDevice* device, int32 flags);
    bool addNumberedDevice(PDevice* device, int32 number, bool flag);
    bool removeDevice(PDevice* device);
    int32 removeAllDevices();

    PDevice* findDevice(const char* title);
    static PDevice* findDeviceByID(const char* name);
    PDevice* findDeviceOfClass(const char* className);
    PDevice* getDeviceAt(int32 index);
    static PDeviceNode* findNode(const char* path);
    PDeviceNode* findNodeInDevices(const char* name);
    bool isStudioDevice(FNode* node);
    void renameDevice(PDevice* device, const char* title);

    int32 openDevices();
    int32 closeDevices();
    int32 reopenDevices();
    int32 activateDevices();
    int32 deactivateDevices();
    void refreshDevices();
    void broadcast(FMessage* message);
    bool areDevicesOpen() const { return (state & kDevicesOpen) != 0; }
    bool areDevicesActive() const { return (state & kDevicesActive) != 0; }

    void addDeviceCategory(const char* name);
    const CmLinkedList& getDeviceCategories() const { return *categories; }
    UMenu* createDeviceClassMenu();
    PDevice* createDeviceFromMenu(int32 tag);
    void detectDevices(const char* category, const char* kind);

    // Settings of the global settings pool, group id 0. setSetting: the pool
    // takes a reference of its own (the caller keeps its one); getSetting
    // lends the stored object when it is a framework object.
    static int32 setSetting(const char* group, const char* key, CmObject* object);
    static int32 setIntSetting(const char* group, const char* key, int32 value);
    static CmObject* getSetting(const char* group, const char* key);
    static bool getIntSetting(const char* group, const char* key, int32* value);

    // Stored set-up: the device list ("Studio"/"DeviceList") and the state of
    // stored devices, as attributes or as a binary archive.
    int32 saveDeviceList();
    int32 restoreDeviceList();
    bool storeDevices(FAttributes& attributes);
    bool restoreDevices(FAttributes& attributes);
    bool writeDevices(FNewArchive& archive);
    bool readDevices(FNewArchive& archive);
    int32 discardMissingDevices();
    // The pending data of absent devices (PMissingDeviceData), in order.
    const CmLinkedList& getMissingDevices() const { return *missingDevices; }

    // ---- device panels (PPanelMaker, sorted by name) ----------------------------
    // The creator makes the panel's view or window for the cookie, or null.
    using PanelCreator = UView* (*)(int32 cookie);
    static constexpr int32 kPanelMenuFirst = 0x12000;
    const CmLinkedList& getPanels() const { return *panels; }
    // Adds the panel and its command ("Devices", name); change 103. 1.
    int32 addPanel(const char* name, int32 cookie, PanelCreator creator, int32 translated);
    // The first panel of that name (any name for null) and cookie is closed
    // and removed; change 103. False when there is none.
    bool removePanel(const char* name, int32 cookie);
    int32 countPanels() const;
    // False (out unchanged) for an index outside the list.
    bool getPanelName(int32 index, FString& out) const;
    // The window of the first open panel of that name, or null.
    UWindow* getPanelWindow(const char* name);
    // Told "Device Panel OpenClose" (not counted).
    void addPanelListener(CmObject* listener);
    void removePanelListener(CmObject* listener);
    // Brings the panel strip to the front, making it when there is none.
    void showPanelStrip();
    CmObject* getPanelStrip() const { return panelStrip; }
    // Makes the panel's view and the window hosting it; null when the
    // creator makes nothing or the view cannot get a window.
    UWindow* openPanel(PPanelMaker* panel, bool show);
    // Opens the panel, brings its window to the front, or closes it.
    UWindow* togglePanel(int32 index);
    UWindow* togglePanelByName(const char* name);
    // "Device Panel OpenClose" with the panel's "ID" to every listener.
    void notifyPanelClosed(PPanelMaker* panel);
    // One item per panel, tagged 0x12000 | index, the studio as target.
    void appendPanelMenu(UMenu* menu);

    PDeviceTree* getDeviceTree() const { return tree; }
    PDeviceNode* getRoot() const;

    // Name of a mixer or transport parameter tag; "" for an unknown tag.
    static const char* getParameterName(int32 tag);

private:
    void announceDeviceListChanged();
    PPanelMaker* getPanel(int32 index) const;
    // Closes the panel and takes it out of the window manager.
    static void dropPanel(PPanelMaker* panel);
    void closePanelStrip();
    void rebuildPanelStrip();
    void applyMissingData(PDevice* device);

    PDeviceTree* tree = nullptr;
    CmLinkedList* missingDevices = nullptr;
    CmLinkedList* categories = nullptr;
    CmLinkedList* panels = nullptr;
    CmLinkedList* panelListeners = nullptr;
    CmObject* panelStrip = nullptr;
    int32 state = 0;
    bool ownsTree = true;
};
