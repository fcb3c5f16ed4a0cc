#pragma once
#include "gui/views/UWindow.h"

// A non-modal dialog: shares the document plane with document windows but
// always paints the theme's dialog background (style 0x40000) and its views
// see the dialog scheme. Construction creates the native window (document
// class), has the application controller show it like a document window and
// makes the dialog scheme the active one for views built afterwards. Its
// activation reaches its views only: no "MsgWindowOnActivate", no child
// windows following, and it never becomes the controller's active window.
// Messages its own controller leaves unhandled go on to its parent window
// (except "ContextMenu"). Main thread only.
class UDialog : public UWindow
{
public:
    UDialog(const URect& frame, uint32 style, const char* name);
    // No native window, not on a plane.
    UDialog();
    ~UDialog() override;

    const char* getClassName() const override { return "UDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    UScheme* getScheme() override;
    bool activate() override;
    bool deactivate() override;
    bool createWindow() override;
    int32 notify(FMessage* message) override;

    // The application's dialog scheme (the pointer only; the application
    // keeps the reference). Without one the default scheme answers.
    static UScheme* getDialogScheme();
    static void setDialogScheme(UScheme* scheme);
};
