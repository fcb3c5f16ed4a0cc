/*
 * Keeps the list of registered ports, finds them by ID and puts alias ports in the place of
 * missing ones. Registering a real port moves over the connections of the alias with the same ID,
 * and a posted check later drops an alias that has none left. A lookup that may create tries the
 * exact ID, a mapping, a stored descriptor and last a new alias. Mappings and system-port settings
 * are read from a file before the initializers run and written by the settings save hook. Each
 * change of the port list is announced through notifyPortChange after the list itself has changed.
 */
#include "devices/PPortRegistry.h"

#include <cstdio>
#include <cstring>

#include "app/PPortAddress.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FNode.h"
#include "archive/FXmlArchive.h"
#include "containers/CmContainer.h"
#include "core/CmString.h"
#include "core/FDependencies.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "devices/PAliasPort.h"
#include "devices/PAliasPortController.h"
#include "devices/PDevice.h"
#include "devices/PPort.h"
#include "devices/PPortQuery.h"
#include "devices/PPortValue.h"
#include "devices/PStudio.h"
#include "gui/dialogs/UModalDialog.h"

CM_REGISTER_CLASS(PPortIDMapping, CmObject, 0);

namespace {

// postCheckAliasPort and notify share this name; notify ignores any message that bears another
// one.
constexpr const char* kCheckAliasPort = "CheckAliasPort";
// The missing-port dialog runs as a standard dialog with OK and Cancel.
constexpr uint32 kMissingPortsDialogStyle = 0x2001;

bool equalTexts(const FString& a, const FString& b)
{
    return a.compareString(b, 0) == 0;
}

// False for a null port and for a port that cannot give an ID; callers need no null check of their
// own.
bool portID(PPort* port, PPortID& id)
{
    return port && port->getPortID(id);
}

bool isSystemPort(PPort* port)
{
    return port->isOfSubtype("system");
}

// "Port Setup" is read from outside: it may create attribute sets and nothing
// else.
bool portSetupClassFilter(const char* className)
{
    return className && std::strcmp(className, "FAttributes") == 0;
}

PPortRegistry* globalRegistry = nullptr;

// Deletes the global registry at exit. Made after the messenger (its
// constructor asks for it), so it runs before the messenger goes and the
// registry can still drop its pending messages.
struct RegistryReaper
{
    RegistryReaper() { FMessenger::instance(); }
    ~RegistryReaper()
    {
        // The global is cleared before the release, so existingInstance answers null during the
        // teardown. Code that runs there must not call instance, which would build a second
        // registry.
        PPortRegistry* registry = globalRegistry;
        globalRegistry = nullptr;
        if (registry)
            registry->release();
    }
};
RegistryReaper registryReaper;

bool loadPortSetupAtStart()
{
    PPortRegistry::instance()->loadPortSetup();
    return true;  // a missing or damaged file must not stop the start
}

void savePortSetupHook()
{
    PPortRegistry::instance()->savePortSetup();
}

FUnknown* providePortRegistry()
{
    // The conversion to FUnknown goes through the IPortRegistry base, since the registry has
    // CmObject as another base.
    return static_cast<IPortRegistry*>(PPortRegistry::instance());
}

void offerPortRegistry()
{
    FHostClasses::addClass(IPortRegistry::iid, providePortRegistry);
}

// Order 1: after the framework's own order-0 pre-initializers (the XML file
// type among them), still before every initializer.
FPreInitializer portSetupLoader(loadPortSetupAtStart, "PPortRegistry", 1);

// The variable exists only for its initialiser: the comma expression adds both hooks during static
// initialisation.
[[maybe_unused]] const bool hooksAdded = (FDefaultPool::addSaveHook(savePortSetupHook),
                                          addStartupFunction(offerPortRegistry), true);

}  // namespace

// ---- PPortIDMapping ---------------------------------------------------------

CmObject* PPortIDMapping::clone() const
{
    return new PPortIDMapping(*this);
}

bool PPortIDMapping::storeAttributes(FAttributes& attributes)
{
    attributes.setString("SourceID", sourceID, true);
    attributes.setString("DestID", destID, true);
    return true;
}

