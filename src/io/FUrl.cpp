#include "io/FUrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "io/FStream.h"
#include "io/FUrlHandler.h"
#include "io/HexDigit.h"

CM_REGISTER_CLASS(FUrl, FPath, 1);

constinit const FUID IUrl::iid(0xE81976E8, 0xEFDC46B4, 0x8201FD4B, 0xF66433AD);

namespace {

// Components ask the host for a new empty URL; its one reference is theirs.
FUnknown* newUrlFace()
{
    return static_cast<IUrl*>(new FUrl);
}

[[maybe_unused]] const bool urlOffered =
    (addStartupFunction([] { FHostClasses::addClass(IUrl::iid, newUrlFace); }), true);

// Marks the obfuscated form of a stored password; what follows is hex.
constexpr const char* kProtectedMarker = "{obf1}";
constexpr int32 kProtectedMarkerLength = 6;

// A fixed, position-dependent scrambling byte. Anyone with this source can
// undo it: it hides a password from a casual look at a file, no more.
uint8 scrambleByte(int32 index)
{
    return static_cast<uint8>((static_cast<uint32>(index) * 0x9Du + 0x3Bu) ^ 0xA5u);
}

const char kHexDigits[] = "0123456789abcdef";

bool endsWithSlash(const FString& text)
{
    return !text.isEmpty() && text.text()[text.length() - 1] == '/';
}

bool keptByEscape(uint8 c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '/':
    case '&':
    case '+':
    case '=':
    case '?':
    case '_':
    case '~':
        return true;
    default:
        return false;
    }
}

// What a request target (a path with its query) may hold as it stands: the
// characters of the escape above, the other delimiters allowed in a path or
// query, and an escape that is already well formed.
bool keptInTarget(const char* at)
{
    const auto c = static_cast<uint8>(*at);
    if (c == '%')
        return hexDigitValue(at[1]) >= 0 && hexDigitValue(at[2]) >= 0;
    if (keptByEscape(c))
        return true;
    switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case ';':
    case ':':
    case '@':
        return true;
    default:
        return false;
    }
}

// Every byte of the text that kept does not keep becomes %xx.
void escapeUnless(FString& text, bool (*kept)(const char* at))
{
    FString result;
    for (const char* p = text.text(); *p; ++p) {
        if (kept(p)) {
            result.append(p, 1);
        } else {
            const auto c = static_cast<uint8>(*p);
            const char code[3] = {'%', kHexDigits[c >> 4], kHexDigits[c & 0x0F]};
            result.append(code, 3);
        }
    }
    text = result;
}

// Leading white space skipped, then decimal digits up to the first other
// character; 0 without digits; kept to 16 bits as the field is.
uint16 parsePort(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    uint32 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = (value * 10 + static_cast<uint32>(*text - '0')) & 0xFFFFu;
    return static_cast<uint16>(value);
}

FString trimmed(const char* text)
{
    FString result(text ? text : "");
    result.trim();
    return result;
}

// Texts in the stream form: int32 length with the NUL, the bytes, the NUL; an
// empty text is the length 0.
bool writeText(FStream& stream, const FString& text)
{
    return text.isEmpty() ? stream.writeInt32(0) : stream.writeStringWithLength(text.text());
}

bool readText(FStream& stream, FString& text)
{
    int32 length = 0;
    if (!stream.readInt32(length) || length < 0)
        return false;
    if (length == 0) {
        text = "";
        return true;
    }
    // The length comes from the file: memory grows only with bytes that
    // really arrive.
    std::vector<char> received;
    while (static_cast<int32>(received.size()) < length) {
        const int32 chunk = std::min<int32>(length - static_cast<int32>(received.size()), 64 * 1024);
        const size_t before = received.size();
        received.resize(before + static_cast<size_t>(chunk));
        if (stream.readFully(received.data() + before, chunk) != chunk)
            return false;
    }
    received.back() = 0;
    text = received.data();
    return true;
}

}  // namespace

