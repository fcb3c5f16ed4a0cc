/*
 * Fetches a URL with one blocking GET and leaves the connection standing at the first body byte.
 * open clears the abort flag and calls openOnce, which connects, sends the request and hands over
 * to readResponse; that reads header lines and, for a redirection or a Basic challenge, drops the
 * connection and calls openOnce again with the repeat count raised. Off the main thread, a login
 * is fetched by posting a message there and waiting on a condition that askCredentials or abort
 * signals. The stream pointer is changed under streamLock, so that abort can shut down a
 * connection another thread is blocked on.
 */
#include "io/FUrlHttpHandler.h"

#include <atomic>
#include <cctype>
#include <strings.h>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UCommonDialog.h"
#include "io/Base64.h"
#include "io/FUrl.h"
#include "io/FUrlStream.h"
#include "io/NSocket.h"

CM_REGISTER_CLASS(FUrlHttpHandler, FUrlHandler, 0);
CM_REGISTER_CLASS(FUrlHttpsHandler, FUrlHttpHandler, 0);

namespace {

constexpr const char* kAuthenticateMessage = "authenticate WWW";
constexpr int32 kTcp = 6;

UTranslatableString kTextAuthenticationNeeded("Authentication needed");

// Shared by all handlers. openOnce loads each just before using it, so a change also reaches the
// repeats of an opening under way.
std::atomic<int32> connectTimeout{FUrlHttpHandler::kDefaultConnectTimeout};
std::atomic<int32> readTimeout{FUrlHttpHandler::kDefaultReadTimeout};

const FInitializer httpSchemeRegistration(
    [] { return UrlMetaHandler::registerScheme("http", 80, FUrlHttpHandler::create); }, "FUrlHttpHandler",
    "FUrlFileHandler");
const FInitializer httpsSchemeRegistration(
    [] { return UrlMetaHandler::registerScheme("https", 443, FUrlHttpsHandler::create); }, "FUrlHttpsHandler",
    "FUrlHttpHandler");

// The header name at the start of the line, over its whole length, in any
// case; the value after it with the blanks around it removed.
bool headerValue(const FString& line, const char* name, FString& value)
{
    const size_t length = std::strlen(name);
    if (static_cast<size_t>(line.length()) < length || strncasecmp(line.text(), name, length) != 0)
        return false;
    value = FString(line.text() + length);
    value.trim();
    return true;
}

// A challenge whose scheme is the word Basic (any case).
bool isBasicChallenge(const FString& challenge)
{
    const char* text = challenge.text();
    // text[5] is read only after five characters matched, so it is at worst the final zero. "Basic
    // realm=x" passes, "Basically" does not.
    return strncasecmp(text, "Basic", 5) == 0 && (text[5] == 0 || text[5] == ' ' || text[5] == '\t');
}

// A decimal number of at most 18 digits; false for anything else, a sign
// included, so that a forged length never wraps.
bool parseLength(const FString& text, int64& value)
{
    const char* at = text.text();
    if (!std::isdigit(static_cast<unsigned char>(*at)))
        return false;
    int64 result = 0;
    int32 digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        // 18 digits reach at most 999999999999999999, which fits in int64, whose largest value has
        // 19 digits.
        if (++digits > 18)
            return false;
        result = result * 10 + (*at - '0');
    }
    if (*at != 0)
        return false;
    value = result;
    return true;
}

// The number after the status line's first space; 0 when there is none.
int32 parseStatus(const FString& line)
{
    const int32 space = line.findChar(' ');
    if (space < 0)
        return 0;
    const char* at = line.text() + space + 1;
    while (*at == ' ')
        ++at;
    // "HTTP/1.0 200 OK" gives 200. Stopping after 9 digits keeps the result at or below 999999999,
    // inside int32.
    int32 result = 0;
    for (int32 digits = 0; std::isdigit(static_cast<unsigned char>(*at)) && digits < 9; ++at, ++digits)
        result = result * 10 + (*at - '0');
    return result;
}

// Texts that go into a request line must not be able to start another one.
bool isSafeHeaderText(const FString& text)
{
    for (const char* at = text.text(); *at; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        // Everything below 0x21 is refused, so the blank goes along with CR and LF; bytes from
        // 0x80 up pass.
        if (c < 0x21 || c == 0x7F)
            return false;
    }
    return true;
}

bool sameHost(const FString& a, const FString& b)
{
    return strcasecmp(a.text(), b.text()) == 0;
}

}  // namespace

// ---- settings ---------------------------------------------------------------------------

