/*
 * Wraps a bordered multi-line editor and the OK and Cancel buttons in a modal dialog and keeps the
 * text as a string around the run. Before the dialog is attached, font and text are only stored;
 * attached hands them to the editor. A button reaches update, which copies the edited text back
 * before closing.
 */
#include "gui/controls/UTextEditorDialog.h"

#include <algorithm>
#include <cstring>

#include "core/CmBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

namespace {

constexpr uint32 kTextEditorDialogStyle = 0x1001;
constexpr int32 kTextEditorMinWidth = 200;
constexpr int32 kTextEditorMinHeight = 150;

// The dialog's frame: the given one, grown to the dialog's least size.
URect textEditorDialogFrame(const URect& frame)
{
    // Left and top stay, and each side grows on its own: a frame 120 wide and 300 high becomes 200
    // by 300.
    return URect(frame.left, frame.top, frame.left + std::max(frame.getWidth(), kTextEditorMinWidth),
                 frame.top + std::max(frame.getHeight(), kTextEditorMinHeight));
}

}  // namespace

UTextEditorDialog::UTextEditorDialog(const URect& frame, const char* title, int32 style)
    : UModalDialog(textEditorDialogFrame(frame), kTextEditorDialogStyle, title)
{
    UScheme* scheme = getScheme();
    const int32 margin = scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 8;
    const int32 buttonHeight = scheme ? scheme->getMetric(UScheme::getMetricId("buttonheight")) : 20;
    // The bottom leaves room for the buttons and three margins. With the fallback metrics of 8 and
    // 20, a dialog of 200 by 150 gives the editor (8, 8, 192, 106).
    const URect editorFrame(margin, margin, getWidth() - margin, getHeight() - buttonHeight - 3 * margin);
    editor = new UTextEditorView(editorFrame, style | UTextEditorView::kBorder);
    editor->setSizeMode(kAttachAll);
    addSubView(editor);
    addStandardButtons(kOkTag, kCancelTag);
    setSizeLimits(URect(kTextEditorMinWidth, kTextEditorMinHeight, 0x7FFFFFFF, 0x7FFFFFFF));
}

UTextEditorDialog::~UTextEditorDialog() = default;

bool UTextEditorDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UTextEditorDialog") == 0;
}

bool UTextEditorDialog::isKindOf(const char* name) const
{
    return UTextEditorDialog::isA(name) || UModalDialog::isKindOf(name);
}

bool UTextEditorDialog::attached(UView* parent)
{
    // The base class goes first: the editor ignores a text until it has its edit field, which it
    // makes when it is attached to a window.
    const bool result = UModalDialog::attached(parent);
    editor->setFont(font);
    editor->setText(text.text());
    setFocusView(editor);
    return result;
}

void UTextEditorDialog::update(CmObject* subject, int32 code)
{
    if (!subject || code != 1 || !subject->isKindOf("UValue"))
        return;
    const int32 tag = static_cast<UValue*>(subject)->getTag();
    if (tag != kOkTag && tag != kCancelTag)
        return;
    // Called directly so that an editor with the kSyncOnFocus style hands its text to its model
    // before the dialog closes.
    editor->onFocusLost();
    // Closing takes the editor out of the window: its final text is kept
    // for getText after the modal run.
    getText();
    // The flag starts out true, so Cancel has nothing to set.
    if (tag == kOkTag)
        cancelled = false;
    close();
}

void UTextEditorDialog::setFont(const UFont& newFont)
{
    font = newFont;
    if (isAttached())
        editor->setFont(font);
}

void UTextEditorDialog::setText(const char* newText)
{
    // Stored even when attached, so that getText has a text to fall back on.
    text = newText ? newText : "";
    if (isAttached())
        editor->setText(text.text());
}

const char* UTextEditorDialog::getText()
{
    CmBuffer edited;
    // A text the editor cannot hand back leaves the stored one.
    if (isAttached() && editor->getText(edited))
        text = edited.getFillSize() ? reinterpret_cast<const char*>(edited.getData()) : "";
    return text.text();
}