// ---- construction -----------------------------------------------------------------

FUrl::FUrl()
{
    setUrl("");
}

FUrl::FUrl(const char* text)
{
    setUrl(text);
}

FUrl::FUrl(const char* protocolText, const char* hostText, uint16 portNumber, const char* fileText,
           const char* userText, const char* passwordText)
    : protocol(protocolText ? protocolText : ""),
      host(trimmed(hostText)),
      port(portNumber),
      file(trimmed(fileText)),
      user(userText ? userText : ""),
      password(passwordText ? passwordText : "")
{
    updatePath();
}

FUrl::FUrl(const char* protocolText, const char* hostText, const char* fileText)
    : protocol(protocolText ? protocolText : ""), host(trimmed(hostText)), file(trimmed(fileText))
{
    setDefaultPort();
    updatePath();
}

FUrl::FUrl(const FUrl& other)
    : FPath(other),
      IUrl(other),
      protocol(other.protocol),
      host(other.host),
      port(other.port),
      file(other.file),
      user(other.user),
      password(other.password),
      passwordReadInClear(other.passwordReadInClear)
{
    if (other.handler)
        findHandler();
}

FUrl& FUrl::operator=(const FUrl& other)
{
    if (&other == this)
        return *this;
    FPath::operator=(other);
    protocol = other.protocol;
    host = other.host;
    port = other.port;
    file = other.file;
    user = other.user;
    password = other.password;
    passwordReadInClear = other.passwordReadInClear;
    releaseHandler();
    if (other.handler)
        findHandler();
    return *this;
}

FUrl::~FUrl()
{
    releaseHandler();
}

CmObject* FUrl::clone() const
{
    return new FUrl(*this);
}

void FUrl::releaseHandler()
{
    if (handler) {
        handler->release();
        handler = nullptr;
    }
}

// ---- FUnknown -------------------------------------------------------------------------

int32 FUrl::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IUrl::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IUrl*>(this);
        return 0;
    }
    return FPath::queryInterface(iid, obj);
}

int32 FUrl::addRef()
{
    return CmObject::addRef();
}

int32 FUrl::release()
{
    return CmObject::release();
}

// ---- IUrl -------------------------------------------------------------------------------

int32 FUrl::setUrl(const char* textIn)
{
    FString text = trimmed(textIn);

    int32 at = text.findText("://");
    if (at >= 0) {
        protocol = text.subString(0, at);
        text.remove(0, at + 3);
    }
    at = text.findChar('/');
    if (at >= 0) {
        file = text.subString(at + 1);
        text.remove(at);
    }
    at = text.findChar('@');
    if (at >= 0) {
        const FString userInfo = text.subString(0, at);
        text.remove(0, at + 1);
        const int32 colon = userInfo.findChar(':');
        if (colon >= 0) {
            user = userInfo.subString(0, colon);
            password = userInfo.subString(colon + 1);
        }
    }
    at = text.findChar(':');
    const bool portGiven = at >= 0;
    if (portGiven) {
        port = parsePort(text.text() + at + 1);
        text.remove(at);
    }
    host = text;
    if (!portGiven)
        setDefaultPort();
    updatePath();
    return 0;
}

int32 FUrl::getFullPath(char* buffer, int32 size)
{
    if (!buffer || size < 1)
        return 2;
    FString text;
    toString(text);
    const int32 count = std::min(text.length(), size - 1);
    std::memcpy(buffer, text.text(), static_cast<size_t>(count));
    buffer[count] = 0;
    return 0;
}

int32 FUrl::setParts(const char* protocolText, const char* hostText, int32 portNumber, const char* fileText)
{
    *this = FUrl(protocolText, hostText, static_cast<uint16>(portNumber), fileText, nullptr, nullptr);
    return 0;
}

