/*
 * Keeps the studio's devices as children of one tree root and takes them through opening,
 * activation, deactivation, closing and release. A file-level pointer names the current studio,
 * and the static lookups and the device list provider go through it. The open bit in the state
 * decides whether adding a device also opens it and whether removing one closes it first; a mark
 * on a device whose open failed keeps it from being closed. Port changes, menu choices and
 * commands come in through update and notify, which start detection, switch panels or pass the
 * call on to the devices. Settings live in the default pool, not in the studio.
 */
#include "devices/PStudio.h"

#include <cstdio>
#include <cstring>

#include "archive/FDefaultPool.h"
#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/CmString.h"
#include "core/FComponentRegistry.h"
#include "core/FDependencies.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/IPlugBase.h"
#include "core/UPluginContext.h"
#include "devices/IDeviceDetector.h"
#include "devices/PDevice.h"
#include "devices/PDeviceTree.h"
#include "devices/PMissingDeviceData.h"
#include "devices/PPanelMaker.h"
#include "devices/PPortRegistry.h"
#include "devices/PSoloManager.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/views/UAlert.h"

// Being constinit, the ids are ready before any static constructor runs, so startup registration
// may use them.
constinit const FUID IDeviceList::iid(0xA2370BD2, 0xDF0D4030, 0x90A65AA5, 0x7A3F3172);
constinit const FUID IDeviceList2::iid(0x7F60CB8A, 0xB7784BB5, 0x9465FBB7, 0xF9CCC827);
constinit const FUID IDeviceDetector::iid(0xCD115F16, 0xAD8243A5, 0xA355A7CB, 0xAFBD5D0C);

namespace {

// Set by the ordinary constructor, not by the copy constructor, and cleared by the destructor if
// it still names the dying studio.
PStudio* gStudio = nullptr;

// Both texts are used as snprintf formats with one string argument, so a translation must keep
// exactly one %s.
UTranslatableString kTextCannotRemove("This device \"%s\" can not be removed.");
UTranslatableString kTextOnlyOne("The Studio can only have one \"%s\"!");

// The studio posts this to itself once the devices are open and again when the ports change;
// notify answers it by running the detection.
constexpr const char* kDetectDevices = "DetectDevices";
constexpr const char* kDeviceClassCategory = "Device Class";
constexpr const char* kDetectionCategory = "Device Detection";
// At nine digits a suffix takes eleven bytes with its space and terminator, well inside the
// 24-byte buffers, and the counter cannot overflow an int32.
constexpr int32 kLastNameNumber = 999999999;
constexpr int32 kPanelMenuCount = 4096;
constexpr const char* kMenuSeparator = "~-~";

// Remembered port reassignments, valid until the devices are next opened.
constexpr const char* kPortReassignGroup = "MIDIPortReassign";

bool sameText(const FString& text, const char* other) { return text.compare(other, 0) == 0; }

// The kind is tested before the cast because static_cast checks nothing at run time. A null node
// gives null, so a lookup's result can be passed straight in.
PDevice* asDevice(FNode* node)
{
    return node && node->isKindOf("PDevice") ? static_cast<PDevice*>(node) : nullptr;
}

IDevice* faceOf(PDevice* device)
{
    // Goes by way of IDevice2 to say which IDevice base is meant.
    return device ? static_cast<IDevice*>(static_cast<IDevice2*>(device)) : nullptr;
}

// A device made from the registry joins the studio under the number; its
// face, or null (the instance released) when it is none or is refused.
IDevice* adoptCreated(PStudio& studio, CmObject* instance, int32 number, bool flag)
{
    if (!instance)
        return nullptr;
    // On success nothing is released: the reference from creation stays with the tree, and
    // removing the device hands it back.
    if (instance->isKindOf("PDevice") && studio.addNumberedDevice(static_cast<PDevice*>(instance), number, flag))
        return faceOf(static_cast<PDevice*>(instance));
    instance->release();
    return nullptr;
}

int32 flagsOf(PDevice* device) { return device->getNodeFlags(); }

// Adds the bit and keeps the others. The removing and closing paths test it, so close is not
// called on a device whose open failed.
void markOpenFailed(PDevice* device) { device->setNodeFlags(flagsOf(device) | PStudio::kOpenFailed); }

FUnknown* provideDeviceList()
{
    // The studio is looked up at each call, not at registration, so the provider can be registered
    // before a studio exists and answers null until then.
    PStudio* studio = PStudio::getStudio();
    return studio ? static_cast<IDeviceList2*>(studio) : nullptr;
}

void registerDeviceListProviders()
{
    // One provider serves both ids, just as queryInterface gives the same pointer for either.
    FHostClasses::addClass(IDeviceList2::iid, provideDeviceList);
    FHostClasses::addClass(IDeviceList::iid, provideDeviceList);
}

struct DeviceListRegistration
{
    // Runs during static initialization, because the object is defined at namespace scope; no
    // other code has to call it.
    DeviceListRegistration() { addStartupFunction(registerDeviceListProviders); }
} deviceListRegistration;

}  // namespace

