#pragma once
#include "gui/views/UView.h"

class FMessage;
struct UKeyCode;
class UValue;
class UDrawPort;
class UWindow;

// The base of every control: a view bound to exactly one value, which is its
// model. The control holds one reference on the value and is its dependent:
// a change of the value redraws it and carries the value's enabled state
// over to the view; a dying value is forgotten and replaced by a fresh 0 to
// 100 integer value. The wheel edits the value, a modifier click (the
// "Controls" group's "Reset to Default Value") resets it to its default.
// The style word is kept for the control kinds. Main thread.
class UControl : public UView
{
    CM_CLASS(UControl, UView)

public:
    // A null value binds a new UIntValue(0, 100); a given one gets a
    // reference. The view's enabled state follows the value's.
    UControl(const URect& frame, const char* name, UValue* value);
    // The standard controls' form: a style word, and a plain switch value
    // (0 or 1) of the control's own when none is given.
    UControl(const URect& frame, int32 style, UValue* value, const char* name = nullptr);
    // A new UIntValue(min, max) at initial.
    UControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max);
    // A new UIntDefValue(min, max, defaultValue) at initial.
    UControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max, int32 defaultValue);
    // Bound to a UIntValue(0, 100) it does not listen to, until setValue.
    UControl();
    UControl(const UControl&) = delete;
    UControl& operator=(const UControl&) = delete;
    ~UControl() override;

    // The bound value, lent; never null.
    UValue* getValue() const { return value; }

    // ---- the control's operations ----
    // Rebinds; null binds a new UIntValue(0, 100). While attached, the new
    // value's dependents hear of it in the next pass of the main loop.
    virtual void setValue(UValue* newValue);
    virtual void setDefaultButton(bool state);
    virtual bool isDefaultButton() const;
    virtual void setControlValue(int32 state);
    virtual int32 getControlValue() const;
    virtual int32 getControlMin() const;
    virtual void setControlMin(int32 min);
    virtual int32 getControlMax() const;
    virtual void setControlMax(int32 max);
    virtual int32 limitControlValue(int32 state) const;
    // The value's enabled state, then the view's.
    void setEnabled(bool on) override;
    virtual bool isEnabled() const;
    // The owner is not counted.
    virtual void setController(CmObject* owner, int32 tag);
    virtual void setTag(int32 tag);
    virtual int32 getTag() const;
    // Controls that only show their value answer false.
    virtual bool isEditable() const;
    virtual bool getShortcut(UKeyCode& out) const;
    virtual void setStyle(int32 newStyle) { style = newStyle; }
    virtual int32 getStyle() const { return style; }

    // The value's change (1) redraws, its death (2) is forgotten.
    void update(CmObject* subject, int32 code) override;
    // "Wheel" steps the value; everything else is not handled.
    int32 notify(FMessage* message) override;
    // The window controller's object may answer "GetToolTip" with 1.
    void getToolTip(FString& text) override;

    // A primary-button click with exactly the reset modifiers resets a value
    // that has a default; answers whether it did.
    bool tryResetToDefault();
    // Tells the value's owner, when it listens, of a modified click.
    void sendModifierClick();
    // Registers the "Controls" edit-modifier group; runs at start-up.
    static bool registerEditModifiers();

    // The edit-modifier group and entry of the reset click.
    static constexpr const char* kModifierGroup = "Controls";
    static constexpr const char* kResetEntry = "Reset to Default Value";

protected:
    // The window the control is in, or null.
    UWindow* getControlWindow();
    // The view's own enabled state, as the value's changes set it; text
    // displays redraw their title here.
    virtual void setViewEnabled(bool on);
    // Widens the frame to needed pixels, never narrowing it: attached to the
    // left edge only it grows to the right, to the right edge only to the
    // left, else about its centre; through the parent's placeSubView, or
    // setFrame without a redraw when there is no parent.
    void widenFrameTo(int32 needed);
    // A black dotted frame through the port, its four sides drawn clockwise
    // from the top-left corner (a focus ring).
    static void drawDottedFrame(UDrawPort& port, const URect& rect, bool antialias);

private:
    void bind(UValue* newValue);
    void unbind();

    UValue* value = nullptr;
    int32 style = 0;
};