struct FUrlHttpHandler::Settings
{
    bool useProxy = false;
    FString proxyHost;
    uint16 proxyPort = 0;
    bool useProxyAuthentication = false;
    FString proxyUser;
    FString proxyPassword;

    void read()
    {
        FDefaultPool* pool = FDefaultPool::instance();
        FDefaults* group = pool ? pool->getGroup("HttpHandlerDefaults", 0, false) : nullptr;
        if (!group)
            return;
        const char* host = group->getString("Proxy Host");
        proxyHost = host ? host : "";
        proxyHost.trim();
        proxyPort = static_cast<uint16>(group->getInt64("Proxy Port"));
        useProxy = group->getInt64("Use Proxy") != 0;
        // Read with the group; proxy credentials go out once the proxy asks.
        useProxyAuthentication = group->getInt64("Use Proxy Authentication") != 0;
        const char* name = group->getString("Proxy User");
        proxyUser = name ? name : "";
        const char* stored = group->getString("Proxy Passwd");
        const FString storedPassword(stored ? stored : "");
        // The protected form of a URL password; a clear value written by
        // hand is taken as it is.
        if (!FUrl::unprotectPassword(storedPassword, proxyPassword))
            proxyPassword = storedPassword;
    }
};

// ---- FUrlHttpHandler ---------------------------------------------------------------------

FUrlHttpHandler::FUrlHttpHandler() : FUrlHandler(nullptr) {}

FUrlHttpHandler::FUrlHttpHandler(FUrl* servedUrl) : FUrlHandler(servedUrl) {}

// The copy shares the open stream through the base class, but gets its own lock, wait condition
// and a cleared abort flag, since those belong to one running opening.
FUrlHttpHandler::FUrlHttpHandler(const FUrlHttpHandler& other)
    : FUrlHandler(other),
      contentLength(other.contentLength),
      header(other.header),
      proxyAuth(other.proxyAuth),
      serverAuth(other.serverAuth),
      user(other.user),
      password(other.password),
      dialogAnswer(other.dialogAnswer),
      status(other.status),
      authHost(other.authHost),
      authPort(other.authPort)
{
}

FUrlHttpHandler::~FUrlHttpHandler()
{
    // A login message still queued for this handler would otherwise be delivered to a destroyed
    // object.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
}

CmObject* FUrlHttpHandler::clone() const
{
    return new FUrlHttpHandler(*this);
}

FUrlHandler* FUrlHttpHandler::create(FUrl* forUrl)
{
    return new FUrlHttpHandler(forUrl);
}

void FUrlHttpHandler::setTimeouts(int32 connectMilliseconds, int32 readMilliseconds)
{
    connectTimeout = connectMilliseconds > 0 ? connectMilliseconds : 0;
    readTimeout = readMilliseconds > 0 ? readMilliseconds : 0;
}

bool FUrlHttpHandler::isSecure() const
{
    return false;
}

int64 FUrlHttpHandler::getContentLength()
{
    return contentLength;
}

bool FUrlHttpHandler::open()
{
    if (stream)
        return true;
    // An abort counts only against the opening in progress: one left from before must not stop
    // this one. Repeats go through openOnce, so they do not clear the flag.
    aborted = false;
    return openOnce(0);
}

bool FUrlHttpHandler::close()
{
    FLock::Holder hold(streamLock);
    if (!stream)
        return false;
    const bool closed = static_cast<NStream*>(stream)->closeSocket();
    setStream(nullptr);
    return closed;
}

void FUrlHttpHandler::abort()
{
    {
        FLock::Holder hold(streamLock);
        // Flag and shutdown happen under the lock openOnce takes to store its stream. Whichever
        // comes second sees the other: either the stream is here to shut down, or openOnce finds
        // the flag set.
        aborted = true;
        if (stream)
            static_cast<NStream*>(stream)->shutdown();
    }
    // An opening that waits for the login dialog gives up too.
    answered.signal();
}

// Leaves the handler closed on an error path or before a repeat. A pointer to the stream taken
// earlier may dangle afterwards, so callers return or open anew without touching it.
void FUrlHttpHandler::dropStream()
{
    FLock::Holder hold(streamLock);
    if (stream) {
        static_cast<NStream*>(stream)->closeSocket();
        setStream(nullptr);
    }
}