bool PPortIDMapping::restoreAttributes(FAttributes& attributes)
{
    // Both IDs are read into locals first, so a failed restore leaves the mapping as it was.
    PPortID source;
    PPortID dest;
    if (!attributes.getString("SourceID", source) || !attributes.getString("DestID", dest))
        return false;
    sourceID.assignString(source);
    destID.assignString(dest);
    return true;
}

// ---- the global registry ----------------------------------------------------

PPortRegistry* PPortRegistry::instance()
{
    if (!globalRegistry)
        globalRegistry = new PPortRegistry;
    return globalRegistry;
}

PPortRegistry* PPortRegistry::existingInstance()
{
    // Never builds a registry: null before the first call of instance and again once the global
    // one is gone.
    return globalRegistry;
}

PPortRegistry::PPortRegistry()
{
    // Aliases, mappings and settings belong to the registry. An alias is also listed in ports, but
    // its owner is aliasPorts.
    aliasPorts.setOwnership(CmContainer::kOwned);
    mappings.setOwnership(CmContainer::kOwned);
    portSettings.setOwnership(CmContainer::kOwned);
}

PPortRegistry::PPortRegistry(const PPortRegistry& other)
    : CmObject(other), IPortRegistry(), ports(other.ports), aliasPorts(other.aliasPorts), mappings(other.mappings),
      portSettings(other.portSettings), notifications(other.notifications), descriptors(other.descriptors)
{
    // The copy shares the descriptor list.
    if (descriptors)
        descriptors->addRef();
}

PPortRegistry::~PPortRegistry()
{
    // Checks are posted to this same CmObject pointer; one left pending would be delivered to a
    // destroyed registry.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    // Aliases die with the registry: no port may keep a connection to one.
    for (int32 i = 0; i < aliasPorts.getCount(); ++i)
        if (auto* alias = static_cast<PAliasPort*>(aliasPorts.at(i))) {
            // Set before disconnecting, so that a check the alias asks of its registry is
            // addressed to this one.
            alias->setRegistry(this);
            alias->disconnectAll();
        }
    // Disconnecting the aliases may have posted new checks, so the pending messages are removed a
    // second time.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    // notifyPortChange defers its change signal, and one may still be waiting for this object.
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->cancelDeferredChanges(this);
    // Covers a global registry that is released by someone other than the reaper; a copy leaves
    // the global alone.
    if (globalRegistry == this)
        globalRegistry = nullptr;
    if (descriptors)
        descriptors->release();
}

CmObject* PPortRegistry::clone() const
{
    return new PPortRegistry(*this);
}

