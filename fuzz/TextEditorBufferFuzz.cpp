// Restores the text editor's buffer from outside bytes, once as the "Data"
// and "Cursor" attributes and once as a binary archive record, and checks
// what the buffer then holds: a text ended by its zero (or nothing), a
// cursor inside it, a record that could not be read leaving the buffer as it
// was, and a stored or archived form that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "io/FMemoryStream.h"

namespace {

void checkHeld(const UTextEditorBuffer& buffer)
{
    const uint32 fill = buffer.getFillSize();
    if (fill > 0 && (buffer.getData()[fill - 1] != 0 || std::strlen(buffer.getText()) + 1 != fill))
        std::abort();
    if (buffer.getCursor() < 0 || buffer.getCursor() > int32(fill > 0 ? fill - 1 : 0))
        std::abort();
}

std::vector<uint8_t> archived(UTextEditorBuffer& buffer)
{
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    if (!buffer.writeArchive(archive))
        std::abort();
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getSize());
}

bool readArchived(UTextEditorBuffer& buffer, const uint8_t* data, size_t size)
{
    FMemoryStream stream;
    if (size > 0)
        stream.write(data, int32(size), nullptr);
    stream.seek(0, FStream::kSeekSet);
    FNewArchive archive(&stream, false);
    return buffer.readArchive(archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 65536)
        return 0;
    int32 cursor = 0;
    std::memcpy(&cursor, data, 4);

    auto* buffer = new UTextEditorBuffer;
    buffer->setText("kept");
    FAttributes attributes;
    attributes.setBinary("Data", data + 4, int32(size - 4), true);
    attributes.setInt("Cursor", cursor);
    buffer->restoreAttributes(attributes);
    checkHeld(*buffer);
    FAttributes stored;
    buffer->storeAttributes(stored);
    auto* again = new UTextEditorBuffer;
    again->restoreAttributes(stored);
    if (std::strcmp(again->getText(), buffer->getText()) != 0 || again->getCursor() != buffer->getCursor())
        std::abort();

    const std::vector<uint8_t> before = archived(*buffer);
    if (readArchived(*buffer, data, size))
    {
        checkHeld(*buffer);
        const std::vector<uint8_t> bytes = archived(*buffer);
        if (!readArchived(*again, bytes.data(), bytes.size()) || archived(*again) != bytes)
            std::abort();
    }
    else if (archived(*buffer) != before)
        std::abort();
    again->release();
    buffer->release();
    return 0;
}