bool FUrlHttpHandler::openOnce(int32 repeats)
{
    // The first request has repeats 0, so with kMaxRepeats at 5 one opening sends at most six
    // requests.
    if (!url || repeats > kMaxRepeats || aborted)
        return false;
    header = "";
    status = 0;
    contentLength = 0;
    Settings settings;
    settings.read();

    const bool secure = isSecure();
    // TLS through a proxy needs a tunnel, which this client does not make:
    // sending the request to the proxy in the clear would expose it.
    if (secure && settings.useProxy)
        return false;
    const FString& host = url->getHost();
    if (host.isEmpty() || !isSafeHeaderText(host))
        return false;
    // With a proxy the socket goes to the proxy, while host still names the server in the request
    // line, the Host line and the credentials check.
    const FString& target = settings.useProxy ? settings.proxyHost : host;
    const uint16 port = settings.useProxy ? settings.proxyPort : url->getPort();

    auto* made = new FUrlStream;
    made->setUrl(url);
    made->setLineLimit(kMaxLineLength);
    made->setTimeout(connectTimeout);
    {
        FLock::Holder hold(streamLock);
        setStream(made);
        if (aborted)
            made->shutdown();
    }
    // Drops the reference from new; the one taken by setStream keeps made alive until dropStream
    // or close.
    made->release();
    if (!made->connect(target.text(), port, kTcp)) {
        dropStream();
        return false;
    }
    // From here on, the TLS handshake included, the read limit applies.
    made->setTimeout(readTimeout);
    if (secure && !made->getSocket()->startTls(host.text())) {
        dropStream();
        return false;
    }

    FString file(url->getFile());
    FUrl::escapeForRequest(file);
    FString request("GET ");
    // A proxy needs the whole URL in the request line to know where to forward it; a server
    // reached directly gets just the path.
    if (settings.useProxy) {
        request.appendString(url->getProtocol());
        request.append("://");
        request.appendString(host);
        if (url->getPort() != 0) {
            // The longest text, ":65535", takes 6 characters and the final zero, 7 of the 8 bytes.
            char number[8];
            std::snprintf(number, sizeof number, ":%u", static_cast<unsigned>(url->getPort()));
            request.append(number);
        }
    }
    request.append("/");
    request.appendString(file);
    request.append(" HTTP/1.0\r\nHost: ");
    request.appendString(host);
    request.append("\r\n");
    if (proxyAuth == 1 && settings.useProxy) {
        FString credentials(settings.proxyUser);
        credentials.append(":");
        credentials.appendString(settings.proxyPassword);
        // encode replaces the text in place; if it fails, the request goes out without this
        // header.
        if (Base64::encode(credentials)) {
            request.append("Proxy-Authorization: Basic ");
            request.appendString(credentials);
            request.append("\r\n");
        }
    }
    // Server credentials go only to the host and port that asked for them.
    if (serverAuth == 1 && sameHost(authHost, host) && authPort == url->getPort()) {
        FString credentials(user);
        credentials.append(":");
        credentials.appendString(password);
        if (Base64::encode(credentials)) {
            request.append("Authorization: Basic ");
            request.appendString(credentials);
            request.append("\r\n");
        }
    }
    request.append("User-Agent: Korvalund HTTP URL Handler\r\n\r\n");
    if (made->writeRaw(request.text(), request.length()) < request.length()) {
        dropStream();
        return false;
    }
    return readResponse(repeats, settings);
}

