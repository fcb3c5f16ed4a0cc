#include "frame/GHTMLBrowser.h"

#include <atomic>
#include <cstring>

#include "core/FMessage.h"
#include "core/FString.h"
#include "platform/system/OpenUrl.h"

namespace {
std::atomic<GHTMLBrowser*> theBrowser{nullptr};
constexpr const char* kMailPrefix = "mailto:";
}  // namespace

GHTMLBrowser::GHTMLBrowser(int32 kind)
{
    // TODO: kind 2 (a browser script) and the Contents path with help files.
    (void)kind;
    theBrowser.store(this);
}

GHTMLBrowser::~GHTMLBrowser()
{
    GHTMLBrowser* self = this;
    theBrowser.compare_exchange_strong(self, nullptr);
}

CmObject* GHTMLBrowser::clone() const
{
    return nullptr;
}

GHTMLBrowser* GHTMLBrowser::getBrowser()
{
    return theBrowser.load();
}

void GHTMLBrowser::setURLHandler(URLHandler handler, void* context)
{
    urlHandler = handler;
    urlHandlerContext = context;
}

int32 GHTMLBrowser::openURL(const char* url)
{
    if (!url)
        return 1;
    if (urlHandler && urlHandler(url, urlHandlerContext))
        return 1;
    tw::platform::openUrlWithDefaultHandler(url);
    return 1;
}

int32 GHTMLBrowser::mailTo(const char* address, const char* subject, const char* body)
{
    FString url;
    if (!address || !std::strstr(address, kMailPrefix))
        url = kMailPrefix;
    url.append(address ? address : "");
    if (subject || body) {
        url.append("?");
        if (subject) {
            url.append("subject=");
            url.append(subject);
        }
        if (subject && body)
            url.append("&");
        if (body) {
            url.append("body=");
            url.append(body);
        }
    }
    return openURL(url.text());
}

bool GHTMLBrowser::isValidURL(const char* text)
{
    if (!text)
        return false;
    const char* colon = std::strchr(text, ':');
    if (!colon || colon == text)
        return false;
    const char* slash = std::strchr(text, '/');
    if (!slash)
        return false;
    // The host part begins two characters after the first '/' (behind "//").
    const size_t slashIndex = static_cast<size_t>(slash - text);
    if (slashIndex + 2 >= std::strlen(text))
        return false;
    const char* host = slash + 2;
    const char* dot = std::strrchr(host, '.');
    return dot && dot[1] != 0;
}

bool GHTMLBrowser::isValidMailAddress(const char* text)
{
    if (!text)
        return false;
    const char* at = std::strchr(text, '@');
    if (!at || at == text || at[1] == 0)
        return false;
    const char* dot = std::strrchr(at + 1, '.');
    return dot && dot[1] != 0;
}

int32 GHTMLBrowser::notify(FMessage* message)
{
    if (message && message->is("openURL")) {
        const char* address = message->getStringAttr("address");
        if (address && address[0])
            openURL(address);
        return 1;
    }
    if (message && message->is("mailTo")) {
        const char* address = message->getStringAttr("address");
        if (address && address[0])
            mailTo(address);
        return 1;
    }
    return CmObject::notify(message);
}
