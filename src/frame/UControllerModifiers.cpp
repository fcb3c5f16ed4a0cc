// The controller's text form of key-modifier bits, used by key codes and the
// key-commands file.
#include <atomic>
#include <cstring>

#include "frame/UController.h"

namespace {

struct ModifierName
{
    int32 bit;
    const char* name;
};

// The order of the text: Shift, Command, Option, Control.
constexpr ModifierName kModifierNames[] = {
    {0x1, "Shift"},
    {0x4, "Command"},
    {0x2, "Option"},
    {0x8, "Control"},
};

}  // namespace

// The names of the set bits joined by "+", "" for none. The text lives in
// one process-wide buffer that the next call overwrites (main thread).
const char* UController::getModifierText(int32 modifiers)
{
    static char text[32];
    text[0] = 0;
    for (const ModifierName& modifier : kModifierNames) {
        if (!(modifiers & modifier.bit))
            continue;
        if (text[0])
            std::strcat(text, "+");
        std::strcat(text, modifier.name);
    }
    return text;
}

// Substring tests on the whole text, so the names of another platform read
// too: "Ctrl" means Command and "Alt" Option there, "Meta" is Control.
int32 UController::parseModifierText(const char* text)
{
    if (!text)
        return 0;
    int32 bits = 0;
    if (std::strstr(text, "Shift"))
        bits |= 0x1;
    if (std::strstr(text, "Alt") || std::strstr(text, "Option"))
        bits |= 0x2;
    if (std::strstr(text, "Ctrl") || std::strstr(text, "Command"))
        bits |= 0x4;
    if (std::strstr(text, "Meta") || std::strstr(text, "Control"))
        bits |= 0x8;
    return bits;
}

namespace {
std::atomic<int32> gKeyModifiers{0};
}

int32 UController::getKeyModifiers() { return gKeyModifiers.load(std::memory_order_relaxed); }

void UController::setKeyModifiers(int32 modifiers) { gKeyModifiers.store(modifiers, std::memory_order_relaxed); }