bool FUrlHttpHandler::readResponse(int32 repeats, const Settings& settings)
{
    auto* connection = static_cast<FUrlStream*>(stream);
    FString line;
    FString value;
    bool first = true;
    int64 headerSize = 0;
    for (;;) {
        const int32 length = connection->readLine(line);
        if (length < 0) {
            // The data ended before the empty line: what came is the answer.
            // A line past the limit, a failed or timed-out read or an abort
            // are errors, never an answer.
            const bool ended = length == -1 && connection->isOk() && !aborted && !header.isEmpty();
            if (!ended) {
                dropStream();
                return false;
            }
            // The header ended with the data, so no body follows and reads must deliver nothing.
            connection->setBodyLimit(0);
            return true;
        }
        if (length == 0) {
            // Challenges that could be answered were dealt with while their header line was read;
            // a 401 or 407 that gets this far is a plain error, like any other status from 400 to
            // 599.
            if (status >= 400 && status <= 599) {
                dropStream();
                return false;
            }
            // contentLength is 0 when no usable length came, and the cap then bounds the body.
            connection->setBodyLimit(contentLength > 0 ? contentLength : kMaxBodySize);
            return true;
        }
        // The 1 stands for the line feed appended to header below. Checking before appending keeps
        // the header at 65536 characters at most.
        headerSize += length + 1;
        if (headerSize > kMaxHeaderSize) {
            dropStream();
            return false;
        }
        header.appendString(line);
        header.append("\n");
        if (first) {
            first = false;
            status = parseStatus(line);
            continue;
        }
        if (headerValue(line, "Content-Length:", value)) {
            int64 announced = 0;
            if (parseLength(value, announced)) {
                // More than the cap cannot be read whole: refused rather
                // than handed out cut.
                if (announced > kMaxBodySize) {
                    dropStream();
                    return false;
                }
                contentLength = announced;
            }
        } else if ((status == 301 || status == 302 || status == 307) && headerValue(line, "Location:", value)) {
            dropStream();
            if (repeats >= kMaxRepeats)
                return false;
            url->setUrl(value.text());
            // Server credentials belong to the host that asked for them.
            serverAuth = 0;
            user = "";
            password = "";
            authHost = "";
            authPort = 0;
            const char* scheme = isSecure() ? "https" : "http";
            // A handler speaks one scheme: a redirection from http to https, or back, ends the
            // opening.
            if (strcasecmp(url->getProtocol().text(), scheme) != 0)
                return false;
            return openOnce(repeats + 1);
        } else if (status == 407 && headerValue(line, "Proxy-Authenticate:", value)) {
            // Only a proxy may ask for the proxy credentials.
            if (settings.useProxy && isBasicChallenge(value)) {
                proxyAuth = 1;
                dropStream();
                return repeats < kMaxRepeats && openOnce(repeats + 1);
            }
        } else if (status == 401 && headerValue(line, "WWW-Authenticate:", value)) {
            // Another challenge type, such as Digest, is passed over; if no Basic line follows,
            // the empty line turns the 401 into a failure.
            if (isBasicChallenge(value)) {
                serverAuth = 1;
                authHost = url->getHost();
                authPort = url->getPort();
                dropStream();
                if (repeats >= kMaxRepeats || !obtainCredentials())
                    return false;
                return openOnce(repeats + 1);
            }
        }
    }
}

bool FUrlHttpHandler::obtainCredentials()
{
    dialogAnswer = false;
    if (aborted)
        return false;
    // The main thread cannot wait for itself: it shows the dialog at once.
    if (UController::isMainThread()) {
        FString name;
        FString secret;
        dialogAnswer = UCommonDialog::askLogin(kTextAuthenticationNeeded.getText(), "", "", "", name, secret);
        if (dialogAnswer) {
            user = name;
            password = secret;
        }
        return dialogAnswer && !aborted;
    }
    FMessenger* messenger = FMessenger::instance();
    if (!messenger)
        return false;
    // A signal left from an earlier abort would end the wait at once. If the reset wipes out the
    // signal of an abort arriving now, the test below sees the flag, which abort sets before it
    // signals.
    answered.reset();
    if (aborted)
        return false;
    messenger->post(static_cast<CmObject*>(this), new FMessage(kAuthenticateMessage), false);
    answered.wait();
    // abort also ends the wait, so waking up proves nothing; dialogAnswer, false since the start,
    // tells whether a login was confirmed.
    return dialogAnswer && !aborted;
}

int32 FUrlHttpHandler::notify(FMessage* message)
{
    if (!message || !message->is(kAuthenticateMessage))
        return CmObject::notify(message);
    askCredentials();
    return 1;
}

// Runs on the main thread while obtainCredentials waits. The login and the answer are written
// before the signal, so the waiting thread reads finished values; a cancelled dialog keeps the
// former login but answers false.
void FUrlHttpHandler::askCredentials()
{
    FString name;
    FString secret;
    const bool confirmed = UCommonDialog::askLogin(kTextAuthenticationNeeded.getText(), "", "", "", name, secret);
    if (confirmed) {
        user = name;
        password = secret;
    }
    dialogAnswer = confirmed;
    answered.signal();
}

// ---- FUrlHttpsHandler --------------------------------------------------------------------

FUrlHttpsHandler::FUrlHttpsHandler() = default;

FUrlHttpsHandler::FUrlHttpsHandler(FUrl* servedUrl) : FUrlHttpHandler(servedUrl) {}

FUrlHttpsHandler::FUrlHttpsHandler(const FUrlHttpsHandler& other) = default;

FUrlHttpsHandler::~FUrlHttpsHandler() = default;

CmObject* FUrlHttpsHandler::clone() const
{
    return new FUrlHttpsHandler(*this);
}

FUrlHandler* FUrlHttpsHandler::create(FUrl* forUrl)
{
    return new FUrlHttpsHandler(forUrl);
}

// This one answer changes three things in the base: openOnce starts TLS before sending and refuses
// a proxy, and a redirection must stay on https.
bool FUrlHttpsHandler::isSecure() const
{
    return true;
}
