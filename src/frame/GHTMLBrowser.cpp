/*
 * Turns requests for pages, mails and help files into a URL or an argument list and hands it to
 * the desktop. Plain addresses, mails without attachments and help pages are offered to the URL
 * handler first and reach openWithDesktop when it declines; mails with attachments bypass the
 * handler and go through launchHelper. Both of these report a failed start through the same alert.
 * Posted messages arrive in notify, which calls the same openURL and mailTo. The constructor
 * publishes the instance in an atomic pointer, and the destructor or terminate withdraws it.
 */
#include "frame/GHTMLBrowser.h"

#include <atomic>
#include <cstring>

#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/system/OpenUrl.h"
#include "platform/system/ProcessLaunch.h"

namespace {

std::atomic<GHTMLBrowser*> theBrowser{nullptr};
constexpr const char* kMailPrefix = "mailto:";
// The longest path text the missing-file alert shows.
constexpr int32 kMaxAlertPath = 1280;

UTranslatableString kTextHelpFileMissing(
    "The file %s could not be found.\nYou may want to check your installation...");
UTranslatableString kTextNoDesktopHelper(
    "The desktop's helper program %s could not be started. Please install xdg-utils.");

const FTerminator browserTerminator([] { return GHTMLBrowser::terminate(); }, "GHTMLBrowser");

// "mailto:" + address, without doubling a prefix the address has.
FString makeMailAddress(const char* address)
{
    FString url;
    if (!address || !std::strstr(address, kMailPrefix))
        url = kMailPrefix;
    url.append(address ? address : "");
    return url;
}

}  // namespace

GHTMLBrowser::GHTMLBrowser(int32 kind) : kind(kind)
{
    char posix[FNPath::kPosixBufferSize];
    // If the conversion fails, contentsPath stays empty and openHelpFile skips resolving against
    // it.
    if (UController::getContentsFolder().getPosixPath(posix, sizeof posix))
        contentsPath = posix;
    theBrowser.store(this);
}

GHTMLBrowser::~GHTMLBrowser()
{
    GHTMLBrowser* self = this;
    // Clears the global pointer only while it still names this object, so destroying one instance
    // leaves a newer one published. A failed exchange overwrites its first argument, hence the
    // local copy of this.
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

bool GHTMLBrowser::terminate()
{
    // The pointer is taken out before the release, so getBrowser already answers null while the
    // object goes away, and a second call finds nothing to release.
    if (GHTMLBrowser* browser = theBrowser.exchange(nullptr))
        browser->release();
    return true;
}

void GHTMLBrowser::setURLHandler(URLHandler handler, void* context)
{
    urlHandler = handler;
    // The context is handed back to the handler with each address, so it must stay valid as long
    // as the handler is set.
    urlHandlerContext = context;
}

bool GHTMLBrowser::launchHelper(const std::vector<std::string>& arguments)
{
    int32 processId = 0;
    if (!arguments.empty() && tw::platform::launchProcess(arguments, true, processId))
        return true;
    reportMissingHelper(arguments.empty() ? "" : arguments[0].c_str());
    return false;
}

void GHTMLBrowser::reportMissingHelper(const char* program)
{
    FString message;
    message.format(kTextNoDesktopHelper.getText(), program);
    UAlert::show(message.text());
}

bool GHTMLBrowser::openWithDesktop(const char* url)
{
    // A text beginning with '-' would read as an option of the helper.
    if (!url || !url[0] || url[0] == '-')
        return false;
    if (tw::platform::openUrlWithDefaultHandler(url))
        return true;
    reportMissingHelper("xdg-open");
    return false;
}

int32 GHTMLBrowser::openURL(const char* url)
{
    // The answer is 1 on every path, even for an empty address or a failed start, so callers
    // cannot read success from it.
    if (!url || !url[0])
        return 1;
    if (urlHandler && urlHandler(url, urlHandlerContext))
        return 1;
    openWithDesktop(url);
    return 1;
}

FString GHTMLBrowser::percentEncode(const char* text)
{
    static const char hex[] = "0123456789ABCDEF";
    FString result;
    if (!text)
        return result;
    std::string encoded;
    // Bytes are read as unsigned so that those from 0x80 up stay positive and give valid indexes
    // into hex: 0xC3 yields 12 and 3, thus "%C3", and a space (0x20) yields "%20".
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[c >> 4]);
            encoded.push_back(hex[c & 0xF]);
        }
    }
    result = encoded.c_str();
    return result;
}

