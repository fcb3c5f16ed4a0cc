#pragma once
#include "core/CmObject.h"

// The bridge to the system's web browser and mail program: opens web
// addresses and "mailto:" addresses with the system's default handler and
// checks the form of addresses. One global instance (getBrowser), made by
// the application. A URL handler, when set, is offered every address first
// and may take it. Other threads post "openURL" or "mailTo" with the string
// attribute "address" to the browser. Main thread.
// TODO: the application-base work adds help files opened from the
// Contents path (openHelpFile).
class GHTMLBrowser : public CmObject
{
    CM_CLASS(GHTMLBrowser, CmObject)

public:
    // Answers whether it took the address.
    using URLHandler = bool (*)(const char* url, void* context);

    explicit GHTMLBrowser(int32 kind = 1);
    ~GHTMLBrowser() override;

    // The global browser, null before the application makes it.
    static GHTMLBrowser* getBrowser();

    // 1. The address goes to the URL handler, else to the system's handler.
    int32 openURL(const char* url);
    // 1. Opens "mailto:" + address (not prefixed twice), then "?subject=" and
    // "&body=" as given, unescaped.
    int32 mailTo(const char* address, const char* subject = nullptr, const char* body = nullptr);
    void setURLHandler(URLHandler handler, void* context);

    // A ':' with a scheme before it, a '/', and behind the "//" a host with
    // text after its last '.'.
    static bool isValidURL(const char* text);
    // A non-empty name before the '@' and a domain with text after its last
    // '.'.
    static bool isValidMailAddress(const char* text);

    int32 notify(FMessage* message) override;

private:
    URLHandler urlHandler = nullptr;
    void* urlHandlerContext = nullptr;
};
