#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "core/FMessage.h"
#include "devices/IAutomationHandler.h"
#include "devices/PDeviceNode.h"
#include "frame/UApplication.h"
#include "frame/UTranslatableString.h"
#include "gui/values/UIntValue.h"

// Shared pieces of the device node tests: a node with a parameter table, an
// automation handler that records its calls, and an application object that
// records the messages it is sent.
namespace devicetest {

using archivetest::Ref;

// A node with three parameters from a table: "volume" (tag 7, 0..127,
// automatable), "pan" (tag 10, 0..100, automatable, flag 0x4000) and
// "bypass" (tag 20, a switch, not automatable).
class TableNode : public PDeviceNode
{
    CM_REGISTERED_CLASS(TableNode, PDeviceNode)

public:
    TableNode() : TableNode("Table", nullptr, nullptr) {}
    TableNode(const char* name, const char* title, PDeviceNode* parent) : PDeviceNode(name, title, parent) {}
    TableNode(const TableNode& other) : PDeviceNode(other), volume(other.volume), pan(other.pan), bypass(other.bypass)
    {
    }

    std::intptr_t parameterRequest(int32 request, int32 indexOrTag, const char* name) override;

    UIntValue volume{0, 127};
    UIntValue pan{0, 100};
    UValue bypass;
};

// Records the handler calls as text: "add <node>", "remove <node>",
// "write 1", "read 0", "record <node> <tag> <value>".
class RecordingHandler : public CmObject, public IAutomationHandler
{
    CM_CLASS(RecordingHandler, CmObject)

public:
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && iid && IAutomationHandler::iid.equals(iid)) {
            *obj = static_cast<IAutomationHandler*>(this);
            addRef();
            return 0;
        }
        return CmObject::queryInterface(iid, obj);
    }
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    // The handler as nodes take it.
    FUnknown* unknown() { return static_cast<IAutomationHandler*>(this); }

    int32 recordAutomation(double time, PDeviceNode* node, UValue* value) override
    {
        calls.push_back("record " + std::string(node->getNameText()) + " " + std::to_string(value->getTag()) + " "
                        + std::to_string(value->getValue()) + " @" + std::to_string(static_cast<int>(time)));
        return 0;
    }
    void nodeRemoved(PDeviceNode* child) override { calls.push_back("remove " + std::string(child->getNameText())); }
    void nodeAdded(PDeviceNode* child) override { calls.push_back("add " + std::string(child->getNameText())); }
    void writeEnableChanged(bool on) override { calls.push_back(std::string("write ") + (on ? "1" : "0")); }
    void readEnableChanged(bool on) override { calls.push_back(std::string("read ") + (on ? "1" : "0")); }

    std::vector<std::string> calls;
};

// Counts the edits its values report (update with code 1).
class EditCounter : public CmObject
{
    CM_CLASS(EditCounter, CmObject)

public:
    void update(CmObject*, int32 message) override { updates += message == 1 ? 1 : 0; }
    int32 updates = 0;
};

// The application object while it lives; records message ids.
class RecordingApplication : public UApplication
{
public:
    RecordingApplication() : UApplication(1, "Test", false) {}
    int32 notify(FMessage* message) override
    {
        messages.emplace_back(message->getID());
        if (message->is("SetFreezeLock"))
            lastState = static_cast<int32>(message->getIntAttr("State"));
        return 1;
    }
    std::vector<std::string> messages;
    int32 lastState = -1;
};

}  // namespace devicetest
