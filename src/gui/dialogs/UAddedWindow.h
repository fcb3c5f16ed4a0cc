#pragma once
#include "gui/views/UWindow.h"

// A framework view inside a native window the framework did not make: the
// custom area of the file dialog. The window never creates, shows, moves or
// disposes a native window; its owner lends it one (setWindowRef) and then
// shows it. It draws no background of its own (the dialog does) and its
// drawing is deferred, so it draws when the owner passes it the dialog's
// update. At most one exists at a time; while it does, the desktop's
// lookup of the window under a point answers it for the lent native window.
// Main thread.
class UAddedWindow : public UWindow
{
public:
    // Takes a reference to the view, which fills the window.
    explicit UAddedWindow(UView* view);
    UAddedWindow(const UAddedWindow&) = delete;
    UAddedWindow& operator=(const UAddedWindow&) = delete;
    ~UAddedWindow() override;

    const char* getClassName() const override { return "UAddedWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    // The view hears the message first (with this window's scheme current);
    // what it does not take goes to the window.
    int32 notify(FMessage* message) override;
    // False without a native window; shows the view tree once.
    bool show() override;
    // The dialog colour scheme.
    UScheme* getScheme() override;

    // The owner's native window, lent (null takes it back).
    void setWindowRef(WindowRef window) { windowRef = window; }
    UView* getCustomView() const { return customView; }

    // The added window that exists, or null.
    static UAddedWindow* getCurrent();

private:
    UView* customView = nullptr;
};
