#pragma once
// Shared set-up of the window layer tests: a clean headless window system on
// a virtual clock, and a pump that dispatches what is queued.
#include <gtest/gtest.h>

#include "platform/window/WindowSystem.h"

namespace tw::platform::test {

class HeadlessWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessWindowing::reset();
        HeadlessWindowing::useVirtualClock(1000.0);
    }
    void TearDown() override { HeadlessWindowing::reset(); }

    // Receives and dispatches every queued event; answers how many.
    static int pump()
    {
        int count = 0;
        EventRef event = nullptr;
        while (receiveNextEvent({}, kEventDurationNoWait, EventPull::Remove, &event) == noErr)
        {
            sendEventToEventTarget(event, getEventDispatcherTarget());
            event->release();
            ++count;
        }
        return count;
    }

    static WindowRef makeWindow(WindowClass windowClass, ShortRect content,
                                WindowAttributes attributes = kWindowCompositingAttribute)
    {
        WindowRef window = nullptr;
        EXPECT_EQ(noErr, createNewWindow(windowClass, attributes, content, &window));
        return window;
    }
};

}  // namespace tw::platform::test
