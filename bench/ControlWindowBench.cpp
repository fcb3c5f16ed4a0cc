// A shown 1200 x 1300 window of 1,000 controls mixed as a set-up dialog mixes
// them: labels, bordered value boxes with a value bar, bordered option menus
// with their drop-down, check boxes, switches drawn from an alpha film strip,
// and one text edit with its field open (selection and caret). The whole
// window is invalidated and redrawn through the framework (event glue,
// themed frames, the scheme's fonts, the controls' own drawing) onto the
// window's surface, against the same pixels drawn straight with Cairo and
// Pango, with colours, layouts and positions worked out once as a careful
// hand-written renderer would. Target: at most 1.5 times the straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "StraightDrawing.h"
#include "frame/UController.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "platform/window/EditField.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;
using tw::bench::paintedBitmap;
using tw::bench::pixelDifference;
using tw::bench::preparedSurface;
using tw::bench::surfaceWords;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 1300;
constexpr int kGroupWidth = 300;
constexpr int kGroupHeight = 26;
constexpr int kGroupColumns = kWidth / kGroupWidth;
// 200 groups in 4 columns make 50 rows, and 50 * 26 is 1300, exactly kHeight. Changing the number
// of groups or their size means changing the window with it.
constexpr int kGroups = 200;  // five controls each
constexpr int kSwitch = 20;
constexpr int kSwitchFrames = 4;  // off and on, each plain and pressed
constexpr int kValueBoxStyle = UTextDisplay::kBorder | UValueBox::kHorizValueBar | UValueBox::kNoUpDown;
constexpr int kMenuStyle = UTextDisplay::kBorder;

// ---- The framework's side -----------------------------------------------------

UDIBitmap* switchStrip()
{
    // The strip is 20 pixels wide and 80 high with the frames stacked downwards. Rows 0 to 39 are
    // the two off frames, rows 40 to 79 the two on frames.
    return paintedBitmap(kSwitch, kSwitch * kSwitchFrames, [](int x, int yy, uint8* p) {
        const bool on = yy >= kSwitch * kSwitchFrames / 2;
        const int y = yy % kSwitch;
        // Measured from the pixel's centre to the middle of the frame, which makes the disc
        // symmetrical.
        const double dx = x + 0.5 - kSwitch / 2.0;
        const double dy = y + 0.5 - kSwitch / 2.0;
        // The squared distance, so no root is needed: inside radius 9 the disc is opaque, between
        // 9 and 10 half transparent, beyond that clear. The corner pixel has 9.5² + 9.5² = 180.5
        // and is clear; x = 0, y = 10 has 90.5 and gets 128.
        const double r = dx * dx + dy * dy;
        p[0] = r < 81 ? 255 : (r < 100 ? 128 : 0);
        p[1] = on ? 60 : uint8(120 + y * 3);
        p[2] = on ? 200 : uint8(120 + y * 3);
        p[3] = on ? 90 : uint8(130 + y * 3);
    });
}

// The null pointer ends the list, as addStrings() is given no count. The five entries match the g
// % 5 that picks the current choice.
const char* kChoices[] = {"Dummy", "JACK", "ALSA", "Keyboard", "All MIDI Inputs", nullptr};

