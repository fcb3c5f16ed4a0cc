#pragma once
#include "core/FString.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"

// A view that shows one line of static text (its name) in its font: at
// construction the label font of the active scheme in the scheme's label
// colour. alignment is UDrawDevice::drawString's word (low nibble 1 left, 2
// right, else centred; 0x10 top, 0x20 bottom, else centred; 0x40 passed on).
// Flag kSizeToText makes the frame fit the text whenever the text or the
// font changes, keeping the aligned edges. Main thread only.
class ULabel : public UView
{
    CM_CLASS(ULabel, UView)

public:
    static constexpr int32 kSizeToText = 0x1;

    ULabel();
    ULabel(const URect& frame, const char* text, int32 alignment, int32 flags);
    ~ULabel() override;

    bool draw(const URect& updateRect) override;
    // Nothing happens for the same text; otherwise the label is resized
    // (kSizeToText) and invalidated.
    void setName(const char* text) override;
    // The frame that fits the text (margins unused); nothing for no text.
    void sizeToContent(int32 marginH, int32 marginV) override;
    bool onSizeChanged(const URect& oldBounds) override;
    // Resizes with kSizeToText; does not invalidate.
    virtual void setFont(const UFont& newFont);
    const UFont& getFont() const { return font; }
    int32 getAlignment() const { return alignment; }
    int32 getFlags() const { return labelFlags; }

private:
    UFont font;
    int32 alignment = 0;
    int32 labelFlags = 0;
};

// A label that blinks while setBlinking(true): an idle handler of the
// application controller, hidden for the first half of every period of the
// millisecond clock and shown for the rest. Its class-name tests and clones
// are those of a ULabel.
class UBlinkLabel : public ULabel
{
public:
    UBlinkLabel(const URect& frame, const char* text, int32 alignment, int32 flags);
    ~UBlinkLabel() override;

    int32 notify(FMessage* message) override;
    // Off shows the label again.
    void setBlinking(bool on);
    bool isBlinking() const { return blinking; }

private:
    bool blinking = false;
    int32 period = 500;
};
