#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UView;

// The class-wide cross-hair settings as a program starts with them.
struct UCrossHairSettings
{
    bool enabled = false;
    int32 maskWidth = 2;          // half-width of the mask band
    uint32 maskColor = 0xFFFFFF;  // 0x00RRGGBB
    uint32 lineColor = 0x000000;
    int32 lineStyle = 2;  // 0 solid, else dotted
};

// The cross-hair: a vertical and a horizontal line through a point, each
// across the visible part of a view, over a wider band of a mask colour, so
// that objects can be lined up by eye. It draws straight into its view: a
// change invalidates the strips it covers and redraws the window at once,
// and the view's drawing calls draw for what it repaints. Moving along one
// axis leaves the strip of the line that stays alone and repairs that line
// where the erased strip crossed it. The class-wide settings (the user's
// preference, see UCrossHairPreference) give the looks; a cursor takes them
// once in updateFromPreferences. The view is not retained. Main thread only.
class UCrossHairCursor : public CmObject
{
    CM_CLASS(UCrossHairCursor, CmObject)

public:
    // Option: the vertical line only (how the other viewers of an edit unit
    // mirror the cross-hair under the mouse).
    static constexpr int32 kVerticalOnly = 0x1;
    // Redraw modes: leave the horizontal strip, leave the vertical strip,
    // invalidate only.
    static constexpr int32 kKeepHorizontal = 0x1;
    static constexpr int32 kKeepVertical = 0x2;
    static constexpr int32 kInvalidateOnly = 0x4;

    UCrossHairCursor(UView* view, int32 option);
    UCrossHairCursor(const UCrossHairCursor&) = delete;
    UCrossHairCursor& operator=(const UCrossHairCursor&) = delete;

    virtual void updateFromPreferences();
    virtual void show();
    virtual void hide();
    virtual void moveTo(const UPoint& point);
    // Paints the part of the cross-hair that meets the update rectangle
    // (view coordinates); called from the view's drawing.
    virtual void draw(const URect& updateRect);
    virtual void getStrips(URect& horizontal, URect& vertical);
    virtual void redraw(int32 mode);

    bool isShown() const { return (state & kShown) != 0; }
    bool isVerticalOnly() const { return (option & kVerticalOnly) != 0; }
    // A mirrored cross-hair shows its vertical line only.
    bool isMirrored() const { return isVerticalOnly(); }
    const UPoint& getPoint() const { return position; }
    UView* getView() const { return view; }
    const UPen& getPen() const { return pen; }
    const UBrush& getBrush() const { return brush; }
    int32 getCursorMaskWidth() const { return maskWidth; }

    // ---- the class-wide settings ----
    static bool isEnabled() { return settings.enabled; }
    static void setEnabled(bool on) { settings.enabled = on; }
    static int32 getMaskWidth() { return settings.maskWidth; }
    static void setMaskWidth(int32 width) { settings.maskWidth = width; }
    // Colours as 0x00RRGGBB.
    static uint32 getMaskColor() { return settings.maskColor; }
    static void setMaskColor(uint32 color) { settings.maskColor = color & 0xFFFFFF; }
    static uint32 getLineColor() { return settings.lineColor; }
    static void setLineColor(uint32 color) { settings.lineColor = color & 0xFFFFFF; }
    // 0 solid, any other value dotted.
    static int32 getLineStyle() { return settings.lineStyle; }
    static void setLineStyle(int32 style) { settings.lineStyle = style; }
    // Back to the values a program starts with.
    static void resetSettings() { settings = Settings{}; }
    // Whether the rectangle meets either strip (touching edges count).
    static bool touchesStrips(const URect& horizontal, const URect& vertical, const URect& rect);

private:
    static constexpr int32 kShown = 0x1;

    using Settings = UCrossHairSettings;
    static inline Settings settings;

    // n made even by its remainder, which takes n's sign: for coordinates
    // not below zero, down (evenBelow) or up (evenAbove).
    static int32 evenBelow(int32 n) { return n - n % 2; }
    static int32 evenAbove(int32 n) { return n + n % 2; }

    UPoint position;
    UView* view;
    int32 state = 0;
    int32 updateMode = 0;
    int32 option;
    UPen pen;
    UBrush brush;
    int32 maskWidth = 0;
};