// The scheme's base comes first, so it is set up before the window is created and taken down after
// it is gone.
class ControlWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    ControlWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "setup"), strip(switchStrip())
    {
        for (int g = 0; g < kGroups; ++g)
        {
            // Groups fill a row before the next one starts. Group 5 is in column 1 of row 1, which
            // gives h = 300 and v = 30.
            const int h = (g % kGroupColumns) * kGroupWidth;
            const int v = (g / kGroupColumns) * kGroupHeight + 4;
            char text[32];
            std::snprintf(text, sizeof(text), "Port %d", g + 1);
            auto* name = new UStringValue(text);
            // Just one group, number 100, gets the text edit instead of a label; the count of five
            // controls per group stays the same.
            if (g == kGroups / 2)
            {
                edit = new UTextEdit(URect(h + 4, v, h + 60, v + 16), UTextDisplay::kBorder, name,
                                     nullptr, -1);
                add(edit);
            }
            else
                add(new UTextDisplay(URect(h + 4, v, h + 60, v + 16), UTextDisplay::kTransparent, name, nullptr, -1));
            // Gives up the reference from new, and only after the control has been built with the
            // value. The other values below are handled the same way.
            name->release();
            auto* number = new UIntValue(0, 16);
            // Runs through 0 to 16, both ends of the value's range, so the bars are drawn at every
            // length from empty to full.
            number->setValue(g % 17);
            add(new UValueBox(URect(h + 64, v - 2, h + 100, v + 22), kValueBoxStyle, number, nullptr, -1));
            number->release();
            auto* choice = new UStringListValue;
            choice->addStrings(kChoices);
            choice->setValue(g % 5);
            add(new UOptionMenu(URect(h + 108, v - 1, h + 200, v + 18), kMenuStyle, choice, nullptr, -1));
            choice->release();
            auto* flag = new UIntValue(0, 1);
            flag->setValue(g % 2);
            add(new UCheckBox(URect(h + 220, v, h + 270, v + 16), flag, "On"));
            auto* toggle = new UIntValue(0, 1);
            // Changes every second group while the check box changes every group. The four groups
            // of a row therefore show all four combinations of the two.
            toggle->setValue((g / 2) % 2);
            add(new USwitch(URect(h + 274, v - 2, h + 274 + kSwitch, v - 2 + kSwitch), toggle, strip,
                            USwitchBase::kOnOff));
            flag->release();
            toggle->release();
        }
        // Comes after the loop, as edit is null until group 100 has been made. The first redraw
        // follows, so it already shows the field with the focus.
        UController::getController()->setFocusView(edit);
        redrawAll();
    }
    ~ControlWindow() { strip->release(); }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    void redrawAll()
    {
        // The whole area is invalidated first, so that the rendering below has every control to
        // draw and not just what changed since the last time.
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }
    uint32 backgroundColour()
    {
        URGBColor rgb;
        window->getBackColor().getColor().getRGBColor(rgb);
        return (uint32(rgb.red >> 8) << 16) | (uint32(rgb.green >> 8) << 8) | uint32(rgb.blue >> 8);
    }

    // In the order they were added, the open edit included. Straight walks this list to draw the
    // same controls in the same order. The destructor here does not delete them.
    std::vector<UControl*> controls;
    UTextEdit* edit = nullptr;
    UDIBitmap* strip;

private:
    void add(UControl* control)
    {
        window->addSubView(control);
        controls.push_back(control);
    }
};

// ---- The straight side: Cairo and Pango by hand --------------------------------

// The selection behind an open field's text.
constexpr uint32 kSelection = 0xB4D5FEu;

// The constructor turns the window's controls into a list of drawing operations, and draw() is
// what the benchmark times. The positions, texts and states are those at construction, so a
// control changed afterwards would no longer match.
class Straight : public tw::bench::StraightPicture
{
public:
    Straight(ControlWindow& window, cairo_surface_t* target)
        : StraightPicture(target, window.window->getBackColor().getColor())
    {
        UScheme& scheme = *UScheme::getDefaultScheme();
        for (UControl* control : window.controls)
        {
            // Marks where this control's operations begin, so that the clip applies to them and
            // not to those of earlier controls. If 12 are recorded already, the clipping starts at
            // index 12.
            const size_t first = ops.size();
            add(control, window, scheme);
            clipToFrame(control, first);
        }
    }
    ~Straight() override
    {
        if (strip)
            cairo_surface_destroy(strip);
    }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;

private:
    void add(UControl* control, ControlWindow& window, UScheme& scheme)
    {
        // The open edit is recognised by its pointer before any type is tested, as it needs its
        // selection and caret drawn. The last branch casts without a check, so a new kind of
        // control needs its own branch ahead of it.
        if (control == window.edit)
            addOpenEdit(window.edit);
        else if (auto* box = dynamic_cast<UValueBox*>(control))
            addValueBox(box, scheme);
        else if (auto* menu = dynamic_cast<UOptionMenu*>(control))
            addOptionMenu(menu);
        else if (auto* check = dynamic_cast<UCheckBox*>(control))
            addCheckBox(check);
        else if (auto* flip = dynamic_cast<USwitch*>(control))
            addSwitch(flip, window.strip);
        else
            addDisplay(static_cast<UTextDisplay*>(control));
    }

