#pragma once
#include "gui/dialogs/UModalDialog.h"

class UBitmap;
class UFont;
class ULabel;

// The window that shows the application's picture: as the splash during
// start-up, with a status line the start-up work fills ("Initializing: "
// and a text, through UApplication::setSplashText), and as the about box,
// which runs modally until it is clicked. Without a picture it shows the
// application's title in a 300 by 200 window. A click that the contents do
// not take closes it; a drag moves it (the application's window mover).
// The program's application builds it in its showAbout and keeps it as its
// about window. Main thread.
class UAboutDialog : public UModalDialog
{
public:
    static constexpr int32 kPlainWidth = 300;
    static constexpr int32 kPlainHeight = 200;
    // addLabelInset's flags: which edges move inwards.
    static constexpr int32 kInsetLeft = 0x1;
    static constexpr int32 kInsetRight = 0x2;
    static constexpr int32 kInsetTop = 0x10;
    static constexpr int32 kInsetBottom = 0x20;

    // picture may be null; the window keeps its own reference.
    UAboutDialog(bool splash, const char* title, UBitmap* picture, bool framed);
    // The picture from a bitmap resource of the application; a resource
    // that does not load gives the window without a picture.
    UAboutDialog(bool splash, const char* title, int16 pictureResource, bool framed);
    ~UAboutDialog() override;

    const char* getClassName() const override { return "UAboutDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    // The splash shows at once and is drawn now; the about box runs modally
    // and is released when it ends.
    void open();
    bool isSplash() const { return splash; }
    void setStatusLabel(ULabel* label) { statusLabel = label; }
    ULabel* getStatusLabel() const { return statusLabel; }
    // The status line changes and is drawn now.
    void setStatusText(const char* text);
    bool onMouseDown(const UPoint& point) override;

    static ULabel* addLabel(UView* parent, const URect& rect, const char* text, const UFont& font, int32 flags);
    static ULabel* addLabelInset(UView* parent, const char* text, const UFont& font, int32 flags, int32 dx,
                                 int32 dy);

    // The style word a splash or about box gets.
    static uint32 styleFor(bool splash, bool framed);

private:
    void build(UBitmap* picture);
    void placeOnScreen();

    bool splash;
    ULabel* statusLabel = nullptr;
};
