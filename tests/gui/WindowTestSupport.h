#pragma once
// Windows of the framework on the headless window system: a controller, a
// desktop, window classes named like the window kinds, and a controller
// object that records the messages it is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/values/IController.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/WindowSystem.h"

// A window that answers to the class name Kind (the native class follows
// from it) and makes its native window at once, as the window kinds do;
// it disposes of the native window before the window goes.
template <const char* Kind>
class KindWindow : public UWindow
{
public:
    KindWindow(const URect& frameRect, uint32 styleFlags, const char* windowName = "")
        : UWindow(frameRect, styleFlags, windowName)
    {
        created = createWindow();
    }
    ~KindWindow() override
    {
        if (windowRef)
            tw::platform::disposeWindow(windowRef);
        windowRef = nullptr;
    }
    const char* getClassName() const override { return Kind; }
    bool isA(const char* className) const override { return className && std::strcmp(className, Kind) == 0; }
    bool isKindOf(const char* className) const override
    {
        return KindWindow::isA(className) || UWindow::isKindOf(className);
    }
    void setStateKeyForTest(const char* key) { stateKey = key; }
    bool created = false;
};

inline constexpr char kDocKind[] = "UDocWindow";
inline constexpr char kDialogKind[] = "UDialog";
inline constexpr char kModalKind[] = "UModalDialog";
inline constexpr char kPanelKind[] = "UPanel";
inline constexpr char kPopupKind[] = "UPopupWindow";
inline constexpr char kFullScreenKind[] = "UFullScreenWindow";
inline constexpr char kOtherKind[] = "UOtherWindow";
using DocWindow = KindWindow<kDocKind>;
using DialogWindow = KindWindow<kDialogKind>;
using ModalWindow = KindWindow<kModalKind>;
using PanelWindow = KindWindow<kPanelKind>;
using PopupWindow = KindWindow<kPopupKind>;
using FullScreenWindow = KindWindow<kFullScreenKind>;
using OtherWindow = KindWindow<kOtherKind>;

// A controller that logs each message id (with its "State" where present)
// and answers from a table of ids (0 otherwise).
class RecordingController : public IController
{
public:
    int32 notify(FMessage* message) override
    {
        std::string entry = message->getID();
        if (message->hasAttr("State"))
            entry += "=" + std::to_string(message->getIntAttr("State"));
        log.push_back(entry);
        for (const auto& [id, answer] : answers)
            if (message->is(id.c_str()))
                return answer;
        return 0;
    }
    UValue* findValue(const char*) override { return nullptr; }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int count(const std::string& id) const
    {
        int n = 0;
        for (const auto& entry : log)
            n += entry == id ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
    std::vector<std::pair<std::string, int32>> answers;
    int32 references = 1;
};

// Records each closing window's title in one shared log, so tests can
// check which windows closed and in what order.
class CloseLog : public ICloseWindowNotification
{
public:
    explicit CloseLog(std::vector<std::string>& log) : log(log) {}
    virtual ~CloseLog() = default;
    void onWindowClosed(IWindow* window) override
    {
        FString title;
        window->getTitle(title);
        log.push_back(title.text());
    }

private:
    std::vector<std::string>& log;
};

// Points compare by value in the window tests.
inline bool operator==(const UPoint& a, const UPoint& b)
{
    return a.h == b.h && a.v == b.v;
}
inline std::ostream& operator<<(std::ostream& out, const UPoint& p)
{
    return out << p.h << "," << p.v;
}

// A clean headless window system on a virtual clock, one controller and one
// desktop, all gone after the test.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tw::platform::HeadlessWindowing::reset();
        tw::platform::HeadlessWindowing::useVirtualClock(1000.0);
        UWindow::setLiveResize(true);
        controller = new UController;
        desktop = new UDesktop;
    }
    void TearDown() override
    {
        desktop->release();
        controller->release();
        tw::platform::HeadlessWindowing::reset();
    }

    // A window of the kind on its plane, as the window kinds put themselves;
    // the plane holds the creation reference.
    template <typename Window>
    Window* addWindow(int32 plane, const URect& frame = URect(100, 100, 400, 300), uint32 style = 0x10,
                      const char* name = "")
    {
        auto* window = new Window(frame, style, name);
        desktop->getPlane(plane)->addSubView(window);
        return window;
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
};
