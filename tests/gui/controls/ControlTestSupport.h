#pragma once
// Controls on the headless window system: the window fixture with the
// process's dependency registry delivered on demand, a value that asks for
// the edit messages, and an owner that records what it hears.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "platform/draw/TextEngine.h"
#include "gui/graphics/UScheme.h"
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

// A dependent that counts the change notices it hears.
class ChangeCounter : public CmObject
{
public:
    CmObject* clone() const override { return new ChangeCounter; }
    void update(CmObject*, int32 code) override { changes += code == 1 ? 1 : 0; }
    int changes = 0;
};

// Handled windows with text measured by the fixed-metric engine: a
// character is half the font size wide.
class ControlFixture : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        // Keys reach the controller's focus view through the application.
        glue->installApplicationHandlers();
        wasPango = &tw::platform::textEngine() == &tw::platform::pangoTextEngine();
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        if (!UScheme::getDefaultScheme()) {
            scheme = new UScheme;
            scheme->loadColors();
            scheme->loadFonts();
            UScheme::setDefaultScheme(scheme);
        }
    }
    void TearDown() override
    {
        deliver();
        HandledWindowFixture::TearDown();
        if (scheme) {
            // Windows made the scheme current: it must not outlive the test.
            if (UScheme::getCurrentScheme() == scheme)
                UScheme::setCurrentScheme(nullptr);
            UScheme::setDefaultScheme(nullptr);
            scheme->release();
        }
        if (wasPango)
            tw::platform::selectTextEngine(tw::platform::TextEngineKind::Pango);
    }
    // The window drawn whole, as its draw event does.
    static void render(UWindow* window) { drawAll(window); }
    bool wasPango = false;
    UScheme* scheme = nullptr;
    static void deliver() { FDependencies::instance()->deliverDeferredChanges(); }
};

}  // namespace controltest

namespace controltest {

// Fails a modal loop that a script left stuck: after the given virtual time
// the watched pop-up is closed, the buttons are let go (stored and in the
// window system, which a tracking loop may ask) and the test fails.
class Watchdog : public CmObject
{
public:
    Watchdog(UController& controller, UWindow* watched, int32 milliseconds)
        : controller(controller), watched(watched), timer(controller.createTimer(this, 1, uint32(milliseconds)))
    {
    }
    ~Watchdog() override { controller.destroyTimer(timer); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Timer") || fired)
            return 0;
        fired = true;
        ADD_FAILURE() << "the modal loop did not end by itself";
        controller.setMouseButtons(0, 0);
        tw::platform::HeadlessWindowing::setPointer(tw::platform::HeadlessWindowing::mouseLocation(), 0, 0);
        if (watched)
            watched->close();
        else if (UDesktop* desktop = UDesktop::getDesktop())
            desktop->closeWindowsOfClass("UPopupWindow");
        return 1;
    }
    bool fired = false;

private:
    UController& controller;
    UWindow* watched;
    UTimer* timer;
};

}  // namespace controltest

namespace controltest {

// Input and checks scripted on the event clock: each step runs once, from
// inside whatever loop waits when its time has come.
class Script
{
public:
    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    ~Script()
    {
        for (auto& step : steps)
            if (step->timer)
                tw::platform::removeEventLoopTimer(step->timer);
    }
    void at(double seconds, std::function<void()> action)
    {
        auto step = std::make_unique<Step>();
        step->action = std::move(action);
        tw::platform::installEventLoopTimer(seconds, 0, onTimer, step.get(), &step->timer);
        steps.push_back(std::move(step));
    }
    static tw::platform::ShortPoint point(int32 h, int32 v)
    {
        tw::platform::ShortPoint p;
        p.h = int16(h);
        p.v = int16(v);
        return p;
    }
    static void mouse(tw::platform::EventKind kind, int32 h, int32 v)
    {
        tw::platform::HeadlessWindowing::postMouse(kind, point(h, v), kind == tw::platform::kEventMouseMoved ? 0 : 1,
                                                   0);
    }
    static void key(uint32 keyCode, char character)
    {
        tw::platform::HeadlessWindowing::postKey(tw::platform::kEventRawKeyDown, keyCode, character, 0);
        tw::platform::HeadlessWindowing::postKey(tw::platform::kEventRawKeyUp, keyCode, character, 0);
    }

private:
    struct Step
    {
        std::function<void()> action;
        tw::platform::EventLoopTimerRef timer = nullptr;
    };
    static void onTimer(tw::platform::EventLoopTimerRef, void* data)
    {
        static_cast<Step*>(data)->action();
    }
    std::vector<std::unique_ptr<Step>> steps;
};

}  // namespace controltest

namespace controltest {

// A 32-bit bitmap of one opaque colour (0x00RRGGBB), created referenced.
inline UDIBitmap* solidBitmap(int32 width, int32 height, uint32 rgb)
{
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            uint8* pixel = bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
            pixel[0] = 255;
            pixel[1] = uint8(rgb >> 16);
            pixel[2] = uint8(rgb >> 8);
            pixel[3] = uint8(rgb);
        }
    bitmap->pixelsChanged();
    return bitmap;
}

}  // namespace controltest

namespace controltest {

// Presses the primary button at the view's local point path[0], drags it
// through the further points and releases it at the last one, on the event
// clock, while press (the view's onMouseDown) runs its tracking loop; posted
// with the platform modifier bits given. Answers what press answered.
inline bool pressDragRelease(UController& controller, UView* view, const std::vector<UPoint>& path,
                             const std::function<bool()>& press, uint32 modifiers = 0)
{
    auto global = [view](UPoint p) {
        view->localToGlobal(p);
        return p;
    };
    const UPoint start = global(path.front());
    tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseDown, Script::point(start.h, start.v), 1,
                                               modifiers);
    tw::platform::flushEventQueue();
    Script script;
    double at = 0.05;
    for (size_t i = 1; i < path.size(); ++i) {
        const UPoint p = global(path[i]);
        script.at(at, [p, modifiers] {
            tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseDragged, Script::point(p.h, p.v), 1,
                                                       modifiers);
        });
        at += 0.05;
    }
    const UPoint end = global(path.back());
    script.at(at, [end, modifiers] {
        tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseUp, Script::point(end.h, end.v), 1,
                                                   modifiers);
    });
    Watchdog watchdog(controller, nullptr, 5000);
    return press();
}

}  // namespace controltest
