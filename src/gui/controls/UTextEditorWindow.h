#pragma once
#include "gui/views/UDocWindow.h"
#include "gui/views/UPanel.h"

class UFont;
class UTextEditorBuffer;

// Ready-made windows that hold one text editor view over a buffer, filling
// their content and holding the focus: a document window and a panel (white
// background). Both answer "ModelCompare" (the object attribute "Model" is
// the buffer their editor shows), so the window that already shows a buffer
// can be found. Main thread.
class UTextEditorWindow : public UDocWindow
{
    CM_CLASS(UTextEditorWindow, UDocWindow)

public:
    static constexpr uint32 kWindowStyle = 0x30FB;

    UTextEditorWindow(const URect& frame, const char* title, UTextEditorBuffer* buffer, int32 style,
                      const UFont* font);
    ~UTextEditorWindow() override;

    // Nothing unless the first sub-view is an editor.
    void setEditorFont(const UFont& font);
    int32 notify(FMessage* message) override;
};

class UTextEditorPanel : public UPanel
{
    CM_CLASS(UTextEditorPanel, UPanel)

public:
    UTextEditorPanel(const URect& frame, const char* title, UTextEditorBuffer* buffer, int32 style,
                     const UFont* font);
    ~UTextEditorPanel() override;

    void setEditorFont(const UFont& font);
    // Also "MLTEFocusBugWorkaround": the editor gives up the focus.
    int32 notify(FMessage* message) override;
};