CmObject* PStudio::clone() const { return new PStudio(*this); }

PStudio::PStudio() : GModel("")
{
    // The lists differ in ownership: records of missing devices and category names belong to their
    // lists, panels are shared, and listeners are only referred to.
    missingDevices = new CmLinkedList;
    missingDevices->setOwnership(CmContainer::kOwned);
    categories = new CmLinkedList;
    categories->setOwnership(CmContainer::kOwned);
    panels = new CmLinkedList;
    panels->setOwnership(CmContainer::kShared);
    panelListeners = new CmLinkedList;
    panelListeners->setOwnership(CmContainer::kNotOwned);
    // A studio constructed later takes over this place from an earlier one.
    gStudio = this;
    // Needs the category list made above, which it searches for duplicates.
    addDeviceCategory(kDeviceClassCategory);
    tree = new PDeviceTree;
}

PStudio::PStudio(const PStudio& other) : GModel(other), IDeviceList2(other)
{
    // Nothing uses a copy; it shares the tree (which stays the original's:
    // a copy never releases it or its devices) and takes its own lists.
    tree = other.tree;
    ownsTree = false;
    missingDevices = new CmLinkedList(*other.missingDevices);
    categories = new CmLinkedList(*other.categories);
    panels = new CmLinkedList(*other.panels);
    panelListeners = new CmLinkedList(*other.panelListeners);
    panelStrip = other.panelStrip;
    // The copy can carry the open bit although it never registered with the command manager or the
    // port registry. The destructor therefore tests ownsTree together with the state.
    state = other.state;
}

PStudio::~PStudio()
{
    // Pending messages go first, so that a posted detection request cannot be delivered to a
    // destroyed studio. The cast matches the one used when posting.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    if (ownsTree && (state & kDevicesOpen)) {
        if (PPortRegistry* registry = PPortRegistry::existingInstance())
            registry->removeDependent(this);
        if (GCommandManager* commands = GCommandManager::instance())
            commands->removeHandler(this);
    }
    // A copy gets a null root here and leaves the devices alone.
    if (PDeviceNode* root = ownsTree ? getRoot() : nullptr) {
        // The tree hands each device's reference back; in child order. A
        // device still open is closed first, as removeAllDevices does.
        while (root->countChildren() > 0) {
            FNode* child = root->getChild(0);
            if (PDevice* device = asDevice(child);
                device && (state & kDevicesOpen) && !(flagsOf(device) & kOpenFailed))
                device->close();
            // The child stays valid after it is unlinked because the tree's reference is still
            // held; the release on the next line gives that up, so nothing may use the child
            // afterwards.
            root->removeChild(child);
            child->release();
        }
    }
    // Comes after the loop, which still needs the root that the tree provides.
    if (tree && ownsTree)
        tree->release();
    delete missingDevices;
    delete categories;
    // The global studio's panels leave the window manager with it (a copy
    // shares them and leaves them be).
    if (gStudio == this) {
        closePanelStrip();
        for (int32 i = 0; i < panels->getCount(); ++i)
            dropPanel(static_cast<PPanelMaker*>(panels->at(i)));
    }
    // Waits until the loop above has passed each panel to dropPanel, since that loop reads this
    // list.
    delete panels;
    delete panelListeners;
    // Code that runs after the studio is gone must see no studio.
    if (gStudio == this)
        gStudio = nullptr;
}

