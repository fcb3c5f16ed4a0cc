#pragma once
#include <string>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class FPath;

// The bridge to the system's web browser and mail program: opens web
// addresses and "mailto:" addresses with the desktop's default handler
// (xdg-open), composes mails with attachments in the user's mail program
// (xdg-email), opens local help files (optionally at an anchor) and checks
// the form of addresses. Every address and path goes to those programs as
// one argument of an argument vector, never through a shell. One global
// instance (getBrowser), made by the application and released by the
// terminator "GHTMLBrowser". A URL handler, when set, is offered every
// address first and may take it. Other threads post "openURL" or "mailTo"
// with the string attribute "address" to the browser. Main thread.
class GHTMLBrowser : public CmObject
{
    CM_CLASS(GHTMLBrowser, CmObject)

public:
    // Answers whether it took the address.
    using URLHandler = bool (*)(const char* url, void* context);

    // kind 2 selects the script form of makeBrowserCommand; this program
    // uses 1. The Contents folder's path is taken now.
    explicit GHTMLBrowser(int32 kind = 1);
    ~GHTMLBrowser() override;

    // The global browser, null before the application makes it.
    static GHTMLBrowser* getBrowser();
    // Releases the global browser (the terminator's work); true.
    static bool terminate();

    // 1. The address goes to the URL handler, else to the system's handler.
    int32 openURL(const char* url);
    // 1. Opens "mailto:" + address (not prefixed twice), then "?subject=" and
    // "&body=" as given, each percent-encoded so that no character of them
    // can end the field or add another.
    int32 mailTo(const char* address, const char* subject = nullptr, const char* body = nullptr);
    // Composes a mail to the address with the files (POSIX paths) attached
    // in the user's mail program, which the user sends; true when the
    // program started. Without attachments, as mailTo.
    bool mailTo(const char* address, const char* subject, const char* body,
                const std::vector<std::string>& attachments);
    // Opens a local file (a help page; a relative path is taken from the
    // Contents folder), at the anchor when one is given, in the desktop's
    // handler; a missing file gives an alert and false.
    bool openHelpFile(FPath* path, const char* anchor = nullptr);
    void setURLHandler(URLHandler handler, void* context);

    // Posts "openURL" or "mailTo" with the string attribute "address".
    static void postOpenURL(CmObject* receiver, const char* text);
    static void postMailTo(CmObject* receiver, const char* text);

    // A ':' with a scheme before it, a '/', and behind the "//" a host with
    // text after its last '.'.
    static bool isValidURL(const char* text);
    // A non-empty name before the '@' and a domain with text after its last
    // '.'.
    static bool isValidMailAddress(const char* text);

    // A text only: kind 2 gives the command line of the Contents folder's
    // "browser.sh" script for the URL, any other kind the URL itself.
    // Nothing runs it.
    void makeBrowserCommand(const char* url, FString& result) const;

    // Every byte but letters, digits and "-._~" as %XX.
    static FString percentEncode(const char* text);

    int32 getKind() const { return kind; }
    const char* getContentsPath() const { return contentsPath.text(); }

    int32 notify(FMessage* message) override;

private:
    // Starts the desktop's helper; when it cannot start (xdg-utils missing),
    // says so once per request in an alert.
    static bool launchHelper(const std::vector<std::string>& arguments);
    // xdg-open with the URL as its one argument.
    static bool openWithDesktop(const char* url);
    static void reportMissingHelper(const char* program);

    int32 kind;
    FString contentsPath;
    URLHandler urlHandler = nullptr;
    void* urlHandlerContext = nullptr;
};
