/*
 * Holds the text, selection, undo history and line table of a multi-line text field, and leaves
 * drawing to its caller. Edits pass through one replace step that records undo. Continued typing
 * takes a shorter way: the new units wait in a buffer beside the text, and the line table is
 * adjusted instead of rebuilt. Code that reads the text directly therefore has to flush that
 * buffer first, while the layout is rebuilt lazily by the first question about lines after it was
 * marked invalid. Offsets count UTF-16 units throughout, and the caret is the moving end of the
 * selection, the anchor its fixed end.
 */
#include "platform/window/MultiLineEditField.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditField.h"
#include "platform/window/EventCodes.h"
#include "platform/window/TextWords.h"

namespace tw::platform {

namespace {

// Mac key codes of the field's keys.
constexpr uint32 kKeyReturn = 0x24;
constexpr uint32 kKeyEnter = 0x4C;
constexpr uint32 kKeyTab = 0x30;
constexpr uint32 kKeyBackspace = 0x33;
constexpr uint32 kKeyForwardDelete = 0x75;
constexpr uint32 kKeyLeft = 0x7B;
constexpr uint32 kKeyRight = 0x7C;
constexpr uint32 kKeyUp = 0x7E;
constexpr uint32 kKeyDown = 0x7D;
constexpr uint32 kKeyHome = 0x73;
constexpr uint32 kKeyEnd = 0x77;
constexpr uint32 kKeyPageUp = 0x74;
constexpr uint32 kKeyPageDown = 0x79;
// Zero is a real key here, so a key code of 0 cannot stand for "no key".
constexpr uint32 kKeyA = 0x00;
constexpr uint32 kKeyC = 0x08;
constexpr uint32 kKeyV = 0x09;
constexpr uint32 kKeyX = 0x07;
constexpr uint32 kKeyY = 0x10;
constexpr uint32 kKeyZ = 0x06;

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
// Undo keeps this many steps.
constexpr size_t kUndoDepth = 200;

// The text object is given back through release(), so the default deleter of unique_ptr would be
// wrong for it.
struct TextRelease
{
    void operator()(UnicodeText* unicode) const { unicode->release(); }
};
using HeldText = std::unique_ptr<UnicodeText, TextRelease>;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Case folding for matching without case: ASCII, Latin-1 and the Latin
// Extended-A pairs, Greek and Cyrillic capitals.
char16_t fold(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
    {
        // In this block capital and small letter are neighbours, but which of them is even
        // changes: 0x100 pairs with 0x101, 0x139 with 0x13A, 0x14A with 0x14B, 0x179 with 0x17A.
        const bool evenIsUpper = (c < 0x139) || (c >= 0x14A && c <= 0x177);
        if (evenIsUpper ? (c % 2 == 0) : (c % 2 == 1))
            return char16_t(c + 1);
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return char16_t(c + 80);
    // One unit always folds to one unit, which lets find compare text and pattern position by
    // position.
    return c;
}

bool isBreak(char16_t c)
{
    return c == kCR || c == kLF;
}

// Leaves out untouched when it fails. The buffer allows four bytes for each unit and one for the
// terminator; the result then ends at the first zero byte.
bool unitsToEncoding(const char16_t* units, int32 count, uint32 target, std::string& out)
{
    const HeldText unicode(UnicodeText::createWithCharacters(units, count));
    if (!unicode)
        return false;
    std::string bytes(size_t(count) * 4 + 1, '\0');
    if (!unicode->getCString(bytes.data(), int32(bytes.size()), target))
        return false;
    bytes.resize(std::strlen(bytes.c_str()));
    out = std::move(bytes);
    return true;
}

}  // namespace

MultiLineEditField::MultiLineEditField(uint32 frameworkEncoding) : encoding(frameworkEncoding) {}

// ---- text ---------------------------------------------------------------------------------------

bool MultiLineEditField::setFrameworkText(const char* bytes)
{
    // Null is taken as empty text. When the bytes cannot be decoded the field keeps its present
    // text. Line breaks are stored as they come, so LF and CR LF can occur in the text although
    // typed and pasted breaks become CR.
    const HeldText unicode(UnicodeText::createWithCString(bytes ? bytes : "", encoding));
    if (!unicode)
        return false;
    setText(std::u16string(unicode->getCharacters(), size_t(unicode->getLength())));
    return true;
}

bool MultiLineEditField::getFrameworkText(std::string& out) const
{
    return getFrameworkText(0, getLength(), out);
}

bool MultiLineEditField::getFrameworkText(int32 start, int32 end, std::string& out) const
{
    // The units are handed over as one contiguous run of text, so buffered typing has to be in it
    // first. A range outside the text is clamped, and an end before the start gives an empty
    // string.
    flush();
    start = std::clamp(start, 0, getLength());
    end = std::clamp(end, start, getLength());
    return unitsToEncoding(text.data() + start, end - start, encoding, out);
}

void MultiLineEditField::setText(std::u16string units)
{
    // Buffered typing belonged to the old text and is dropped, not flushed. The undo and redo
    // steps go as well, since their offsets only fit the text they were recorded on.
    pending.clear();
    pendingAt = -1;
    text = std::move(units);
    caret = anchor = 0;
    undoSteps.clear();
    redoSteps.clear();
    typingRun = false;
    goalX = -1;
    layoutValid = false;
}

std::string MultiLineEditField::getUtf8(int32 start, int32 end) const
{
    flush();
    std::string out;
    start = std::clamp(start, 0, getLength());
    end = std::clamp(end, start, getLength());
    unitsToEncoding(text.data() + start, end - start, encoding::utf8, out);
    return out;
}

// ---- selection ----------------------------------------------------------------------------------

int32 MultiLineEditField::snap(int32 offset) const
{
    // Clamps the offset and moves it off the middle of a surrogate pair, to the pair's start. It
    // reads text directly, so callers flush before.
    offset = std::clamp(offset, 0, getLength());
    if (offset > 0 && offset < getLength() && isLowSurrogate(text[size_t(offset)]) &&
        isHighSurrogate(text[size_t(offset - 1)]))
        --offset;
    return offset;
}

void MultiLineEditField::setSelection(int32 start, int32 end)
{
    flush();
    // A negative or too large end means the end of the text, so (0, -1) selects everything. A
    // start behind the end collapses onto the end: (8, 3) gives an empty selection at 3.
    if (end < 0 || end > getLength())
        end = getLength();
    start = snap(std::max(start, 0));
    end = snap(end);
    if (start > end)
        start = end;
    anchor = start;
    caret = end;
    typingRun = false;
    goalX = -1;
}

int32 MultiLineEditField::previousPosition(int32 offset) const
{
    // Steps over a surrogate pair or a CR LF as a whole: in "A", CR, LF the position before 3 is
    // 1, not 2.
    if (offset <= 0)
        return 0;
    --offset;
    if (offset > 0 && isLowSurrogate(text[size_t(offset)]) && isHighSurrogate(text[size_t(offset - 1)]))
        --offset;
    // CR LF is one break: the caret never stands between them.
    else if (offset > 0 && text[size_t(offset)] == kLF && text[size_t(offset - 1)] == kCR)
        --offset;
    return offset;
}

// The counterpart of previousPosition: in "A", CR, LF the position after 1 is 3. At the end of the
// text it stays there, so a caller's loop must test its own end.
int32 MultiLineEditField::nextPosition(int32 offset) const
{
    if (offset >= getLength())
        return getLength();
    const char16_t unit = text[size_t(offset)];
    ++offset;
    if (offset < getLength() && ((isHighSurrogate(unit) && isLowSurrogate(text[size_t(offset)])) ||
                                 (unit == kCR && text[size_t(offset)] == kLF)))
        ++offset;
    return offset;
}

int32 MultiLineEditField::wordLeft(int32 from) const
{
    // The qualified name is needed, because inside the class the plain one finds this method and
    // not the shared function.
    return tw::platform::wordLeft(text, from);
}

int32 MultiLineEditField::wordRight(int32 from) const
{
    return tw::platform::wordRight(text, from);
}

// Goes by the breaks in the text and ignores wrapping, unlike getLineStart, which answers for a
// line as laid out.
int32 MultiLineEditField::logicalLineStart(int32 offset) const
{
    while (offset > 0 && !isBreak(text[size_t(offset - 1)]))
        --offset;
    return offset;
}

int32 MultiLineEditField::logicalLineEnd(int32 offset) const
{
    while (offset < getLength() && !isBreak(text[size_t(offset)]))
        ++offset;
    return offset;
}

void MultiLineEditField::moveCaret(int32 to, bool extend)
{
    // Ends the typing run, so whatever is typed next begins a new undo step. goalX is left alone,
    // because vertical movement comes through here too and needs it.
    caret = snap(to);
    if (!extend)
        anchor = caret;
    typingRun = false;
}

// ---- editing ------------------------------------------------------------------------------------

bool MultiLineEditField::representable(char32_t c) const
{
    if (c == U'\r' || c == U'\t')
        return true;
    // LF is refused with the other control characters, so callers turn it into CR before asking.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    // The cache has three states: 0 not asked yet, 1 representable, -1 not. It spares typed ASCII
    // the conversion there and back on each key.
    if (c < 0x80 && asciiRepresentable[c] != 0)
        return asciiRepresentable[c] > 0;
    const std::u16string one = toUtf16(std::u32string(1, c));
    std::string bytes;
    bool ok = unitsToEncoding(one.data(), int32(one.size()), encoding, bytes) && !bytes.empty();
    // Held means read back as itself: Shift-JIS gives 0x7E back as an
    // overline, so a typed tilde would turn into one when the text is stored.
    if (ok)
    {
        const HeldText back(UnicodeText::createWithCString(bytes.c_str(), encoding));
        ok = back && std::u16string(back->getCharacters(), size_t(back->getLength())) == one;
    }
    if (c < 0x80)
        asciiRepresentable[c] = ok ? 1 : -1;
    return ok;
}

std::u16string MultiLineEditField::acceptable(const std::u16string& units) const
{
    // Brings every break to a single CR and silently drops what the encoding cannot hold: "a", CR
    // LF, "b", LF, "c" comes out as "a", CR, "b", CR, "c".
    std::u16string accepted;
    accepted.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        char32_t c = units[i];
        if (c == kCR && i + 1 < units.size() && units[i + 1] == kLF)
            ++i;
        else if (c == kLF)
            c = kCR;
        else if (isHighSurrogate(char16_t(c)) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
        {
            // For the pair D83D DE00: 0x3D shifted by ten bits is 0xF400, the low half gives
            // 0x200, and with 0x10000 the sum is 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        if (representable(c))
            accepted += toUtf16(std::u32string(1, c));
    }
    return accepted;
}

// The bare change of the text, shared by replace, undo and redo. It records nothing and expects
// the typing buffer to be flushed, since the offset indexes text itself.
void MultiLineEditField::apply(int32 at, size_t removeCount, std::u16string_view units)
{
    text.replace(size_t(at), removeCount, units.data(), units.size());
    layoutValid = false;
}

void MultiLineEditField::replace(int32 start, int32 end, std::u16string_view units, bool typing)
{
    // A new edit makes the undone steps useless: their offsets refer to a text that no longer
    // comes about.
    redoSteps.clear();
    goalX = -1;
    // A run of typing at the caret grows the step that began it.
    if (typing && typingRun && start == end && !undoSteps.empty())
    {
        Step& last = undoSteps.back();
        // The new units must start where the step's insertion ends. After "ab" typed at 5, a "c"
        // at 7 makes the step "abc" at 5, and one undo takes all three away.
        if (last.at + int32(last.inserted.size()) == start)
        {
            last.inserted.append(units.data(), units.size());
            insertTyped(start, units);
            caret = anchor = start + int32(units.size());
            return;
        }
    }
    // From here on offsets index text directly, so the buffer has to be merged before the removed
    // part is copied out.
    flush();
    // The oldest step makes room. Testing for equality is enough, because redo only puts back
    // steps that undo took off, so the list cannot grow past the limit that way.
    if (undoSteps.size() == kUndoDepth)
        undoSteps.erase(undoSteps.begin());
    // Anchor and caret are kept as they were before the edit, so undo brings the selection back as
    // well.
    undoSteps.push_back({start, text.substr(size_t(start), size_t(end - start)), std::u16string(units), anchor, caret});
    apply(start, size_t(end - start), units);
    caret = anchor = start + int32(units.size());
    typingRun = typing;
}

int32 MultiLineEditField::insertUtf8(const char* utf8, bool typing)
{
    if (!utf8)
        return 0;
    std::u16string accepted;
    const char* end = utf8;
    // Stops at the first byte that is not ASCII, or at the terminator, which shows that the quick
    // way will do.
    while (*end && static_cast<unsigned char>(*end) < 0x80)
        ++end;
    if (*end == 0)
    {
        // ASCII, as most keys give: no decoding.
        for (const char* c = utf8; c < end; ++c)
        {
            char16_t unit = char16_t(*c);
            if (unit == kCR && c + 1 < end && c[1] == '\n')
                ++c;
            else if (unit == kLF)
                unit = kCR;
            if (representable(unit))
                accepted.push_back(unit);
        }
    }
    else
    {
        std::u32string points;
        // Bytes that do not decode insert nothing at all, rather than the part that was readable.
        if (!decodeUtf8(utf8, points))
            return 0;
        accepted = acceptable(toUtf16(points));
    }
    // When no character is acceptable the selection stays, instead of being deleted for nothing in
    // exchange.
    if (accepted.empty())
        return 0;
    replace(getSelectionStart(), getSelectionEnd(), accepted, typing);
    return int32(accepted.size());
}

bool MultiLineEditField::clear()
{
    flush();
    if (!hasSelection())
        return false;
    replace(getSelectionStart(), getSelectionEnd(), {}, false);
    return true;
}

bool MultiLineEditField::deleteKey(bool backward, bool word)
{
    if (!hasSelection())
    {
        // Without a selection the stretch to delete is made into one by moving the anchor. A CR LF
        // or a surrogate pair thus goes with one key press, and undo shows the restored stretch
        // selected.
        const int32 other = backward ? (word ? wordLeft(caret) : previousPosition(caret))
                                     : (word ? wordRight(caret) : nextPosition(caret));
        // At the edge of the text there is nothing to delete, yet the key counts as handled.
        if (other == caret)
            return true;
        anchor = other;
    }
    replace(getSelectionStart(), getSelectionEnd(), {}, false);
    return true;
}

bool MultiLineEditField::undo()
{
    flush();
    if (undoSteps.empty())
        return false;
    Step step = std::move(undoSteps.back());
    undoSteps.pop_back();
    // Swaps the inserted units for the removed ones. For a step at 2 that put "abc" in place of
    // "xy", undo replaces three units at 2 by "xy". This fits only because steps are taken back
    // strictly in reverse order.
    apply(step.at, step.inserted.size(), step.removed);
    anchor = step.anchorBefore;
    caret = step.caretBefore;
    redoSteps.push_back(std::move(step));
    typingRun = false;
    goalX = -1;
    return true;
}

bool MultiLineEditField::redo()
{
    flush();
    if (redoSteps.empty())
        return false;
    Step step = std::move(redoSteps.back());
    redoSteps.pop_back();
    // The mirror of undo: in the same example two units at 2 become "abc" and the caret lands at
    // 5.
    apply(step.at, step.removed.size(), step.inserted);
    caret = anchor = step.at + int32(step.inserted.size());
    undoSteps.push_back(std::move(step));
    typingRun = false;
    goalX = -1;
    return true;
}

bool MultiLineEditField::copy() const
{
    flush();
    if (!hasSelection())
        return false;
    // Other programs read LF line breaks.
    std::u16string units;
    for (int32 i = getSelectionStart(); i < getSelectionEnd(); ++i)
    {
        const char16_t c = text[size_t(i)];
        // The CR of a CR LF is skipped and its LF copied, so the pair gives one break. If the
        // selection ends between the two, the CR counts as a lone break and becomes LF.
        if (c == kCR && i + 1 < getSelectionEnd() && text[size_t(i + 1)] == kLF)
            continue;
        units.push_back(c == kCR ? kLF : c);
    }
    std::string utf8;
    if (!unitsToEncoding(units.data(), int32(units.size()), encoding::utf8, utf8))
        return false;
    // The clipboard is emptied only after the conversion has worked, so a failure before this
    // keeps its old content.
    return clipboardClear() && clipboardPut(kClipboardText, utf8.data(), utf8.size());
}

bool MultiLineEditField::cut()
{
    // Nothing is deleted unless the copy reached the clipboard.
    if (!copy())
        return false;
    replace(getSelectionStart(), getSelectionEnd(), {}, false);
    return true;
}

bool MultiLineEditField::canPaste() const
{
    return clipboardSize(kClipboardText) >= 0;
}

bool MultiLineEditField::paste()
{
    std::string bytes;
    if (!clipboardGet(kClipboardText, bytes))
        return false;
    // Ends the typing run even when nothing in the clipboard text is acceptable and replace is
    // never reached.
    typingRun = false;
    insertUtf8(bytes.c_str(), false);
    return true;
}

// ---- keys ---------------------------------------------------------------------------------------

void MultiLineEditField::moveVertically(int32 lines, bool extend)
{
    const int32 line = lineOfOffset(caret);
    if (goalX < 0)
        goalX = xOfOffset(caret);
    const int32 target = line + lines;
    const int32 keep = goalX;
    if (target < 0)
        moveCaret(0, extend);
    else if (target >= countLines())
        moveCaret(getLength(), extend);
    else
        moveCaret(offsetAt(target, keep), extend);
    goalX = keep;
}

bool MultiLineEditField::handleKey(uint32 keyCode, uint32 modifiers, const char* utf8)
{
    // Movement and deletion below read text directly.
    flush();
    const bool extend = (modifiers & shiftKey) != 0;
    const bool word = (modifiers & optionKey) != 0;
    const bool vertical = keyCode == kKeyUp || keyCode == kKeyDown || keyCode == kKeyPageUp || keyCode == kKeyPageDown;
    if (!vertical)
        goalX = -1;
    if (modifiers & cmdKey)
    {
        switch (keyCode)
        {
            // The editing commands count as handled even when they change nothing, such as an undo
            // with no steps, so the caller does not pass the key on. Unknown command keys are
            // refused.
            case kKeyA: selectAll(); return true;
            case kKeyC: copy(); return true;
            case kKeyX: cut(); return true;
            case kKeyV: paste(); return true;
            case kKeyZ: extend ? redo() : undo(); return true;
            case kKeyY: redo(); return true;
            case kKeyLeft: moveCaret(getLineStart(lineOfOffset(caret)), extend); return true;
            case kKeyRight: moveCaret(getLineEnd(lineOfOffset(caret)), extend); return true;
            case kKeyUp:
            case kKeyHome:
            case kKeyPageUp: moveCaret(0, extend); return true;
            case kKeyDown:
            case kKeyEnd:
            case kKeyPageDown: moveCaret(getLength(), extend); return true;
            default: return false;
        }
    }
    switch (keyCode)
    {
        case kKeyLeft:
            // A plain arrow with a selection only collapses it to the side of the arrow. With
            // shift or option the move starts from the caret.
            if (!extend && !word && hasSelection())
                moveCaret(getSelectionStart(), false);
            else
                moveCaret(word ? wordLeft(caret) : previousPosition(caret), extend);
            return true;
        case kKeyRight:
            if (!extend && !word && hasSelection())
                moveCaret(getSelectionEnd(), false);
            else
                moveCaret(word ? wordRight(caret) : nextPosition(caret), extend);
            return true;
        case kKeyUp: moveVertically(-1, extend); return true;
        case kKeyDown: moveVertically(1, extend); return true;
        case kKeyPageUp: moveVertically(-pageLines, extend); return true;
        case kKeyPageDown: moveVertically(pageLines, extend); return true;
        case kKeyHome: moveCaret(getLineStart(lineOfOffset(caret)), extend); return true;
        case kKeyEnd: moveCaret(getLineEnd(lineOfOffset(caret)), extend); return true;
        case kKeyBackspace:
        case kKeyForwardDelete: return deleteKey(keyCode == kKeyBackspace, word);
        case kKeyReturn:
        case kKeyEnter: insertUtf8("\r"); return true;
        case kKeyTab: insertUtf8("\t"); return true;
        default: break;
    }
    if (modifiers & controlKey)
        return false;
    if (!utf8 || !*utf8)
        return false;
    // The key is consumed even if the encoding cannot hold its character and nothing is inserted.
    insertUtf8(utf8);
    return true;
}

// Merges buffered typing into text. It is const because the content stays the same and only its
// storage changes. The line table remains usable, since insertTyped has already accounted for the
// units; calling it with an empty buffer changes no text.
void MultiLineEditField::flush() const
{
    if (!pending.empty())
        text.insert(size_t(pendingAt), pending);
    pending.clear();
    pendingAt = -1;
    typedLine = -1;
}

// Reads the text as if the buffer were merged. With "abcd" and "XY" pending at 2, offset 1 gives
// b, 3 gives Y, and 4 gives c, which is text[2].
char16_t MultiLineEditField::unitAt(int32 offset) const
{
    if (pendingAt < 0 || offset < pendingAt)
        return text[size_t(offset)];
    const int32 inPending = offset - pendingAt;
    if (inPending < int32(pending.size()))
        return pending[size_t(inPending)];
    return text[size_t(offset - int32(pending.size()))];
}

// Writes the outstanding shift into the table. Afterwards shiftFrom lies past the last line, so no
// line is shifted on reading.
void MultiLineEditField::settleShift() const
{
    for (size_t line = size_t(shiftFrom); line < lineStarts.size(); ++line)
    {
        lineStarts[line] += shiftBy;
        lineEnds[line] += shiftBy;
    }
    shiftBy = 0;
    shiftFrom = int32(lineStarts.size());
}

void MultiLineEditField::shiftLines(int32 fromLine, int32 by) const
{
    if (shiftBy != 0 && shiftFrom != fromLine)
        settleShift();
    shiftFrom = fromLine;
    shiftBy += by;
}

void MultiLineEditField::insertTyped(int32 at, std::u16string_view units)
{
    const int32 length = getLength();
    // Without breaks, unwrapped, and not between a CR and its LF, the typed
    // units only lengthen their line: the table moves in place.
    const bool inPlace = layoutValid && wrapWidth == 0 &&
                         units.find_first_of(u"\r\n") == std::u16string_view::npos &&
                         !(at > 0 && at < length && unitAt(at - 1) == kCR && unitAt(at) == kLF);
    // Only units that directly follow the buffered ones can join them; otherwise the buffer is
    // merged and begun anew at this place.
    const bool continues = pendingAt >= 0 && at == pendingAt + int32(pending.size());
    const int32 knownLine = continues ? typedLine : -1;
    if (continues)
        pending.append(units.data(), units.size());
    else
    {
        flush();
        pendingAt = at;
        pending.assign(units.data(), units.size());
    }
    // The table cannot be moved in place, so the next question about lines rebuilds it and flushes
    // the buffer on the way.
    if (!inPlace)
    {
        layoutValid = false;
        return;
    }
    // The line is searched only when the buffer was begun anew. The lookup comes before the table
    // changes below, while it still describes the text without these units.
    const int32 line = knownLine >= 0 ? knownLine : lineOfOffset(at);
    typedLine = line;
    // The stored end needs no pending shift of its own: it moves by the
    // units either way, and every later line moves with the shift.
    lineEnds[size_t(line)] += int32(units.size());
    shiftLines(line + 1, int32(units.size()));
    const int32 start = getLineStart(line);
    const int32 stop = getLineEnd(line);
    if (!measurer)
    {
        // Without a measurer a width is a number of units. Typing only lengthens the line, so
        // comparing it with the widest so far will do.
        widest = std::max(widest, stop - start);
        return;
    }
    std::u16string shown;
    // Part of the line may still be in the buffer, so it is put together unit by unit for the
    // measurer.
    for (int32 i = start; i < stop; ++i)
        shown.push_back(unitAt(i));
    widest = std::max(widest, measurer(shown.data(), int32(shown.size())));
}

// ---- find ---------------------------------------------------------------------------------------

bool MultiLineEditField::find(std::u16string_view pattern, bool matchCase, bool wholeWord, int32 from,
                              int32& start, int32& end) const
{
    flush();
    if (pattern.empty())
        return false;
    const size_t n = pattern.size();
    // Takes the first match at or after from and does not wrap round to the start. A pattern
    // longer than the rest ends the loop at once; start and end are written only on a match.
    for (size_t at = size_t(std::clamp(from, 0, getLength())); at + n <= text.size(); ++at)
    {
        size_t i = 0;
        while (i < n && (matchCase ? text[at + i] == pattern[i] : fold(text[at + i]) == fold(pattern[i])))
            ++i;
        if (i != n)
            continue;
        // A side is checked only if the pattern itself has a word character there: "cat" is
        // refused in "concat", while a pattern that begins with a space may directly follow a
        // word.
        if (wholeWord && ((at > 0 && isWordCharacter(text[at - 1]) && isWordCharacter(pattern.front())) ||
                          (at + n < text.size() && isWordCharacter(text[at + n]) && isWordCharacter(pattern.back()))))
            continue;
        start = int32(at);
        end = int32(at + n);
        return true;
    }
    return false;
}

// ---- layout -------------------------------------------------------------------------------------

void MultiLineEditField::setLayout(int32 width, Measure measure)
{
    // Zero or a negative width turns wrapping off.
    wrapWidth = width > 0 ? width : 0;
    measurer = std::move(measure);
    layoutValid = false;
}

int32 MultiLineEditField::measure(int32 start, int32 end) const
{
    if (end <= start)
        return 0;
    // Without a measurer each unit is one wide, and the wrap width is then a number of units.
    return measurer ? measurer(text.data() + start, end - start) : end - start;
}

void MultiLineEditField::ensureLayout() const
{
    if (layoutValid)
        return;
    // The whole table is built from text, so buffered typing goes in first and any outstanding
    // shift is discarded with the old entries.
    flush();
    lineStarts.clear();
    lineEnds.clear();
    shiftFrom = 0;
    shiftBy = 0;
    widest = 0;
    const int32 length = getLength();
    int32 start = 0;
    while (true)
    {
        const int32 stop = logicalLineEnd(start);
        // Wrapped: as many whole words as fit, a word wider than the line
        // broken where it must be.
        int32 from = start;
        while (wrapWidth > 0 && from < stop)
        {
            int32 fit = from;
            int32 lastSpace = -1;
            while (fit < stop)
            {
                const int32 next = nextPosition(fit);
                // The test for fit > from lets at least one character onto each line. Without it a
                // character wider than the line would never be passed and the loop would not end.
                if (measure(from, next) > wrapWidth && fit > from)
                    break;
                if (text[size_t(fit)] == u' ' || text[size_t(fit)] == u'\t')
                    lastSpace = next;
                fit = next;
            }
            if (fit >= stop)
                break;
            // With width 5 and no measurer, "ab cdefg" overflows at its sixth unit. The last space
            // ended at 3, so the lines are 0 to 3 and 3 to 8; the space stays on the line it ends.
            const int32 breakAt = lastSpace > from ? lastSpace : fit;
            lineStarts.push_back(from);
            lineEnds.push_back(breakAt);
            widest = std::max(widest, measure(from, breakAt));
            from = breakAt;
        }
        // Reached for every logical line, an empty one included, so the table always has an entry
        // and the clamps in getLineStart and getLineEnd have a valid range. A text ending in a
        // break gets an empty last line.
        lineStarts.push_back(from);
        lineEnds.push_back(stop);
        widest = std::max(widest, measure(from, stop));
        if (stop >= length)
            break;
        start = nextPosition(stop);
    }
    layoutValid = true;
}

int32 MultiLineEditField::countLines() const
{
    ensureLayout();
    return int32(lineStarts.size());
}

int32 MultiLineEditField::getLineStart(int32 line) const
{
    ensureLayout();
    line = std::clamp(line, 0, int32(lineStarts.size()) - 1);
    // Adds the shift that later lines may still be owed; reading lineStarts directly would give
    // old offsets after typing.
    return lineStarts[size_t(line)] + (line >= shiftFrom ? shiftBy : 0);
}

int32 MultiLineEditField::getLineEnd(int32 line) const
{
    ensureLayout();
    line = std::clamp(line, 0, int32(lineEnds.size()) - 1);
    return lineEnds[size_t(line)] + (line >= shiftFrom ? shiftBy : 0);
}

int32 MultiLineEditField::lineOfOffset(int32 offset) const
{
    ensureLayout();
    // The last line that starts at or before the offset; an offset at a
    // wrap point belongs to the line it starts.
    int32 low = 0;
    int32 high = int32(lineStarts.size());
    while (low < high)
    {
        const int32 middle = (low + high) / 2;
        if (getLineStart(middle) <= offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? 0 : low - 1;
}

int32 MultiLineEditField::xOfOffset(int32 offset) const
{
    flush();
    const int32 line = lineOfOffset(offset);
    // Cut off at the line's end, so an offset inside a break has the x of that end.
    return measure(getLineStart(line), std::min(offset, getLineEnd(line)));
}

int32 MultiLineEditField::offsetAt(int32 line, int32 x) const
{
    flush();
    const int32 start = getLineStart(line);
    const int32 end = getLineEnd(line);
    int32 at = start;
    int32 left = 0;
    while (at < end)
    {
        const int32 next = nextPosition(at);
        const int32 right = measure(start, next);
        // The border between two positions is the middle of the character. With characters 10 wide
        // the second one's border is (10 + 20 + 1) / 2 = 15: x 14 gives the position before it, x
        // 15 the one after. An x beyond the line gives its end.
        if (x < (left + right + 1) / 2)
            break;
        at = next;
        left = right;
    }
    return at;
}

int32 MultiLineEditField::getWidestLine() const
{
    ensureLayout();
    return widest;
}

// ---- mouse --------------------------------------------------------------------------------------

void MultiLineEditField::click(int32 offset, int32 clicks, bool extend)
{
    flush();
    offset = snap(offset);
    goalX = -1;
    typingRun = false;
    // A fourth or later click acts like the third.
    clickUnit = std::clamp(clicks, 1, 3);
    if (clickUnit == 1)
    {
        // The fixed point for a following drag: the old anchor when the selection is extended,
        // else the clicked place.
        clickStart = clickEnd = extend ? anchor : offset;
        moveCaret(offset, extend);
        return;
    }
    if (clickUnit == 2)
    {
        clickStart = offset;
        while (clickStart > 0 && isWordCharacter(text[size_t(clickStart - 1)]))
            --clickStart;
        clickEnd = offset;
        while (clickEnd < getLength() && isWordCharacter(text[size_t(clickEnd)]))
            ++clickEnd;
        // No word on either side: the one character after the offset is taken, or nothing at the
        // end of the text.
        if (clickStart == clickEnd)
            clickEnd = nextPosition(offset);
    }
    else
    {
        clickStart = logicalLineStart(offset);
        clickEnd = logicalLineEnd(offset);
        // Takes the line's break in too, so deleting the selection removes the whole line. On the
        // last line there is none and the end stays put.
        clickEnd = nextPosition(clickEnd);
    }
    anchor = clickStart;
    caret = clickEnd;
}

void MultiLineEditField::dragTo(int32 offset)
{
    flush();
    offset = snap(offset);
    // An edit since the click (an undo from the keyboard) may have shortened
    // the text under the clicked range.
    clickStart = snap(clickStart);
    clickEnd = snap(clickEnd);
    if (clickUnit == 1)
    {
        caret = offset;
        anchor = clickStart;
        return;
    }
    int32 from = offset;
    int32 to = offset;
    if (clickUnit == 2)
    {
        while (from > 0 && isWordCharacter(text[size_t(from - 1)]))
            --from;
        while (to < getLength() && isWordCharacter(text[size_t(to)]))
            ++to;
    }
    else
    {
        from = logicalLineStart(offset);
        to = nextPosition(logicalLineEnd(offset));
    }
    // The clicked word or line stays selected whichever way the drag goes. With 10 to 15 clicked,
    // dragging into a word at 2 to 6 puts the anchor at 15 and the caret at 2; dragging into one
    // at 18 to 23 puts them at 10 and 23.
    if (offset < clickStart)
    {
        anchor = clickEnd;
        caret = from;
    }
    else
    {
        anchor = clickStart;
        caret = std::max(to, clickEnd);
    }
}

}  // namespace tw::platform