int32 PPortRegistry::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IPortRegistry::iid.equals(iid)) {
        // The caller receives a reference of its own and has to release it.
        addRef();
        *obj = static_cast<IPortRegistry*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---- IPortRegistry ------------------------------------------------------------

int32 PPortRegistry::countPorts()
{
    return ports.getCount();
}

IPort* PPortRegistry::getPortAt(int32 index)
{
    PPort* port = getPort(index);
    return port ? static_cast<IPort*>(port) : nullptr;
}

IPort* PPortRegistry::findPortByID(const char* id)
{
    if (!id)
        return nullptr;
    // create is false, so only an exact ID counts: no mapping, no descriptor and no new alias.
    PPort* port = findPort(PPortID(id), false);
    return port ? static_cast<IPort*>(port) : nullptr;
}

int32 PPortRegistry::unregister(FUnknown* object)
{
    // The answers are 2 for an object that is not a port, 1 for a port that was not registered and
    // 0 when it is done.
    auto* port = static_cast<PPort*>(castUnknownToClass(object, "PPort"));
    if (!port)
        return 2;
    port->disconnectAll();
    return unregisterPort(port) ? 0 : 1;
}

int32 PPortRegistry::makePortID(IStringResult* result, const char* device, const char* name, bool isOutput)
{
    if (!result)
        return 2;
    PPortID id;
    // With a missing device or name the ID stays empty; the caller then gets an empty text and
    // still 0.
    id.make(device, name, isOutput);
    result->setText(id.text());
    return 0;
}

int32 PPortRegistry::notify(FMessage* message)
{
    if (!message || !message->is(kCheckAliasPort))
        return 0;
    // A check without a usable port is still this registry's message and counts as handled. The
    // alias may have been connected again since the post, so removeAliasIfUnused tests it anew.
    CmObject* object = message->getObjectAttr("Port");
    if (object && object->isKindOf("PPort"))
        removeAliasIfUnused(static_cast<PPort*>(object));
    return 1;
}

bool PPortRegistry::addNotification(IPortRegistryNotification* object)
{
    return object && notifications.add(object);
}

bool PPortRegistry::removeNotification(IPortRegistryNotification* object)
{
    return notifications.remove(object);
}

// ---- registration ---------------------------------------------------------------

bool PPortRegistry::registerPort(PPort* port)
{
    if (!port)
        return false;
    port->setFlags(PPort::kRegistered);
    port->assignPortId();
    // A port registered twice is listed once.
    if (indexOfPort(port) >= 0)
        return true;
    PPortID id;
    if (portID(port, id)) {
        // An alias with this ID stood in while the port was missing. Its connections move over
        // before the port is listed and announced, so listeners meet a port that is already
        // connected.
        PAliasPort* alias = findAliasByID(id);
        if (alias && alias != port)
            port->takeConnections(alias);
        // Only system ports get settings back, from the entry that unregisterPort or the setup
        // file left under their ID.
        if (isSystemPort(port))
            if (FAttributes* settings = findPortSettings(id))
                port->restorePortAttributes(*settings);
    }
    ports.add(port);
    notifyPortChange(port, IPortRegistryNotification::kPortListChanged);
    return true;
}

bool PPortRegistry::unregisterPort(PPort* port)
{
    // The flag makes a second call harmless: it answers false and tells no listener.
    if (!port || !port->hasFlag(PPort::kRegistered))
        return false;
    port->clearFlags(PPort::kRegistered);
    ports.remove(port);
    // The settings are taken while the port can still be asked, so that a later port with the same
    // ID gets them in registerPort.
    if (isSystemPort(port))
        storePortSettings(port);
    notifyPortChange(port, IPortRegistryNotification::kPortListChanged);
    return true;
}

PPort* PPortRegistry::getPort(int32 index) const
{
    return static_cast<PPort*>(ports.at(index));
}

PPort* PPortRegistry::findPortByNumber(int32 number) const
{
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port && port->getPortNumber() == number)
            return port;
    }
    return nullptr;
}

bool PPortRegistry::collectPorts(const PPortQuery& query, CmContainer& container) const
{
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port && query.matches(port))
            container.add(port);
    }
    // This looks at the whole container: one that was not empty before gives true even when no
    // port matched.
    return container.getCount() > 0;
}

int32 PPortRegistry::indexOfPort(const PPort* port) const
{
    return ports.indexOf(port);
}

PAliasPort* PPortRegistry::findAliasByID(const PPortID& id) const
{
    for (int32 i = 0; i < aliasPorts.getCount(); ++i) {
        auto* alias = static_cast<PAliasPort*>(aliasPorts.at(i));
        PPortID aliasID;
        if (alias && alias->getPortID(aliasID) && equalTexts(aliasID, id))
            return alias;
    }
    return nullptr;
}

PAliasPort* PPortRegistry::getAliasPort(int32 index) const
{
    return static_cast<PAliasPort*>(aliasPorts.at(index));
}

PPortIDMapping* PPortRegistry::getMapping(int32 index) const
{
    return static_cast<PPortIDMapping*>(mappings.at(index));
}

// ---- notifications -----------------------------------------------------------------

