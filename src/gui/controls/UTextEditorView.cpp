#include "gui/controls/UTextEditorView.h"

UTextEditorView::UTextEditorView(const URect& frame, UValue* value, int32 style) : UControl(frame, style, value) {}

UTextEditorView::~UTextEditorView() = default;

CmObject* UTextEditorView::clone() const
{
    auto* copy = new UTextEditorView(getFrame(), nullptr, getStyle());
    copy->font = font;
    copy->backgroundColor = backgroundColor;
    return copy;
}
