#pragma once
#include "gui/views/UDocWindow.h"

class VstPlug;
struct UKeyCode;

namespace tw::platform {
class EventHandlerRecord;
class NativeView;
}  // namespace tw::platform

// The document window in which the instrument's editor draws itself: the
// application's main window. The plug-in's openEditor makes it and hands
// its native window (on a display, the X11 window below the menu strip) to
// the editor; the editor's own window inside it becomes a foreign child
// view, and when that view changes size the window changes by as much. An
// editor opened again (the instrument opened anew) leaves a new view in
// place of the old one: the window follows the view that stays.
// The window gives the editor idle time, keys and the mouse wheel, carries
// the plug-in's product name as its title and the bundle's icon, and draws
// nothing of its own over the editor. Closing it asks first, closes the
// editor and ends the program. Main thread only.
class VstPlugEditorWind : public UDocWindow
{
public:
    static constexpr uint32 kEditorWindowStyle = 218;
    // The wheel reaches the plug-in as this vendor-specific call
    // (index 'qzCA', value 'Whee').
    static constexpr int32 kWheelIndex = int32(0x717A4341);
    static constexpr intptr_t kWheelValue = intptr_t(0x57686565);

    // The plug-in is not owned; the native window is made at once.
    VstPlugEditorWind(const URect& frame, VstPlug* plug, const char* title);
    ~VstPlugEditorWind() override;

    const char* getClassName() const override { return "VstPlugEditorWind"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // "Wheel" with "Distance" goes to the plug-in; everything else (and a
    // wheel the plug-in threw on) to the window.
    int32 notify(FMessage* message) override;
    // Starts following the editor's view (now, or once it joins) and the
    // views that take its place, then shows.
    bool show() override;
    // effEditKeyDown; handled when the plug-in answers above 0.
    bool onKeyDown(const UKeyCode& key) override;
    // effEditIdle.
    void onIdle(int64 ticks) override;
    // Asks "Do you want to quit %s?" unless quitting is already agreed.
    bool canClose() override;
    // The plug-in's editor closed (VstPlug::closeInstrumentEditor) when the
    // plug-in still has this window (the plug-in then forgets it), the
    // window's own close, then the program quits. The window follows no
    // view from then on.
    void close() override;
    // The editor draws the content: the window marks itself drawn, nothing more.
    bool drawWindow(const URect& rect) override;

    VstPlug* getPlug() const { return plug; }
    // The editor's view the window follows; null until there is one.
    tw::platform::NativeView* getEditorView() const { return editorView; }

    // The plug-in's modifier bits from the frame's (shift 1, option 2,
    // control 4, command 8).
    static int32 toVstModifiers(uint8 frameModifiers);

    // The application answers whether quitting is already agreed (the user
    // confirmed Quit), so that closing the window does not ask again.
    using QuitConfirmedQuery = bool (*)();
    static void setQuitConfirmedQuery(QuitConfirmedQuery query);

    // Follows this view's size from now on in place of the one followed
    // so far (null: none).
    void followEditorView(tw::platform::NativeView* view);

private:
    // Lets go of the editor's view and stops hearing of the content's views.
    void stopFollowing();

    VstPlug* plug = nullptr;
    // Held by the content view; let go of before it leaves the content.
    tw::platform::NativeView* editorView = nullptr;
    tw::platform::EventHandlerRecord* editorViewHandler = nullptr;  // its size changes
    tw::platform::EventHandlerRecord* contentHandler = nullptr;     // views joining and leaving
};
