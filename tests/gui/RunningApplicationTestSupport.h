#pragma once
// What a running application has around its windows, for the tests that show
// the framework's windows on a display (or headless, as their twin): a
// recording controller, a desktop, the event glue with the application's
// handlers, a default scheme and one document window with its handlers, not
// yet shown (the test fills it first). The window closes and everything goes
// with the object.
#include "gui/EventGlueTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/NativeViews.h"
#include "platform/window/X11Windowing.h"

class RunningApplication
{
public:
    // With platformLook, the scheme takes the platform's colours and fonts.
    RunningApplication(const URect& frame, const char* name, bool platformLook)
    {
        controller = new RecordingUController(1);
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
        scheme = new UScheme;
        if (platformLook)
        {
            scheme->loadColors();
            scheme->loadFonts();
        }
        UScheme::setDefaultScheme(scheme);
        window = new UDocWindow(frame, 0x10, name);
        UWindowEventHandler::installWindowHandler(window);
    }
    ~RunningApplication()
    {
        window->close();
        glue->removeHandlers();
        glue->release();
        desktop->release();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        controller->release();
    }
    RunningApplication(const RunningApplication&) = delete;
    RunningApplication& operator=(const RunningApplication&) = delete;

    // Drains what the display sent through the event glue.
    void runLoop()
    {
        tw::platform::X11Windowing::sync();
        for (int i = 0; i < 200 && glue->hasPendingEvents(); ++i)
            glue->runEventLoopPass();
    }

    // Invalidates the whole window and draws it, as its draw event would.
    void drawAll()
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tw::platform::renderView(window->getRootView());
    }
    // A point of a view's frame (0,0 its top left) in window coordinates.
    static UPoint inWindow(UView* view, int32 h, int32 v)
    {
        UPoint point(h, v);
        view->frameToWindow(point);
        return point;
    }

    RecordingUController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
    UDocWindow* window = nullptr;
};
