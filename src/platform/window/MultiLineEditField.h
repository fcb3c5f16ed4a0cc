#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The multi-line text engine of the framework's text editor: UTF-16 text
// with a caret and a selection counted in UTF-16 units (never inside a
// surrogate pair), line layout with or without wrapping, navigation keys,
// undo and redo (a run of typing is one step, every other edit one step of
// its own), find, and the clipboard. Return inserts CR; CR, LF and CR LF each
// end a line, and the text set is the text read back, breaks and all. The
// framework gives and takes its text in its own 8-bit encoding (Mac Roman,
// Shift-JIS X0213 with a Japanese interface); a character that has no form
// there is never inserted. Keys use the Mac key codes and modifier bits of
// EventCodes.h. The clipboard holds UTF-8 text: a paste gets CR line breaks,
// a copy LF ones. Widths come from the measure the owner sets (one pixel per
// unit until then). Main thread.
class MultiLineEditField
{
public:
    // Width in pixels of a run of units (a whole line or a part of one).
    using Measure = std::function<int32(const char16_t* units, int32 count)>;

    explicit MultiLineEditField(uint32 frameworkEncoding);

    // False, everything unchanged, when the bytes are not valid in the
    // framework's encoding. Undo history and selection start afresh (the
    // caret at the start).
    bool setFrameworkText(const char* text);
    // False, `out` unchanged, when the text has no form in the encoding.
    bool getFrameworkText(std::string& out) const;
    bool getFrameworkText(int32 start, int32 end, std::string& out) const;
    // The whole text as given, undo history cleared.
    void setText(std::u16string units);
    const std::u16string& getText() const
    {
        flush();
        return text;
    }
    int32 getLength() const { return int32(text.size() + pending.size()); }
    std::string getUtf8(int32 start, int32 end) const;

    // An end of -1 (or beyond the text) is the end of the text; the caret
    // goes to the end, the anchor to the start. Offsets inside a surrogate
    // pair move to its start.
    void setSelection(int32 start, int32 end);
    void selectAll() { setSelection(0, -1); }
    int32 getSelectionStart() const { return anchor < caret ? anchor : caret; }
    int32 getSelectionEnd() const { return anchor < caret ? caret : anchor; }
    int32 getCaret() const { return caret; }
    int32 getAnchor() const { return anchor; }
    bool hasSelection() const { return caret != anchor; }

    // Typing: replaces the selection with what the encoding can hold of the
    // UTF-8 text (LF and CR LF become CR; control characters other than CR
    // and tab are dropped); answers how many units were inserted.
    int32 insertUtf8(const char* utf8, bool typing = true);
    // The keys of the navigation table in docs/layers/platform.md, the edit
    // keys (Command-Z, Shift-Command-Z and Command-Y, X, C, V, A) and plain
    // characters; answers whether the field used the key.
    bool handleKey(uint32 keyCode, uint32 modifiers, const char* utf8);

    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }
    bool undo();
    bool redo();
    bool copy() const;
    bool cut();
    // False when the clipboard holds no text.
    bool paste();
    bool canPaste() const;
    // Deletes the selection as one edit; false when nothing is selected.
    bool clear();

    // Searches [from, end of text) once; true with the match's range.
    bool find(std::u16string_view pattern, bool matchCase, bool wholeWord, int32 from, int32& start,
              int32& end) const;

    // ---- layout -------------------------------------------------------------------------------
    // Wraps at `width` pixels (0: no wrapping) measured by `measure`.
    void setLayout(int32 width, Measure measure);
    // Lines a page key moves (at least 1).
    void setPageLines(int32 lines) { pageLines = lines < 1 ? 1 : lines; }
    int32 countLines() const;
    // The line's first unit and the end of its text (before its break).
    int32 getLineStart(int32 line) const;
    int32 getLineEnd(int32 line) const;
    int32 lineOfOffset(int32 offset) const;
    int32 xOfOffset(int32 offset) const;
    int32 offsetAt(int32 line, int32 x) const;
    // The widest line in pixels.
    int32 getWidestLine() const;

    // A click at an offset: one click places the caret (extends with
    // `extend`), two select the word, three the line; a drag then extends in
    // the same unit.
    void click(int32 offset, int32 clicks, bool extend);
    void dragTo(int32 offset);

private:
    struct Step
    {
        int32 at;
        std::u16string removed;
        std::u16string inserted;
        int32 anchorBefore;
        int32 caretBefore;
    };
    void replace(int32 start, int32 end, std::u16string_view units, bool typing);
    // Typing goes into `pending` at `pendingAt`, merged into the text by
    // flush() before anything reads it: a run of keys costs no move of the
    // text behind the caret, and the line table follows it in place.
    void insertTyped(int32 at, std::u16string_view units);
    void flush() const;
    char16_t unitAt(int32 offset) const;
    void shiftLines(int32 fromLine, int32 by) const;
    void settleShift() const;
    void apply(int32 at, size_t removeCount, std::u16string_view units);
    bool representable(char32_t c) const;
    std::u16string acceptable(const std::u16string& units) const;
    int32 snap(int32 offset) const;
    int32 previousPosition(int32 offset) const;
    int32 nextPosition(int32 offset) const;
    int32 wordLeft(int32 from) const;
    int32 wordRight(int32 from) const;
    int32 logicalLineStart(int32 offset) const;
    int32 logicalLineEnd(int32 offset) const;
    void moveCaret(int32 to, bool extend);
    void moveVertically(int32 lines, bool extend);
    bool deleteKey(bool backward, bool word);
    void ensureLayout() const;
    int32 measure(int32 start, int32 end) const;

    uint32 encoding;
    mutable std::u16string text;
    mutable std::u16string pending;
    mutable int32 pendingAt = -1;
    // The line the pending units lie in while typing goes on (-1: look it up).
    mutable int32 typedLine = -1;
    int32 caret = 0;
    int32 anchor = 0;
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    bool typingRun = false;
    // The x a run of up and down moves keeps to (-1: none).
    int32 goalX = -1;
    // Click unit of a drag: 1 character, 2 word, 3 line; the range clicked.
    int32 clickUnit = 1;
    int32 clickStart = 0;
    int32 clickEnd = 0;

    int32 wrapWidth = 0;
    int32 pageLines = 10;
    Measure measurer;
    mutable bool layoutValid = false;
    mutable std::vector<int32> lineStarts;
    mutable std::vector<int32> lineEnds;
    // Lines from shiftFrom on start and end shiftBy units later than the
    // table says (a run of typing moves them once, when it settles).
    mutable int32 shiftFrom = 0;
    mutable int32 shiftBy = 0;
    mutable int32 widest = 0;
    mutable signed char asciiRepresentable[128] = {};
};

}  // namespace tw::platform
