#pragma once
#include "core/CmBuffer.h"

class UTextEditorView;

// The model of the text editor: the text in the framework's 8-bit encoding
// with its terminating zero (fill size 0 when empty), and the caret offset in
// the editor's UTF-16 units. It knows the one editor view that shows it, not
// counted: while shown, the view holds the text being typed, and the buffer
// takes it from the view before it is stored or archived. Stored as the
// binary attribute "Data" (the bytes with their zero) and the integer
// "Cursor"; archived as the buffer record followed by the cursor, 0 and 0.
// Main thread.
class UTextEditorBuffer : public CmBuffer
{
    CM_REGISTERED_CLASS(UTextEditorBuffer, CmBuffer)

public:
    UTextEditorBuffer() = default;
    // The copy shares the view pointer and copies the cursor.
    UTextEditorBuffer(const UTextEditorBuffer& other) = default;
    UTextEditorBuffer& operator=(const UTextEditorBuffer&) = delete;
    ~UTextEditorBuffer() override;

    void setView(UTextEditorView* newView) { view = newView; }
    void clearView() { view = nullptr; }
    UTextEditorView* getView() const { return view; }
    void setCursor(int32 offset) { cursor = offset; }
    int32 getCursor() const { return cursor; }

    // The text, "" when empty.
    const char* getText() const;
    // Replaces the bytes with the text and its zero (fill size 0 for "").
    bool setText(const char* text);

    // The view shows the buffer's text; nothing without a view.
    void updateView();
    // The buffer takes the view's text and its selection start as cursor;
    // nothing without a view.
    void updateFromView();

    bool storeAttributes(FAttributes& attributes) override;
    // "Data" that lacks its zero is cut at the end of its record and
    // terminated; the cursor is clamped to the text. A shown buffer's view
    // shows the text restored.
    bool restoreAttributes(FAttributes& attributes) override;
    bool writeArchive(FArchive& archive) override;
    // A record that cannot be read leaves the buffer as it was (false).
    bool readArchive(FArchive& archive) override;

private:
    // Takes the view's text; false, the buffer unchanged, when it could not.
    bool takeViewText();
    void clampCursor();

    UTextEditorView* view = nullptr;
    int32 cursor = 0;
};
