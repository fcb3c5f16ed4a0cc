/*
 * Binds a text editor to one counted buffer that is never null: reading takes the buffer's text,
 * while setting goes to the buffer's view. A startup function offers the class to components by
 * its id.
 */
#include "gui/controls/UTextEditorValue.h"

#include "core/FHostClasses.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"

constinit const FUID UTextEditorValue::kClassId(0x9CB036D5, 0xD1F34E26, 0x908E80AD, 0x78962E01);

namespace {

FUnknown* newTextEditorValue()
{
    return (new UTextEditorValue)->getFace();
}

// Exists for its initialiser, which registers the startup function and then yields true.
[[maybe_unused]] const bool textEditorValueOffered =
    (addStartupFunction([] { FHostClasses::addClass(UTextEditorValue::kClassId, newTextEditorValue); }), true);

}  // namespace

UTextEditorValue::UTextEditorValue(UTextEditorBuffer* initial)
{
    // A given buffer gains a reference and a new one keeps its first, so the single release in the
    // destructor fits both.
    if (initial)
        initial->addRef();
    buffer = initial ? initial : new UTextEditorBuffer;
}

UTextEditorValue::~UTextEditorValue()
{
    buffer->release();
}

CmObject* UTextEditorValue::clone() const
{
    // The copy shares the buffer, not just its text.
    return new UTextEditorValue(buffer);
}

void UTextEditorValue::setBuffer(UTextEditorBuffer* newBuffer)
{
    if (!newBuffer || newBuffer == buffer)
        return;
    newBuffer->addRef();
    buffer->release();
    buffer = newBuffer;
}

void UTextEditorValue::getText(FString& text) const
{
    text = buffer->getText();
}

void UTextEditorValue::setText(const char* text)
{
    if (UTextEditorView* view = buffer->getView())
        view->setText(text ? text : "");
}
