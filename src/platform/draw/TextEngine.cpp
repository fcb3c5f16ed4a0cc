/*
 * Picks the text engine of the process and keeps each engine's table of font metrics. The first
 * textEngine call chooses by the environment, unless selectTextEngine has already set an engine;
 * later changes to the environment have no effect.
 */
#include "platform/draw/TextEngine.h"

#include <cstdlib>
#include <cstring>

namespace tw::platform {
namespace {

TextEngineKind defaultKind()
{
    const char* platform = std::getenv("TONEWRIGHT_PLATFORM");
    if (platform && std::strcmp(platform, "headless") == 0)
        return TextEngineKind::FixedMetric;
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    return display && *display ? TextEngineKind::Pango : TextEngineKind::FixedMetric;
}

TextEngine*& chosen()
{
    static TextEngine* engine = nullptr;
    return engine;
}

}  // namespace

bool TextEngine::fontMetrics(FontRef font, FontHorizontalMetrics& metrics)
{
    // A handful of faces are in use at any time: a short list walk is the
    // cheapest look-up.
    for (const auto& [ref, measured] : metrics_)
        if (ref == font)
        {
            metrics = measured;
            return true;
        }
    // Counted before the attempt, so a failed measurement raises the count too, though it adds
    // nothing to the table.
    ++measurements_;
    FontHorizontalMetrics measured;
    if (!measureFontMetrics(font, measured))
        return false;
    metrics_.emplace_back(font, measured);
    metrics = measured;
    return true;
}

TextEngine& textEngine()
{
    if (!chosen())
        selectTextEngine(defaultKind());
    return *chosen();
}

void selectTextEngine(TextEngineKind kind)
{
    chosen() = kind == TextEngineKind::Pango ? &pangoTextEngine() : &fixedMetricTextEngine();
}

}  // namespace tw::platform
