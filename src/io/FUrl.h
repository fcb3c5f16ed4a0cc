#pragma once
#include "io/FPath.h"
#include "io/IUrl.h"

class FUrlHandler;

// A path naming a resource by scheme, host, port and file part; it opens the
// resource through the handler registered for its scheme (UrlMetaHandler).
// The six fields are the truth: updatePath rebuilds the FPath texts from them
// ("scheme://host[:port]/folders" and the last component), and user and
// password never show there or in the printed text. Stored forms hold the
// password obfuscated (marked, reversible: NOT encryption, there is no key
// store). unescape decodes once and refuses malformed escapes and escaped
// NULs. One thread at a time, the handler included.
class FUrl : public FPath, public IUrl
{
    CM_REGISTERED_CLASS(FUrl, FPath)

public:
    FUrl();
    explicit FUrl(const char* text);
    // Host and file are trimmed of white space; the port is taken as given.
    FUrl(const char* protocol, const char* host, uint16 port, const char* file, const char* user,
         const char* password);
    // No user information; the scheme's default port, 0 for an unknown scheme.
    FUrl(const char* protocol, const char* host, const char* file);
    // A copy makes a handler of its own when its source had one.
    FUrl(const FUrl& other);
    FUrl& operator=(const FUrl& other);
    ~FUrl() override;

    // FUnknown, shared by the path and its IUrl face: IUrl answers the URL's
    // own face, IPath and IPath2 the path face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // IUrl
    // Fields the text does not name keep their values.
    int32 setUrl(const char* text) override;
    int32 getFullPath(char* buffer, int32 size) override;
    int32 setParts(const char* protocol, const char* host, int32 port, const char* file) override;
    int32 openStream(IBStream** stream) override;

    // "scheme://host[:port]/file"; true when the text is not empty.
    bool toString(FString& out) const;
    void updatePath();
    // With escapeText the text is percent-escaped first.
    void setFile(const char* text, bool escapeText);

    // Escapes every byte but letters, digits and "-./&+=?_~" as %xx (lower
    // case hex).
    static void escape(FString& text);
    // Escapes only what may not stand in a request's path and query: a text
    // already escaped goes out as it stands, and no byte can break the
    // request line.
    static void escapeForRequest(FString& text);
    // Decodes every %xx once (a decoded '%' stays a '%'). False, and the text
    // unchanged, when an escape is not followed by two hex digits or decodes
    // to a NUL.
    static bool unescape(FString& text);

    // Makes the handler of the scheme unless there is one already; false when
    // no registered scheme yields one.
    bool findHandler();
    // The registered scheme's default port; false, port unchanged, when the
    // scheme is unknown.
    bool setDefaultPort();
    FUrlHandler* getHandler() const { return handler; }

    const FString& getProtocol() const { return protocol; }
    const FString& getHost() const { return host; }
    uint16 getPort() const { return port; }
    const FString& getFile() const { return file; }
    const FString& getUser() const { return user; }
    const FString& getPassword() const { return password; }
    // True after a restore that found the password in clear text, as older
    // files hold it; the next store or write protects it again.
    bool wasPasswordReadInClear() const { return passwordReadInClear; }

    // ---- FPath operations with URL rules: they act on the file part ----
    void descend(const char* child, int16 childKind) override;
    bool ascend() override;
    bool isRoot() override;
    bool getFullPath(FString& out) override;

    bool isEqual(const CmObject* other) const override;

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    bool writeArchive(FArchive& archive) override;
    bool readArchive(FArchive& archive) override;

    // The stored form of a password and back. Exposed for tests of the
    // stored bytes; reading goes through both.
    static FString protectPassword(const FString& clear);
    // False when stored is not in the protected form (clear is untouched).
    static bool unprotectPassword(const FString& stored, FString& clear);

private:
    void takePassword(const FString& stored);
    void releaseHandler();

    FUrlHandler* handler = nullptr;
    FString protocol;
    FString host;
    uint16 port = 0;
    FString file;
    FString user;
    FString password;
    bool passwordReadInClear = false;
};
