#pragma once
// The controller on the headless window system with a virtual clock: the
// event glue, a trace the probes write, actions posted as events (run when
// the loop dispatches them), a menu bar and an application that log what
// reaches them; a splash with a status line and the pixels of a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "frame/UAboutDialog.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "io/FPath.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowSystem.h"

namespace controllertest {

namespace tp = tw::platform;

using Trace = std::vector<std::string>;

// Events of this class carry the index of an action to run.
inline constexpr tp::EventClass kActionClass = fourCharCode("tact");
inline constexpr tp::EventParamName kActionIndex = fourCharCode("tidx");

class ActionEvents
{
public:
    ActionEvents()
    {
        static constexpr tp::EventTypeSpec types[] = {{kActionClass, 1}};
        tp::installEventHandler(tp::getApplicationEventTarget(), onEvent, types, this, &handler);
    }
    ~ActionEvents()
    {
        if (handler)
            tp::removeEventHandler(handler);
    }
    ActionEvents(const ActionEvents&) = delete;
    ActionEvents& operator=(const ActionEvents&) = delete;

    // Queues an event that runs the action when the loop dispatches it.
    void post(std::function<void()> action)
    {
        actions.push_back(std::move(action));
        tp::EventRef event = tp::PlatformEvent::create(kActionClass, 1);
        event->set(kActionIndex, tp::typeUInt32, uint32(actions.size() - 1));
        tp::postEventToQueue(event);
        event->release();
    }

private:
    static tp::EventStatus onEvent(tp::EventHandlerCallRef, tp::EventRef event, void* self)
    {
        uint32 index = 0;
        event->get(kActionIndex, tp::typeUInt32, index);
        auto& actions = static_cast<ActionEvents*>(self)->actions;
        if (index < actions.size()) {
            std::function<void()> action = actions[index];  // may post more
            action();
        }
        return tp::noErr;
    }

    std::vector<std::function<void()>> actions;
    tp::EventHandlerRef handler = nullptr;
};

// Logs its rebuilds and modal switches.
class TraceMenuBar : public UMenuBar
{
public:
    explicit TraceMenuBar(Trace& trace) : trace(trace) {}
    bool install(UWindow* owner) override
    {
        trace.push_back("install");
        return UMenuBar::install(owner);
    }
    bool uninstall() override
    {
        trace.push_back("uninstall");
        return UMenuBar::uninstall();
    }
    using UMenuBar::update;
    bool update() override
    {
        trace.push_back("menu update");
        return UMenuBar::update();
    }
    bool setModal(bool state) override
    {
        trace.push_back(state ? "menus modal" : "menus enabled");
        return UMenuBar::setModal(state);
    }

    Trace& trace;
};

// Answers canQuit from a script (true when the script is used up) and logs
// start-up, the quit questions and the documents it opens.
class TraceApplication : public UApplication
{
public:
    explicit TraceApplication(Trace& trace) : UApplication(1, "Trace", false), trace(trace) {}

    void startup() override
    {
        trace.push_back("startup");
        UApplication::startup();
    }
    bool canQuit() override
    {
        const bool answer = canQuitAnswers.empty() || canQuitAnswers.front();
        if (!canQuitAnswers.empty())
            canQuitAnswers.erase(canQuitAnswers.begin());
        trace.push_back(answer ? "canQuit yes" : "canQuit no");
        return answer;
    }
    bool openDocument(FPath* path, FPath*) override
    {
        trace.push_back("open " + std::string(path ? path->getName().text() : ""));
        return true;
    }
    void setActive(bool state) override
    {
        UApplication::setActive(state);
        trace.push_back(state ? "application active" : "application inactive");
    }

    Trace& trace;
    std::vector<bool> canQuitAnswers;
};

class ControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessWindowing::reset();
        tp::HeadlessWindowing::useVirtualClock(1000.0);
        UAlert::clearScript();
        controller = new UController;
        glue = new UCarbonEventHandler;  // the global one for this test
        actions = std::make_unique<ActionEvents>();
    }
    void TearDown() override
    {
        actions.reset();
        glue->removeHandlers();
        glue->release();
        controller->release();
        tp::HeadlessWindowing::reset();
    }

    UController* controller = nullptr;
    UCarbonEventHandler* glue = nullptr;
    std::unique_ptr<ActionEvents> actions;
    Trace trace;
};

// The 300 by 200 splash without a picture, with a status line at its foot
// that grows with its text; opened, and the application's about window.
inline UAboutDialog* openSplashWithStatusLine(UApplication& application)
{
    auto* splash = new UAboutDialog(true, "Trace", nullptr, false);
    UFont font(0, 12, 0, 0, 1.0f);
    splash->setStatusLabel(UAboutDialog::addLabel(splash, URect(10, 170, 290, 190), "", font, ULabel::kSizeToText));
    application.setAboutWindow(splash);
    splash->open();
    return splash;
}

// A window's pixels as A, R, G, B bytes, row by row.
struct WindowPixels
{
    std::vector<uint8> bytes;
    int32 width = 0;
    int32 height = 0;

    uint32 rgb(int32 h, int32 v) const
    {
        const uint8* p = &bytes[(size_t(v) * size_t(width) + size_t(h)) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    }
    // How many pixels of the area differ from the background colour.
    int32 countOtherThan(const URect& area, uint32 background) const
    {
        int32 count = 0;
        for (int32 v = area.top; v < area.bottom; ++v)
            for (int32 h = area.left; h < area.right; ++h)
                count += rgb(h, v) != background ? 1 : 0;
        return count;
    }
};

}  // namespace controllertest
