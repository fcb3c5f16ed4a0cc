// The cross-hair of an editing viewer moved 1,000 times over 500 views as an
// editor shows them (labels, icons with alpha, gradient fills, selected
// boxes with their frames) in a shown 1000 x 700 window: each move repaints
// the strips the lines leave and enter, and the viewer's drawing puts the
// lines and their band back on top. Against the same moves redrawing the
// same strips without a cross-hair: the strips invalidated together and the
// window redrawn once. Both time all 1,000 moves per iteration and report
// the median, p99 and longest move in microseconds. Target: at most 1.5
// times the plain redraw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "SchemeBenchSupport.h"
#include "editing/GViewer.h"
#include "editing/UCrossHairCursor.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "platform/window/NativeViews.h"

namespace tp = tw::platform;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kCellH = kWidth / kColumns;
constexpr int kCellV = kHeight / kRows;
constexpr int kMoves = 1000;

// A 16 x 16 icon whose edge fades out.
UDIBitmap* fadingIcon()
{
    auto* bitmap = new UDIBitmap(FTypes::Point(16, 16), 32);
    for (int y = 0; y < 16; ++y)
    {
        uint8* row = bitmap->getBits() + size_t(y) * bitmap->getRowBytes();
        for (int x = 0; x < 16; ++x)
        {
            const int edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
            const uint8 alpha = uint8(std::min(255, 60 + edge * 40));
            row[x * 4] = alpha;
            row[x * 4 + 1] = uint8(alpha * 3 / 4);
            row[x * 4 + 2] = uint8(alpha / 2);
            row[x * 4 + 3] = uint8(alpha / 4);
        }
    }
    bitmap->pixelsChanged();
    return bitmap;
}

// One object of the editor: kind 0 a label, 1 an icon with a label, 2 a
// vertical gradient, 3 a selected box with its selection frame.
class EditorObject : public UView
{
public:
    EditorObject(const URect& frame, int kind, UBitmap* icon, int index) : UView(frame), kind(kind), icon(icon)
    {
        std::snprintf(label, sizeof label, "Object %d", index);
    }
    CmObject* clone() const override { return nullptr; }
    bool draw(const URect& updateRect) override
    {
        UDrawPort port(this);
        URect all;
        getLocalRect(all);
        switch (kind)
        {
        case 0:
            port.setBrushColor(UColor::kWhite);
            port.fillRect(all);
            port.drawString(label, all, UDrawDevice::kAlignLeft, 2);
            break;
        case 1:
            port.drawBitmap(icon, UPoint(2, 2), 0);
            port.drawString(label, URect(20, 0, all.right, all.bottom), UDrawDevice::kAlignLeft, 2);
            break;
        case 2:
        {
            // Only the rows the update needs.
            const int top = std::max(all.top, updateRect.top);
            const int bottom = std::min(all.bottom, updateRect.bottom);
            const UColor from(0x3060C0u);
            const UColor to(0xC0E0FFu);
            for (int v = top; v < bottom; ++v)
            {
                port.setBrush(UBrush(UColor(from, to, float(v) / float(all.getHeight()))));
                port.fillRect(URect(all.left, v, all.right, v + 1));
            }
            break;
        }
        default:
            port.setBrushColor(UColor::kRed);
            port.fillRect(all);
            port.setPen(UPen(UColor(0x2040E0u)));
            port.drawRect(URect(all.left + 1, all.top + 1, all.right - 1, all.bottom - 1));
            break;
        }
        return true;
    }

private:
    int kind;
    UBitmap* icon;
    char label[24];
};

// The editing viewer: its background, its objects, then the cross-hair.
class EditorViewer : public GViewer
{
public:
    EditorViewer() : GViewer(URect(0, 0, kWidth, kHeight), nullptr) {}
    bool draw(const URect& updateRect) override
    {
        {
            UDrawPort port(this);
            port.setBrushColor(UColor::kWhite);
            port.fillRect(updateRect);
        }
        const bool drawn = GViewer::draw(updateRect);
        drawCrossHair();
        return drawn;
    }
};

class EditorWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    EditorWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "editor"), icon(fadingIcon())
    {
        UCrossHairCursor::resetSettings();
        UCrossHairCursor::setLineStyle(0);
        viewer = new EditorViewer;
        window->addSubView(viewer);
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            const int h = (i % kColumns) * kCellH;
            const int v = (i / kColumns) * kCellV;
            viewer->addSubView(new EditorObject(URect(h + 2, v + 2, h + kCellH - 2, v + kCellV - 2), i % 4, icon, i));
        }
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
        // A path over the whole viewer: runs along one axis, then diagonal steps.
        UPoint p(17, 23);
        for (int i = 0; i < kMoves; ++i)
        {
            switch ((i / 50) % 3)
            {
            case 0: p.h = (p.h + 7) % kWidth; break;
            case 1: p.v = (p.v + 5) % kHeight; break;
            default:
                p.h = (p.h + 3) % kWidth;
                p.v = (p.v + 4) % kHeight;
                break;
            }
            path.push_back(p);
        }
    }
    ~EditorWindow()
    {
        icon->release();
        UCrossHairCursor::resetSettings();
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    UDIBitmap* icon;
    EditorViewer* viewer = nullptr;
    std::vector<UPoint> path;
};

// Median, p99 and longest of one iteration's moves, in microseconds.
void reportMoves(benchmark::State& state, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

template <typename Move>
void timeMoves(benchmark::State& state, EditorWindow& editor, Move move)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros(editor.path.size());
    for (auto _ : state)
        for (size_t i = 0; i < editor.path.size(); ++i)
        {
            const auto start = Clock::now();
            move(editor.path[i]);
            micros[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
    reportMoves(state, micros);
    state.SetItemsProcessed(state.iterations() * int64_t(editor.path.size()));
}

void moveCrossHair(benchmark::State& state)
{
    EditorWindow editor;
    editor.viewer->showCrossHair(UPoint(17, 23), nullptr, false, true);
    if (!editor.viewer->getCrossHair())
        state.SkipWithError("no cross-hair");
    timeMoves(state, editor, [&editor](const UPoint& p) { editor.viewer->moveCrossHair(p, nullptr, true); });
    editor.viewer->hideCrossHair(true);
}

// The strips a move repaints, as the cross-hair computes them (mask width 2),
// invalidated together and drawn in one redraw of the window.
void redrawStripsPlain(benchmark::State& state)
{
    EditorWindow editor;
    constexpr int w = 2;
    UPoint last(17, 23);
    timeMoves(state, editor, [&editor, &last](const UPoint& p) {
        if (p.h == last.h && p.v == last.v)
            return;
        UView* viewer = editor.viewer;
        if (p.h != last.h)
        {
            viewer->invalidate(URect(last.h - w, 0, last.h + 2 * w, kHeight));
            viewer->invalidate(URect(p.h - w, 0, p.h + 2 * w, kHeight));
        }
        if (p.v != last.v)
        {
            viewer->invalidate(URect(0, last.v - w, kWidth, last.v + 2 * w));
            viewer->invalidate(URect(0, p.v - w, kWidth, p.v + 2 * w));
        }
        editor.window->redrawWindow(true);
        last = p;
    });
}

}  // namespace

BENCHMARK(moveCrossHair)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(redrawStripsPlain)->Unit(benchmark::kMillisecond)->Iterations(5);
