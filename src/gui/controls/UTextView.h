#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UFont.h"

// A view that shows a text, broken into lines that fit its width
// (UFormatString), in its font and the scheme's text colour; the text is
// its own copy, or the value's text when it has a string value. The font is
// set after construction. Main thread.
// TODO: the displays layer adds scrolling, selection, the alignment styles
// and the context-menu "Copy" into the application clipboard.
class UTextView : public UControl
{
    CM_CLASS(UTextView, UControl)

public:
    // style 1: the text is drawn top-left aligned and wrapped.
    UTextView(const URect& frame, const char* text, int32 style, UValue* value);
    UTextView(const UTextView&) = delete;
    UTextView& operator=(const UTextView&) = delete;
    ~UTextView() override;

    bool draw(const URect& updateRect) override;

    void setFont(const UFont& newFont);
    const UFont& getFont() const { return font; }
    // The text shown: the value's text for a string value, else the own text.
    void getText(FString& out) const;
    void setText(const char* text);

private:
    FString text;
    UFont font;
};