int32 GHTMLBrowser::mailTo(const char* address, const char* subject, const char* body)
{
    FString url = makeMailAddress(address);
    if (subject || body) {
        url.append("?");
        if (subject) {
            url.append("subject=");
            url.append(percentEncode(subject).text());
        }
        if (subject && body)
            url.append("&");
        if (body) {
            url.append("body=");
            url.append(percentEncode(body).text());
        }
    }
    return openURL(url.text());
}

bool GHTMLBrowser::mailTo(const char* address, const char* subject, const char* body,
                          const std::vector<std::string>& attachments)
{
    if (attachments.empty())
        return mailTo(address, subject, body) != 0;
    // Checked here because makeMailAddress would turn a null address into the bare prefix.
    if (!address || !address[0])
        return false;
    // Each option and its value are separate elements, so subject, body and file names go in as
    // they are, without the percent-encoding the URL form needs.
    std::vector<std::string> arguments{"xdg-email"};
    if (subject) {
        arguments.emplace_back("--subject");
        arguments.emplace_back(subject);
    }
    if (body) {
        arguments.emplace_back("--body");
        arguments.emplace_back(body);
    }
    for (const std::string& file : attachments) {
        arguments.emplace_back("--attach");
        arguments.push_back(file);
    }
    // As a "mailto:" address the recipient can never read as an option.
    arguments.emplace_back(makeMailAddress(address).text());
    return launchHelper(arguments);
}

bool GHTMLBrowser::openHelpFile(FPath* path, const char* anchor)
{
    if (!path)
        return false;
    // Works on a copy, so the caller's path is not changed by the resolving.
    FNPath native(*path);
    // A relative help path names a file of the Contents folder.
    if (!contentsPath.isEmpty())
        if (FNPath* resolved = native.resolveRelative(FNPath(contentsPath.text(), FPath::kFolder))) {
            // The resolved path is a separate object that has to be released once its value is
            // copied.
            native = *resolved;
            resolved->release();
        }
    FNFileSystem* files = FNFileSystem::getInstance();
    // The check comes before the URL handler, so a missing file is never offered to it.
    if (!files || !files->fileExists(&native)) {
        char posix[FNPath::kPosixBufferSize] = {};
        native.getPosixPath(posix, sizeof posix);
        FString shown(posix, kMaxAlertPath);
        FString message;
        message.format(kTextHelpFileMissing.getText(), shown.text());
        UAlert::show(message.text());
        return false;
    }
    std::string url;
    if (!native.getURL(url))
        return false;
    if (anchor && anchor[0]) {
        // The '#' is added raw as the separator and only the anchor is encoded: "a b" becomes
        // "#a%20b".
        url.push_back('#');
        url.append(percentEncode(anchor).text());
    }
    if (urlHandler && urlHandler(url.c_str(), urlHandlerContext))
        return true;
    // The result is not passed on: true means that the file was found and its URL built, while a
    // failed start shows its own alert.
    openWithDesktop(url.c_str());
    return true;
}

void GHTMLBrowser::postOpenURL(CmObject* receiver, const char* text)
{
    FMessenger* messenger = FMessenger::instance();
    if (!receiver || !messenger)
        return;
    // The message and attribute names must match those that notify looks for.
    auto* message = new FMessage("openURL");
    message->setStringAttr("address", text ? text : "");
    messenger->post(receiver, message, false);
}

void GHTMLBrowser::postMailTo(CmObject* receiver, const char* text)
{
    FMessenger* messenger = FMessenger::instance();
    if (!receiver || !messenger)
        return;
    auto* message = new FMessage("mailTo");
    message->setStringAttr("address", text ? text : "");
    messenger->post(receiver, message, false);
}

void GHTMLBrowser::makeBrowserCommand(const char* url, FString& result) const
{
    if (kind != 2) {
        result = url ? url : "";
        return;
    }
    result = contentsPath.text();
    result.append("/browser.sh browser \"-no-about-splash -remote '");
    result.append(url ? url : "");
    result.append("'\" &");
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
        // An empty address opens nothing but still counts as handled; messages with other names go
        // to the base class.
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