PStudio* PStudio::getStudio() { return gStudio; }

int32 PStudio::queryInterface(const uint8* iid, void** obj)
{
    if (IDeviceList2::iid.equals(iid) || IDeviceList::iid.equals(iid)) {
        // A null obj is allowed and merely asks whether the interface is supported. No reference
        // is added, as counting has no effect on the studio.
        if (obj)
            *obj = static_cast<IDeviceList2*>(this);
        return 0;
    }
    return GModel::queryInterface(iid, obj);
}

// The studio is not reference counted: both calls answer 1 and change nothing. Releasing an
// interface pointer cannot destroy it, and whoever holds a clone must delete it.
int32 PStudio::addRef() { return 1; }
int32 PStudio::release() { return 1; }

PDeviceNode* PStudio::getRoot() const { return tree ? tree->getRootNode() : nullptr; }

void PStudio::announceDeviceListChanged()
{
    // Two audiences are told: dependents of the studio and dependents of the root node. Call this
    // after the tree has changed, so that both see the new list.
    changed(kDeviceListChanged);
    if (PDeviceNode* root = getRoot())
        root->changed(1);
}

// ---------------------------------------------------------------------------
// the device list

int32 PStudio::countDevices()
{
    PDeviceNode* root = getRoot();
    return root ? root->countChildren() : 0;
}

PDevice* PStudio::getDeviceAt(int32 index)
{
    // The index counts the root's children, so a child that is not a device keeps its place and
    // yields null. Walks over the list must test each result.
    PDeviceNode* root = getRoot();
    return root ? asDevice(root->getChild(index)) : nullptr;
}

IDevice* PStudio::getDevice(int32 index) { return faceOf(getDeviceAt(index)); }

int32 PStudio::countDevicesOfType(const char* typeName)
{
    int32 count = 0;
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && sameText(device->getTypeNameString(), typeName))
            ++count;
    return count;
}

IDevice* PStudio::getDeviceOfType(const char* typeName, int32 n)
{
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && sameText(device->getTypeNameString(), typeName))
            if (n-- == 0)
                return faceOf(device);
    return nullptr;
}

PDevice* PStudio::findDevice(const char* title)
{
    if (!title)
        return nullptr;
    // Compares the device's title, which is separate from the node name that findDeviceByID looks
    // up. The first match in list order wins.
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && sameText(device->getName(), title))
            return device;
    return nullptr;
}

PDevice* PStudio::findDeviceByID(const char* name)
{
    if (!name || !gStudio)
        return nullptr;
    // Searches the current studio's tree, even when it is called through another instance.
    PDeviceNode* root = gStudio->getRoot();
    return root ? asDevice(root->findChild(name)) : nullptr;
}

PDevice* PStudio::findDeviceOfClass(const char* className)
{
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && device->isKindOf(className))
            return device;
    return nullptr;
}

PDeviceNode* PStudio::findNode(const char* path)
{
    if (!path || !gStudio || !gStudio->getRoot())
        return nullptr;
    FNode* node = gStudio->getRoot()->findByPath(path, false);
    return node && node->isKindOf("PDeviceNode") ? static_cast<PDeviceNode*>(node) : nullptr;
}

PDeviceNode* PStudio::findNodeInDevices(const char* name)
{
    // Takes a plain name, not a path, so a name with a backslash is turned away before the search.
    if (!name || std::strchr(name, '\\'))
        return nullptr;
    for (int32 i = 0; i < countDevices(); ++i) {
        PDevice* device = getDeviceAt(i);
        FNode* node = device ? device->findChild(name) : nullptr;
        // A child of another kind does not end the search; the next device is tried.
        if (node && node->isKindOf("PDeviceNode"))
            return static_cast<PDeviceNode*>(node);
    }
    return nullptr;
}

// Only direct children of the root count. The test for a root matters: without it a node that has
// no parent would match a missing root.
bool PStudio::isStudioDevice(FNode* node) { return node && getRoot() && node->getParent() == getRoot(); }

