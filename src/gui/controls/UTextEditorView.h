#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UFont.h"

// The multi-line text editor of a skin's "texteditor" element: a control
// over the value whose text it edits, with its own font and background
// colour (the colour takes effect when the view is next attached). Main
// thread.
// TODO: the text-editor work adds the editing itself: the text engine with
// selection, scrolling, word wrap and find, and its buffer value.
class UTextEditorView : public UControl
{
    CM_CLASS(UTextEditorView, UControl)

public:
    UTextEditorView(const URect& frame, UValue* value, int32 style);
    UTextEditorView(const UTextEditorView&) = delete;
    UTextEditorView& operator=(const UTextEditorView&) = delete;
    ~UTextEditorView() override;

    void setFont(const UFont& newFont) { font = newFont; }
    const UFont& getFont() const { return font; }
    void setBackgroundColor(const UColor& color) { backgroundColor = color; }
    const UColor& getBackgroundColor() const { return backgroundColor; }

private:
    UFont font;
    UColor backgroundColor;
};
