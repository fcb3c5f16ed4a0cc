/*
 * Builds a document window and a panel around one UTextEditorView and answers messages about the
 * buffer it shows. Both constructors hand over to addEditor, and neither class keeps a pointer to
 * the editor: font changes and model comparisons look it up again as the first sub-view, so it has
 * to stay first. Messages not handled here go on to the base class.
 */
#include "gui/controls/UTextEditorWindow.h"

#include "core/FMessage.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"

namespace {

// The editor that fills a new window's content and holds its focus.
void addEditor(UWindow* window, UTextEditorBuffer* buffer, int32 style, const UFont* font)
{
    // The frame is relative to the window, so it starts at 0,0 wherever the window stands: one 400
    // wide and 300 high gives URect(0, 0, 400, 300).
    auto* editor = new UTextEditorView(URect(0, 0, window->getWidth(), window->getHeight()), buffer, style);
    if (font)
        editor->setFont(*font);
    window->addSubView(editor);
    editor->setSizeMode(UView::kAttachAll);
    window->setFocusView(editor);
}

UTextEditorView* firstEditor(const UView* window)
{
    UView* first = window->getFirstSubView();
    return first && first->isKindOf("UTextEditorView") ? static_cast<UTextEditorView*>(first) : nullptr;
}

// "ModelCompare": whether the first sub-view shows the model; null matches
// a view over a value that has no buffer.
bool showsModel(const UView* window, FMessage* message)
{
    // A window without sub-views never matches, not even when "Model" is null; the null match
    // needs a first sub-view.
    UView* first = window->getFirstSubView();
    if (!first)
        return false;
    UTextEditorBuffer* buffer = first->isKindOf("UTextEditorView") ? static_cast<UTextEditorView*>(first)->getBuffer()
                                                                    : nullptr;
    // Compares identity, not content: two buffers holding equal text are different models.
    return static_cast<CmObject*>(buffer) == message->getObjectAttr("Model");
}

}  // namespace

UTextEditorWindow::UTextEditorWindow(const URect& frame, const char* title, UTextEditorBuffer* buffer, int32 style,
                                     const UFont* font)
    : UDocWindow(frame, kWindowStyle, title)
{
    addEditor(this, buffer, style, font);
}

UTextEditorWindow::~UTextEditorWindow() = default;

CmObject* UTextEditorWindow::clone() const
{
    return nullptr;
}

void UTextEditorWindow::setEditorFont(const UFont& font)
{
    if (UTextEditorView* editor = firstEditor(this))
        editor->setFont(font);
}

int32 UTextEditorWindow::notify(FMessage* message)
{
    if (message && message->is("ModelCompare"))
        return showsModel(this, message) ? 1 : 0;
    return UDocWindow::notify(message);
}

UTextEditorPanel::UTextEditorPanel(const URect& frame, const char* title, UTextEditorBuffer* buffer, int32 style,
                                   const UFont* font)
    : UPanel(frame, UTextEditorWindow::kWindowStyle, title)
{
    setStateBits(0x40, true);
    setBackground(UBrush(UColor(1)));
    addEditor(this, buffer, style, font);
}

UTextEditorPanel::~UTextEditorPanel() = default;

CmObject* UTextEditorPanel::clone() const
{
    return nullptr;
}

void UTextEditorPanel::setEditorFont(const UFont& font)
{
    if (UTextEditorView* editor = firstEditor(this))
        editor->setFont(font);
}

int32 UTextEditorPanel::notify(FMessage* message)
{
    if (message && message->is("ModelCompare"))
        return showsModel(this, message) ? 1 : 0;
    if (message && message->is("MLTEFocusBugWorkaround"))
    {
        // Calls the handler directly on the first sub-view, whatever its class, and the message
        // counts as handled even when there is none.
        if (UView* first = getFirstSubView())
            first->onFocusLost();
        return 1;
    }
    return UPanel::notify(message);
}
