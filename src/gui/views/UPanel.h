#pragma once
#include "gui/views/UWindow.h"

// A floating tool window on the desktop's panel plane. Construction creates
// the native window (floating class, hidden while the application is
// suspended), always with a collapse box, names an unnamed panel "Panel" and
// hands it to the application controller, which puts it on the panel plane
// holding the creation reference; the panel is still hidden (show it with
// UWindow::show). Its views see the default colour scheme. Main thread only.
class UPanel : public UWindow
{
public:
    UPanel(const URect& frame, uint32 style, const char* name);
    // No native window, not on a plane.
    UPanel();
    ~UPanel() override;

    const char* getClassName() const override { return "UPanel"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    UScheme* getScheme() override;
    bool activate() override;
    bool deactivate() override;
    bool createWindow() override;
};
