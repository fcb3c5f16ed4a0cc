#include "app/VstPlugEditorWind.h"

#include <cstring>

#include "app/VstPlug.h"
#include "frame/UController.h"
#include "platform/vst/Vst2Interface.h"

VstPlugEditorWind::VstPlugEditorWind(const URect& frame, VstPlug* plug, const char* title)
    : UWindow(frame, kEditorWindowStyle, title), plug(plug)
{
    createWindow();
    setTitle(title ? title : "");
}

bool VstPlugEditorWind::isA(const char* name) const
{
    return name && std::strcmp(name, "VstPlugEditorWind") == 0;
}

bool VstPlugEditorWind::isKindOf(const char* name) const
{
    // It is a document window (the window layer makes it one natively).
    // TODO: derive from UDocWindow once the window layer has it.
    return VstPlugEditorWind::isA(name) || (name && std::strcmp(name, "UDocWindow") == 0) ||
           UWindow::isKindOf(name);
}

void VstPlugEditorWind::close()
{
    if (plug && plug->getEditorWindow() == this) {
        plug->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
        plug->forgetEditorWindow();
    }
    plug = nullptr;
    UWindow::close();
    if (UController* controller = UController::getController())
        controller->requestQuit();
}
