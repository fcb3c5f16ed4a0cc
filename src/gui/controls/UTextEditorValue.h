#pragma once
#include "core/FUID.h"
#include "gui/values/UValue.h"

class UTextEditorBuffer;

// The value a text editor view is bound to: one counted text buffer, never
// null. Its text is the buffer's; setting it shows the text in the buffer's
// view, which hands it back to the buffer when it next synchronises. Offered
// to components under kClassId (a new value over a new empty buffer). Main
// thread.
class UTextEditorValue : public UValue
{
    CM_CLASS(UTextEditorValue, UValue)

public:
    static const FUID kClassId;

    // Takes a reference on the buffer; a new empty one when null.
    explicit UTextEditorValue(UTextEditorBuffer* buffer = nullptr);
    UTextEditorValue(const UTextEditorValue&) = delete;
    UTextEditorValue& operator=(const UTextEditorValue&) = delete;
    ~UTextEditorValue() override;

    UTextEditorBuffer* getBuffer() const { return buffer; }
    // A null buffer is refused: the value keeps its own.
    void setBuffer(UTextEditorBuffer* newBuffer);

    void getText(FString& text) const override;
    // Shown in the buffer's view; without a view nothing happens.
    void setText(const char* text) override;

private:
    UTextEditorBuffer* buffer = nullptr;
};
