// The input state: a US keyboard layout (the X11 backend maps keysyms to the
// key codes of that layout, so it serves both backends), the pointer and
// buttons as the current backend last saw them, and the pointer's balanced
// hiding over the cursor's visibility (Cursors.h).
#include <array>

#include "platform/window/InputState.h"
#include "platform/window/Cursors.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

// The unmodified characters of the US layout by key code (0: none).
constexpr std::array<char, 128> usLayout()
{
    std::array<char, 128> keys{};
    const char* main = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\rlj'k;\\,/nm.\t `";
    for (uint32 code = 0; code <= 50; ++code)
        keys[code] = main[code];
    keys[51] = 0x08;  // delete (backspace)
    keys[53] = 0x1B;  // escape
    keys[65] = '.';
    keys[67] = '*';
    keys[69] = '+';
    keys[71] = 0x1B;  // keypad clear
    keys[75] = '/';
    keys[76] = 0x03;  // keypad enter
    keys[78] = '-';
    keys[81] = '=';
    const char* pad = "01234567\089";
    for (uint32 code = 82; code <= 92; ++code)
        keys[code] = pad[code - 82];
    keys[117] = 0x7F;  // forward delete
    keys[115] = 0x01;  // home
    keys[119] = 0x04;  // end
    keys[116] = 0x0B;  // page up
    keys[121] = 0x0C;  // page down
    keys[123] = 0x1C;  // arrows: left, right, down, up
    keys[124] = 0x1D;
    keys[125] = 0x1F;
    keys[126] = 0x1E;
    return keys;
}

constexpr std::array<char, 128> kUsLayout = usLayout();

int32 pointerHiddenDepth = 0;

}  // namespace

bool translateKeyUnmodified(uint32 keyCode, char& character)
{
    character = keyCode < kUsLayout.size() ? kUsLayout[keyCode] : 0;
    return true;
}

ShortPoint getGlobalMouse()
{
    return windowBackend().globalMouse();
}

uint16 getCurrentEventButtonState()
{
    return windowBackend().buttonState();
}

uint32 getDoubleClickTime()
{
    return 30;  // half a second
}

void hidePointer()
{
    if (pointerHiddenDepth++ == 0)
        setCursorVisible(false);
}

void showPointer()
{
    if (pointerHiddenDepth == 0)
        return;
    if (--pointerHiddenDepth == 0)
        setCursorVisible(true);
}

int32 getPointerHiddenDepth()
{
    return pointerHiddenDepth;
}

}  // namespace tw::platform