void PPortRegistry::notifyPortChange(PPort* port, int32 code)
{
    // The port choices first: their dependents then see the new selection.
    PPortValue::updateValues(port, code);
    deferChanged(code);
    // A listener may remove itself (or others) while being told: walk a copy.
    CmTArray<IPortRegistryNotification*> listeners(notifications);
    // The copy may still hold a listener that was removed during this walk and may no longer
    // exist, so the live list is asked before each call.
    for (int32 i = 0; i < listeners.getCount(); ++i) {
        IPortRegistryNotification* listener = listeners.at(i);
        if (notifications.contains(listener))
            listener->onPortRegistryChange(port, code);
    }
}

// ---- aliases -------------------------------------------------------------------------

void PPortRegistry::postCheckAliasPort(PAliasPort* alias)
{
    FMessenger* messenger = FMessenger::instance();
    if (!alias || !messenger)
        return;
    // The removal waits for the message, so the caller can go on using the alias after this call.
    auto* message = new FMessage(kCheckAliasPort);
    message->setObjectAttr("Port", alias, 2);
    messenger->post(static_cast<CmObject*>(this), message);
}

bool PPortRegistry::removeAliasIfUnused(PPort* port)
{
    // Only an unconnected port from the alias list passes, so the method may be called with any
    // port.
    if (!port || aliasPorts.indexOf(port) < 0 || port->getConnectionCount() > 0)
        return false;
    // The listeners are told after the list let go of it: keep it alive.
    port->addRef();
    port->clearFlags(PPort::kRegistered);
    ports.remove(port);
    aliasPorts.remove(port);
    notifyPortChange(port, IPortRegistryNotification::kPortListChanged);
    port->release();
    return true;
}

PAliasPort* PPortRegistry::createAliasPort(PPortDescriptor* descriptor)
{
    if (!descriptor)
        return nullptr;
    // The caller keeps its own reference to the descriptor: makeAliasFor releases its reference
    // after this call, and resolveMissingPort passes one that belongs to the descriptor list.
    auto* alias = new PAliasPort(descriptor, this);
    alias->setFlags(PPort::kRegistered);
    alias->assignPortId();
    // On success the reference from new passes to aliasPorts, and the returned pointer is only
    // borrowed; on failure it has to be dropped here.
    if (!aliasPorts.add(alias)) {
        alias->release();
        return nullptr;
    }
    ports.add(alias);
    notifyPortChange(alias, IPortRegistryNotification::kPortListChanged);
    return alias;
}

PAliasPort* PPortRegistry::makeAliasFor(PPort* port, bool takeConnections)
{
    PPortID id;
    if (!portID(port, id))
        return nullptr;
    // At most one alias is wanted for an ID, so an existing one is used again.
    PAliasPort* alias = findAliasByID(id);
    if (!alias) {
        auto* descriptor = new PPortDescriptor;
        descriptor->setFromPort(port);
        alias = createAliasPort(descriptor);
        descriptor->release();
    }
    // The port may itself be the alias found by its ID, and that must not take connections from
    // itself.
    if (alias && takeConnections && alias != port)
        alias->takeConnections(port);
    return alias;
}

void PPortRegistry::removeDeviceAliases(CmObject* deviceNode)
{
    if (!deviceNode || !deviceNode->isKindOf("FNode"))
        return;
    const FString& name = static_cast<FNode*>(deviceNode)->getName();
    // Backwards, because removing an alias shifts the later ones down: going forwards, removal at
    // 1 would move the alias at 2 to 1, and the next step to 2 would miss it.
    for (int32 i = aliasPorts.getCount() - 1; i >= 0; --i) {
        auto* alias = static_cast<PAliasPort*>(aliasPorts.at(i));
        FString device;
        PPortID id;
        if (!alias || !alias->getPortID(id) || !id.getDevice(device) || !equalTexts(device, name))
            continue;
        // removeAliasIfUnused refuses a connected alias, so the connections have to go first.
        alias->disconnectAll();
        removeAliasIfUnused(alias);
    }
}

