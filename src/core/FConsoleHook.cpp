/*
 * Draws an operation's progress on a console. Each report goes to the base hook first and then to
 * display(), which redraws from the two values this class creates and hands to the base: progress
 * for the fraction, text for the current line. Drawing starts again from the position captured in
 * the constructor, so successive states replace one another in place.
 */
#include "core/FConsoleHook.h"

#include "core/FConsole.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

namespace {
constexpr char kSpinnerCharacters[] = "|/-\\|/-\\";
constexpr char kBarCharacter = static_cast<char>(0xDB);
}  // namespace

FConsoleHook::FConsoleHook(FConsole* target, int32 hookStyle, const char* hookTitle)
    : console(target), style(hookStyle), title(hookTitle ? hookTitle : ""), progress(new UIntValue(0, 100)),
      text(new UStringValue)
{
    if (console)
        console->getCursor(position);
    setProgressValue(progress);
    setTextValue(text);
}

FConsoleHook::~FConsoleHook()
{
    // The base part is destroyed after this body, so both values are detached from it before the
    // references held here are given up.
    setProgressValue(nullptr);
    setTextValue(nullptr);
    progress->release();
    text->release();
}

void FConsoleHook::begin()
{
    // Read before the base call, which may change the depth; a nested begin draws nothing.
    const bool outermost = getDepth() == 0;
    UProgressHook::begin();
    if (outermost)
        display();
}

void FConsoleHook::end()
{
    UProgressHook::end();
    if (getDepth() == 0) {
        progress->setNormalized(1.0f);
        text->setString("");
        display();
    }
}

void FConsoleHook::setText(const char* value)
{
    UProgressHook::setText(value);
    display();
}

void FConsoleHook::setValue(int32 value)
{
    UProgressHook::setValue(value);
    display();
}

int32 FConsoleHook::advance(int32 amount)
{
    const int32 result = UProgressHook::advance(amount);
    display();
    return result;
}

void FConsoleHook::display()
{
    if (!console)
        return;
    const float fraction = progress->getNormalized();
    const float percent = fraction * 100.0f;
    switch (style) {
    case kBar: {
        console->gotoLine(position.v);
        UPoint size;
        const int32 width = console->getSize(size).h;
        // Adding 0.5 rounds to the nearest column: at width 80 and fraction 0.5, 40 cells are
        // filled and the percentage starts at 36, so it is inverted; with 36 cells or fewer it is
        // not.
        const auto length = static_cast<int32>(static_cast<float>(width) * fraction + 0.5f);
        FString bar;
        bar.assignChars(kBarCharacter, length);
        console->write(bar.text());
        const int32 middle = width / 2 - 4;
        console->setCursor(UPoint(middle, position.v));
        // Where the bar runs under the percentage, the text is shown inverted.
        const bool inverted = length > middle;
        if (inverted)
            console->invertColors();
        console->print("%.2f %%", static_cast<double>(percent));
        if (inverted)
            console->invertColors();
        break;
    }
    case kTextLine: {
        FString line;
        text->getText(line);
        console->gotoLine(position.v);
        console->print("(%.2f %%) %s %s...", static_cast<double>(percent), title.text(), line.text());
        break;
    }
    case kSpinner: {
        // The modulo wraps after eight steps and keeps the index off the terminating zero: step 9
        // shows '/'.
        const char shown[2] = {kSpinnerCharacters[spinnerStep % 8], 0};
        ++spinnerStep;
        console->setCursor(position);
        console->write(shown);
        break;
    }
    default:
        break;
    }
}
