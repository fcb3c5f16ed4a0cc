#pragma once
// The windows of the redraw benchmarks: a shown document window with what a
// running application has around it (BenchWindowHost), and the 400 × 300
// window of a 10 × 10 grid of filled, framed boxes (BoxWindow), on whichever
// window backend is selected.
#include <vector>

#include "frame/UController.h"
#include "gui/FillViewTestSupport.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/WindowSystem.h"

namespace tw::bench {

inline constexpr int kColumns = 10;
inline constexpr int kRows = 10;
inline constexpr int kPitchH = 40;
inline constexpr int kPitchV = 30;
inline constexpr int kGap = 4;
inline constexpr int kWidth = kColumns * kPitchH;
inline constexpr int kHeight = kRows * kPitchV;

inline uint32 colorOf(int index)
{
    return 0x204060u + uint32(index) * 0x010203u;
}

inline URect frameOf(int index)
{
    const int h = (index % kColumns) * kPitchH;
    const int v = (index / kColumns) * kPitchV;
    return URect(h, v, h + kPitchH - kGap, v + kPitchV - kGap);
}

// A shown document window with its handlers, and the controller, desktop and
// event glue of a running application, on whichever window backend is
// selected; the headless window system is reset when it goes.
class BenchWindowHost
{
public:
    BenchWindowHost(const URect& frame, const char* name)
    {
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        window = new UDocWindow(frame, 0x10, name);
        UWindowEventHandler::installWindowHandler(window);
        window->show();
    }
    ~BenchWindowHost()
    {
        desktop->release();  // its planes let the window go
        glue->release();
        controller->release();
        tw::platform::HeadlessWindowing::reset();
    }
    BenchWindowHost(const BenchWindowHost&) = delete;
    BenchWindowHost& operator=(const BenchWindowHost&) = delete;

    UDocWindow* window = nullptr;

private:
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
};

class BoxWindow : public BenchWindowHost
{
public:
    BoxWindow() : BenchWindowHost(URect(100, 100, 100 + kWidth, 100 + kHeight), "bench")
    {
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            auto* view = new FillView(frameOf(i), UColor(colorOf(i)), true);
            window->addSubView(view);
            views.push_back(view);
        }
    }

    void invalidateAll() { window->invalidate(URect(0, 0, window->getWidth(), window->getHeight())); }

    std::vector<FillView*> views;
};

}  // namespace tw::bench
