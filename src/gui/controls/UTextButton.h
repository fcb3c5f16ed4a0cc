#pragma once
#include "gui/controls/UDialogControl.h"

class UTimer;

// The standard push button with a text (its title is the view's name). It
// draws itself with the theme's push button (normal, small or mini by its
// height), tracks a click itself (pressed while the mouse is inside, a press
// when released inside) and reports a press, or Return while it has the
// focus, by editing its value to the value's maximum. A default button
// pulses: while attached, a 100 ms timer redraws it. Without a value it
// makes its own. Main thread.
class UTextButton : public UDialogControl
{
    CM_CLASS(UTextButton, UDialogControl)

public:
    // An empty frame becomes (0, 0, buttonwidth, buttonheight) of the scheme.
    // The style is kept and copied; it does not change the look.
    UTextButton(const URect& frame, int32 style, UValue* value, const char* title);
    UTextButton();
    UTextButton(const UTextButton&) = delete;
    UTextButton& operator=(const UTextButton&) = delete;
    ~UTextButton() override;

    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool drawBackground(const URect& rect) override;
    bool onActivate(bool state) override;
    bool invalidate(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void setName(const char* title) override;
    // Also invalidates what the old button drew beyond its bounds.
    bool setFrame(const URect& frame, bool redraw = true) override;
    bool onMoved() override;
    bool onSizeChanged(const URect& oldBounds) override;
    // Widens the button to its title (never narrows it); the margins are not
    // used.
    void sizeToContent(int32 marginH, int32 marginV) override;
    bool detached(UView* oldParent) override;
    bool attached(UView* newParent) override;
    void setDefaultButton(bool state) override;
    bool isDefaultButton() const override;
    void setEnabled(bool on) override;

    const char* getTitle() const { return getName().text(); }
    bool hasPulseTimer() const { return pulseTimer != nullptr; }
    double getPulseStart() const { return pulseStart; }

    // The theme's kind for a button rectangle this high: push, small (26) or
    // mini (27).
    static int32 themeKindForHeight(int32 height);

private:
    int32 getThemeState(bool withActivation) const;
    void redrawNow();
    void stopPulse();

    bool isDefault = false;
    bool active = true;
    double pulseStart = 0;
    UTimer* pulseTimer = nullptr;
};