void PStudio::renameDevice(PDevice* device, const char* title)
{
    if (!device || !title || sameText(device->getName(), title))
        return;
    FString candidate(title);
    char suffix[24];
    for (int32 n = 2; findDeviceByID(candidate.text()); ++n) {
        // Giving up here leaves the device with its old title.
        if (n > kLastNameNumber)
            return;
        std::snprintf(suffix, sizeof(suffix), " %d", n);
        candidate.assign(title);
        candidate.append(suffix);
    }
    device->setName(candidate.text());
}

// ---------------------------------------------------------------------------
// adding and removing

bool PStudio::addDevice(PDevice* device, int32 flags)
{
    PDeviceNode* root = getRoot();
    if (!device || !root)
        return false;
    // Refuses a device that is already in the list. Another device with the same title is no
    // obstacle; that case is settled below by a new title.
    if (findDeviceByID(device->FNode::getName().text()) == device || findDevice(device->getName().text()) == device)
        return false;
    if (findDevice(device->getName().text())) {
        const FString title(device->getName());
        FString candidate;
        char suffix[24];
        // Numbering starts at 2 and each candidate is built anew from the original title. If
        // "Mixer" and "Mixer 2" are taken, the result is "Mixer 3", not "Mixer 2 3".
        int32 n = 2;
        for (;; ++n) {
            if (n > kLastNameNumber)
                return false;
            std::snprintf(suffix, sizeof(suffix), " %d", n);
            candidate.assign(title.text());
            candidate.append(suffix);
            if (!findDevice(candidate.text()))
                break;
        }
        device->setName(candidate.text());
    }
    // Set before the device is added and opened, because the test for a stored device below reads
    // these flags.
    device->setNodeFlags(flagsOf(device) | flags);
    // On a false return the caller still holds its reference and has to release it.
    if (!root->addChild(device))
        return false;
    // While the studio is closed the device is only listed, and openDevices opens it later. In an
    // open studio it goes through both opening steps at once, and saved data is applied after
    // them.
    if (state & kDevicesOpen) {
        if (device->open()) {
            device->afterOpen();
            if (flagsOf(device) & kStoredDevice)
                applyMissingData(device);
        } else {
            // The device stays in the list and the call still succeeds; only the mark tells that
            // it did not open.
            markOpenFailed(device);
        }
    }
    announceDeviceListChanged();
    return true;
}

void PStudio::applyMissingData(PDevice* device)
{
    const FString& name = device->FNode::getName();
    for (int32 i = 0; i < missingDevices->getCount(); ++i) {
        auto* data = static_cast<PMissingDeviceData*>(missingDevices->at(i));
        // Records are matched by node name, not by title, so a title changed by addDevice does not
        // break the match.
        if (sameText(data->getName(), name.text())) {
            data->applyTo(device);
            // Each record is used once. The list owns it, so data must not be touched after this
            // line.
            missingDevices->removeAt(i);
            return;
        }
    }
}

bool PStudio::addNumberedDevice(PDevice* device, int32 number, bool flag)
{
    if (!device)
        return false;
    const int32 flags = flag ? kNotInDeviceList : (kNotInDeviceList | 0x002);
    // Number 0 or less adds the device under its own names. Number 1 appends " 2" to both names,
    // so "Mixer" becomes "Mixer 2".
    if (number < 1)
        return addDevice(device, flags);
    char suffix[24];
    std::snprintf(suffix, sizeof(suffix), " %d", number + 1);
    FString nodeName(device->FNode::getName());
    nodeName.append(suffix);
    FString title(device->getName());
    title.append(suffix);
    // Both names are checked before either is set, so a refusal leaves the device unchanged.
    // Unlike addDevice, a clash here is refused and not numbered further.
    if (findDeviceByID(nodeName.text()) || findDevice(title.text()))
        return false;
    device->FNode::setName(nodeName.text());
    device->setName(title.text());
    return addDevice(device, flags);
}