int32 FUrl::openStream(IBStream** result)
{
    if (!result)
        return 2;
    if (!findHandler() || !handler->open() || !handler->getStream())
        return 1;
    // Lent: the handler keeps its reference and gives the stream back on close.
    *result = static_cast<IBStream*>(handler->getStream());
    return 0;
}

// ---- text forms ---------------------------------------------------------------------

bool FUrl::toString(FString& out) const
{
    FString text(protocol);
    text.append("://");
    text.appendString(host);
    if (port != 0) {
        FString number;
        number.format(":%u", static_cast<unsigned>(port));
        text.appendString(number);
    }
    if (!file.isEmpty()) {
        text.append("/");
        text.appendString(file);
    } else if (!host.isEmpty()) {
        text.append("/");
    }
    out = text;
    return !out.isEmpty();
}

void FUrl::updatePath()
{
    directory = protocol;
    directory.append("://");
    directory.appendString(host);
    if (port != 0) {
        FString number;
        number.format(":%u", static_cast<unsigned>(port));
        directory.appendString(number);
    }
    kind = kFolder;
    if (file.isEmpty()) {
        name = "";
        return;
    }
    name = file;
    if (endsWithSlash(name))
        name.remove(name.length() - 1);
    else
        kind = kFile;
    const int32 slash = name.findLastChar('/');
    if (slash >= 0) {
        directory.append("/");
        directory.appendString(name.subString(0, slash));
        name.remove(0, slash + 1);
    }
}

void FUrl::setFile(const char* text, bool escapeText)
{
    file = text ? text : "";
    if (escapeText)
        escape(file);
    updatePath();
}

void FUrl::escape(FString& text)
{
    escapeUnless(text, [](const char* at) { return keptByEscape(static_cast<uint8>(*at)); });
}

void FUrl::escapeForRequest(FString& text)
{
    escapeUnless(text, keptInTarget);
}

bool FUrl::unescape(FString& text)
{
    // One pass: a '%' that decoding produces is a plain character, so a text
    // cannot be smuggled past a check by escaping it twice.
    FString result;
    const char* p = text.text();
    while (*p) {
        if (*p != '%') {
            result.append(p++, 1);
            continue;
        }
        const int32 high = hexDigitValue(p[1]);
        const int32 low = high < 0 ? -1 : hexDigitValue(p[2]);
        if (low < 0)
            return false;
        const auto value = static_cast<char>(high * 16 + low);
        // An escaped NUL would cut the text short, and the rest after it
        // would silently vanish from the name.
        if (value == 0)
            return false;
        result.append(&value, 1);
        p += 3;
    }
    text = result;
    return true;
}

// ---- handlers -----------------------------------------------------------------------

bool FUrl::findHandler()
{
    if (handler)
        return true;
    for (const UrlMetaHandler* entry = UrlMetaHandler::findScheme(protocol); entry;
         entry = UrlMetaHandler::findScheme(protocol, entry)) {
        handler = entry->createHandler(this);
        if (handler)
            return true;
    }
    return false;
}

bool FUrl::setDefaultPort()
{
    const UrlMetaHandler* entry = UrlMetaHandler::findScheme(protocol);
    if (!entry)
        return false;
    port = static_cast<uint16>(entry->getDefaultPort());
    return true;
}

// ---- FPath operations ---------------------------------------------------------------

void FUrl::descend(const char* child, int16 childKind)
{
    if (!file.isEmpty() && !endsWithSlash(file))
        file.append("/");
    file.append(child ? child : "");
    if (childKind == kFolder)
        file.append("/");
    updatePath();
}

bool FUrl::ascend()
{
    if (file.isEmpty())
        return false;
    if (endsWithSlash(file))
        file.remove(file.length() - 1);
    const int32 slash = file.findLastChar('/');
    if (slash >= 0)
        file.remove(slash + 1);
    else
        file = "";
    updatePath();
    return true;
}

bool FUrl::isRoot()
{
    return file.isEmpty();
}

