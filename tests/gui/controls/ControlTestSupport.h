#pragma once
// Controls on the headless window system: the window fixture with the
// process's dependency registry delivered on demand, a value that asks for
// the edit messages, and an owner that records what it hears.
#include <string>
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "gui/WindowTestSupport.h"
#include "gui/values/UIntValue.h"

namespace controltest {

// An integer value whose owner hears "BeginEdit" and "EndEdit".
class EditMessagesValue : public UIntValue
{
public:
    EditMessagesValue(int32 min, int32 max) : UIntValue(min, max) { setFlag(kEditMessages, true); }
};

// An owner that records message ids and user edits ("update").
class Owner : public CmObject
{
public:
    CmObject* clone() const override { return new Owner; }
    int32 notify(FMessage* message) override
    {
        log.emplace_back(message->getID());
        return answer;
    }
    void update(CmObject*, int32 code) override
    {
        if (code == 1)
            log.emplace_back("update");
    }
    std::vector<std::string> log;
    int32 answer = 0;
};

class ControlFixture : public WindowFixture
{
protected:
    void TearDown() override
    {
        deliver();
        WindowFixture::TearDown();
    }
    static void deliver() { FDependencies::instance()->deliverDeferredChanges(); }
};

}  // namespace controltest