bool PStudio::removeDevice(PDevice* device)
{
    PDeviceNode* root = getRoot();
    if (!device || !root)
        return false;
    if (flagsOf(device) & kFixedDevice) {
        char message[256];
        // A title too long for the buffer is cut off by snprintf, not written past its end.
        std::snprintf(message, sizeof(message), kTextCannotRemove.getText(), device->getName().text());
        UAlert::show(message);
        return false;
    }
    // A device that is not directly under this root is left alone, before anything is closed.
    if (device->getParent() != root)
        return false;
    if ((state & kDevicesOpen) && !(flagsOf(device) & kOpenFailed))
        device->close();
    // Gives back the tree's reference, and only if the device was really unlinked. The device may
    // be gone afterwards, so the code below does not use it.
    if (root->removeChild(device))
        device->release();
    announceDeviceListChanged();
    return true;
}

int32 PStudio::removeDevice(FUnknown* device)
{
    if (!device)
        return 2;
    void* object = nullptr;
    const FUID zero;
    if (device->queryInterface(zero.bytes(), &object) != 0 || !object)
        return 2;
    auto* base = static_cast<CmObject*>(object);
    if (!base->isKindOf("PDevice"))
        return 2;
    auto* found = static_cast<PDevice*>(base);
    // Tested ahead of the overload that takes a PDevice, so a caller with an interface pointer
    // gets a result code and no alert pops up. The codes are 0 for removed, 1 for not removed and
    // 2 for no removable device.
    if (flagsOf(found) & kFixedDevice)
        return 2;
    return removeDevice(found) ? 0 : 1;
}

int32 PStudio::removeAllDevices()
{
    // A device is closed before it goes, so that no open port (and no
    // connection a MIDI thread may still walk) outlives its device.
    PDeviceNode* root = getRoot();
    // Goes backwards so that a removal does not shift the children still to come. Unlike
    // removeDevice, it takes fixed devices too, shows no alert and announces nothing.
    for (int32 i = countDevices() - 1; root && i >= 0; --i) {
        FNode* child = root->getChild(i);
        if (PDevice* device = asDevice(child); device && (state & kDevicesOpen) && !(flagsOf(device) & kOpenFailed))
            device->close();
        if (root->removeChild(child))
            child->release();
    }
    while (panels->getCount() > 0) {
        // The panel is dropped while the list still holds it, and only then leaves the list.
        dropPanel(static_cast<PPanelMaker*>(panels->at(0)));
        panels->removeAt(0);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// creating

IDevice* PStudio::createDeviceByID(const uint8* classId, int32 number, bool flag)
{
    const FUID id(classId);
    if (!id.isSet())
        return nullptr;
    CmObject* instance = FComponentRegistry::instance()->createInstanceByID(nullptr, id);
    return adoptCreated(*this, instance, number, flag);
}

IDevice* PStudio::createDevice(const char* category, const char* className, int32 number, bool flag)
{
    if (!category || !className)
        return nullptr;
    CmObject* instance = FComponentRegistry::instance()->createInstanceNamed(nullptr, category, className);
    return adoptCreated(*this, instance, number, flag);
}

void PStudio::addDeviceCategory(const char* name)
{
    if (!name)
        return;
    // A name already present is ignored. New names go to the end, so the indexes of earlier
    // categories, which the menu tags carry, stay as they are.
    for (int32 i = 0; i < categories->getCount(); ++i)
        if (static_cast<CmString*>(categories->at(i))->compare(name, 0) == 0)
            return;
    categories->add(new CmString(name));
}

UMenu* PStudio::createDeviceClassMenu()
{
    // Tag: the category's index in the low byte, the class's index above.
    auto* menu = new UMenu;
    FComponentRegistry* registry = FComponentRegistry::instance();
    const UTranslator* translator = UTranslator::instance();
    for (int32 c = 0; registry && c < categories->getCount(); ++c) {
        const char* category = static_cast<CmString*>(categories->at(c))->text();
        const int32 count = registry->countClasses(category);
        // An empty category is skipped before the separator is added, so it leaves no stray line
        // in the menu.
        if (count <= 0)
            continue;
        if (menu->countItemsDeep() > 0)
            menu->appendItem(kMenuSeparator, 0, nullptr, nullptr, 0);
        for (int32 i = 0; i < count; ++i) {
            const char* className = registry->getClassName(category, i);
            const char* title = translator ? translator->lookup(className) : className;
            // Class 3 of category 1 gets the tag 1 + (3 << 8) = 769, and createDeviceFromMenu
            // recovers 769 & 0xff = 1 and 769 >> 8 = 3. The category index must stay below 256 to
            // fit the low byte.
            menu->appendItem(title, c + (i << 8), nullptr, nullptr, 0);
        }
    }
    return menu;
}

PDevice* PStudio::createDeviceFromMenu(int32 tag)
{
    auto* category = static_cast<CmString*>(categories->at(tag & 0xff));
    if (!category)
        return nullptr;
    const int32 index = tag >> 8;
    FComponentRegistry* registry = FComponentRegistry::instance();
    const char* className = registry->getClassName(category->text(), index);
    // A class with cardinality 1 may be present once. The check looks for a device whose node name
    // is the class name, and comes before creation so that no second instance is made.
    if (registry->getCardinality(category->text(), index) == 1 && className && findDeviceByID(className)) {
        char message[1024];
        std::snprintf(message, sizeof(message), kTextOnlyOne.getText(), UTranslator::instance()->lookup(className));
        UAlert::show(message);
        return nullptr;
    }
    CmObject* instance = registry->createInstance(this, category->text(), index);
    if (!instance)
        return nullptr;
    if (!instance->isKindOf("PDevice")) {
        instance->release();
        return nullptr;
    }
    auto* device = static_cast<PDevice*>(instance);
    // Set before the device is added, so that whoever hears the announcement from addDevice
    // already finds the category.
    device->setCategory(category->text());
    if (!addDevice(device, 0)) {
        // A refused device was not taken over by the tree, so the reference from creation is given
        // back here.
        device->release();
        return nullptr;
    }
    return device;
}

// ---------------------------------------------------------------------------
// opening, closing, activation

int32 PStudio::openDevices()
{
    if (state & kDevicesOpen)
        return 1;
    FDefaultPool::instance()->removeGroup(kPortReassignGroup, 0);
    // Opening takes two passes: each device is asked to open before the first afterOpen call, so
    // afterOpen can count on the others having had their turn.
    for (int32 i = 0; i < countDevices(); ++i) {
        PDevice* device = getDeviceAt(i);
        if (!device)
            continue;
        if (UApplication* application = UApplication::getApplication())
            application->setSplashText(device->getName().text());
        if (!device->open())
            markOpenFailed(device);
    }
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i))
            device->afterOpen();
    if (GCommandManager* commands = GCommandManager::instance())
        commands->addHandler(this);
    // Set after both passes; until then update ignores changes and addDevice does not open devices
    // itself.
    state |= kDevicesOpen;
    if (FMessenger* messenger = FMessenger::instance())
        messenger->post(static_cast<CmObject*>(this), new FMessage(kDetectDevices), true);
    // From now on message 100 from the registry makes update ask for another detection.
    PPortRegistry::instance()->addDependent(this);
    return 1;
}

