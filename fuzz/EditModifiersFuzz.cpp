// Feeds arbitrary bytes to the readers of edit-modifier combinations: as the
// text of one combination, which must give bits 0 to 15 and read back the
// same from its written form, and as the settings file "Edit Modifiers",
// which may change only the combinations of registered actions, each to
// bits 0 to 15, and changes nothing when it does not read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSettings.h"
#include "editing/GEditModifierPreference.h"
#include "editing/GEditModifiers.h"

namespace {

struct Registered
{
    const char* category;
    const char* action;
    int32 modifiers;
};

constexpr Registered kRegistered[] = {
    {"Drag & Drop", "Copy", 2},
    {"Drag & Drop", "Shared Copy", 3},
    {"Drag & Drop", "Constraint Direction", 4},
    {"Size Objects", "Common Position", 0},
    {"Size Objects", "Disable Snapping", 1},
};

void registerOnce()
{
    static const bool registered = [] {
        GEditModifierPool& pool = GEditModifierPool::instance();
        for (const Registered& entry : kRegistered) {
            if (!pool.findCategory(entry.category))
                pool.addCategory(new GEditModifiers(entry.category));
            pool.findCategory(entry.category)->setModifiers(entry.action, entry.modifiers);
        }
        return true;
    }();
    (void)registered;
}

void checkText(const std::string& text)
{
    const int32 bits = GEditModifiers::modifiersFromText(text.c_str());
    if (bits < 0 || bits > 15)
        __builtin_trap();
    const FString written = GEditModifiers::modifiersToText(bits);
    if (GEditModifiers::modifiersFromText(written.text()) != bits)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    registerOnce();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkText(bytes);

    GEditModifierPool& pool = GEditModifierPool::instance();
    for (const Registered& entry : kRegistered)
        pool.findCategory(entry.category)->setModifiers(entry.action, entry.modifiers);
    writeSettingsFile("Edit Modifiers.xml", bytes);
    auto* preference = new GEditModifierPreference;
    const bool read = preference->load();
    preference->release();

    if (pool.countCategories() != 2)
        __builtin_trap();
    for (const Registered& entry : kRegistered) {
        GEditModifiers* category = pool.findCategory(entry.category);
        const int32 modifiers = category->getModifiers(entry.action);
        if (modifiers < 0 || modifiers > 15 || category->countActions() > 3)
            __builtin_trap();
        if (!read && modifiers != entry.modifiers)
            __builtin_trap();
    }
    return 0;
}