void PPortRegistry::addMapping(const char* sourceID, const char* destID)
{
    if (!sourceID || !destID)
        return;
    const PPortID source(sourceID);
    const PPortID dest(destID);
    // Only a repeated pair is dropped. A second destination for the same source is kept, although
    // resolveMissingPort uses the first mapping alone.
    for (int32 i = 0; i < mappings.getCount(); ++i) {
        auto* mapping = static_cast<PPortIDMapping*>(mappings.at(i));
        if (mapping && equalTexts(mapping->getSourceID(), source) && equalTexts(mapping->getDestID(), dest))
            return;
    }
    auto* mapping = new PPortIDMapping(sourceID, destID);
    if (!mappings.add(mapping))
        mapping->release();
}

// ---- finding -------------------------------------------------------------------------

PPort* PPortRegistry::findPort(const PPortID& id, bool create)
{
    // A failed build leaves an ID empty; without this test it could equal another empty ID.
    if (id.isEmpty())
        return nullptr;
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        PPortID other;
        if (portID(port, other) && equalTexts(other, id))
            return port;
    }
    return create ? resolveMissingPort(id, create) : nullptr;
}

PPort* PPortRegistry::resolveMissingPort(const PPortID& id, bool create)
{
    for (int32 i = 0; i < mappings.getCount(); ++i) {
        auto* mapping = static_cast<PPortIDMapping*>(mappings.at(i));
        if (!mapping || !equalTexts(mapping->getSourceID(), id))
            continue;
        // create is false, so mappings are not followed in a chain: with A to B and B to C, a
        // search for A tries B but not C. This also keeps A to B and B to A from recursing without
        // end.
        if (PPort* port = findPort(mapping->getDestID(), false))
            return port;
        break;  // only the first mapping of a source counts
    }
    // The list exists only when a studio brought descriptors along; with neither mapping nor
    // descriptor the port stays unresolved.
    PPortDescriptor* descriptor = descriptors ? descriptors->findByID(id) : nullptr;
    if (!descriptor)
        return nullptr;
    PPort* best = nullptr;
    // Among the matching ports the one with the fewest connections wins, and the first of them on
    // a tie: counts of 2, 1 and 1 pick the second port.
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port && descriptor->matches(port) &&
            (!best || port->getConnectionCount() < best->getConnectionCount()))
            best = port;
    }
    if (best)
        return best;
    return create ? createAliasPort(descriptor) : nullptr;
}

void PPortRegistry::resolveMissingPorts(bool interactive, const char* type)
{
    // A list of its own, because moving connections can lead to aliases leaving aliasPorts. A null
    // type takes in every alias.
    CmArray listed(0, 10);
    for (int32 i = 0; i < aliasPorts.getCount(); ++i) {
        auto* alias = static_cast<PAliasPort*>(aliasPorts.at(i));
        if (alias && (!type || alias->isOfType(type)))
            listed.add(alias);
    }
    if (listed.getCount() == 0)
        return;
    if (interactive) {
        // The user maps them; the controller applies the choice on "OK".
        auto* controller = new PAliasPortController(listed);
        UModalDialog::runTemplate(PAliasPortController::kTemplateName, controller, kMissingPortsDialogStyle);
        controller->release();
        return;
    }
    for (int32 i = listed.getCount() - 1; i >= 0; --i) {
        auto* alias = static_cast<PAliasPort*>(listed.at(i));
        // The alias's own descriptor: one filled from the alias would ask for
        // subtype "alias" and could never match a real port.
        PPortDescriptor* descriptor = alias->getDescriptor();
        if (!descriptor)
            continue;
        // Losing its connections may lead to the alias being removed, so this reference keeps it
        // and its descriptor alive through the loop.
        alias->addRef();
        for (int32 j = 0; j < ports.getCount(); ++j) {
            auto* port = static_cast<PPort*>(ports.at(j));
            if (port && port != alias && !port->isOfSubtype("alias") && descriptor->matches(port)) {
                port->takeConnections(alias);
                break;  // the first such port takes them all
            }
        }
        alias->release();
    }
}

// ---- settings of system ports ----------------------------------------------------------

