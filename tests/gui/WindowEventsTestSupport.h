#pragma once
// Windows with their event handlers on the headless window system: a
// document window with handlers installed and shown, coloured views that
// log what reaches them, the dispatch of posted input, window events sent
// as the platform sends them, and the window's pixels (read and written to
// PNG snapshots).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FillViewTestSupport.h"
#include "WindowTestSupport.h"
#include "core/FMessage.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

using EventLog = std::vector<std::string>;

// Fills its content in one colour and logs draws, clicks, wheel messages and
// drags ("name what"); answers "Wheel" with wheelAnswer.
class PaintView : public FillView
{
public:
    PaintView(const URect& frameRect, uint32 packed, const char* viewName, EventLog* target)
        : FillView(frameRect, packed, viewName), log(target)
    {
    }
    bool draw(const URect& updateRect) override
    {
        note("draw " + std::to_string(updateRect.left) + "," + std::to_string(updateRect.top) + "," +
             std::to_string(updateRect.right) + "," + std::to_string(updateRect.bottom));
        return FillView::draw(updateRect);
    }
    bool onMouseDown(const UPoint& p) override
    {
        note("down " + std::to_string(p.h) + "," + std::to_string(p.v));
        return true;
    }
    int32 notify(FMessage* message) override
    {
        if (message->is("Wheel"))
        {
            note("wheel " + std::to_string(message->getIntAttr("Distance")) +
                 (message->hasAttr("Axis") ? " axis " + std::to_string(message->getIntAttr("Axis")) : ""));
            return wheelAnswer;
        }
        return UView::notify(message);
    }
    bool onDragEnter(const UPoint&, UDragPack*) override
    {
        note("dragEnter");
        return true;
    }
    bool onDragOver(const UPoint&, UDragPack*) override
    {
        note("dragOver");
        return true;
    }
    bool onDragLeave(const UPoint&, UDragPack*) override
    {
        note("dragLeave");
        return true;
    }
    int32 onDrop(const UPoint&, UDragPack*) override
    {
        note("drop");
        return true;
    }
    void takeSecondaryClicks() { setFlag(kSecondaryClicks, true); }

    int32 wheelAnswer = 0;

private:
    void note(const std::string& what)
    {
        if (log)
            log->push_back(std::string(getName().text()) + " " + what);
    }
    EventLog* log;
};

inline EventLog matching(const EventLog& log, const std::string& part)
{
    EventLog out;
    for (const auto& line : log)
        if (line.find(part) != std::string::npos)
            out.push_back(line);
    return out;
}

// A controller that keeps the attributes of "RightMouseClick".
class ClickController : public RecordingController
{
public:
    int32 notify(FMessage* message) override
    {
        if (message->is("RightMouseClick"))
        {
            window = message->getObjectAttr("Window");
            mouseView = message->getObjectAttr("MouseView");
            if (auto* p = static_cast<UPoint*>(message->getObjectAttr("Position")))
                position = *p;
        }
        return RecordingController::notify(message);
    }
    CmObject* window = nullptr;
    CmObject* mouseView = nullptr;
    UPoint position;
};

class HandledWindowFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        glue = new UCarbonEventHandler;
    }
    void TearDown() override
    {
        windows.clear();  // the desktop's planes let them go
        glue->release();
        WindowFixture::TearDown();
    }

    // A shown document window with its handlers and the desktop's plane
    // holding it.
    DocWindow* makeWindow(const URect& frame = URect(100, 100, 300, 250), uint32 style = 0x10)
    {
        auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, frame, style);
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        windows.push_back(window);
        return window;
    }

    // Every queued event through the dispatcher, as the event loop does.
    static void pump()
    {
        tp::EventRef event = nullptr;
        while (tp::receiveNextEvent({}, tp::kEventDurationNoWait, tp::EventPull::Remove, &event) == tp::noErr)
        {
            tp::sendEventToEventTarget(event, tp::getEventDispatcherTarget());
            event->release();
        }
    }

    // A window event as the platform sends it to the window's target.
    static tp::EventStatus sendWindowEvent(UWindow* window, tp::EventKind kind, tp::EventRef event = nullptr)
    {
        tp::EventRef own = event ? event->retain() : tp::PlatformEvent::create(tp::kEventClassWindow, kind);
        tp::WindowRef native = window->getWindowRef();
        own->set(tp::kEventParamDirectObject, tp::typeWindowRef, native);
        const tp::EventStatus status = tp::sendEventToEventTarget(own, tp::getWindowEventTarget(native));
        own->release();
        return status;
    }

    // A control event to the window's root view.
    static tp::EventStatus sendRootEvent(UWindow* window, tp::EventRef event)
    {
        tp::NativeView* root = window->getRootView();
        event->set(tp::kEventParamDirectObject, tp::typeHIObjectRef, root);
        return tp::sendEventToEventTarget(event, tp::getViewEventTarget(root), tp::EventPropagation::DontPropagate);
    }

    // The whole window drawn by the platform's draw event.
    static void drawAll(UWindow* window)
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tp::renderView(window->getRootView());
    }

    std::vector<DocWindow*> windows;
    UCarbonEventHandler* glue = nullptr;
};

// The pixel of the window's port at (h, v) as 0xAARRGGBB (premultiplied).
inline uint32 pixelAt(UWindow* window, int32 h, int32 v)
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    if (!tp::copyWindowPixels(window->getWindowRef(), pixels, width, height) || h < 0 || v < 0 || h >= width ||
        v >= height)
        return 0xDEADBEEF;
    const uint8* p = &pixels[(size_t(v) * width + h) * 4];
    return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

inline uint32 rgbAt(UWindow* window, int32 h, int32 v)
{
    return pixelAt(window, h, v) & 0xFFFFFF;
}

// Writes the window's pixels to TW_DRAW_SNAPSHOT_DIR/<name>.png.
inline bool writeWindowSnapshot(UWindow* window, const std::string& name)
{
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    return tp::writeWindowPng(window->getWindowRef(), std::string(TW_DRAW_SNAPSHOT_DIR) + "/" + name + ".png");
}
