/*
 * Keeps a text as bytes with their terminating zero, plus a caret offset, and carries both between
 * memory, the editor view, attributes and an archive. Before storing or writing, the text being
 * typed is pulled from the view; after restoring or reading, the text and then the caret are
 * pushed back to it. Text that is not empty enters through setText, which keeps the memory and the
 * fill size exact.
 */
#include "gui/controls/UTextEditorBuffer.h"

#include <cstring>
#include <string>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "gui/controls/UTextEditorView.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UTextEditorBuffer, CmBuffer, 1);

UTextEditorBuffer::~UTextEditorBuffer() = default;

CmObject* UTextEditorBuffer::clone() const
{
    return new UTextEditorBuffer(*this);
}

const char* UTextEditorBuffer::getText() const
{
    return getFillSize() > 0 ? reinterpret_cast<const char*>(getData()) : "";
}

bool UTextEditorBuffer::setText(const char* text)
{
    // The memory is sized to the text exactly: the stored record holds the
    // whole memory, and a shorter or emptied text must not carry the old
    // one's bytes into it.
    const uint32 length = text ? uint32(std::strlen(text)) : 0;
    // A text lying inside this buffer's own memory, such as getText() + 3, is copied first; the
    // second call then sees foreign memory and goes straight on.
    const auto* own = reinterpret_cast<const char*>(getData());
    if (length > 0 && own && text >= own && text < own + getSize())
        return setText(std::string(text, length).c_str());  // resizing would move it
    if (length == 0)
        return setSize(0);
    // The zero is counted: "abc" takes 4 bytes of memory and gives fill size 4.
    if (!setSize(length + 1))
        return false;
    std::memcpy(getData(), text, length + 1);
    return setFillSize(length + 1);
}

// Brings a cursor that was read from storage into range, once the text is in place. "abc" has fill
// size 4, so the limit is 3: 9 becomes 3 and -1 becomes 0.
void UTextEditorBuffer::clampCursor()
{
    // Offsets count UTF-16 units, never more than the text has bytes.
    const int32 most = getFillSize() > 0 ? int32(getFillSize() - 1) : 0;
    if (cursor < 0)
        cursor = 0;
    else if (cursor > most)
        cursor = most;
}

bool UTextEditorBuffer::takeViewText()
{
    if (!view)
        return false;
    CmBuffer text;
    if (!view->getText(text))
        return false;
    // The text comes with its zero, or empty.
    return text.getFillSize() == 0 ? (rewind(), true)
                                   : setText(reinterpret_cast<const char*>(text.getData()));
}

void UTextEditorBuffer::updateView()
{
    if (view)
        view->setText(getText());
}

void UTextEditorBuffer::updateFromView()
{
    if (!view)
        return;
    takeViewText();
    cursor = view->getSelectionStart();
}

bool UTextEditorBuffer::storeAttributes(FAttributes& attributes)
{
    // The result is not needed: if the view cannot give its text, the text last held here is
    // stored.
    takeViewText();
    attributes.setBinary("Data", getData(), int32(getFillSize()), true);
    attributes.setInt("Cursor", cursor);
    return true;
}

bool UTextEditorBuffer::restoreAttributes(FAttributes& attributes)
{
    const int32 size = attributes.getBinarySize("Data");
    const auto* data = static_cast<const char*>(attributes.getBinaryData("Data"));
    // Becomes true when either entry was found, so attributes with neither leave the view
    // untouched.
    bool restored = false;
    if (size > 0 && data)
        restored = setText(std::string(data, strnlen(data, size_t(size))).c_str());
    int32 stored = 0;
    if (attributes.getInt("Cursor", stored))
    {
        cursor = stored;
        restored = true;
    }
    clampCursor();
    if (restored && view)
    {
        // Text first, caret second: the view's setText puts the caret at the end.
        updateView();
        view->setCaret(cursor);
    }
    return true;
}

bool UTextEditorBuffer::writeArchive(FArchive& archive)
{
    takeViewText();
    if (!CmBuffer::writeArchive(archive))
        return false;
    // readArchive takes back these three integers in the same order; dropping one would shift
    // whatever follows in the stream.
    FStream* stream = archive.getStream();
    if (!stream->writeInt32(cursor) || !stream->writeInt32(0) || !stream->writeInt32(0))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}

bool UTextEditorBuffer::readArchive(FArchive& archive)
{
    // Read into a separate buffer, so that a failed read leaves this one's text and cursor alone.
    CmBuffer record;
    if (!record.readArchive(archive))
        return false;
    FStream* stream = archive.getStream();
    int32 stored = 0;
    int32 unused = 0;
    stream->readInt32(stored);
    stream->readInt32(unused);
    stream->readInt32(unused);
    // The text ends at its first zero or at the end of the record.
    const auto* bytes = reinterpret_cast<const char*>(record.getData());
    const std::string text = record.getFillSize() > 0 ? std::string(bytes, strnlen(bytes, record.getFillSize())) : "";
    if (!setText(text.c_str()))
        return false;
    cursor = stored;
    clampCursor();
    if (view)
    {
        updateView();
        view->setCaret(cursor);
    }
    return true;
}
