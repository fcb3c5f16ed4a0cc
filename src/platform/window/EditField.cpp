/*
 * Holds the text, caret and selection of an edit field and applies keys, clipboard and undo to
 * them. Text is kept as code points, so a position counts characters; it is converted through
 * UnicodeText on the way in and out. handleKey turns a key into a caret move, a deletion, a
 * clipboard action or insertText. The selection is the stretch between anchor and caret, empty
 * when they are equal. Changes to the text store the old state first with rememberForUndo and then
 * edit, while setFrameworkText starts afresh with no undo states.
 */
#include "platform/window/EditField.h"

#include <cstring>
#include <memory>

#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EventCodes.h"
#include "platform/window/TextWords.h"

namespace tw::platform {

namespace {

// Mac key codes the field moves and deletes with.
constexpr uint32 kKeyBackspace = 0x33;
constexpr uint32 kKeyForwardDelete = 0x75;
constexpr uint32 kKeyLeft = 0x7B;
constexpr uint32 kKeyRight = 0x7C;
constexpr uint32 kKeyHome = 0x73;
constexpr uint32 kKeyEnd = 0x77;
constexpr uint32 kKeyA = 0x00;
constexpr uint32 kKeyC = 0x08;
constexpr uint32 kKeyV = 0x09;
constexpr uint32 kKeyX = 0x07;
constexpr uint32 kKeyZ = 0x06;

constexpr char32_t kBullet = 0x2022;
// Undo keeps this many states.
constexpr size_t kUndoDepth = 64;

// Lets unique_ptr give the object back through release() instead of delete on each return path. It
// is not called for null, so a failed creation needs no special care.
struct TextRelease
{
    void operator()(UnicodeText* text) const { text->release(); }
};
using HeldText = std::unique_ptr<UnicodeText, TextRelease>;

HeldText toUnicode(const std::u32string& text)
{
    const std::u16string units = toUtf16(text);
    return HeldText(UnicodeText::createWithCharacters(units.data(), int32(units.size())));
}

// The text in an encoding, "" when a character has no form there.
std::string toEncoding(const std::u32string& text, uint32 target)
{
    const HeldText unicode = toUnicode(text);
    if (!unicode)
        return {};
    // Four bytes for each UTF-16 unit and one for the terminator; UTF-8 needs at most three per
    // unit. The spare zeros are cut off below.
    std::string bytes(size_t(unicode->getLength()) * 4 + 1, '\0');
    if (!unicode->getCString(bytes.data(), int32(bytes.size()), target))
        return {};
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

}  // namespace

std::u16string toUtf16(const std::u32string& points)
{
    std::u16string units;
    units.reserve(points.size());
    for (char32_t c : points)
    {
        if (c >= 0x10000)
        {
            // U+1F600 gives v = 0xF600: the upper ten bits, 0x3D, make 0xD83D and the lower ten,
            // 0x200, make 0xDE00.
            const char32_t v = c - 0x10000;
            units.push_back(char16_t(0xD800 + (v >> 10)));
            units.push_back(char16_t(0xDC00 + (v & 0x3FF)));
        }
        else
            units.push_back(char16_t(c));
    }
    return units;
}

bool decodeUtf8(const char* utf8, std::u32string& out)
{
    out.clear();
    // Null and the empty string are valid and decode to no characters.
    if (!utf8 || !*utf8)
        return true;
    const HeldText unicode(UnicodeText::createWithCString(utf8, encoding::utf8));
    if (!unicode)
        return false;
    const char16_t* units = unicode->getCharacters();
    for (int32 i = 0; i < unicode->getLength(); ++i)
    {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unicode->getLength())
        {
            // The reverse of toUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // Both units become one character, hence the extra step of the index.
            out.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        }
        else
            out.push_back(unit);
    }
    return true;
}

std::string encodeUtf8(const std::u32string& text)
{
    return toEncoding(text, encoding::utf8);
}

EditField::EditField(uint32 frameworkEncoding) : encoding(frameworkEncoding) {}

bool EditField::setFrameworkText(const char* bytes)
{
    const HeldText unicode(UnicodeText::createWithCString(bytes ? bytes : "", encoding));
    if (!unicode)
        return false;
    std::u32string decoded;
    std::string utf8(size_t(unicode->getLength()) * 4 + 1, '\0');
    if (!unicode->getCString(utf8.data(), int32(utf8.size()), encoding::utf8))
        return false;
    utf8.resize(std::strlen(utf8.c_str()));
    if (!decodeUtf8(utf8.c_str(), decoded))
        return false;
    // The fields change only after each conversion has succeeded. Undo states of the former text
    // are dropped, and the caret goes to the end.
    text = decoded;
    caret = anchor = int32(text.size());
    undoStates.clear();
    typingRun = false;
    return true;
}

std::string EditField::getFrameworkText() const
{
    return toEncoding(text, encoding);
}

std::string EditField::getUtf8() const
{
    return encodeUtf8(text);
}

std::string EditField::getDisplayUtf8() const
{
    return password ? encodeUtf8(std::u32string(text.size(), kBullet)) : encodeUtf8(text);
}

std::string EditField::getDisplayFrameworkText(int32 characters) const
{
    // A negative count or one beyond the end means the whole text.
    const size_t count = characters < 0 || characters > getLength() ? text.size() : size_t(characters);
    return toEncoding(password ? std::u32string(count, kBullet) : text.substr(0, count), encoding);
}

void EditField::setSelection(int32 start, int32 end)
{
    const int32 length = getLength();
    // The end is settled first because the start is then limited by it: in a text of 5 characters,
    // (3, 99) selects 3 to 5, and (4, 2) gives an empty selection at 2.
    if (end < 0 || end > length)
        end = length;
    if (start < 0)
        start = 0;
    if (start > end)
        start = end;
    anchor = start;
    caret = end;
    typingRun = false;
}

bool EditField::representable(char32_t c) const
{
    // Control characters are refused before the encoder is asked, since an encoding may well have
    // a form for them.
    if (c < 0x20 || c == 0x7F)
        return false;
    const HeldText one = toUnicode(std::u32string(1, c));
    char bytes[8] = {};
    return one && one->getCString(bytes, sizeof bytes, encoding);
}

void EditField::rememberForUndo(bool typing)
{
    // A run of typed characters is undone as one step.
    if (typing && typingRun)
        return;
    typingRun = typing;
    // When full, the oldest state is given up, so the latest 64 steps can still be undone.
    if (undoStates.size() == kUndoDepth)
        undoStates.erase(undoStates.begin());
    undoStates.push_back({text, caret, anchor});
}

void EditField::deleteSelection()
{
    const int32 start = getSelectionStart();
    text.erase(size_t(start), size_t(getSelectionEnd() - start));
    // Both ends meet at the start, which is where insertText then inserts. With nothing selected
    // this erases nothing.
    caret = anchor = start;
}

int32 EditField::insertText(const char* utf8)
{
    std::u32string incoming;
    if (!decodeUtf8(utf8, incoming))
        return 0;
    std::u32string accepted;
    for (char32_t c : incoming)
        if (representable(c))
            accepted.push_back(c);
    // Leaves before the selection or the undo states are touched: input that is refused entirely
    // must not delete what was selected.
    if (accepted.empty())
        return 0;
    rememberForUndo(true);
    deleteSelection();
    text.insert(size_t(caret), accepted);
    caret = anchor = caret + int32(accepted.size());
    return int32(accepted.size());
}

int32 EditField::wordLeft(int32 from) const
{
    // The qualified name is needed because this member hides the free function of the same name.
    return tw::platform::wordLeft(text, from);
}

int32 EditField::wordRight(int32 from) const
{
    return tw::platform::wordRight(text, from);
}

void EditField::moveCaret(int32 to, bool extend)
{
    // Clamped here, so the arrow keys can pass caret - 1 or caret + 1 at either edge of the text.
    caret = to < 0 ? 0 : (to > getLength() ? getLength() : to);
    if (!extend)
        anchor = caret;
    typingRun = false;
}

bool EditField::handleKey(uint32 keyCode, uint32 modifiers, const char* utf8)
{
    const bool extend = (modifiers & shiftKey) != 0;
    const bool word = (modifiers & optionKey) != 0;
    if (modifiers & cmdKey)
    {
        switch (keyCode)
        {
            case kKeyA: selectAll(); return true;
            case kKeyC: return copy();
            case kKeyX: return cut();
            case kKeyV: return paste();
            case kKeyZ: return undo();
            case kKeyLeft: moveCaret(0, extend); return true;
            case kKeyRight: moveCaret(getLength(), extend); return true;
            default: return false;
        }
    }
    switch (keyCode)
    {
        case kKeyLeft:
            // A plain arrow with a selection only collapses it: with 2 to 5 selected, Left goes to
            // 2 and Right to 5. With Option or Shift the move starts from the caret instead.
            if (!extend && hasSelection() && !word)
                moveCaret(getSelectionStart(), false);
            else
                moveCaret(word ? wordLeft(caret) : caret - 1, extend);
            return true;
        case kKeyRight:
            if (!extend && hasSelection() && !word)
                moveCaret(getSelectionEnd(), false);
            else
                moveCaret(word ? wordRight(caret) : caret + 1, extend);
            return true;
        case kKeyHome: moveCaret(0, extend); return true;
        case kKeyEnd: moveCaret(getLength(), extend); return true;
        case kKeyBackspace:
        case kKeyForwardDelete:
        {
            if (!hasSelection())
            {
                const bool back = keyCode == kKeyBackspace;
                const int32 other = back ? (word ? wordLeft(caret) : caret - 1) : (word ? wordRight(caret) : caret + 1);
                // At the edge of the text there is nothing to delete. The key still counts as
                // used, but no undo state is stored.
                if (other < 0 || other > getLength() || other == caret)
                    return true;
                // Selects the character or word to be removed, so that deleteSelection serves both
                // cases.
                anchor = other;
            }
            rememberForUndo(false);
            deleteSelection();
            return true;
        }
        default: break;
    }
    // Tested after the keys above, so arrows and deletion work with Control held, but its
    // characters are not typed.
    if (modifiers & controlKey)
        return false;
    return utf8 && *utf8 && insertText(utf8) > 0;
}

bool EditField::undo()
{
    if (undoStates.empty())
        return false;
    // A reference into the vector, so the fields have to be copied out before pop_back destroys
    // the state.
    const State& last = undoStates.back();
    text = last.text;
    caret = last.caret;
    anchor = last.anchor;
    undoStates.pop_back();
    typingRun = false;
    return true;
}

bool EditField::copy() const
{
    // A password never leaves the field.
    if (!hasSelection() || password)
        return false;
    const std::string selected =
        encodeUtf8(text.substr(size_t(getSelectionStart()), size_t(getSelectionEnd() - getSelectionStart())));
    return clipboardClear() && clipboardPut(kClipboardText, selected.data(), selected.size());
}

bool EditField::cut()
{
    // Nothing is deleted unless the copy reached the clipboard, so a failed copy loses no text and
    // a password cannot be cut.
    if (!copy())
        return false;
    rememberForUndo(false);
    deleteSelection();
    return true;
}

bool EditField::paste()
{
    std::string bytes;
    if (!clipboardGet(kClipboardText, bytes))
        return false;
    // A single-line field takes the first line of what was copied.
    const size_t end = bytes.find_first_of("\r\n");
    if (end != std::string::npos)
        bytes.resize(end);
    // Ends the typing run, so that insertText stores a state and undo separates the paste from
    // what was typed before it.
    typingRun = false;
    // An empty first line counts as a successful paste although it inserts nothing and keeps the
    // selection; false means that none of the characters could be taken.
    return insertText(bytes.c_str()) > 0 || bytes.empty();
}

}  // namespace tw::platform
