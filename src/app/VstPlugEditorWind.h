#pragma once
#include "gui/views/UWindow.h"

class VstPlug;

// The document window in which the instrument's editor draws itself: the
// application's main window. The plug-in's openEditor makes it and hands
// its native window to the editor; closing it closes the editor and ends
// the program. Main thread only.
// TODO: the editor window completes it: document-window base, proxy icon,
// product-string title, idle, keys, mouse wheel, close confirmation and
// following the editor's size.
class VstPlugEditorWind : public UWindow
{
public:
    static constexpr uint32 kEditorWindowStyle = 218;

    // The plug-in is not owned; the native window is made at once.
    VstPlugEditorWind(const URect& frame, VstPlug* plug, const char* title);

    const char* getClassName() const override { return "VstPlugEditorWind"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // effEditClose when the plug-in still has this window (the plug-in then
    // forgets it), the window's own close, then the program quits.
    void close() override;

    VstPlug* getPlug() const { return plug; }

private:
    VstPlug* plug = nullptr;
};
