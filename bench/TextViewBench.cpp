// A text of 1 MB shown in a text view in a 400 × 300 window: the bound
// value's new text reaching the view, laid out over lines that fit the view
// and its visible lines drawn; against breaking the same text between words
// with the same text engine in a plain loop and drawing the lines that fit
// the view straight through a draw port.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "core/FDependencies.h"
#include "gui/controls/UTextView.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/values/UStringValue.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

constexpr size_t kTextBytes = 1 << 20;

struct HeadlessTextSystem
{
    HeadlessTextSystem()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tp::HeadlessWindowing::reset();
    }
};

// Words of 2 to 9 letters, 12 words a sentence, a paragraph every 8
// sentences; the last letter picks one of two texts.
std::string makeText(char last)
{
    std::string text;
    text.reserve(kTextBytes + 16);
    uint32 seed = 12345;
    int word = 0;
    while (text.size() < kTextBytes)
    {
        seed = seed * 1103515245u + 12345u;
        const int letters = 2 + int((seed >> 16) % 8);
        for (int i = 0; i < letters; ++i)
            text += char('a' + (seed >> (i + 3)) % 26);
        ++word;
        text += word % 96 == 0 ? "\n" : (word % 12 == 0 ? ". " : " ");
    }
    text += last;
    return text;
}

class TextWindow : private HeadlessTextSystem, public tw::bench::BenchWindowHost
{
public:
    TextWindow() : BenchWindowHost(URect(0, 0, 400, 300), "text"), value(new UStringValue(""))
    {
        view = new UTextView(URect(0, 0, 400, 300), "", 0x11, value);
        view->setFont(font);
        window->addSubView(view);
        window->setDrawingDeferred(true);
    }
    ~TextWindow() { value->release(); }
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    UFont font{0, 12, 0, 0, 1.0f};
    UStringValue* value;
    UTextView* view = nullptr;
};

void TextViewShowsOneMegabyte(benchmark::State& state)
{
    TextWindow host;
    const std::string texts[2] = {makeText('x'), makeText('y')};
    FDependencies& registry = *FDependencies::instance();
    int next = 0;
    for (auto _ : state)
    {
        host.value->setText(texts[next++ & 1].c_str());
        registry.deliverDeferredChanges();
        host.view->draw(host.view->getBounds());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void PlainLoopBreaksAndDrawsOneMegabyte(benchmark::State& state)
{
    TextWindow host;
    const std::string texts[2] = {makeText('x'), makeText('y')};
    const int32 width = host.view->getWidth();
    const int32 height = host.view->getHeight();
    int next = 0;
    for (auto _ : state)
    {
        const std::string& text = texts[next++ & 1];
        // Words measured once each and summed; a line ends before the word
        // that would not fit, or at a newline.
        std::vector<std::pair<size_t, size_t>> lines;
        const int32 space = UFont::getStringWidth(host.font, " ");
        size_t lineStart = 0;
        int32 lineWidth = 0;
        size_t pos = 0;
        while (pos < text.size())
        {
            size_t end = pos;
            while (end < text.size() && text[end] != ' ' && text[end] != '\n')
                ++end;
            const int32 w = UFont::getStringWidth(host.font, text.substr(pos, end - pos).c_str());
            if (lineWidth > 0 && lineWidth + w > width)
            {
                lines.emplace_back(lineStart, pos - 1);
                lineStart = pos;
                lineWidth = 0;
            }
            lineWidth += w + space;
            if (end < text.size() && text[end] == '\n')
            {
                lines.emplace_back(lineStart, end);
                lineStart = end + 1;
                lineWidth = 0;
            }
            pos = end + 1;
        }
        lines.emplace_back(lineStart, text.size());
        UDrawPort port(host.view);
        port.setFont(host.font);
        UFontInfo metrics;
        port.getFontMetrics(metrics);
        const int32 lineHeight = metrics.ascent + metrics.descent + 1;
        URect lineRect(0, 0, width, lineHeight);
        for (const auto& [start, end] : lines)
        {
            if (lineRect.top >= height)
                break;
            port.drawString(text.substr(start, end - start).c_str(), lineRect, 1, 1);
            lineRect.offset(0, lineHeight);
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

}  // namespace

BENCHMARK(TextViewShowsOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoopBreaksAndDrawsOneMegabyte)->Unit(benchmark::kMillisecond);
