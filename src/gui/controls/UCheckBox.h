#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"

class UDrawPort;

// The base of check boxes: a box and a title beside it, sized to them.
// Main thread.
class UCheckBoxBase : public UControl
{
    CM_CLASS(UCheckBoxBase, UControl)

public:
    UCheckBoxBase(const URect& frame, UValue* value, const char* title);
    UCheckBoxBase(const UCheckBoxBase&) = delete;
    UCheckBoxBase& operator=(const UCheckBoxBase&) = delete;
    ~UCheckBoxBase() override;

    // The width becomes the box size + 1, plus the title's width in the
    // dialog scheme's label font + 10 when there is a title; the left edge
    // stays.
    virtual void sizeToContent();
    void sizeToContent(int32, int32) override { sizeToContent(); }
    const char* getTitle() const { return title.text(); }
    // The side of the box in pixels.
    int32 getBoxSize();

protected:
    FString title;
};

// The themed check box: the box (checked while the value is not at its
// minimum), the title beside it; a click inside toggles the value, Space and
// Return too. Without a value it makes a plain switch value of its own.
// Main thread.
// TODO: the check boxes add the mixed state, the scheme's check-box bitmaps
// and the focus ring.
class UCustomCheckBox : public UCheckBoxBase
{
    CM_CLASS(UCustomCheckBox, UCheckBoxBase)

public:
    UCustomCheckBox(const URect& frame, UValue* value, const char* title);

    bool draw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool isChecked() const;

private:
    void toggle();
};

// The standard check box the colour scheme hands out: a themed check box
// whose width always follows its title. Main thread.
class UCheckBox : public UCustomCheckBox
{
    CM_CLASS(UCheckBox, UCustomCheckBox)

public:
    UCheckBox(const URect& frame, UValue* value, const char* title);
    UCheckBox(const UCheckBox&) = delete;
    UCheckBox& operator=(const UCheckBox&) = delete;
    ~UCheckBox() override;
};