FAttributes* PPortRegistry::findPortSettings(const PPortID& id) const
{
    for (int32 i = 0; i < portSettings.getCount(); ++i) {
        CmObject* entry = portSettings.at(i);
        // Entries of another class are passed over, since the cast below relies on the class.
        if (!entry || !entry->isKindOf("FAttributes"))
            continue;
        auto* settings = static_cast<FAttributes*>(entry);
        FString stored;
        if (settings->getString("ID", stored) && equalTexts(stored, id))
            return settings;
    }
    return nullptr;
}

void PPortRegistry::storePortSettings(PPort* port)
{
    PPortID id;
    if (!portID(port, id))
        return;
    FAttributes* settings = findPortSettings(id);
    if (!settings) {
        settings = new FAttributes;
        // A new entry joins the list before it is filled; the list then owns it, and only a failed
        // add leaves it to be released here.
        if (!portSettings.add(settings)) {
            settings->release();
            return;
        }
    }
    // Emptied first, so that values the port no longer stores do not survive from an earlier save.
    // The ID has to be written again, because findPortSettings finds the entry by it.
    settings->removeAllEntries();
    settings->setString("ID", id, true);
    port->storePortAttributes(*settings);
    // The entry can outlive the port it came from, so it must not depend on the port's own data.
    settings->makeSelfContained();
}

// ---- descriptors with the studio ---------------------------------------------------------

bool PPortRegistry::storeDescriptors(FAttributes& attributes)
{
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        // Only connected ports need to be found again with the studio; merged ports are left out.
        if (!port || port->getConnectionCount() == 0 || port->isOfSubtype("merged"))
            continue;
        if (port->isKindOf("PAliasPort") && static_cast<PAliasPort*>(port)->getDescriptor()) {
            // An alias keeps the description of the missing port, not its own.
            attributes.storeObjectInList("PortDescriptors", static_cast<PAliasPort*>(port)->getDescriptor());
            continue;
        }
        auto* descriptor = new PPortDescriptor;
        descriptor->setFromPort(port);
        attributes.storeObjectInList("PortDescriptors", descriptor);
        descriptor->release();
    }
    return true;
}

bool PPortRegistry::restoreDescriptors(FAttributes& attributes)
{
    // Descriptors of the studio loaded before must not resolve ports of this one.
    dropDescriptors();
    const int32 count = attributes.countList("PortDescriptors");
    for (int32 i = 0; i < count; ++i) {
        auto* descriptor = new PPortDescriptor;
        // The first entry that cannot be read ends the loop; the descriptors read before it are
        // kept.
        if (!attributes.restoreNextObject("PortDescriptors", descriptor)) {
            descriptor->release();
            break;
        }
        // The list is made with the first descriptor, so without any it stays null, which
        // resolveMissingPort tests for.
        if (!descriptors)
            descriptors = new PPortDescriptorList;
        // add takes over the reference from new, also when it fails, so there is no release here.
        descriptors->add(descriptor);
    }
    attributes.resetList("PortDescriptors");
    return true;
}

void PPortRegistry::dropDescriptors()
{
    if (descriptors)
        descriptors->release();
    // Set to null because lookups and the destructor test the pointer.
    descriptors = nullptr;
}

// ---- port lists in the settings pool -----------------------------------------------------

void PPortRegistry::storePortList(CmContainer& container, const char* group, const char* key)
{
    auto* set = new FAttributes;
    for (int32 i = 0; i < container.getCount(); ++i) {
        CmObject* element = container.at(i);
        PPortID id;
        // Elements that are not ports or have no ID are left out, so the stored list can be
        // shorter than the container.
        if (element && element->isKindOf("PPort") && portID(static_cast<PPort*>(element), id))
            set->appendString("Ports", id.text(), true);
    }
    FDefaultPool::instance()->setObject(group, key, set, 0);
}

