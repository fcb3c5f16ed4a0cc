#pragma once
#include "gui/dialogs/UWindowFactory.h"
#include "gui/views/UPanel.h"

// The small floating window "Devices" with one button per device panel of
// the studio, at the right edge of the desktop: button i (tag 1000 + i)
// opens, brings to the front or closes panel i. The studio builds a new
// strip whenever its panel list changes, so the buttons match the list.
// Built and shown by the constructor. Main thread.
class PPanelStrip : public UPanel
{
public:
    static constexpr int32 kFirstButtonTag = 1000;

    PPanelStrip();
    PPanelStrip(const PPanelStrip&) = delete;
    PPanelStrip& operator=(const PPanelStrip&) = delete;

    const char* getClassName() const override { return "PPanelStrip"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    // A button's value (tag 1000 + i) toggles panel i of the studio.
    void update(CmObject* changedObject, int32 code) override;
};

// The window factory of the panel strip, so that window layouts keep it:
// its window is the desktop's strip, made when there is none. One instance,
// made with the studio's first panel (ensure) and kept by the window
// manager.
class PPanelStripFactory : public UWindowFactory
{
    CM_CLASS(PPanelStripFactory, UWindowFactory)

public:
    PPanelStripFactory() = default;
    PPanelStripFactory(const PPanelStripFactory& other) = default;

    const char* getFactoryID() override { return "PPanelStrip"; }
    bool isFactoryOf(UWindow* window) override { return window && window->isA("PPanelStrip"); }
    bool isLayoutWindow(UWindow* window, int32) override { return isFactoryOf(window); }
    UWindow* createWindow(int32 context) override;

    // Makes the one factory unless it exists.
    static void ensure();
};
