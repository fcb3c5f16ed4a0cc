// Feeds the headless edit field random keys, UTF-8 text and pastes, and
// checks that what it commits is valid framework text: no control
// characters, a clean round trip through the framework's encoding, the caret
// and selection inside the text, and a string value that takes it as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/values/UStringValue.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditField.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// The keys the field knows, and a few it does not.
constexpr uint32 kKeyCodes[] = {0x33, 0x75, 0x7B, 0x7C, 0x73, 0x77, 0x00, 0x06, 0x07, 0x08, 0x09, 0x24, 0x30, 0xFF};
constexpr uint32 kModifierBits[] = {0, tp::shiftKey, tp::optionKey, tp::cmdKey, tp::controlKey,
                                    tp::shiftKey | tp::optionKey};

// Runs after every action, so an abort points at the action that broke the rule and not at a later
// one.
void check(const tp::EditField& field)
{
    const std::string text = field.getFrameworkText();
    // The bytes are read as unsigned because a signed char would make the Mac Roman letters from
    // 0x80 up negative, and so less than 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            std::abort();
    // The round trip goes through a second field, and the two are compared as UTF-8, so a
    // character lost or changed in the framework encoding shows up.
    tp::EditField again(tp::encoding::macRoman);
    if (!again.setFrameworkText(text.c_str()) || again.getUtf8() != field.getUtf8())
        std::abort();
    if (field.getSelectionStart() < 0 || field.getSelectionEnd() > field.getLength() ||
        field.getSelectionStart() > field.getSelectionEnd() || field.getCaret() < 0 ||
        field.getCaret() > field.getLength())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Set before the reset and before the first input, replacing a value already in the
    // environment.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    tp::HeadlessWindowing::reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    tp::EditField field(tp::encoding::macRoman);
    size_t at = 0;
    // Gives 0 once the input is used up, so an action cut short still runs, with zeros as its
    // operands.
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size)
    {
        switch (next() % 6)
        {
            case 0:
            {
                // The remainder keeps the index inside the table: byte 16 modulo 14 entries gives
                // entry 2, 0x7B.
                const uint32 key = kKeyCodes[next() % (sizeof kKeyCodes / sizeof kKeyCodes[0])];
                const uint32 modifiers = kModifierBits[next() % (sizeof kModifierBits / sizeof kModifierBits[0])];
                const char typed[2] = {char(next()), 0};
                field.handleKey(key, modifiers, typed);
                break;
            }
            case 1:
            case 2:
            {
                const size_t length = next() % 32;
                std::string bytes;
                for (size_t i = 0; i < length && at < size; ++i)
                    bytes.push_back(char(next()));
                // The last byte consumed picks the route by its parity, without using up another;
                // for an empty text that is the length byte. insertText stops at a zero byte,
                // while the clipboard is given the full size.
                if (data[at > 0 ? at - 1 : 0] % 2 == 0)
                    field.insertText(bytes.c_str());
                else if (tp::clipboardClear() && tp::clipboardPut(tp::kClipboardText, bytes.data(), bytes.size()))
                    field.paste();
                break;
            }
            // Each end lies between -8 and 247, so negative, reversed and too large selections all
            // occur.
            case 3: field.setSelection(int32(next()) - 8, int32(next()) - 8); break;
            case 4: field.undo(); break;
            default: field.setPassword(!field.isPassword()); break;
        }
        check(field);
    }
    auto* value = new UStringValue;
    const std::string committed = field.getFrameworkText();
    value->setText(committed.c_str());
    FString shown;
    value->getText(shown);
    if (committed != shown.text())
        std::abort();
    value->release();
    return 0;
}