bool FUrl::getFullPath(FString& out)
{
    return toString(out);
}

bool FUrl::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("FUrl"))
        return false;
    const auto* url = static_cast<const FUrl*>(other);
    return protocol == url->protocol && host == url->host && file == url->file && user == url->user &&
           password == url->password && port == url->port;
}

// ---- passwords ----------------------------------------------------------------------

FString FUrl::protectPassword(const FString& clear)
{
    if (clear.isEmpty())
        return FString();
    FString result(kProtectedMarker);
    int32 index = 0;
    for (const char* p = clear.text(); *p; ++p, ++index) {
        const auto c = static_cast<uint8>(static_cast<uint8>(*p) ^ scrambleByte(index));
        const char code[2] = {kHexDigits[c >> 4], kHexDigits[c & 0x0F]};
        result.append(code, 2);
    }
    return result;
}

bool FUrl::unprotectPassword(const FString& stored, FString& clear)
{
    if (stored.compareN(kProtectedMarker, kProtectedMarkerLength, 1) != 0)
        return false;
    const char* digits = stored.text() + kProtectedMarkerLength;
    const int32 count = stored.length() - kProtectedMarkerLength;
    if (count <= 0 || count % 2 != 0)
        return false;
    FString result;
    for (int32 i = 0; i < count / 2; ++i) {
        const int32 high = hexDigitValue(digits[2 * i]);
        const int32 low = hexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        const auto c = static_cast<char>(static_cast<uint8>(high * 16 + low) ^ scrambleByte(i));
        if (c == 0)
            return false;
        result.append(&c, 1);
    }
    clear = result;
    return true;
}

void FUrl::takePassword(const FString& stored)
{
    if (unprotectPassword(stored, password)) {
        passwordReadInClear = false;
        return;
    }
    // Files written before passwords were protected hold them in clear text:
    // they still open, but the URL remembers it, and says so (without the
    // password), until it is stored again in the protected form.
    password = stored;
    passwordReadInClear = !stored.isEmpty();
    if (passwordReadInClear)
        std::fprintf(stderr, "FUrl: a stored password was read in clear text; it is protected when stored again\n");
}

// ---- persistent forms ---------------------------------------------------------------

bool FUrl::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Protocol", protocol);
    attributes.setString("Host", host);
    attributes.setInt("Port", port);
    if (!file.isEmpty())
        attributes.setString("File", file);
    if (!user.isEmpty())
        attributes.setString("User", user);
    if (!password.isEmpty())
        attributes.setString("Password", protectPassword(password));
    passwordReadInClear = false;
    return true;
}

bool FUrl::restoreAttributes(FAttributes& attributes)
{
    protocol = "";
    host = "";
    file = "";
    user = "";
    attributes.getString("Protocol", protocol);
    attributes.getString("Host", host);
    attributes.getString("File", file);
    attributes.getString("User", user);
    int64 portNumber = 0;
    if (attributes.getInt("Port", portNumber))
        port = static_cast<uint16>(portNumber);
    FString stored;
    attributes.getString("Password", stored);
    takePassword(stored);
    updatePath();
    return true;
}

bool FUrl::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !writeText(*stream, protocol) || !writeText(*stream, host))
        return false;
    stream->writeUInt16(port);
    if (!writeText(*stream, file) || !writeText(*stream, user) || !writeText(*stream, protectPassword(password)))
        return false;
    passwordReadInClear = false;
    return true;
}

bool FUrl::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !readText(*stream, protocol) || !readText(*stream, host))
        return false;
    stream->readUInt16(port);
    if (!readText(*stream, file))
        return false;
    // Class version 0 ended after the file part.
    if (archive.getVersion() >= 1) {
        FString stored;
        if (!readText(*stream, user) || !readText(*stream, stored))
            return false;
        takePassword(stored);
    } else {
        user = "";
        password = "";
        passwordReadInClear = false;
    }
    updatePath();
    return true;
}
