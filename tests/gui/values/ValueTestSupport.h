#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CmObject.h"
#include "core/FDependencies.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "gui/values/UValue.h"
#include "platform/EnvironmentScope.h"

namespace valuetest {

// One notice a recorder heard.
struct Heard
{
    CmObject* subject;
    int32 code;
    std::thread::id thread;
};

// A dependent or owner that records what it hears: update calls, and the ids
// of the messages it is sent (with the "Value" attribute's object).
class Recorder : public CmObject
{
public:
    CmObject* clone() const override { return new Recorder; }
    void update(CmObject* subject, int32 code) override
    {
        heard.push_back({subject, code, std::this_thread::get_id()});
    }
    int32 notify(FMessage* message) override
    {
        messages.emplace_back(message->getID());
        messageValues.push_back(message->getObjectAttr("Value"));
        return 1;
    }
    int count(int32 code) const
    {
        int n = 0;
        for (const Heard& one : heard)
            n += one.code == code ? 1 : 0;
        return n;
    }
    void clear()
    {
        heard.clear();
        messages.clear();
        messageValues.clear();
    }

    std::vector<Heard> heard;
    std::vector<std::string> messages;
    std::vector<CmObject*> messageValues;
};

// Makes sure the start-up functions offered their host classes (they run
// once per process); probing makes an object, which goes back at once.
inline void offerHostClasses(const FUID& probe)
{
    if (FUnknown* made = FHostClasses::findClass(probe.bytes()))
        made->release();
    else
        runStartupFunctions();
}

// The value's text.
inline std::string shownText(const UValue& value)
{
    FString text;
    value.getText(text);
    return text.text() ? text.text() : "";
}

// deliver() is the main loop's step over the process's dependency registry.
// A case leaves nothing queued for the next: its values cancel their queued
// changes when they die, and what is left is delivered at its end.
class ValueTest : public ::testing::Test
{
protected:
    void TearDown() override { deliver(); }
    static void deliver() { FDependencies::instance()->deliverDeferredChanges(); }
};

// The user's time locale (LC_TIME, with LC_ALL and LANG cleared) and the
// C library's time zone (a POSIX rule, no zone files needed) for one test.
class ClockScope
{
public:
    ClockScope(const char* locale, const char* zone) : environment(std::make_unique<EnvironmentScope>())
    {
        environment->set("LC_ALL", nullptr);
        environment->set("LANG", nullptr);
        environment->set("LC_TIME", locale);
        environment->set("TZ", zone);
        tzset();
    }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
    ~ClockScope()
    {
        environment.reset();
        tzset();
    }

private:
    std::unique_ptr<EnvironmentScope> environment;
};

// Central European rules, and the United States' before 2007.
inline constexpr char kEuropeanZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr char kOldAmericanZone[] = "EST5EDT,M4.1.0,M10.5.0";

}  // namespace valuetest
