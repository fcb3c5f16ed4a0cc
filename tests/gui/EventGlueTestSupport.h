#pragma once
// The event glue on the headless window system: a controller that records
// the keys and global mouse events it is handed, an idle handler that counts
// its steps, and a fixture with a fresh event handler on a virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowSystem.h"

class RecordingUController : public UController
{
public:
    struct Key
    {
        bool down;
        UKeyCode code;
    };

    explicit RecordingUController(int32 kind = 1) : UController(kind) {}

    bool dispatchKeyDown(const UKeyCode& key) override
    {
        keys.push_back({true, key});
        return consumeKeys;
    }
    bool dispatchKeyUp(const UKeyCode& key) override
    {
        keys.push_back({false, key});
        return consumeKeys;
    }
    bool dispatchMouseUp(const UPoint& where) override
    {
        globalUps.emplace_back(where.h, where.v);
        return answerGlobalMouse;
    }
    int32 trackMouse(const UPoint& where) override
    {
        globalMoves.emplace_back(where.h, where.v);
        return answerGlobalMouse ? 1 : 0;
    }

    std::vector<Key> keys;
    std::vector<FTypes::Point> globalUps;
    std::vector<FTypes::Point> globalMoves;
    bool consumeKeys = false;
    bool answerGlobalMouse = false;
};

// Counts the "Idle" messages of the idle step; an action may run on each.
class IdleCounter : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Idle"))
            return 0;
        ++steps;
        sawIdleFlag = sawIdleFlag || UCarbonEventHandler::isInIdleTimer();
        if (onStep)
            onStep(steps);
        return 1;
    }
    int32 steps = 0;
    bool sawIdleFlag = false;
    std::function<void(int32)> onStep;
};

class EventGlueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tw::platform::HeadlessWindowing::reset();
        tw::platform::HeadlessWindowing::useVirtualClock(1000.0);
        makeController(1);
        desktop = new UDesktop;
        handler = new UCarbonEventHandler;  // the global one for this test
    }
    void TearDown() override
    {
        handler->removeHandlers();
        handler->release();
        desktop->release();
        controller->release();
        tw::platform::HeadlessWindowing::reset();
    }

    void makeController(int32 kind)
    {
        if (controller)
            controller->release();
        controller = new RecordingUController(kind);
    }

    // Sends a new event straight to a target and answers its result.
    static tw::platform::EventStatus send(tw::platform::EventRef event, tw::platform::EventTargetRef target)
    {
        const tw::platform::EventStatus result = tw::platform::sendEventToEventTarget(event, target);
        event->release();
        return result;
    }

    // Runs event-loop passes until the queue is empty.
    void drain()
    {
        for (int i = 0; i < 100 && handler->hasPendingEvents(); ++i)
            handler->runEventLoopPass();
    }

    static double now() { return tw::platform::getCurrentEventTime(); }
    static UPoint lastMouse()
    {
        UPoint point;
        UController::getMouseLocation(point);
        return point;
    }

    RecordingUController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* handler = nullptr;
};

// The event glue with the application handlers installed, as a running
// application has them.
class InstalledEventGlueFixture : public EventGlueFixture
{
protected:
    void SetUp() override
    {
        EventGlueFixture::SetUp();
        handler->installApplicationHandlers();
    }
};