bool PPortRegistry::restorePortList(CmContainer& container, const char* group, const char* key)
{
    FDefaultPool* pool = FDefaultPool::instance();
    auto addFound = [this, &container](const PPortID& id) {
        // Only ports present now are restored; the lookup makes no alias for a missing one.
        PPort* port = findPort(id, false);
        if (port && port->isVisible())
            container.add(port);
    };
    if (auto* set = static_cast<FAttributes*>(pool->getObject(group, key, "FAttributes", 0))) {
        // The stored set remembers its reading position, so it is rewound to let each restore
        // begin at the first ID.
        set->rewindAllLists();
        FString text;
        while (set->nextString("Ports", text))
            addFound(PPortID(text.text()));
    } else if (auto* older = static_cast<CmContainer*>(pool->getObject(group, key, "CmContainer", 0))) {
        // The older form: (device name, port name) pairs of input ports.
        for (int32 i = 0; i + 1 < older->getCount(); i += 2) {
            // The loop bound drops an odd last element: of five, the pairs 0 and 1 and 2 and 3 are
            // read and element 4 is ignored.
            CmObject* device = older->at(i);
            CmObject* name = older->at(i + 1);
            if (!device || !name || !device->isKindOf("CmString") || !name->isKindOf("CmString"))
                continue;
            PPortID id;
            if (id.make(static_cast<CmString*>(device)->text(), static_cast<CmString*>(name)->text(), false))
                addFound(id);
        }
    }
    return container.getCount() > 0;
}

// ---- port addresses --------------------------------------------------------------------------

bool PPortRegistry::makePortAddress(PPort* port, PPortAddress& address)
{
    // The address is reset before the port is looked at, so a null port gives a blank
    // device-and-port address and true. connectToAddress takes such an address as nothing to
    // connect.
    address.kind = PPortAddress::kDeviceAndPort;
    address.setObject(nullptr);
    address.firstName.assign("");
    address.secondName.assign("");
    if (!port)
        return true;
    if (!port->getDeviceName(address.firstName))
        return false;
    address.secondName.assignString(port->getSystemName());
    return true;
}

bool PPortRegistry::makeConnectedPortAddress(PPort* port, PPortAddress& address)
{
    // Without a connection the address comes out blank, and that still counts as success.
    return makePortAddress(port ? port->findRegisteredConnection(port) : nullptr, address);
}

bool PPortRegistry::connectToAddress(PPort* port, const PPortAddress& address, bool create)
{
    if (!port)
        return false;
    // An input port looks for an output port and the other way round.
    const bool wantOutput = !port->isOutput();
    PPortID id;
    // An address of another kind or without a device or port name asks for no connection, so this
    // is a success and the port stays as it is.
    if (!id.makeFromAddress(address, wantOutput))
        return true;
    PPort* target = findPort(id, true);
    if (!target) {
        PStudio* studio = PStudio::getStudio();
        // A backslash marks the device name as a path, which leads to one node. A plain name is
        // put to each studio device in turn until one finds the port.
        if (address.firstName.findChar('\\') >= 0) {
            PDeviceNode* node = studio ? PStudio::findNode(address.firstName.text()) : nullptr;
            if (node && node->isKindOf("PDevice"))
                target = static_cast<PDevice*>(node)->findPortByName(node->getName().text(), address.secondName.text(),
                                                                     port->isOutput());
        } else if (studio) {
            for (int32 i = 0; !target && i < studio->countDevices(); ++i)
                if (PDevice* device = studio->getDeviceAt(i))
                    target = device->findPortByName(address.firstName.text(), address.secondName.text(),
                                                    port->isOutput());
        }
    }
    bool madeAlias = false;
    if (!target && create) {
        // The alias takes its type from the asking port and the opposite direction, because the
        // address carries neither.
        auto* descriptor = new PPortDescriptor;
        descriptor->setFromAddress(address, port->getTypeName(), wantOutput);
        target = createAliasPort(descriptor);
        descriptor->release();
        madeAlias = target != nullptr;
    }
    if (!target)
        return false;
    const bool connected = port->connect(target);
    // A refused connection would leave the new alias without any connection to lose, so it is
    // removed at once. A target that was found, not made here, is left alone.
    if (!connected && madeAlias)
        removeAliasIfUnused(target);
    return connected;
}

// ---- "Port Setup" -------------------------------------------------------------------------

