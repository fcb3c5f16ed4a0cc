#include "devices/PMergedMidiInput.h"

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "core/CmString.h"
#include "core/FInitializer.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"

CM_REGISTER_CLASS(PMergedMidiInput, PDevice, 0);

namespace {

bool allowExcludedClass()
{
    // The excluded list is an attribute set in the settings pool.
    FDefaultPool::allowObjectClass("FAttributes");
    return true;
}
const bool excludedClassAllowed = allowExcludedClass();

}  // namespace

CmObject* PMergedMidiInput::clone() const { return new PMergedMidiInput(*this); }

PMergedMidiInput::PMergedMidiInput() : PDevice(kName, nullptr), query(PPortQuery::kOutputs, "midi")
{
    excluded.setOwnership(CmContainer::kOwned);
    query.includeSubtype("system");
    query.setVisibility(PPortQuery::kAnyVisibility);
    query.setState(PPortQuery::kAnyState);
    addOutput(new PMidiOutput(this, kName, "merged"), true);
    addInput(new PMidiInput(this, kName, "merged", this, 0), false);
}

PMergedMidiInput::PMergedMidiInput(const PMergedMidiInput& other)
    : PDevice(other), IMidiEventReceiver(other), excluded(other.excluded), query(other.query)
{
}

PMergedMidiInput::~PMergedMidiInput()
{
    if (listening)
        if (PPortRegistry* registry = PPortRegistry::existingInstance())
            registry->removeDependent(this);
    // The input must not hand events to a receiver that is going away.
    // (A copy shares the ports: only the device the input serves clears it.)
    if (PPort* input = getInput(0); input && input->isKindOf("PMidiInput"))
        if (auto* midiInput = static_cast<PMidiInput*>(input);
            midiInput->getReceiver() == static_cast<IMidiEventReceiver*>(this))
            midiInput->setReceiver(nullptr);
}

void PMergedMidiInput::loadExcluded()
{
    excluded.removeAll();
    CmObject* stored = FDefaultPool::instance()->getObject(FNode::getName().text(), kExcludedKey, "FAttributes", 0);
    if (!stored)
        return;
    // The settings are outside input: entries that are not texts, empty or
    // repeated are passed over.
    auto* set = static_cast<FAttributes*>(stored);
    set->resetList(kPortIDsList);
    const int32 count = set->countList(kPortIDsList);
    FString id;
    for (int32 i = 0; i < count; ++i) {
        if (!set->nextString(kPortIDsList, id) || id.isEmpty())
            continue;
        bool known = false;
        for (int32 k = 0; k < excluded.getCount() && !known; ++k)
            known = static_cast<CmString*>(excluded.at(k))->compare(id.text(), 0) == 0;
        if (!known)
            excluded.add(new CmString(id.text()));
    }
    set->resetList(kPortIDsList);
}

void PMergedMidiInput::saveSettings()
{
    auto* set = new FAttributes;
    for (int32 i = 0; i < excluded.getCount(); ++i)
        set->appendString(kPortIDsList, static_cast<CmString*>(excluded.at(i))->text(), true);
    FDefaultPool::instance()->setObject(FNode::getName().text(), kExcludedKey, set, 0);
}

bool PMergedMidiInput::open()
{
    loadExcluded();
    PPortRegistry* registry = PPortRegistry::instance();
    if (PPort* input = getInput(0)) {
        CmArray ports(0, 10);
        registry->collectPorts(query, ports);
        for (int32 i = 0; i < ports.getCount(); ++i) {
            auto* port = static_cast<PPort*>(ports.at(i));
            if (!isExcluded(port))
                input->connect(port);
        }
    }
    if (!listening) {
        registry->addDependent(this);
        listening = true;
    }
    return true;
}

bool PMergedMidiInput::close()
{
    if (PPort* input = getInput(0))
        input->disconnectAll();
    if (listening) {
        if (PPortRegistry* registry = PPortRegistry::existingInstance())
            registry->removeDependent(this);
        listening = false;
    }
    return true;
}

bool PMergedMidiInput::reopen()
{
    saveSettings();
    close();
    open();
    return true;
}

void PMergedMidiInput::update(CmObject* changedObject, int32 message)
{
    if (listening && changedObject && changedObject == PPortRegistry::existingInstance())
        followPorts();
    else
        PDevice::update(changedObject, message);
}

void PMergedMidiInput::followPorts()
{
    PPort* input = getInput(0);
    if (!input)
        return;
    CmArray current(0, 10);
    PPortRegistry::instance()->collectPorts(query, current);
    // Ports that no longer match go first.
    CmArray connected(0, 10);
    for (int32 i = 0; i < input->getConnectionCount(); ++i)
        if (PPort* port = input->getConnection(i))
            connected.add(port);
    for (int32 i = 0; i < connected.getCount(); ++i)
        if (CmObject* port = connected.at(i); current.indexOf(port) < 0)
            input->disconnect(static_cast<PPort*>(port));
    for (int32 i = 0; i < current.getCount(); ++i) {
        auto* port = static_cast<PPort*>(current.at(i));
        if (!input->isConnectedTo(port) && !isExcluded(port))
            input->connect(port);
    }
}

void PMergedMidiInput::onMidiEvent(int32, PMidiEvent* event)
{
    if (PPort* output = getOutput(0); output && event)
        output->sendEvent(event);
}

bool PMergedMidiInput::isExcluded(PPort* port) const
{
    PPortID id;
    if (!port || !port->getPortID(id))
        return false;
    for (int32 i = 0; i < excluded.getCount(); ++i)
        if (static_cast<CmString*>(excluded.at(i))->compare(id.text(), 0) == 0)
            return true;
    return false;
}

void PMergedMidiInput::setExcluded(PPort* port, bool exclude)
{
    PPortID id;
    if (!port || isExcluded(port) == exclude || !port->getPortID(id))
        return;
    PPort* input = getInput(0);
    if (exclude) {
        excluded.add(new CmString(id.text()));
        if (input)
            input->disconnect(port);
    } else {
        for (int32 i = 0; i < excluded.getCount(); ++i) {
            if (static_cast<CmString*>(excluded.at(i))->compare(id.text(), 0) == 0) {
                excluded.removeAt(i);
                break;
            }
        }
        if (input && query.matches(port))
            input->connect(port);
    }
    saveSettings();
}

namespace {

bool addMergedMidiInput()
{
    // A program without a studio (a tool, a test) has nowhere to add it.
    PStudio* studio = PStudio::getStudio();
    if (!studio)
        return true;
    auto* device = new PMergedMidiInput;
    if (studio->addDevice(device, PStudio::kFixedDevice | 0x002))
        return true;
    device->release();
    return false;
}

FInitializer mergedMidiInputInitializer(addMergedMidiInput, "PMergedMidiInput", nullptr);

}  // namespace
