#pragma once
#include "gui/controls/UCheckBoxBase.h"

class UBitmap;

// The theme's check box. Main thread.
class UCustomCheckBox : public UCheckBoxBase
{
    CM_CLASS(UCustomCheckBox, UCheckBoxBase)

public:
    UCustomCheckBox(const URect& frame, UValue* value, const char* title);
    void drawBox(UDrawPort& port) override;
    int32 getBoxWidth() override;
};

// The theme's radio button: a click only switches it on. Main thread.
class UCustomRadioButton : public UCheckBoxBase
{
    CM_CLASS(UCustomRadioButton, UCheckBoxBase)

public:
    UCustomRadioButton(const URect& frame, UValue* value, const char* title);
    void drawBox(UDrawPort& port) override;
    int32 getBoxWidth() override;
};

// A 13-pixel square drawn by the scheme with a cross while on. Answers as a
// UCheckBoxBase and clones into one. Main thread.
class UCrossBox : public UCheckBoxBase
{
public:
    static constexpr int32 kCrossBoxSize = 13;
    UCrossBox(const URect& frame, UValue* value, const char* title);
    void drawBox(UDrawPort& port) override;
    int32 getBoxWidth() override;
};

// A box drawn from a bitmap of six frames stacked top to bottom: off, off
// pressed, off disabled, on, on pressed, on disabled. Keeps a reference to
// the bitmap; without one only the title shows. Answers as a UCheckBoxBase
// and clones into one. Main thread.
class UBitmapCheckBox : public UCheckBoxBase
{
public:
    UBitmapCheckBox(const URect& frame, UValue* value, const char* title, UBitmap* bitmap);
    UBitmapCheckBox(const UBitmapCheckBox&) = delete;
    UBitmapCheckBox& operator=(const UBitmapCheckBox&) = delete;
    ~UBitmapCheckBox() override;
    void drawBox(UDrawPort& port) override;
    int32 getBoxWidth() override;
    bool redraw(const URect& rect) override;
    // The frame shown now (0 to 5).
    int32 getFrameIndex() const;

private:
    UBitmap* bitmap = nullptr;
};

// The bitmap box with radio behaviour.
class UBitmapRadioButton : public UBitmapCheckBox
{
public:
    UBitmapRadioButton(const URect& frame, UValue* value, const char* title, UBitmap* bitmap);
};
