#pragma once
#include "core/CmObject.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextDisplay.h"

class UBitmapFont;
class UBrush;
class UFont;
class UIntValue;
class UScrollView;
class UTimer;

// Makes and measures the two text views of a ticker: by default whole-text
// displays in the scheme's font.
class UScrollDisplayDef : public CmObject
{
    CM_CLASS(UScrollDisplayDef, CmObject)

public:
    UScrollDisplayDef() = default;
    virtual UView* createTextView(const URect& frame, UValue* value);
    // The width of the view's text; 0 for a view it did not make.
    virtual int32 getTextWidth(UView* view);
};

// Ticker text in a bitmap font (the font gets a reference).
class UBitmapScrollDisplayDef : public UScrollDisplayDef
{
    CM_CLASS(UBitmapScrollDisplayDef, UScrollDisplayDef)

public:
    explicit UBitmapScrollDisplayDef(UBitmapFont* font);
    ~UBitmapScrollDisplayDef() override;
    UBitmapScrollDisplayDef(const UBitmapScrollDisplayDef&) = delete;
    UBitmapScrollDisplayDef& operator=(const UBitmapScrollDisplayDef&) = delete;

    UBitmapFont* getBitmapFont() const { return bitmapFont; }
    UView* createTextView(const URect& frame, UValue* value) override;
    int32 getTextWidth(UView* view) override;

private:
    UBitmapFont* bitmapFont = nullptr;
};

// A text display that always draws its whole text, never shortened.
class UFullTextDisplay : public UTextDisplay
{
    CM_CLASS(UFullTextDisplay, UTextDisplay)

public:
    UFullTextDisplay(const URect& frame, int32 style, UValue* value, const char* name, int32 textExtent);
    ~UFullTextDisplay() override;
    UFullTextDisplay(const UFullTextDisplay&) = delete;
    UFullTextDisplay& operator=(const UFullTextDisplay&) = delete;

    void drawText(UDrawPort& port, const URect& rect) override;
};

// A ticker: the bound value's text moves sideways on a timer, endlessly and
// without a seam, because it is laid out twice in a row in a horizontally
// scrolled container. A click stops or restarts it, a drag moves the text
// by hand (wrapping around the period), and mode 1 of the mode value makes
// one fast pass that stops at the text's start. Main thread.
class UScrollDisplay : public UControl
{
    CM_CLASS(UScrollDisplay, UControl)

public:
    static constexpr int32 kSinglePass = 1;
    // The shortest timer period: a missing rate must not make a busy timer.
    static constexpr int32 kFloorPeriod = 10;

    // Null arguments get their defaults: a whole-text definition, a 0..1
    // mode value, a string value. The definition's reference passes to the
    // display; the values get one.
    UScrollDisplay(const URect& frame, UValue* textValue, uint32 scrollStyle, UScrollDisplayDef* definition,
                   UIntValue* modeValue, const char* name);
    ~UScrollDisplay() override;
    UScrollDisplay(const UScrollDisplay&) = delete;
    UScrollDisplay& operator=(const UScrollDisplay&) = delete;

    void setRunning(bool on);
    bool isRunning() const { return running; }
    int32 getMode() const;
    void setMode(int32 mode);
    void setBackground(const UBrush& brush);
    void setFont(const UFont& font);

    int32 getGap() const { return gap; }
    void setGap(int32 pixels) { gap = pixels; }
    int32 getStep() const { return step; }
    void setStep(int32 pixels) { step = pixels; }
    int32 getRate() const { return rate; }
    void setRate(int32 milliseconds) { rate = milliseconds; }
    // The timer's period for the rate and mode, never below kFloorPeriod.
    int32 getTimerPeriod() const;

    int32 getPosition() const;
    // The wrap period: the second copy's left edge.
    int32 getWrapPeriod() const;
    UView* getFirstText() const { return firstText; }
    UView* getSecondText() const { return secondText; }
    UScrollView* getScrollView() const { return scrollView; }
    UIntValue* getScrollValue() const { return scrollValue; }
    UScrollDisplayDef* getDefinition() const { return definition; }
    // The position a drag by dx pixels from start reaches, wrapped into the
    // period; 0 when there is no period.
    static int32 dragPosition(int32 start, int64 dx, int32 period);

    void layout();

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    bool isEditable() const override { return false; }

private:
    void setPosition(int32 position);
    // Mode 1 starts where the text's end has just left the display.
    void startSinglePass();

    int32 gap = 10;
    int32 step = 1;
    int32 rate = 150;
    bool running = false;
    UIntValue* modeValue = nullptr;
    UScrollView* scrollView = nullptr;
    UIntValue* scrollValue = nullptr;
    UView* firstText = nullptr;
    UView* secondText = nullptr;
    UView* container = nullptr;
    UTimer* timer = nullptr;
    UScrollDisplayDef* definition = nullptr;
    uint32 scrollStyle = 0;
};