    void addSwitch(USwitch* flip, UDIBitmap* pictures)
    {
        // Made at the first switch and shared by all the others; the destructor frees it once.
        if (!strip)
            strip = preparedSurface(pictures, tw::bench::keepPixel);
        Op& op = rectOp(Op::Picture, placed(flip));
        // Picks the frame by its top row in the strip: frame 2, the first one that shows on,
        // starts at 2 * 20 = 40.
        op.sourceTop = flip->getFrameIndex() * flip->getFrameHeight();
        op.picture = strip;
    }

    // Needs the field to be open, which the window's constructor brings about by giving the edit
    // the focus. The parts are recorded from back to front: frame, background, selection, text,
    // caret. In another order the fills would cover the text.
    void addOpenEdit(UTextEdit* edit)
    {
        const URect at = placed(edit);
        fieldFrame(at);
        tp::EditField* open = edit->getCell().getField();
        fill(at, edit->getCell().getBrush().getColor());
        UFont font(*edit->getFont());
        const int margin = edit->getTextMargin();
        // The width of the first characters of the field's text, which turns a character index
        // into a distance from the text's start. For "Port 101", prefix(5) is the width of "Port "
        // with its space.
        const auto prefix = [&](int characters) {
            return UFont::getStringWidth(font, open->getDisplayFrameworkText(characters).c_str());
        };
        const int start = at.left + margin;
        // Equal ends mean that nothing is selected, only a caret is set. The band stops one pixel
        // short of the field at top and bottom, the caret two.
        if (open->getSelectionStart() != open->getSelectionEnd())
            fill(URect(start + prefix(open->getSelectionStart()), at.top + 1, start + prefix(open->getSelectionEnd()),
                       at.bottom - 1),
                 UColor(kSelection));
        string(open->getDisplayFrameworkText().c_str(), font, at, UDrawDevice::kAlignLeft, margin);
        const int caret = start + prefix(open->getCaret());
        penLine(caret, at.top + 2, caret, at.bottom - 2, font.getColor());
    }

    cairo_surface_t* strip = nullptr;
};

// ---- Both sides give the same pixels -----------------------------------------------

// The whole window, the open field's selection and caret included, within
// one step per channel (text antialiasing).

std::string checkSameAsStraight(ControlWindow& window)
{
    window.redrawAll();
    // Copied out before the straight drawing goes onto the same surface, which would otherwise
    // overwrite the pixels to compare with. Using one surface also gives both sides the same pixel
    // format.
    const std::vector<uint32_t> ours = surfaceWords(window.surface(), kWidth, kHeight);
    Straight straight(window, window.surface());
    straight.draw();
    return pixelDifference(ours, surfaceWords(window.surface(), kWidth, kHeight), kWidth);
}

void redrawControlWindow(benchmark::State& state)
{
    ControlWindow window;
    // An empty string means that the pictures agree. The check runs before the timing, so a
    // comparison of unequal work is reported as an error instead of a time.
    if (const std::string why = checkSameAsStraight(window); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        window.redrawAll();
    // Counts controls, not redraws: 1,000 for each iteration on both sides, so the two rates can
    // be set against each other.
    state.SetItemsProcessed(state.iterations() * int64_t(window.controls.size()));
}

void drawControlWindowWithCairo(benchmark::State& state)
{
    ControlWindow window;
    // Built once outside the loop, so working out the layouts and positions is not timed. It is
    // declared after the window whose surface it draws on, and so is destroyed before it.
    Straight straight(window, window.surface());
    for (auto _ : state)
        straight.draw();
    state.SetItemsProcessed(state.iterations() * int64_t(window.controls.size()));
}

}  // namespace

BENCHMARK(redrawControlWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawControlWindowWithCairo)->Unit(benchmark::kMicrosecond);
