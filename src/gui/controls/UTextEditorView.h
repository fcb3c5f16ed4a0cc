#pragma once
#include <memory>

#include "core/FString.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UFont.h"

class CmBuffer;
class UScrollView;
class UTextEditorBuffer;

namespace tw::platform {
class MultiLineEditField;
}

// The framework's multi-line plain-text editor, the skin's "texteditor": a
// control over a UTextEditorValue (whose buffer it fills and reads back) or
// over any other value shown as plain text. While attached to a window the
// text lives in the view's text engine, drawn inside a scroll view that takes
// the view's place, and the model catches up when the view synchronises (on
// focus loss with "sync-on-focus", on detach with "sync-on-detach", when the
// buffer is stored). Offsets, the caret and selections count UTF-16 units.
// While focused it is the controller's edit view: key commands for Find,
// Find Next, Save and the registered editor commands come first, then the
// Edit commands, then the controller's key routing (never for Tab, Left and
// Right), then the text engine. Main thread.
class UTextEditorView : public UControl
{
    CM_CLASS(UTextEditorView, UControl)

public:
    static constexpr int32 kBorder = 0x01;            // "border": a 2-pixel black frame
    static constexpr int32 kWordWrap = 0x02;          // "wordwrap"
    static constexpr int32 kSyncOnDetach = 0x04;      // "sync-on-detach"
    static constexpr int32 kSyncOnFocus = 0x08;       // "sync-on-focus"
    static constexpr int32 kSpellChecking = 0x10;     // no spell checker here: kept, no effect
    static constexpr int32 kNormalScrollBars = 0x20;  // else small scroll bars

    static constexpr int32 kMatchCase = 1;
    static constexpr int32 kWholeWord = 2;

    // Over a new value and buffer of its own.
    UTextEditorView(const URect& frame, int32 style);
    // Over the value (a new UTextEditorValue when null): the skin's editor.
    UTextEditorView(const URect& frame, UValue* value, int32 style);
    // Over a new UTextEditorValue on the buffer.
    UTextEditorView(const URect& frame, UTextEditorBuffer* buffer, int32 style);
    UTextEditorView(const UTextEditorView&) = delete;
    UTextEditorView& operator=(const UTextEditorView&) = delete;
    ~UTextEditorView() override;

    // ---- text and selection: nothing (0, empty) while not attached ----
    void setText(const char* text);
    // The text with its zero (empty: fill size 0); false, `out` unchanged,
    // while not attached or when the text could not be converted.
    bool getText(CmBuffer& out);
    bool getSelectedText(CmBuffer& out);
    void setCaret(int32 offset);
    void setSelection(int32 start, int32 end);
    void getSelection(int32& start, int32& end);
    int32 getSelectionStart();
    // Bytes of UTF-16 text.
    int32 getDataSize();
    // Searches from the selection's start once (no wrapping) and selects the
    // match; a selection that already holds a match is searched after its
    // start, so repeating a search moves on while a longer pattern typed over
    // the same match stays on it.
    bool find(const char* pattern, int32 options);
    bool find();
    void setSearchText(const char* text) { searchText = text ? text : ""; }
    const char* getSearchText() const { return searchText.text(); }
    void setSearchOptions(int32 options) { searchOptions = options; }
    int32 getSearchOptions() const { return searchOptions; }

    void setFont(const UFont& newFont);
    const UFont& getFont() const { return font; }
    // Takes effect when the view is next attached.
    void setBackgroundColor(const UColor& color) { backgroundColor = color; }
    const UColor& getBackgroundColor() const { return backgroundColor; }

    // The bound UTextEditorValue's buffer; null for another value.
    UTextEditorBuffer* getBuffer() const;
    void setBuffer(UTextEditorBuffer* buffer, bool syncFirst);
    void syncFromModel();
    void syncToModel();

    // Offered to the key handling while an editor has the focus.
    static void addEditorCommand(const char* category, const char* name);
    static void removeEditorCommands();
    // Kept for callers that prepare the engine early: nothing to prepare.
    static void initTextEngine() {}

    // The engine while attached (null otherwise), and the scroll view.
    tw::platform::MultiLineEditField* getField() const { return field.get(); }
    UScrollView* getScrollView() const { return scrollView; }
    int32 getLineHeight() const;
    // The text engine's state changed: size, scroll and redraw follow.
    void textChanged(bool revealCaret);

    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onKeyDown(const UKeyCode& key) override;
    bool draw(const URect& rect) override;
    bool drawBackground(const URect& rect) override;
    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool isEditable() const override { return false; }

private:
    void initialize();
    bool performEdit(const char* command);
    bool runKeyCommands(const UKeyCode& key);
    void layoutText();
    URect textArea() const;

    UFont font;
    UColor backgroundColor;
    FString searchText;
    int32 searchOptions = 0;
    std::unique_ptr<tw::platform::MultiLineEditField> field;
    UScrollView* scrollView = nullptr;
    UView* content = nullptr;
};