int32 PStudio::closeDevices()
{
    if (!(state & kDevicesOpen))
        return 1;
    // The studio leaves the registry and the command manager first, so that neither calls it while
    // the devices are closing.
    if (PPortRegistry* registry = PPortRegistry::existingInstance())
        registry->removeDependent(this);
    if (GCommandManager* commands = GCommandManager::instance())
        commands->removeHandler(this);
    // Closes in the reverse of the opening order.
    for (int32 i = countDevices() - 1; i >= 0; --i) {
        PDevice* device = getDeviceAt(i);
        if (device && !(flagsOf(device) & kOpenFailed))
            device->close();
        // Deferred changes go out after each device and do not pile up until the last one is
        // closed. The open bit is still set, so update passes them on to the devices.
        if (FDependencies* dependencies = FDependencies::instance())
            dependencies->deliverDeferredChanges(nullptr);
    }
    closePanelStrip();
    state &= ~kDevicesOpen;
    return 1;
}

int32 PStudio::reopenDevices()
{
    if (!(state & kDevicesOpen))
        return 1;
    // The open bit and the registrations with the command manager and the port registry stay in
    // place.
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i))
            device->reopen();
    return 1;
}

int32 PStudio::activateDevices()
{
    if (state & kDevicesActive)
        return 1;
    int32 i = 0;
    while (i < countDevices()) {
        PDevice* device = getDeviceAt(i);
        // Activating a device may add or remove others, so the count is taken before the call and
        // compared after it.
        const int32 before = countDevices();
        if (device)
            device->activate();
        if (countDevices() != before) {
            // The list changed under the walk: go on after the device just
            // activated; when it is gone, the walk ends.
            const int32 index = device ? getRoot()->indexOfChild(device) : -1;
            if (index < 0)
                break;
            // If the device at index 2 is activated and one before it disappears, it is now at
            // index 1 and the walk goes on at 2. A plain increment would go to 3 and skip a
            // device.
            i = index + 1;
        } else {
            ++i;
        }
    }
    state |= kDevicesActive;
    return 1;
}

