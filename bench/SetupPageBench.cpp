// The player's set-up page laid out in code (group frames, option menus,
// push switches, the check box, popup-slider value boxes, labels, the
// aligned "Close" row; the routing table hidden, measured by the table
// benchmark) in a shown window: the whole window invalidated,
// redrawn and presented through the framework, against the same pixels
// drawn straight with Cairo and Pango, worked out once (colours, layouts,
// positions, each group title's blurred shadow as a mask). Target: at most
// 1.5 times the straight drawing.
//
// Both sides must give the same pixels, within one step per channel, over
// the whole window before anything is timed.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "StraightDrawing.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UShadow.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/UMatrixView.h"
#include "platform/draw/CairoDraw.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "tools/gui-demo/SetupPage.h"

namespace tp = tw::platform;
using tw::bench::pixelDifference;
using tw::bench::surfaceWords;

namespace {

struct SetupPageWindow : tw::bench::HeadlessWithDisplayText, tw::bench::BenchWindowHost
{
    SetupPageWindow() : BenchWindowHost(URect(40, 60, 380, 400), "setup")
    {
        scheme = new UScheme;
        scheme->loadColors();
        scheme->loadFonts();
        UScheme::setDefaultScheme(scheme);
        page = SetupPage::addTo(window);
        // The routing table is measured on its own (the table benchmark's
        // scroll against its rows drawn straight); here its place stays empty
        // on both sides.
        page->getRoutingTable()->hide();
        redrawAll();
        redrawAll();  // labels fit their text at their first drawing
    }
    ~SetupPageWindow()
    {
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }
    SetupPageWindow(const SetupPageWindow&) = delete;
    SetupPageWindow& operator=(const SetupPageWindow&) = delete;

    void redrawAll()
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }
    int width() const { return window->getWidth(); }
    int height() const { return window->getHeight(); }

    UScheme* scheme = nullptr;
    SetupPage* page = nullptr;
};

// ---- The straight side ----------------------------------------------------------

class StraightSetupPage : public tw::bench::StraightPicture
{
public:
    StraightSetupPage(SetupPageWindow& page, cairo_surface_t* target)
        : StraightPicture(target, page.window->getBackColor().getColor()), scheme(*UScheme::getDefaultScheme())
    {
        addSubViews(page.window);
    }
    ~StraightSetupPage() override
    {
        for (cairo_surface_t* mask : masks)
            cairo_surface_destroy(mask);
    }
    StraightSetupPage(const StraightSetupPage&) = delete;
    StraightSetupPage& operator=(const StraightSetupPage&) = delete;

private:
    void addSubViews(UView* parent)
    {
        UPoint origin(0, 0);
        parent->getWindowOffset(origin);
        for (UView* view = parent->getFirstSubView(); view; view = parent->getNextSubView(view))
        {
            if (!view->isShown())
                continue;
            const size_t first = ops.size();
            addView(view);
            clipToFrame(view, first);
            moveOps(first, origin);
            addSubViews(view);
        }
    }

    // Records the view's own drawing in its parent's coordinates.
    void addView(UView* view)
    {
        if (auto* frame = dynamic_cast<UFrame*>(view))
            addFrame(frame);
        else if (auto* label = dynamic_cast<ULabel*>(view))
            addLabel(label);
        else if (auto* box = dynamic_cast<UValueBox*>(view))
        {
            addValueBox(box, scheme);
            addValueBoxArrows(box);
        }
        else if (auto* menu = dynamic_cast<UOptionMenu*>(view))
        {
            addOptionMenu(menu);
            addMenuTitle(menu);
        }
        else if (dynamic_cast<UTextSwitch*>(view))
            addPushSwitch(view);
        else if (auto* check = dynamic_cast<UCheckBox*>(view))
            addCheckBox(check);
    }

    // Moves what was recorded in a parent's coordinates into the window's.
    void moveOps(size_t first, const UPoint& origin)
    {
        for (size_t i = first; i < ops.size(); ++i)
        {
            Op& op = ops[i];
            op.x += origin.h;
            op.y += origin.v;
            if (op.kind == Op::Line)
            {
                op.w += origin.h;
                op.h += origin.v;
            }
        }
    }

    // An option menu's title follows its arrow.
    void addMenuTitle(UOptionMenu* menu)
    {
        const char* title = menu->getName().text();
        if (!*title)
            return;
        UFont font(scheme.getFont(UScheme::kLabelFont));
        font.setColor(scheme.getColor(UScheme::kLabelColor));
        font.setMode(0);
        const URect& f = menu->getFrame();
        const int32 left = f.left + menu->getBounds().right + 15;
        string(title, font, URect(left, f.top, left + UFont::getStringWidth(font, title) + 3, f.top + menu->getBounds().getHeight()),
               UDrawDevice::kAlignLeft, 3);
    }

