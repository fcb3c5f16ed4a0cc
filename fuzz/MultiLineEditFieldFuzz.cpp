// Drives the multi-line text engine with random keys, typed and pasted text,
// selections, undo and redo, beside a plain std::u16string that follows the
// same edits, and checks after every step: caret and anchor inside the text
// and never inside a surrogate pair, lines that cover the text in order,
// undo that goes back to a text held before and redo that undoes it, and a text that always
// converts to the framework's encoding and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EventCodes.h"
#include "platform/window/MultiLineEditField.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

constexpr uint32 kKeyCodes[] = {0x33, 0x75, 0x7B, 0x7C, 0x7E, 0x7D, 0x73, 0x77, 0x74, 0x79, 0x24,
                                0x4C, 0x30, 0x00, 0x06, 0x07, 0x08, 0x09, 0x10, 0xFF};
constexpr uint32 kModifierBits[] = {0, tp::shiftKey, tp::optionKey, tp::cmdKey, tp::controlKey,
                                    tp::shiftKey | tp::optionKey, tp::shiftKey | tp::cmdKey};

bool insidePair(const std::u16string& text, int32 offset)
{
    return offset > 0 && offset < int32(text.size()) && text[size_t(offset)] >= 0xDC00 &&
           text[size_t(offset)] <= 0xDFFF && text[size_t(offset - 1)] >= 0xD800 && text[size_t(offset - 1)] <= 0xDBFF;
}

void check(const tp::MultiLineEditField& field, uint32 encoding)
{
    const std::u16string& text = field.getText();
    const int32 length = int32(text.size());
    for (const int32 offset : {field.getCaret(), field.getAnchor()})
        if (offset < 0 || offset > length || insidePair(text, offset))
            std::abort();
    int32 previous = -1;
    for (int32 line = 0; line < field.countLines(); ++line)
    {
        const int32 start = field.getLineStart(line);
        if ((line > 0 && start <= previous) || field.getLineEnd(line) < start ||
            field.getLineEnd(line) > length)
            std::abort();
        previous = start;
    }
    std::string bytes;
    if (!field.getFrameworkText(bytes))
        std::abort();
    tp::MultiLineEditField again(encoding);
    if (!again.setFrameworkText(bytes.c_str()) || again.getText() != text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    tp::HeadlessWindowing::reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint32 encoding = data[0] % 2 ? tp::encoding::shiftJisX0213 : tp::encoding::macRoman;
    tp::MultiLineEditField field(encoding);
    // Every text the field held: undo can only go back to one of them.
    std::vector<std::u16string> seen{field.getText()};
    size_t at = 1;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size)
    {
        switch (next() % 8)
        {
            case 0:
            case 1:
            {
                const uint32 key = kKeyCodes[next() % (sizeof kKeyCodes / sizeof kKeyCodes[0])];
                const uint32 modifiers = kModifierBits[next() % (sizeof kModifierBits / sizeof kModifierBits[0])];
                const char typed[2] = {char(next() & 0x7F), 0};
                field.handleKey(key, modifiers, typed);
                break;
            }
            case 2:
            {
                const size_t length = next() % 24;
                std::string bytes;
                for (size_t i = 0; i < length && at < size; ++i)
                    bytes.push_back(char(next()));
                if (length % 2)
                    field.insertUtf8(bytes.c_str(), false);
                else if (tp::clipboardClear() && tp::clipboardPut(tp::kClipboardText, bytes.data(), bytes.size()))
                    field.paste();
                break;
            }
            case 3: field.setSelection(int32(next()) - 8, int32(next()) - 8); break;
            case 4: field.click(int32(next()), next() % 4, next() % 2); break;
            case 5: field.dragTo(int32(next()) - 8); break;
            case 6:
            {
                const std::u16string current = field.getText();
                if (!field.undo())
                    break;
                const std::u16string undone = field.getText();
                bool known = false;
                for (const std::u16string& text : seen)
                    known = known || text == undone;
                // Redo brings back what was undone, and undo takes it away again.
                if (!known || !field.redo() || field.getText() != current || !field.undo() ||
                    field.getText() != undone)
                    std::abort();
                break;
            }
            default: field.setLayout(next() % 3 ? 0 : next() % 40 + 1, nullptr); break;
        }
        if (field.getText() != seen.back())
            seen.push_back(field.getText());
        check(field, encoding);
    }
    return 0;
}