int32 PStudio::deactivateDevices()
{
    if (!(state & kDevicesActive))
        return 1;
    // Runs in the reverse of the activation order.
    for (int32 i = countDevices() - 1; i >= 0; --i)
        if (PDevice* device = getDeviceAt(i))
            device->deactivate();
    state &= ~kDevicesActive;
    return 1;
}

void PStudio::refreshDevices()
{
    // A local object, so it lasts until the method returns and covers the solo and mute update as
    // well.
    UBusyCursor busy;
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i))
            device->refreshState();
    // Refreshed channels may have changed solo and mute behind the manager.
    PSoloManager::instance()->resync();
}

void PStudio::broadcast(FMessage* message)
{
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i))
            device->notify(message);
}

// ---------------------------------------------------------------------------
// detection

void PStudio::detectDevices(const char* category, const char* kind)
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    const int32 count = registry->countClasses(kDetectionCategory);
    for (int32 i = 0; i < count; ++i) {
        CmObject* instance = registry->createInstance(nullptr, kDetectionCategory, i);
        if (!instance)
            continue;
        IPlugBase* base = nullptr;
        IDeviceDetector* detector = nullptr;
        if (instance->queryInterface(IPlugBase::iid.bytes(), reinterpret_cast<void**>(&base)) != 0)
            base = nullptr;
        if (instance->queryInterface(IDeviceDetector::iid.bytes(), reinterpret_cast<void**>(&detector)) != 0)
            detector = nullptr;
        // Detection runs only after a successful initialize, and terminate is then called even if
        // the detector turns out not to match.
        if (base && detector && base->initialize(pluginContext->asUnknown()) == 0) {
            PDeviceDetectorInfo info{nullptr, nullptr, nullptr};
            // The category must match, and a null category matches nothing. A null kind accepts
            // any detector, while a given kind passes over detectors that report none.
            if (detector->getInfo(&info) == 0 && info.category && category && std::strcmp(info.category, category) == 0
                && (!kind || (info.kind && std::strcmp(info.kind, kind) == 0)))
                detector->detect();
            base->terminate();
        }
        if (detector)
            detector->release();
        if (base)
            base->release();
        // Gives back the reference from creation, after those of the two interfaces.
        instance->release();
    }
}

// ---------------------------------------------------------------------------
// changes and messages

void PStudio::update(CmObject* changedObject, int32 message)
{
    // Handled before the test for open devices, so the pointer to the strip is dropped even while
    // the studio is closed.
    if (changedObject && changedObject == panelStrip && message == 2) {
        panelStrip->removeDependent(this);
        panelStrip = nullptr;
        return;
    }
    if (!(state & kDevicesOpen))
        return;
    // Besides asking for a new detection, the registry's change still goes on to the devices
    // below.
    if (changedObject && changedObject == PPortRegistry::existingInstance() && message == 100)
        if (FMessenger* messenger = FMessenger::instance())
            messenger->post(static_cast<CmObject*>(this), new FMessage(kDetectDevices), true);
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i))
            device->update(changedObject, message);
}

