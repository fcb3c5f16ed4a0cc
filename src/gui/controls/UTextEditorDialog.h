#pragma once
#include "core/FString.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UFont.h"

class UTextEditorView;

// A modal dialog with OK and Cancel that edits a text given as a string and
// hands the edited text back: fill it with setFont and setText, run it
// (runModal), then read isCancelled and getText before releasing it. Closing
// by any way but OK leaves it cancelled. Main thread.
// The text is edited in a multi-line text editor view with a border that
// fills the dialog above its buttons; the dialog never shrinks below
// 200 x 150.
class UTextEditorDialog : public UModalDialog
{
public:
    static constexpr int32 kOkTag = 1;
    static constexpr int32 kCancelTag = -1;

    UTextEditorDialog(const URect& frame, const char* title, int32 style);
    UTextEditorDialog(const UTextEditorDialog&) = delete;
    UTextEditorDialog& operator=(const UTextEditorDialog&) = delete;
    ~UTextEditorDialog() override;

    const char* getClassName() const override { return "UTextEditorDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // The OK and Cancel buttons report here through their values' tags.
    void update(CmObject* subject, int32 code) override;
    bool attached(UView* parent) override;

    // Stored; an attached dialog's editor gets it at once.
    void setFont(const UFont& newFont);
    void setText(const char* newText);
    // The editor's text when attached (it stays attached after the modal
    // run), else the stored text.
    const char* getText();
    bool isCancelled() const { return cancelled; }

private:
    UTextEditorView* editor = nullptr;
    UFont font;
    FString text;
    bool cancelled = true;
};
