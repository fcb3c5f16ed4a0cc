// The text editor on a 10,000-line text. Typing: 100,000 characters inserted
// one at a time mid-way through the text by the multi-line engine (each
// insert with its undo record and the line table kept up to date), against
// appending them to a std::u16string. Redrawing: the visible page of the
// editor in a 400 x 300 window drawn again, against drawing the same lines
// straight through a draw port.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BoxWindowBenchSupport.h"
#include "core/CmBuffer.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UScrollView.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/MultiLineEditField.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// Both the typing position and the scrolled page are taken from kLines / 2, so each works at line
// index 5000, far from either end of the text.
constexpr int kLines = 10000;
constexpr int kTyped = 100000;

// Lines of 20 to 59 letters and spaces, ended by CR.
std::string makeText()
{
    std::string text;
    uint32 seed = 777;
    for (int line = 0; line < kLines; ++line)
    {
        // The fixed seed and the wrapping unsigned arithmetic give the same text on every run. The
        // remainder is 0 to 39, so a line has 20 to 59 characters before its CR.
        seed = seed * 1103515245u + 12345u;
        const int length = 20 + int((seed >> 16) % 40);
        for (int i = 0; i < length; ++i)
            text += (i % 7 == 6) ? ' ' : char('a' + (seed >> (i % 13)) % 26);
        text += '\r';
    }
    return text;
}

void EngineInsertsMidText(benchmark::State& state)
{
    const std::string text = makeText();
    for (auto _ : state)
    {
        // Building the field and loading the text stay out of the timing. A fresh field for each
        // pass keeps earlier typing from lengthening the text or the undo record.
        state.PauseTiming();
        tp::MultiLineEditField field(tp::encoding::macRoman);
        field.setFrameworkText(text.c_str());
        // Every line has at least 20 characters, so an offset of 3 lands inside the line and not
        // on its break.
        const int32 middle = field.getLineStart(kLines / 2) + 3;
        field.setSelection(middle, middle);
        state.ResumeTiming();
        const char typed[2] = {'k', 0};
        for (int i = 0; i < kTyped; ++i)
            field.insertUtf8(typed);
        benchmark::DoNotOptimize(field.countLines());
        benchmark::DoNotOptimize(field.canUndo());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTyped);
}

void U16StringAppends(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Nothing is reserved, so the string's regrowth is part of the measured time.
        std::u16string appended;
        for (int i = 0; i < kTyped; ++i)
            appended.push_back(u'k');
        benchmark::DoNotOptimize(appended.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTyped);
}

struct HeadlessSystem
{
    HeadlessSystem()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tp::HeadlessWindowing::reset();
    }
};

// Bases are constructed in the order listed, so the headless platform is chosen before
// BenchWindowHost makes its window. The members follow, text ahead of buffer, so the text is
// complete when the constructor body hands it over.
class EditorWindow : private HeadlessSystem, public tw::bench::BenchWindowHost
{
public:
    EditorWindow() : BenchWindowHost(URect(0, 0, 400, 300), "editor"), buffer(new UTextEditorBuffer)
    {
        buffer->setText(text.c_str());
        editor = new UTextEditorView(URect(0, 0, 400, 300), buffer, 0);
        window->addSubView(editor);
        window->setDrawingDeferred(true);
        editor->getScrollView()->setVerticalPosition(editor->getLineHeight() * (kLines / 2));
    }
    ~EditorWindow() { buffer->release(); }
    // A copy would hold the same buffer pointer and release it a second time.
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    std::string text = makeText();
    UTextEditorBuffer* buffer;
    UTextEditorView* editor = nullptr;
};

void EditorRedrawsItsPage(benchmark::State& state)
{
    EditorWindow host;
    UView* content = host.editor->getScrollView()->getContentView();
    URect visible;
    content->getVisibleRect(visible);
    for (auto _ : state)
        content->draw(visible);
}

void PortDrawsThePageStraight(benchmark::State& state)
{
    EditorWindow host;
    UView* content = host.editor->getScrollView()->getContentView();
    URect visible;
    content->getVisibleRect(visible);
    const int32 lineHeight = host.editor->getLineHeight();
    tp::MultiLineEditField* field = host.editor->getField();
    // The visible rectangle is in the content view's scrolled coordinates, so dividing by the line
    // height gives line indexes. With a height of 14 and a rectangle from 70000 to 70300, first is
    // 5000 and last is 5021; the loop includes last, so a line cut off at the bottom is drawn too.
    const int32 first = visible.top / lineHeight;
    const int32 last = visible.bottom / lineHeight;
    for (auto _ : state)
    {
        UDrawPort port(content);
        port.setBrush(UBrush(host.editor->getBackgroundColor()));
        port.fillRect(visible);
        UFont font(host.editor->getFont());
        font.setMode(0);
        port.setFont(font);
        UFontInfo metrics;
        port.getFontMetrics(metrics);
        for (int32 line = first; line <= last; ++line)
        {
            std::string bytes;
            field->getFrameworkText(field->getLineStart(line), field->getLineEnd(line), bytes);
            port.drawStringAt(bytes.c_str(), UPoint(3, 3 + line * lineHeight + metrics.ascent));
        }
    }
}

}  // namespace

BENCHMARK(EngineInsertsMidText)->Unit(benchmark::kMillisecond);
BENCHMARK(U16StringAppends)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorRedrawsItsPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PortDrawsThePageStraight)->Unit(benchmark::kMicrosecond);