int32 PStudio::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect")) {
        const int64 tag = message->getIntAttr("Tag");
        if (tag - kPanelMenuFirst >= 0 && tag - kPanelMenuFirst < kPanelMenuCount) {
            // The test above admits 4096 tags, as many as the mask 0xfff can tell apart. The
            // masked value equals the offset from kPanelMenuFirst only while that constant is a
            // multiple of 4096.
            togglePanel(int32(tag & 0xfff));
            return 1;
        }
        return 0;
    }
    if (message->is("Interpret")) {
        CmObject* action = message->getObjectAttr("Action");
        if (!action || !action->isKindOf("GAction"))
            return 0;
        auto* command = static_cast<GAction*>(action);
        if (std::strcmp(command->getCategory(), "Devices") != 0)
            return 0;
        // Declined with 0, as a command not handled here. Other names in this category, apart from
        // "Show Panels", are taken as panel names and reported as handled.
        if (std::strcmp(command->getName(), "Setup") == 0)
            return 0;
        if (std::strcmp(command->getName(), "Show Panels") == 0)
            showPanelStrip();
        else
            togglePanelByName(command->getName());
        return 1;
    }
    if (message->is(kDetectDevices)) {
        detectDevices("Remote Devices", "Plug and Play");
        return 1;
    }
    if (message->is("Quitting")) {
        // Each device gets the message, whatever the ones before it returned.
        broadcast(message);
        return 1;
    }
    return 0;
}

bool PStudio::isModified()
{
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && (flagsOf(device) & kStoredDevice) && device->isChanged())
            return true;
    return false;
}

void PStudio::clearModified() { resetModified(); }

void PStudio::resetModified()
{
    for (int32 i = 0; i < countDevices(); ++i)
        if (PDevice* device = getDeviceAt(i); device && (flagsOf(device) & kStoredDevice))
            device->clearChanged();
}

// ---------------------------------------------------------------------------
// settings

int32 PStudio::setSetting(const char* group, const char* key, CmObject* object)
{
    // The pool takes a reference of its own; the caller keeps its reference.
    if (object)
        object->addRef();
    // A null object is handed to the pool as it is, without a reference.
    FDefaultPool::instance()->setObject(group, key, object, 0);
    return 1;
}

int32 PStudio::setIntSetting(const char* group, const char* key, int32 value)
{
    FDefaultPool::instance()->setInt(group, key, value);
    return 1;
}

CmObject* PStudio::getSetting(const char* group, const char* key)
{
    return FDefaultPool::instance()->getObject(group, key, "CmObject", 0);
}

bool PStudio::getIntSetting(const char* group, const char* key, int32* value)
{
    return FDefaultPool::instance()->getInt(group, key, value);
}

// ---------------------------------------------------------------------------
// parameter names

const char* PStudio::getParameterName(int32 tag)
{
    // The position in the table is the tag minus 1024, so tag 1027 gives "mute". A name inserted
    // in the middle would shift the tags of those after it.
    static constexpr const char* kMixerNames[] = {"name", "volume", "pan",      "mute",
                                                  "solo", "fxActive", "eqActive", "insert"};
    // Works the same way from 4000: tag 4015 gives "start", and 4038 is the last valid tag.
    static constexpr const char* kTransportNames[] = {
        "selected",     "monitor",       "recordEnable",   "streamCount", "program",   "bank",
        "channel",      "input",         "output",         "meter",       "meterMax",  "clip",
        "peak",         "write",         "read",           "start",       "stop",      "forward",
        "rewind",       "record",        "punchIn",        "punchOut",    "cycle",     "time",
        "displayTime",  "timeFormat",    "tempo",          "signature",   "punchInTime", "punchOutTime",
        "cycleLeftTime", "cycleRightTime", "preRoll",      "postRoll",    "syncActive", "syncSource",
        "editMode",     "usePreRoll",    "usePostRoll"};
    constexpr int32 mixerCount = static_cast<int32>(sizeof(kMixerNames) / sizeof(kMixerNames[0]));
    constexpr int32 transportCount = static_cast<int32>(sizeof(kTransportNames) / sizeof(kTransportNames[0]));
    // Stops the build when a name is added or lost, which would otherwise move the tags unnoticed.
    static_assert(transportCount == 39);
    if (tag >= 1024 && tag < 1024 + mixerCount)
        return kMixerNames[tag - 1024];
    if (tag >= 4000 && tag < 4000 + transportCount)
        return kTransportNames[tag - 4000];
    // An unknown tag gives an empty string and not null, so the result can be used as text without
    // a test.
    return "";
}
