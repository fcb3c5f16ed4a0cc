// Feeds arbitrary text to the URL parser, then through everything that takes
// a URL apart or puts it back together: the text form, the path form, the
// escapes and the attribute form; the written text is parsed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/FAttributes.h"
#include "core/FString.h"
#include "io/FUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // URLs are short; longer texts only measure how strings grow.
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* url = new FUrl;
    url->setUrl(text.c_str());
    char path[1024];
    url->getFullPath(path, sizeof path);
    FString written;
    if (url->toString(written)) {
        auto* again = new FUrl(written.text());
        if (again->getPort() != url->getPort())
            __builtin_trap();
        again->release();
    }
    auto* form = new FAttributes;
    if (url->storeAttributes(*form)) {
        auto* restored = new FUrl;
        restored->restoreAttributes(*form);
        restored->release();
    }
    form->release();
    url->release();

    FString escaped(text.c_str());
    FUrl::escape(escaped);
    if (!FUrl::unescape(escaped))
        __builtin_trap();  // what escape wrote always decodes
    FString raw(text.c_str());
    FUrl::unescape(raw);
    return 0;
}