bool PPortRegistry::loadPortSetup()
{
    auto* setup = new FAttributes;
    // When the file cannot be read, the settings and mappings in memory stay as they are; they are
    // cleared only after this point.
    if (!FXmlArchive::loadAttributesFromFile(kPortSetupFile, kPortSetupRoot, *setup, portSetupClassFilter)) {
        setup->release();
        return false;
    }
    skippedSetupEntries = 0;
    portSettings.removeAll();
    mappings.removeAll();

    // Each entry needs a valid port ID; a second entry for the same port is
    // dropped so that the first one stays the one that is used and saved.
    const int32 settingsCount = setup->countList("Settings");
    int32 seen = 0;
    while (FAttributes* settings = setup->nextSubAttributes("Settings")) {
        ++seen;
        PPortID id;
        // The add comes last because it alone changes anything. After it the list owns the entry;
        // a refused entry is counted and released below.
        if (settings->getString("ID", id) && id.isValid() && !findPortSettings(id) && portSettings.add(settings))
            continue;
        ++skippedSetupEntries;
        settings->release();
    }
    // Entries that the list counts but the loop did not receive are also skipped: with 5 counted
    // and 3 seen, 2 are added.
    skippedSetupEntries += settingsCount > seen ? settingsCount - seen : 0;

    const int32 mappingCount = setup->countList("Mappings");
    for (int32 i = 0; i < mappingCount; ++i) {
        FAttributes* entry = setup->nextSubAttributes("Mappings");
        // Nothing more can be read after a missing entry: at i = 2 of 5, entries 2 to 4 count as 3
        // skipped.
        if (!entry) {
            skippedSetupEntries += mappingCount - i;
            break;
        }
        auto* mapping = new PPortIDMapping;
        const bool valid = mapping->restoreAttributes(*entry) && mapping->getSourceID().isValid() &&
                           mapping->getDestID().isValid();
        entry->release();
        if (valid) {
            // addMapping returns nothing, so an unchanged count is how a repeated pair is noticed.
            const int32 before = mappings.getCount();
            addMapping(mapping->getSourceID().text(), mapping->getDestID().text());
            if (mappings.getCount() == before)
                ++skippedSetupEntries;
        } else {
            ++skippedSetupEntries;
        }
        // This object only served to read and check the entry; addMapping made one of its own.
        mapping->release();
    }
    setup->release();
    if (skippedSetupEntries > 0)
        fprintf(stderr, "\"%s\": %d damaged or repeated entries skipped\n", kPortSetupFile,
                static_cast<int>(skippedSetupEntries));
    return true;
}

bool PPortRegistry::savePortSetup()
{
    // The system ports present now refresh their entries first. Entries of absent ports stay as
    // loaded or last stored, so their settings are saved again.
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port && isSystemPort(port))
            storePortSettings(port);
    }
    auto* setup = new FAttributes;
    for (int32 i = 0; i < portSettings.getCount(); ++i) {
        CmObject* entry = portSettings.at(i);
        if (!entry || !entry->isKindOf("FAttributes") || static_cast<FAttributes*>(entry)->countEntries() == 0)
            continue;
        // The set takes over one reference when it accepts the entry, while portSettings keeps its
        // own; a refused entry has to give the extra one back.
        entry->addRef();
        if (!setup->appendSubAttributes("Settings", static_cast<FAttributes*>(entry)))
            entry->release();
    }
    for (int32 i = 0; i < mappings.getCount(); ++i)
        if (CmObject* mapping = mappings.at(i))
            setup->storeObjectInList("Mappings", mapping, false);
    bool written;
    // With nothing to save, an old file must go, or its entries would come back at the next start.
    // Success is judged by the file being absent, so it also holds when there was none.
    if (setup->countEntries() == 0) {
        FXmlArchive::removeSettingsFile(kPortSetupFile);
        written = !FXmlArchive::settingsFileExists(kPortSetupFile);
    } else {
        written = FXmlArchive::saveAttributesToFile(kPortSetupFile, kPortSetupRoot, *setup, false);
    }
    setup->release();
    return written;
}
