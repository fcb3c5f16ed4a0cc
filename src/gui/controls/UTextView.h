#pragma once
#include "core/FString.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"

class UValue;

// A view that shows a text laid out over several lines (UFormatString) in its
// font with an alignment. The text is the view's name; bound to a value it
// shows the value's text and follows its changes. With kEditable the context
// menu offers "Copy" and a click edits the text in a modal text editor dialog,
// after which the edit listener hears "Text Edit". The view draws no
// background of its own. Main thread.
class UTextView : public UView
{
    CM_CLASS(UTextView, UView)

public:
    // Style bits 0 and 1 are the horizontal alignment (1 left, 2 right,
    // 0 and 3 centred); 0x10 top, 0x20 from the bottom, 0x40 word wrap go to
    // the layout (any of them but 0x20 puts the text at the top, none centres
    // it vertically).
    static constexpr int32 kEditable = 0x1000;
    static constexpr int32 kShortened = 0x2000;
    // A word wider than the view is broken where the width ends instead of
    // running past it (the layout's own flag of that name).
    static constexpr int32 kBreakLongWords = 0x10000;

    // The view takes a reference to the value (may be null) and shows its
    // text at once.
    UTextView(const URect& frame, const char* text, int32 style, UValue* value);
    UTextView();
    UTextView(const UTextView&) = delete;
    UTextView& operator=(const UTextView&) = delete;
    ~UTextView() override;

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    // A different text is set and shown at once; an equal one changes nothing.
    void setName(const char* text) override;
    bool onSizeChanged(const URect& oldBounds) override;
    // Copies the font; no redraw.
    virtual void setFont(const UFont& newFont);

    // The object told "Text Edit" (object "TextView") after the user edited
    // the text; not counted, so its owner clears it before it goes.
    void setEditListener(CmObject* listener) { editListener = listener; }

    const UFont& getFont() const { return font; }
    int32 getStyle() const { return style; }
    UValue* getValue() const { return value; }

private:
    // The flags the layout takes: the low 16 bits without kEditable, and
    // kBreakLongWords.
    int32 getLayoutFlags() const { return style & (0xFFFF | kBreakLongWords) & ~kEditable; }

    UFont font;
    int32 style = 0;
    // Told "Text Edit" after an edit; not counted.
    CmObject* editListener = nullptr;
    UValue* value = nullptr;
};
