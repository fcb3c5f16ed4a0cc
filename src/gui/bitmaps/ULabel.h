#pragma once
#include "core/FString.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"

// A view that shows one line of text (its name) in the scheme's label font
// and label colour, or in a font of its own. alignment takes the
// UDrawDevice alignment bits; flag kSizeToText makes the view as large as
// its text on construction and whenever the text changes. Main thread.
// TODO: the bitmaps layer adds multi-line and clipped texts, shadows and
// the label's skin attributes.
class ULabel : public UView
{
    CM_CLASS(ULabel, UView)

public:
    static constexpr int32 kSizeToText = 0x1;

    ULabel(const URect& frame, const char* text, int32 alignment, int32 flags);
    ~ULabel() override;

    bool draw(const URect& updateRect) override;
    // The text is the view's name.
    void setName(const char* text) override;
    void sizeToContent(int32 marginH, int32 marginV) override;
    void setFont(const UFont& newFont);
    // The scheme's label font until a font of its own is set.
    const UFont& getFont();
    int32 getAlignment() const { return alignment; }

private:
    UFont font;
    bool ownFont = false;
    int32 alignment;
    int32 labelFlags;
};
