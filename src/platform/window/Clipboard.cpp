/*
 * Checks clipboard traffic in both directions and passes it to the backend selected at the time of
 * the call. Data going out is checked before the backend sees it, and data coming in is checked
 * again, because another program may have supplied it. No state is kept here between calls.
 */
#include "platform/window/Clipboard.h"

#include "platform/window/ClipboardBackend.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

const ClipboardBackend& backend()
{
    // Asked at each call: tests and tools switch the window backend while
    // the process runs.
    return selectedWindowBackend() == WindowBackendKind::X11 ? x11ClipboardBackend() : headlessClipboardBackend();
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const unsigned char* p, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        const unsigned char c = p[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32 cp = 0;
        uint32 min = 0;
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        }
        else
            return false;
        // i is below size, so the subtraction cannot wrap. A cut-off E2 82 has 2 bytes left and
        // needs 2 more after the lead, so it is refused before any read past the end.
        if (size - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // min catches overlong forms: C0 80 decodes to 0, below 0x80. E2 82 AC gives 0x20AC, above
        // 0x800, and passes.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// A null pointer is accepted only with size 0. Flavours other than text are held to the size cap
// alone.
bool acceptable(uint32 flavor, const void* bytes, size_t size)
{
    if (size > kClipboardMaxBytes || (size > 0 && !bytes))
        return false;
    return flavor != kClipboardText || isValidUtf8(static_cast<const unsigned char*>(bytes), size);
}

}  // namespace

bool clipboardAvailable()
{
    return backend().available();
}

bool clipboardClear()
{
    return backend().clear();
}

bool clipboardPut(uint32 flavor, const void* bytes, size_t size)
{
    return acceptable(flavor, bytes, size) && backend().put(flavor, bytes, size);
}

int64 clipboardSize(uint32 flavor)
{
    const int64 size = backend().size(flavor);
    // An oversized flavour counts as missing, in line with clipboardGet, which would refuse it.
    // The cap is cast to signed so that a size of -1 compares as negative and passes through.
    return size > int64(kClipboardMaxBytes) ? -1 : size;
}

bool clipboardGet(uint32 flavor, std::string& bytes)
{
    bytes.clear();
    if (!backend().get(flavor, bytes))
        return false;
    if (!acceptable(flavor, bytes.data(), bytes.size()))
    {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace tw::platform
