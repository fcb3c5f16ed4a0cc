#include "platform/window/HelpTags.h"

#include <algorithm>

namespace tw::platform {

namespace {
WindowRef tagWindow = nullptr;
std::string tagText;

// A rough size for the text until the tag draws it: 7 pixels a character.
constexpr int16 kCharWidth = 7;
constexpr int16 kTagHeight = 18;
constexpr int16 kMaxWidth = 400;
}  // namespace

void displayHelpTag(std::string_view utf8Text, const ShortRect& hotRect)
{
    hideHelpTag();
    const int16 width = int16(std::min<size_t>(kMaxWidth, utf8Text.size() * kCharWidth + 8));
    ShortRect bounds;
    bounds.left = hotRect.left;
    bounds.top = int16(hotRect.bottom + 2);
    bounds.right = int16(bounds.left + width);
    bounds.bottom = int16(bounds.top + kTagHeight);
    WindowRef window = nullptr;
    if (createNewWindow(kHelpWindowClass, 0, bounds, &window) != noErr || !window)
        return;
    // TODO: the tag draws its text into the window's back buffer.
    setWindowTitle(window, utf8Text);
    showWindow(window);
    tagWindow = window;
    tagText = std::string(utf8Text);
}

void hideHelpTag()
{
    if (tagWindow && isValidWindow(tagWindow))
        disposeWindow(tagWindow);
    tagWindow = nullptr;
    tagText.clear();
}

WindowRef getHelpTagWindow()
{
    if (tagWindow && !isValidWindow(tagWindow))
    {
        tagWindow = nullptr;  // the window system was reset under it
        tagText.clear();
    }
    return tagWindow;
}

std::string getHelpTagText()
{
    return getHelpTagWindow() ? tagText : std::string();
}

}  // namespace tw::platform
