#pragma once
#include "gui/views/UWindow.h"

// A document window on the desktop's document plane. Construction creates
// the native window (document class; an empty frame becomes 50, 50, 500,
// 400), makes the default scheme the active one for views built afterwards
// and has the application controller show it as the new front document
// window (the plane holds the creation reference); the window is still
// hidden until UWindow::show. On destruction it gives up its own menu bar
// and releases the native window. Main thread only.
class UDocWindow : public UWindow
{
public:
    UDocWindow(const URect& frame, uint32 style, const char* name);
    // No native window, not on a plane.
    UDocWindow();
    ~UDocWindow() override;

    const char* getClassName() const override { return "UDocWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    bool activate() override;
    bool deactivate() override;
    bool createWindow() override;
};
