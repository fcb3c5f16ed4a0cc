#pragma once
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// A single-line edit field of our own: Unicode text with a caret and a
// selection, word moves, one level of undo per typing run, a password mode
// and the clipboard. The framework gives and takes its text in its own
// 8-bit encoding (Mac Roman, Shift-JIS X0213 with a Japanese interface);
// a character that has no form in that encoding is never inserted, so what
// the field holds can always be read back. Keys use the Mac key codes and
// modifier bits of EventCodes.h; handleKey answers whether the field used
// the key. Typed characters come from the key events, which on X11 carry
// what the input method composed (dead keys, compose sequences). Main thread.
class EditField
{
public:
    explicit EditField(uint32 frameworkEncoding);

    // False, the text unchanged, when the bytes are not valid in the
    // framework's encoding.
    bool setFrameworkText(const char* text);
    // The text in the framework's encoding (always representable).
    std::string getFrameworkText() const;
    std::string getUtf8() const;
    // What is drawn: the text, or a bullet per character in password mode.
    std::string getDisplayUtf8() const;
    // The first characters (all with -1) of what is drawn, in the
    // framework's encoding: what a caret or selection edge is measured by.
    std::string getDisplayFrameworkText(int32 characters = -1) const;

    void setPassword(bool state) { password = state; }
    bool isPassword() const { return password; }

    // Positions are in characters; an end of -1 is the end of the text.
    void setSelection(int32 start, int32 end);
    void selectAll() { setSelection(0, -1); }
    int32 getSelectionStart() const { return anchor < caret ? anchor : caret; }
    int32 getSelectionEnd() const { return anchor < caret ? caret : anchor; }
    int32 getCaret() const { return caret; }
    int32 getLength() const { return int32(text.size()); }

    // Replaces the selection with the characters of the UTF-8 text that the
    // framework's encoding can hold (control characters never); answers how
    // many were inserted. Invalid UTF-8 inserts nothing.
    int32 insertText(const char* utf8);
    // Arrows, Home, End, Backspace and Delete (with Shift extending the
    // selection, Option moving by words), Command-Z/X/C/V/A, and plain
    // characters.
    bool handleKey(uint32 keyCode, uint32 modifiers, const char* utf8);

    bool undo();
    bool copy() const;
    bool cut();
    bool paste();

private:
    struct State
    {
        std::u32string text;
        int32 caret;
        int32 anchor;
    };
    bool hasSelection() const { return caret != anchor; }
    void deleteSelection();
    void rememberForUndo(bool typing);
    int32 wordLeft(int32 from) const;
    int32 wordRight(int32 from) const;
    void moveCaret(int32 to, bool extend);
    bool representable(char32_t c) const;

    uint32 encoding;
    std::u32string text;
    int32 caret = 0;
    int32 anchor = 0;
    bool password = false;
    std::vector<State> undoStates;
    bool typingRun = false;
};

// UTF-8 to code points; false for invalid UTF-8 (overlong forms, surrogates
// and values beyond U+10FFFF included).
bool decodeUtf8(const char* utf8, std::u32string& out);
std::string encodeUtf8(const std::u32string& text);
// Code points as UTF-16 units (surrogate pairs beyond U+FFFF).
std::u16string toUtf16(const std::u32string& points);

}  // namespace tw::platform
