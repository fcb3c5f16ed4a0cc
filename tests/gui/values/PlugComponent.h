#pragma once
#include <string>
#include <vector>

#include "gui/values/IValue.h"
#include "gui/values/UValue.h"

namespace valuetest {

// A component object that owns values through setPlugTarget: it answers
// IPlugValueTarget and, unless told otherwise, IValueEditHandler, and logs
// what reaches it as "edited <tag> <value>", "begin <value>", "end <value>".
class PlugComponent : public IPlugValueTarget, public IValueEditHandler
{
public:
    explicit PlugComponent(bool handlesEdits = true) : handlesEdits(handlesEdits) {}
    virtual ~PlugComponent() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (IPlugValueTarget::iid.equals(iid) || FUnknown::iid.equals(iid))
            *obj = static_cast<IPlugValueTarget*>(this);
        else if (handlesEdits && IValueEditHandler::iid.equals(iid))
            *obj = static_cast<IValueEditHandler*>(this);
        if (!*obj)
            return -1;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }

    FUnknown* unknown() { return static_cast<IPlugValueTarget*>(this); }

    int32 getTargetVersion() override { return 1; }
    void valueEdited(IValue2* value, int32 tag) override
    {
        log.push_back("edited " + std::to_string(tag) + " " + std::to_string(value->getIntValue()));
    }
    void beginEdit(IValue2* value) override { log.push_back("begin " + std::to_string(value->getIntValue())); }
    void endEdit(IValue2* value) override { log.push_back("end " + std::to_string(value->getIntValue())); }

    bool handlesEdits;
    int32 references = 1;
    std::vector<std::string> log;
};

}  // namespace valuetest