    void addLabel(ULabel* label)
    {
        const URect& f = label->getFrame();
        string(label->getName().text(), label->getFont(), URect(f.left + 1, f.top, f.right - 1, f.bottom),
               label->getAlignment(), 0);
    }

    void addFrame(UFrame* frame)
    {
        const URect& f = frame->getFrame();
        if (frame->getFrameStyle() == UFrame::kWorkArea)
        {
            // A list box's frame one pixel inside the area.
            URect inside(f);
            inside.inset(1);
            this->frame(inside, grey(0x80));
            return;
        }
        if (frame->getFrameStyle() == UFrame::kGroupFrame)
            addGroup(frame, f);
    }

    void addGroup(UFrame* group, const URect& f)
    {
        const int32 m = scheme.getMetric(UScheme::kMargin);
        const UFont& font = scheme.getFont(UScheme::kLabelFont);
        const char* title = group->getName().text();
        URect box(f);
        URect titleRect;
        UFont::getStringRect(font, title, titleRect);
        // The group frame style is the scheme's secondary group box: its
        // border starts one pixel in, below the title's middle.
        titleRect = URect(f.left + m, f.top, f.left + m + titleRect.getWidth() + m, f.top + titleRect.getHeight());
        box.top += titleRect.getHeight() / 2 + 1;
        box.left += 1;
        fill(box, UColor(0));
        ops.back().alpha = 0.05;
        frame(box, grey(0xB0));

        UColor titleBack(group->getBackColor().getColor());
        titleBack.adjustLightness(1.5f);
        const UShadow shadow(UPoint(2, 2), UColor(0), 1.5f, 0.333f);
        addShadow(titleRect, 0.9, shadow);
        fill(titleRect, titleBack);
        ops.back().alpha = 0.9;
        string(title, font, titleRect, 0, m / 2);
    }

    // The blurred shadow of a rectangle filled with the given opacity, made
    // once as a mask the shadow's colour is painted through.
    void addShadow(const URect& shape, double opacity, const UShadow& shadow)
    {
        const int radius = int(std::ceil(double(shadow.getBlurFactor()) / 2));
        const int pad = 3 * radius;
        const int w = shape.getWidth() + 2 * pad;
        const int h = shape.getHeight() + 2 * pad;
        cairo_surface_t* shapeSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* shapeCr = cairo_create(shapeSurface);
        cairo_set_source_rgba(shapeCr, 0, 0, 0, opacity);
        cairo_rectangle(shapeCr, pad, pad, shape.getWidth(), shape.getHeight());
        cairo_fill(shapeCr);
        cairo_destroy(shapeCr);
        cairo_surface_flush(shapeSurface);
        std::vector<uint8_t> alpha(size_t(w) * size_t(h));
        const uint8_t* data = cairo_image_surface_get_data(shapeSurface);
        const int stride = cairo_image_surface_get_stride(shapeSurface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[size_t(y) * size_t(w) + size_t(x)] =
                    uint8_t(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] >> 24);
        cairo_surface_destroy(shapeSurface);
        tp::blurAlpha(alpha, w, h, radius);
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        uint8_t* maskData = cairo_image_surface_get_data(mask);
        const int maskStride = cairo_image_surface_get_stride(mask);
        for (int y = 0; y < h; ++y)
            std::copy_n(&alpha[size_t(y) * size_t(w)], w, maskData + size_t(y) * size_t(maskStride));
        cairo_surface_mark_dirty(mask);
        masks.push_back(mask);

        Op op;
        op.kind = Op::Mask;
        op.picture = mask;
        op.x = shape.left + shadow.getOffset().h - pad;
        op.y = shape.top + shadow.getOffset().v - pad;
        const UDeviceColor& colour = shadow.getCGColor();
        op.rgb[0] = colour.red;
        op.rgb[1] = colour.green;
        op.rgb[2] = colour.blue;
        op.alpha = colour.alpha;
        ops.push_back(op);
    }

    UScheme& scheme;
    std::vector<cairo_surface_t*> masks;
};

// ---- Both sides give the same pixels -------------------------------------------

std::string checkSameAsStraight(SetupPageWindow& page)
{
    page.redrawAll();
    const std::vector<uint32_t> ours = surfaceWords(page.surface(), page.width(), page.height());
    StraightSetupPage straight(page, page.surface());
    straight.draw();
    const std::vector<uint32_t> theirs = surfaceWords(page.surface(), page.width(), page.height());
    return pixelDifference(ours, theirs, page.width());
}

void redrawSetupPage(benchmark::State& state)
{
    SetupPageWindow page;
    if (const std::string why = checkSameAsStraight(page); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        page.redrawAll();
}

void drawSetupPageWithCairo(benchmark::State& state)
{
    SetupPageWindow page;
    StraightSetupPage straight(page, page.surface());
    for (auto _ : state)
        straight.draw();
}

}  // namespace

BENCHMARK(redrawSetupPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawSetupPageWithCairo)->Unit(benchmark::kMicrosecond);
